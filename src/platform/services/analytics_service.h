#pragma once
// The analytics service the game reports to, its local JSON-lines back end,
// and a recording back end for tests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Progression status codes of the service.
enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
/// Resource flow codes of the service: Source is a gain, Sink a spend.
enum class ResourceFlow { Source = 1, Sink = 2 };

const char* ProgressionStatusName(ProgressionStatus status);
const char* ResourceFlowName(ResourceFlow flow);

/// The six operations of an analytics service; every call comes from the main thread.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void Start() = 0;
  /// Switches event submission on or off; a service starts with it on.
  virtual void SetEnabled(bool enabled) = 0;
  virtual void DesignEvent(const std::string& name) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                                int score) = 0;
  virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                             const std::string& itemType, const std::string& itemId) = 0;
  /// Ad action and type are the service's own codes, passed through unchanged.
  virtual void AdEvent(int action, int type, const std::string& network,
                       const std::string& placement) = 0;

  /// The service the game talks to; one that drops everything until another is installed.
  static AnalyticsService& Current();
  /// Installs `service` as the current one (none: back to the one that drops everything)
  /// and returns it.
  static AnalyticsService& SetCurrent(std::unique_ptr<AnalyticsService> service);
};

/// Appends one JSON object per event to <dir>/analytics.jsonl, while started and while
/// submission is on. A file that can't be opened is logged once and its events dropped.
class JsonLinesAnalyticsService : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// `dir` empty: Application::persistentDataPath as it is at Start.
  explicit JsonLinesAnalyticsService(std::filesystem::path dir = {});

  void Start() override;
  void SetEnabled(bool enabled) override;
  void DesignEvent(const std::string& name) override;
  void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                        int score) override;
  void ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                     const std::string& itemType, const std::string& itemId) override;
  void AdEvent(int action, int type, const std::string& network,
               const std::string& placement) override;

  bool started() const { return started_; }
  bool enabled() const { return enabled_; }
  /// The file events go to; empty before Start.
  const std::filesystem::path& filePath() const { return path_; }

 private:
  void Write(const std::string& jsonLine);

  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::ofstream file_;
  bool started_ = false;
  bool enabled_ = true;
};

/// Records every call, Start and SetEnabled included, for tests to read back.
class RecordingAnalyticsService : public AnalyticsService {
 public:
  /// One call: the operation's name and its arguments as text ("ProgressionEvent",
  /// {"Start", "3", "0"}).
  struct Call {
    std::string op;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
  };

  void Start() override;
  void SetEnabled(bool enabled) override;
  void DesignEvent(const std::string& name) override;
  void ProgressionEvent(ProgressionStatus status, const std::string& progression,
                        int score) override;
  void ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                     const std::string& itemType, const std::string& itemId) override;
  void AdEvent(int action, int type, const std::string& network,
               const std::string& placement) override;

  /// The next design event throws std::runtime_error(message) instead of being recorded.
  void ThrowOnNextDesignEvent(std::string message) { throwNext_ = std::move(message); }

  const std::vector<Call>& calls() const { return calls_; }
  /// The calls of one operation, in order.
  std::vector<Call> CallsOf(const std::string& op) const;
  int startCount() const { return startCount_; }
  bool enabled() const { return enabled_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::optional<std::string> throwNext_;
  int startCount_ = 0;
  bool enabled_ = true;
};

}  // namespace platform
