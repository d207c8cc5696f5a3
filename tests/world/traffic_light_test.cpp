/*
 * Runs a TrafficLight through its colours by stepping frames and checks the lamps it shows in
 * three places: the world, the HUD and the crossing street. The fixture supplies the HUD lamps
 * through a callback that counts its calls, and Lit() packs all three places into one string. The
 * tests cover the normal cycle, long frames, colours with no duration, and switching the component
 * off and on.
 */
#include "world/traffic_light.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"

using namespace platform;
using game::TrafficLight;

namespace {

class TrafficLightTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    hud = {Create("HudRed"), Create("HudYellow"), Create("HudGreen")};
    engine().BeginBuild();
    GameObject* go = Create("TrafficLight");
    light = go->AddComponent<TrafficLight>();
    light->redLight = Lamp("Red", go);
    light->yellowLight = Lamp("Yellow", go);
    light->greenLight = Lamp("Green", go);
    light->crossRedLight = Create("CrossRed", &go->transform());
    light->crossYellowLight = Create("CrossYellow", &go->transform());
    light->crossGreenLight = Create("CrossGreen", &go->transform());
    // Reads `hud` at the moment of the call, so a test can assign other lamps and the next lookup
    // returns those.
    light->findCanvasLamps = [this] {
      ++lookups;
      return hud;
    };
    engine().EndBuild();
  }

  MeshRenderer* Lamp(const std::string& name, GameObject* parent) {
    return Create(name, &parent->transform())->AddComponent<MeshRenderer>();
  }

  /// What the world's lamps, the HUD's icons and the crossing street show, as "RYG" letters.
  std::string Lit() const {
    auto on = [](bool lit, char c) { return lit ? std::string(1, c) : std::string(); };
    std::string world = on(light->redLight->gameObject().activeSelf(), 'R') +
                        on(light->yellowLight->gameObject().activeSelf(), 'Y') +
                        on(light->greenLight->gameObject().activeSelf(), 'G');
    std::string canvas = on(hud.red->activeSelf(), 'R') + on(hud.yellow->activeSelf(), 'Y') +
                         on(hud.green->activeSelf(), 'G');
    std::string cross = on(light->crossRedLight->activeSelf(), 'R') +
                        on(light->crossYellowLight->activeSelf(), 'Y') +
                        on(light->crossGreenLight->activeSelf(), 'G');
    // "R|R|G" means red in the world and on the HUD with green for the crossing street. Dark lamps
    // leave no letter, so two lit together would read "RY".
    return world + "|" + canvas + "|" + cross;
  }

  TrafficLight::CanvasLamps hud;
  TrafficLight* light = nullptr;
  int lookups = 0;
};

TEST_F(TrafficLightTest, RedFiveGreenFiveYellowTwoAndRoundAgainOnBothStreets) {
  struct Moment {
    double at;
    const char* lit;
  };
  // The crossing street has green while this one is red, and turns yellow for its last 2 s.
  const Moment moments[] = {{0.05, "R|R|G"},  {2.95, "R|R|G"}, {3.05, "R|R|Y"},  {4.95, "R|R|Y"},
                            {5.05, "G|G|R"},  {9.95, "G|G|R"}, {10.05, "Y|Y|R"}, {11.95, "Y|Y|R"},
                            {12.05, "R|R|G"}, {17.05, "G|G|R"}};
  double now = 0.0;
  for (const Moment& m : moments) {
    StepFor(m.at - now);
    now = m.at;
    EXPECT_EQ(Lit(), m.lit) << "at " << m.at << " s";
  }
  // The HUD lamps are looked up once and kept through more than a full cycle, not fetched at each
  // change.
  EXPECT_EQ(lookups, 1);
}

TEST_F(TrafficLightTest, ALongFrameChangesOnceAndDropsItsOvershoot) {
  frameTime = 0.3f;
  StepFrames(16);  // 4.8 s
  EXPECT_EQ(light->currentColor, TrafficLight::Red);
  StepFrames(1);  // 5.1 s: green, and its 5 s start now, not 0.1 s ago
  EXPECT_EQ(light->currentColor, TrafficLight::Green);
  EXPECT_FLOAT_EQ(light->timer, 0.0f);
  StepFrames(16);
  EXPECT_EQ(light->currentColor, TrafficLight::Green);
  // Sixteen frames make 4.8 s of the 5 s green, leaving 0.2 s. Had the 0.1 s overshoot been
  // carried over, only 0.1 s would be left.
  EXPECT_NEAR(light->SecondsOfGreenLeft(), 0.2f, 1e-4f);
  StepFrames(1);
  EXPECT_EQ(light->currentColor, TrafficLight::Yellow);
  EXPECT_EQ(Lit(), "Y|Y|R");
}

TEST_F(TrafficLightTest, OnlyTheGreenLampCountsAsGreen) {
  Step();
  EXPECT_FALSE(light->IsGreen());
  StepFor(5.05);
  EXPECT_TRUE(light->IsGreen());
  EXPECT_NEAR(light->SecondsOfGreenLeft(), 4.95f, 0.02f);
  StepFor(5.0);
  EXPECT_EQ(light->currentColor, TrafficLight::Yellow);
  EXPECT_FALSE(light->IsGreen());
  EXPECT_FLOAT_EQ(light->SecondsOfGreenLeft(), 0.0f);
}

TEST_F(TrafficLightTest, AColourOfNoDurationLastsOneFrame) {
  light->redLightDuration = 0.0f;
  Step();
  EXPECT_EQ(light->currentColor, TrafficLight::Green);
  // Set while green is showing. Green ends in the next frame, yet yellow still gets a frame of its
  // own despite its negative duration, because a frame changes the colour at most once.
  light->yellowLightDuration = -1.0f;
  light->greenLightDuration = 0.0f;
  Step();
  EXPECT_EQ(light->currentColor, TrafficLight::Yellow);
  Step();
  EXPECT_EQ(light->currentColor, TrafficLight::Red);
}

TEST_F(TrafficLightTest, StandsStillWhileDisabledAndFindsTheHudAgainWhenEnabled) {
  StepFor(4.0);
  light->SetEnabled(false);
  // Red has had 4 s, so these 3 s would take it past its end if the timer ran while disabled.
  StepFor(3.0);
  EXPECT_EQ(light->currentColor, TrafficLight::Red);
  TrafficLight::CanvasLamps other{Create("R2"), Create("Y2"), Create("G2")};
  hud = other;
  light->SetEnabled(true);
  // The lookup happens inside SetEnabled, before any frame runs.
  EXPECT_EQ(lookups, 2);
  // The timer goes on from 4 s, so 1.05 s more reaches green at 5 s; a timer restarted from zero
  // would still show red.
  StepFor(1.05);
  EXPECT_EQ(light->currentColor, TrafficLight::Green);
  EXPECT_TRUE(other.green->activeSelf());
  EXPECT_FALSE(other.red->activeSelf());
}

}  // namespace
