#pragma once
// Runs scenario text in-process against a registry the test fills, and hands
// back what a failed expectation said.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario.h"
#include "support/engine_fixture.h"

namespace game::app {

class ScenarioCommandsTest : public testing_support::EngineTest {
 protected:
  /// Runs `source`; the failure message without its "test.scn:N: command: " head.
  std::string Run(const std::string& source) {
    out.str("");
    err.str("");
    ParsedScenario parsed = ParseScenario(source);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScenarioContext context(out, frameTime);
    lastStatus = RunScenario("test.scn", parsed.lines, registry, context, err);
    lastFailed = context.failed();
    return context.failure();
  }

  ScenarioRegistry registry;
  std::ostringstream out;
  std::ostringstream err;
  int lastStatus = 0;
  bool lastFailed = false;
};

}  // namespace game::app
