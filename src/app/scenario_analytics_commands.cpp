// Commands that read back the analytics events the run has written to
// analytics.jsonl in the data folder, as the analytics service would receive them.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario_commands.h"
#include "platform/core/application.h"
#include "platform/services/analytics_service.h"

namespace game::app {
namespace {

std::filesystem::path EventsFile() {
  auto* service =
      dynamic_cast<platform::JsonLinesAnalyticsService*>(&platform::AnalyticsService::Current());
  if (service && !service->filePath().empty()) return service->filePath();
  return std::filesystem::path(platform::Application::persistentDataPath) /
         platform::JsonLinesAnalyticsService::kFileName;
}

/// The file's length now: the events of earlier runs lie before it.
std::streamoff EndOfFile() {
  std::error_code error;
  auto size = std::filesystem::file_size(EventsFile(), error);
  return error ? 0 : static_cast<std::streamoff>(size);
}

/// Every event this run has written, oldest first (the file keeps those of
/// earlier runs before `from`); lines that are not JSON are skipped.
std::vector<nlohmann::json> Events(std::streamoff from) {
  std::vector<nlohmann::json> events;
  std::ifstream in(EventsFile());
  in.seekg(from);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_discarded() && event.is_object()) events.push_back(std::move(event));
  }
  return events;
}

std::string Field(const nlohmann::json& event, const char* key) {
  if (!event.contains(key)) return {};
  const nlohmann::json& value = event[key];
  return value.is_string() ? value.get<std::string>() : value.dump();
}

/// One line per event: "design Level_1_S", "progression Start 1", "resource Source 881".
std::string Describe(const nlohmann::json& event) {
  const std::string kind = Field(event, "event");
  if (kind == "design") return kind + " " + Field(event, "name");
  if (kind == "progression")
    return kind + " " + Field(event, "status") + " " + Field(event, "progression");
  if (kind == "resource") return kind + " " + Field(event, "flow") + " " + Field(event, "amount");
  return kind;
}

void ExpectAnalytics(ScenarioContext& ctx, std::streamoff from) {
  const auto& args = ctx.args();
  std::vector<nlohmann::json> events = Events(from);
  if (args.size() == 1 && args[0] == "none") {
    if (!events.empty())
      ctx.Fail("found " + std::to_string(events.size()) + " events, the first " +
               Describe(events.front()));
    return;
  }
  if (args.empty()) return ctx.Fail("expected: " + ctx.usage());
  std::string wanted;
  for (const std::string& word : args) wanted += (wanted.empty() ? "" : " ") + word;
  for (const nlohmann::json& event : events) {
    if (Describe(event) == wanted) return;
  }
  std::string found;
  for (const nlohmann::json& event : events) found += (found.empty() ? "" : ", ") + Describe(event);
  ctx.Fail("no such event; found " + (found.empty() ? std::string("none") : found));
}

}  // namespace

void RegisterAnalyticsCommands(ScenarioRegistry& registry) {
  const std::streamoff from = EndOfFile();
  registry.Add("expect analytics",
               "expect analytics none|design NAME|progression Start|Complete|Fail LEVEL|resource "
               "Source|Sink AMOUNT",
               [from](ScenarioContext& ctx) { ExpectAnalytics(ctx, from); });
  registry.Add("print analytics", "print analytics", [from](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    ctx.out() << nlohmann::json{{"analytics", Events(from)}}.dump() << "\n";
  });
}

}  // namespace game::app
