/*
 * Routes game events to one process-wide service that can be swapped while running. Until another
 * is installed, events are dropped, so callers can report without checking for null. The JSON
 * lines service turns each event into one line of text and passes it through a single Write, which
 * decides whether it is kept; it needs Start first. The recording service keeps calls in memory as
 * text, so they can be looked up afterwards.
 */
#include "platform/services/analytics_service.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace platform {
namespace {

/// Until the runner installs a real service, events go nowhere.
class DroppingAnalyticsService : public AnalyticsService {
 public:
  void Start() override {}
  void SetEnabled(bool) override {}
  void DesignEvent(const std::string&) override {}
  void ProgressionEvent(ProgressionStatus, const std::string&, int) override {}
  void ResourceEvent(ResourceFlow, const std::string&, int, const std::string&,
                     const std::string&) override {}
  void AdEvent(int, int, const std::string&, const std::string&) override {}
};

// Built on first use, so it also works while other statics are being initialised. The pointer is
// never null: SetCurrent puts a dropping service in place of null.
std::unique_ptr<AnalyticsService>& Installed() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<DroppingAnalyticsService>();
  return service;
}

std::string UtcTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so threads do not share a result as they can with
  // gmtime.
  gmtime_r(&now, &utc);
  char text[32];
  // The text is 20 characters for a four-digit year, in whole seconds, and fits the buffer with
  // its terminator.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the three named ones. These names go into the written events,
  // so changing one changes the data.
  return "Start";
}

const char* ResourceFlowName(ResourceFlow flow) {
  // Any value other than Sink is written as "Source".
  return flow == ResourceFlow::Sink ? "Sink" : "Source";
}

AnalyticsService& AnalyticsService::Current() { return *Installed(); }

// Null brings the dropping service back. The previous service is destroyed here, so a reference
// obtained earlier from Current must not be used afterwards.
AnalyticsService& AnalyticsService::SetCurrent(std::unique_ptr<AnalyticsService> service) {
  Installed() = service ? std::move(service) : std::make_unique<DroppingAnalyticsService>();
  return *Installed();
}

// ---------------------------------------------------------------- JSON lines

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::filesystem::path dir)
    : dir_(std::move(dir)) {}

void JsonLinesAnalyticsService::Start() {
  if (started_) return;
  // Set before the file is tried, so a failed start is not repeated and its error is logged once.
  started_ = true;
  std::filesystem::path dir =
      dir_.empty() ? std::filesystem::path(Application::persistentDataPath) : dir_;
  if (dir.empty()) {
    Log::Error("Analytics: no data folder to write events to; they are dropped");
    return;
  }
  path_ = dir / kFileName;
  // Appending keeps the events of earlier runs. Opening does not create missing folders; without
  // the folder it fails and events are dropped.
  file_.open(path_, std::ios::out | std::ios::app);
  if (!file_.is_open()) {
    Log::Error("Analytics: " + path_.string() + " can't be opened; events are dropped");
  }
}

// Only opens or shuts the gate in Write. It may come before or after Start, and events sent while
// disabled are lost, not queued.
void JsonLinesAnalyticsService::SetEnabled(bool enabled) { enabled_ = enabled; }

void JsonLinesAnalyticsService::Write(const std::string& jsonLine) {
  if (!started_ || !enabled_ || !file_.is_open()) return;
  file_ << jsonLine << '\n';
  // Flushing after each line hands it to the system at once, so a crash does not lose earlier
  // events. It also brings buffered write errors to light for the check below.
  file_.flush();
  if (!file_) {
    Log::Error("Analytics: writing " + path_.string() + " failed; events are dropped");
    // A closed file makes Write return early from now on, so a full disk logs one error and not
    // one per event.
    file_.close();
  }
}

void JsonLinesAnalyticsService::DesignEvent(const std::string& name) {
  // The library sorts object keys by default, so the line reads event, name, time. dump throws on
  // text that is not valid UTF-8, so names have to be UTF-8. The line is built before Write looks
  // at the enabled flag.
  Write(nlohmann::json{{"time", UtcTimestamp()}, {"event", "design"}, {"name", name}}.dump());
}

void JsonLinesAnalyticsService::ProgressionEvent(ProgressionStatus status,
                                                 const std::string& progression, int score) {
  Write(nlohmann::json{{"time", UtcTimestamp()},
                       {"event", "progression"},
                       {"status", ProgressionStatusName(status)},
                       {"progression", progression},
                       {"score", score}}
            .dump());
}

void JsonLinesAnalyticsService::ResourceEvent(ResourceFlow flow, const std::string& currency,
                                              int amount, const std::string& itemType,
                                              const std::string& itemId) {
  Write(nlohmann::json{{"time", UtcTimestamp()},
                       {"event", "resource"},
                       {"flow", ResourceFlowName(flow)},
                       {"currency", currency},
                       {"amount", amount},
                       {"itemType", itemType},
                       {"itemId", itemId}}
            .dump());
}

void JsonLinesAnalyticsService::AdEvent(int action, int type, const std::string& network,
                                        const std::string& placement) {
  // Action and type are written as the plain numbers received, so a reader of the file needs their
  // meaning from the caller.
  Write(nlohmann::json{{"time", UtcTimestamp()},
                       {"event", "ad"},
                       {"action", action},
                       {"type", type},
                       {"network", network},
                       {"placement", placement}}
            .dump());
}

// ---------------------------------------------------------------- recording

void RecordingAnalyticsService::Start() {
  // Counts repeated starts too, where the JSON lines service ignores them, so a double start can
  // be noticed.
  ++startCount_;
  calls_.push_back({"Start", {}});
}

void RecordingAnalyticsService::SetEnabled(bool enabled) {
  // The flag is only remembered; calls are recorded even while disabled.
  enabled_ = enabled;
  calls_.push_back({"SetEnabled", {enabled ? "true" : "false"}});
}

void RecordingAnalyticsService::DesignEvent(const std::string& name) {
  if (throwNext_) {
    std::string message = std::move(*throwNext_);
    // A moved-from optional still holds a value, so it has to be reset by hand. Doing so before
    // the throw makes the failure happen once: this call is not recorded, the next one is.
    throwNext_.reset();
    throw std::runtime_error(message);
  }
  calls_.push_back({"DesignEvent", {name}});
}

void RecordingAnalyticsService::ProgressionEvent(ProgressionStatus status,
                                                 const std::string& progression, int score) {
  // Arguments are kept as text in parameter order, so a score of 120 is found as "120".
  calls_.push_back(
      {"ProgressionEvent", {ProgressionStatusName(status), progression, std::to_string(score)}});
}

void RecordingAnalyticsService::ResourceEvent(ResourceFlow flow, const std::string& currency,
                                              int amount, const std::string& itemType,
                                              const std::string& itemId) {
  calls_.push_back({"ResourceEvent",
                    {ResourceFlowName(flow), currency, std::to_string(amount), itemType, itemId}});
}

void RecordingAnalyticsService::AdEvent(int action, int type, const std::string& network,
                                        const std::string& placement) {
  calls_.push_back({"AdEvent", {std::to_string(action), std::to_string(type), network, placement}});
}

// Returns copies in the order the calls were made, and an empty list for a name that was never
// called.
std::vector<RecordingAnalyticsService::Call> RecordingAnalyticsService::CallsOf(
    const std::string& op) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.op == op) found.push_back(call);
  }
  return found;
}

}  // namespace platform
