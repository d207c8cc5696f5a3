/*
 * Sends events into a JSON-lines service that writes to a temporary folder, then parses the file
 * back and compares it record by record. The cases cover the started and enabled gates, appending
 * across service instances and a path that can't be opened. The last test swaps the process-wide
 * current service instead and puts the dropping default back before it ends. Log capture and the
 * data path are static, so they have to be reset around the tests that use them.
 */
#include "platform/services/analytics_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing or empty file gives an empty vector, since getline fails at once. Parsing line by line
// also proves that no record spills over into the next line.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));  // throws if bad
  return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The capture is static, so an error logged by an earlier test could otherwise satisfy
    // Log::Contains here.
    Log::ClearCapture();
  }
  void TearDown() override { Log::SetEcho(true); }
  fs::path File() const { return temp.path() / JsonLinesAnalyticsService::kFileName; }
  testing_support::TempDir temp;
};

TEST_F(JsonLinesAnalyticsTest, WritesOneValidLinePerEventOnlyWhileStartedAndEnabled) {
  JsonLinesAnalyticsService service(temp.path());
  service.DesignEvent("Before_Start");
  EXPECT_FALSE(fs::exists(File()));

  service.Start();
  service.Start();  // a second start changes nothing
  service.DesignEvent("Level_3_S");
  service.ProgressionEvent(ProgressionStatus::Complete, "3", 120);
  // Events sent while disabled must vanish, not wait in a queue: the four lines counted below are
  // Level_3_S, the progression, the Source and the ad.
  service.SetEnabled(false);
  service.DesignEvent("While_Off");
  service.ResourceEvent(ResourceFlow::Sink, "Coins", 5, "ModificationRims", "2");
  service.SetEnabled(true);
  service.ResourceEvent(ResourceFlow::Source, "Coins", 500, "Level \"Complete\"", "4");
  // The newline has to be escaped in the file. Written raw, it would split the record in two and
  // ReadLines would throw on the first half.
  service.AdEvent(1, 3, "Net\nwork", "menu");

  std::vector<nlohmann::json> lines = ReadLines(File());
  ASSERT_EQ(lines.size(), 4u);
  for (auto& line : lines) {
    // The time differs on each run, so only its type is checked before it is erased for the exact
    // comparisons. A missing key would read as null and fail here.
    EXPECT_TRUE(line["time"].is_string());
    line.erase("time");
  }
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "design"}, {"name", "Level_3_S"}}));
  EXPECT_EQ(
      lines[1],
      (nlohmann::json{
          {"event", "progression"}, {"status", "Complete"}, {"progression", "3"}, {"score", 120}}));
  EXPECT_EQ(lines[2], (nlohmann::json{{"event", "resource"},
                                      {"flow", "Source"},
                                      {"currency", "Coins"},
                                      {"amount", 500},
                                      {"itemType", "Level \"Complete\""},
                                      {"itemId", "4"}}));
  EXPECT_EQ(lines[3], (nlohmann::json{{"event", "ad"},
                                      {"action", 1},
                                      {"type", 3},
                                      {"network", "Net\nwork"},
                                      {"placement", "menu"}}));
}

TEST_F(JsonLinesAnalyticsTest, AppendsToTheFileOfEarlierRuns) {
  {
    // The inner scope destroys the first service before the second one opens the same path.
    JsonLinesAnalyticsService first(temp.path());
    first.Start();
    first.DesignEvent("One");
  }
  Application::persistentDataPath = temp.path().string();
  JsonLinesAnalyticsService second;  // the data folder as it is at Start
  second.Start();
  second.DesignEvent("Two");
  EXPECT_EQ(second.filePath(), File());
  std::vector<nlohmann::json> lines = ReadLines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "Two");
  Application::persistentDataPath.clear();
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCantBeOpenedDropsEventsWithAnError) {
  // Opening a directory for writing fails even for root, so this case doesn't depend on
  // permissions.
  fs::create_directory(File());  // a folder where the file should be
  JsonLinesAnalyticsService service(temp.path());
  EXPECT_NO_THROW(service.Start());
  EXPECT_NO_THROW(service.DesignEvent("Lost"));
  EXPECT_TRUE(
      Log::Contains("Analytics: " + File().string() + " can't be opened; events are dropped"));
  // A failed open still counts as started.
  EXPECT_TRUE(service.started());
}

TEST(AnalyticsServiceTest, TheCurrentServiceDropsEverythingUntilOneIsInstalled) {
  EXPECT_NO_THROW(AnalyticsService::Current().DesignEvent("Nobody_Listens"));
  // The downcast relies on SetCurrent returning the service just installed. The reference is read
  // only before SetCurrent(nullptr), which replaces that object.
  auto& recorder = static_cast<RecordingAnalyticsService&>(
      AnalyticsService::SetCurrent(std::make_unique<RecordingAnalyticsService>()));
  AnalyticsService::Current().Start();
  AnalyticsService::Current().SetEnabled(false);
  EXPECT_EQ(recorder.startCount(), 1);
  EXPECT_FALSE(recorder.enabled());
  AnalyticsService::SetCurrent(nullptr);
  EXPECT_NO_THROW(AnalyticsService::Current().DesignEvent("Dropped_Again"));
}

}  // namespace
}  // namespace platform
