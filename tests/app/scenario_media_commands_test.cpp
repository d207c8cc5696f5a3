/*
 * Checks the script commands that look at sound, animator state, sky and shared text. The tests
 * set these up directly through the platform classes, then run one expectation per script and
 * compare its failure message, which is empty on success. Sharing and render settings are static
 * state, so the fixture resets them on both sides of a test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_commands.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/render_settings.h"
#include "platform/services/share.h"
#include "scenario_fixture.h"

namespace game::app {
namespace {

class MediaCommandsTest : public ScenarioCommandsTest {
 protected:
  // Resetting here as well as in TearDown means a test starts clean even if something outside this
  // fixture left a skybox or shared text behind.
  void SetUp() override {
    ScenarioCommandsTest::SetUp();
    platform::Share::Reset();
    platform::RenderSettings::Reset();
    RegisterMediaCommands(registry);
  }
  void TearDown() override {
    platform::Share::Reset();
    platform::RenderSettings::Reset();
    ScenarioCommandsTest::TearDown();
  }
};

TEST_F(MediaCommandsTest, SoundExpectationsSayWhatIsHeard) {
  auto* bus = Create("Bus");
  // The source sits on a child, while the scripts name the parent: a path has to cover the sounds
  // below it, and the failure names the child that was heard.
  auto* horn = Create("hornSound", &bus->transform())->AddComponent<platform::AudioSource>();
  horn->clip = platform::AudioClip::Silent("horn", 0.5f);
  horn->Play();
  // `playing` and `silent` ask about this moment, whereas `played` asks about the past, so a clip
  // that was never started gets a message of its own.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"expect sound Bus playing", ""},
      {"expect sound Bus silent", "found \"horn\" on \"hornSound\""},
      {"expect sound Bus played horn", ""},
      {"expect sound Bus played thunder", "\"thunder\" was never played there"},
      {"expect sound Bus loud", "expected: expect sound PATH playing|silent|played CLIP"},
      {"expect sound Taxi playing", "no object at \"Taxi\""},
  };
  for (const auto& [line, failure] : cases) EXPECT_EQ(Run(line), failure) << line;

  // The clip lasts 0.5 s, so after 0.6 s it has run out and the bus is silent.
  StepFor(0.6);
  EXPECT_EQ(Run("expect sound Bus silent"), "");

  Run("print sounds Bus");
  auto j = nlohmann::json::parse(out.str());
  ASSERT_EQ(j["sources"].size(), 1u);
  // The history keeps the horn although the source no longer plays.
  EXPECT_EQ(j["sources"][0]["played"][0]["clip"], "horn");
  EXPECT_EQ(j["sources"][0]["playing"], false);
}

TEST_F(MediaCommandsTest, AnimatorSkyAndShareExpectations) {
  auto c = std::make_shared<platform::AnimatorController>();
  c->AddState("StopTheRain");
  c->AddState("StartTheRain", 2.0f, true);
  auto* rain = Create("Rain")->AddComponent<platform::Animator>();
  rain->runtimeAnimatorController = c;
  // The controller with both states is assigned first, because Play refers to a state by name.
  rain->Play("StartTheRain");
  platform::RenderSettings::skybox = std::make_shared<platform::Material>("NightSky");
  platform::Share::Text("Check out this amazing bus simulator game! Play now: x");

  // The shared text contains spaces, so it must be quoted to reach the command as one word.
  // Mismatches report the current value, which tells a script writer what to expect instead.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"expect animator Rain state StartTheRain", ""},
      {"expect animator Rain state StopTheRain", "found \"StartTheRain\""},
      {"expect sky NightSky", ""},
      {"expect sky DaySky", "found \"NightSky\""},
      {"expect shared \"Check out this amazing bus simulator game! Play now: x\"", ""},
      {"expect shared hello", "found \"Check out this amazing bus simulator game! Play now: x\""},
  };
  for (const auto& [line, failure] : cases) EXPECT_EQ(Run(line), failure) << line;

  Run("print animator Rain");
  auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["state"], "StartTheRain");
}

}  // namespace
}  // namespace game::app
