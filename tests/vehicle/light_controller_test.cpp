/*
 * Checks the bus's lamps, their images on the HUD and the short sounds that go with them. Button
 * methods change the indicator state and two side flags at once, while a tick every half second,
 * starting 1 s after the first frame, does the blinking. Sounds live on named child objects of the
 * bus, so the tests count those children to see what is sounding. The HUD images sit in a static
 * struct that SetUp fills before the bus is built.
 */
#include "vehicle/light_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/present/ui/ui_image.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::LightController;

namespace {

// Taken from the controller, so the colour checks follow any change of its tints.
constexpr Color kWhite = LightController::kOffTint;
constexpr Color kYellow = LightController::kOnTint;
constexpr Color kOrange = LightController::kHazardTint;

class LightControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The HUD's lamp images, as the scene builder hands them over.
    hud->leftIndicator = MakeImage("LeftIndicator");
    hud->rightIndicator = MakeImage("RightIndicator");
    hud->doubleIndicator = MakeImage("DoubleIndicator");
    hud->frontLights = MakeImage("FrontLights");

    engine().BeginBuild();
    bus = Create("Bus");
    lights = bus->AddComponent<LightController>();
    lights->leftInd = Create("LeftLamp", &bus->transform());
    lights->rightInd = Create("RightLamp", &bus->transform());
    lights->frontLights = Create("HeadLights", &bus->transform());
    // The head lights start dark, but the two side lamps are left active, which the first-tick
    // test depends on.
    lights->frontLights->SetActive(false);
    lights->hornClip = AudioClip::Silent("horn", 0.6f);
    lights->lightsOnClip = AudioClip::Silent("click", 0.3f);
    lights->indicatorClip = AudioClip::Silent("tick", 0.4f);
    lights->parkClip = AudioClip::Silent("park", 2.0f);
    lights->windShieldClip = AudioClip::Silent("wiper", 1.0f);
    // One clip more than the controller cycles through, so the chatter test can show that the
    // sixth is not used.
    for (int i = 0; i < 6; ++i) {
      lights->radioChatterClips.push_back(AudioClip::Silent("chatter" + std::to_string(i), 1.0f));
    }
    engine().EndBuild();
    Step();  // the first frame: Start schedules the blink tick 1 s from now
  }

  Image* MakeImage(const std::string& name) { return Create(name)->AddComponent<Image>(); }

  /// The live sound emitters of the bus with that object name.
  std::vector<AudioSource*> Emitters(const std::string& name) const {
    std::vector<AudioSource*> found;
    for (Transform* child : bus->transform().children()) {
      // A destroyed emitter may still be listed among the children, so dead objects are left out
      // of the count.
      if (child->gameObject().name != name || !child->gameObject().alive()) continue;
      if (auto* source = child->gameObject().GetComponent<AudioSource>()) found.push_back(source);
    }
    return found;
  }
  // The tick sound counts as on while its emitter exists, whether or not the clip is at that
  // moment playing.
  bool Ticking() const { return !Emitters("indicatorSound").empty(); }
  bool LeftLit() const { return lights->leftInd->activeSelf(); }
  bool RightLit() const { return lights->rightInd->activeSelf(); }

  void Press(char button) {
    switch (button) {
      case 'L':
        lights->leftIndOn();
        break;
      case 'R':
        lights->rightIndOn();
        break;
      case 'D':
        lights->doubleIndicators();
        break;
    }
  }

  GameObject* bus = nullptr;
  LightController* lights = nullptr;
  // Static, so it is shared between controllers and outlives a test; SetUp puts fresh images in
  // before each one.
  LightController::HudLamps* hud = &LightController::hudLamps;
};

// One row of the table: buttons pressed from left to right, then the state, flags and ticking
// expected after the last.
struct IndicatorCase {
  const char* presses;
  LightController::IndState state;
  bool isLeft;
  bool isRight;
  bool ticking;
};

// A side button looks at its own flag, not at the state: if set, it clears the flag and turns the
// state to None, else it sets both. In "LRL" the second L finds isLeft still set, so everything
// stops while isRight stays true. The hazard button toggles the state and leaves both flags alone,
// which is why L after "LDD" is an "off".
TEST_F(LightControllerTest, ButtonsDriveTheIndicatorStateAndTicking) {
  const IndicatorCase cases[] = {
      {"L", LightController::LeftInd, true, false, true},
      {"LL", LightController::None, false, false, false},
      {"R", LightController::RightInd, false, true, true},
      {"LR", LightController::RightInd, true, true, true},
      {"LRL", LightController::None, false, true, false},
      // The right flag is still set, so this press is an "off": it must not start ticking.
      {"LRLR", LightController::None, false, false, false},
      {"D", LightController::DoubleInd, false, false, true},
      {"DD", LightController::None, false, false, false},
      {"LD", LightController::DoubleInd, true, false, true},
      {"LDD", LightController::None, true, false, false},
      {"LDDL", LightController::None, false, false, false},
      {"LDDLL", LightController::LeftInd, true, false, true},
      {"RLD", LightController::DoubleInd, true, true, true},
  };
  for (const IndicatorCase& c : cases) {
    SCOPED_TRACE(c.presses);
    for (const char* p = c.presses; *p; ++p) {
      Press(*p);
      // A frame after each press lets a stopped tick emitter disappear before the next press or
      // the count.
      Step();
    }
    EXPECT_EQ(lights->indicatorState, c.state);
    EXPECT_EQ(lights->isLeft, c.isLeft);
    EXPECT_EQ(lights->isRight, c.isRight);
    EXPECT_EQ(Ticking(), c.ticking);
    // Repeated presses must not pile up several tick sounds.
    EXPECT_LE(Emitters("indicatorSound").size(), 1u);
    // Back to rest for the next case.
    lights->isLeft = lights->isRight = false;
    lights->indicatorState = LightController::None;
    // Setting the fields directly bypasses the buttons, so the sound has to be brought into line
    // by hand, or the ticking would run on into the next case.
    lights->playIndicatorSound();
    Step();
  }
}

TEST_F(LightControllerTest, TheTemplateLampsGoDarkAtTheFirstTick) {
  ASSERT_TRUE(LeftLit());
  ASSERT_TRUE(RightLit());
  StepFor(0.9);
  EXPECT_TRUE(LeftLit()) << "nothing happens before the first tick, 1 s after the first frame";
  StepFor(0.2);
  EXPECT_FALSE(LeftLit());
  EXPECT_FALSE(RightLit());
}

TEST_F(LightControllerTest, LeftIndicatorBlinksEveryHalfSecondAndStopsAtOnce) {
  // Ticks fall at 1.0, 1.5, 2.0 s and so on after the first frame. Standing at 1.25 puts every
  // later half-second step across exactly one tick, well away from its edges.
  StepFor(1.25);  // past the first tick: both lamps dark
  lights->leftIndOn();
  EXPECT_TRUE(LeftLit());
  EXPECT_EQ(hud->leftIndicator->color, kYellow);
  // The press lights the lamp at once, so the first tick, at 1.5 s, turns it dark and the next
  // lights it again.
  const bool expectLit[] = {false, true, false, true};
  for (bool lit : expectLit) {
    StepFor(0.5);
    EXPECT_EQ(LeftLit(), lit);
    EXPECT_EQ(hud->leftIndicator->color, lit ? kYellow : kWhite);
    EXPECT_FALSE(RightLit());
    EXPECT_EQ(hud->rightIndicator->color, kWhite) << "the other side is never touched";
  }
  // The lamp has to be lit here, or the switch-off below would prove nothing.
  ASSERT_TRUE(LeftLit());
  lights->leftIndOn();
  EXPECT_FALSE(LeftLit());
  EXPECT_EQ(hud->leftIndicator->color, kWhite);
  // Crosses one more tick, to show that the blinking does not bring the lamp back.
  StepFor(0.5);
  EXPECT_FALSE(LeftLit());
  EXPECT_FALSE(Ticking());
}

TEST_F(LightControllerTest, SwitchingSidesLeavesTheLeftPhaseAsItWas) {
  StepFor(1.25);
  lights->leftIndOn();
  // isLeft stays set and the left lamp stays lit. From now on ticks toggle the right lamp alone:
  // dark at 1.5 s, lit at 2.0.
  lights->rightIndOn();
  StepFor(0.5);
  EXPECT_TRUE(LeftLit()) << "the left lamp keeps the phase it had at the switch";
  EXPECT_EQ(hud->leftIndicator->color, kYellow);
  EXPECT_FALSE(RightLit()) << "the right lamp was lit by its press and blinks on from there";
  StepFor(0.5);
  EXPECT_TRUE(RightLit());
  EXPECT_EQ(hud->rightIndicator->color, kYellow);
  lights->leftIndOn();  // isLeft was set: this switches everything off
  EXPECT_EQ(lights->indicatorState, LightController::None);
  StepFor(0.5);
  EXPECT_FALSE(LeftLit());
  EXPECT_FALSE(RightLit());
  EXPECT_FALSE(Ticking());
}

TEST_F(LightControllerTest, HazardLightsBlinkBothSidesOrangeAndClearEverythingWhenOff) {
  StepFor(1.25);
  // The hazard image lights with the press; the side lamps are checked after the next tick, which
  // lights both.
  lights->doubleIndicators();
  EXPECT_EQ(hud->doubleIndicator->color, kYellow);
  EXPECT_TRUE(Ticking());
  StepFor(0.5);
  EXPECT_TRUE(LeftLit());
  EXPECT_TRUE(RightLit());
  EXPECT_EQ(hud->leftIndicator->color, kOrange);
  EXPECT_EQ(hud->rightIndicator->color, kOrange);
  StepFor(0.5);
  EXPECT_FALSE(LeftLit());
  EXPECT_FALSE(RightLit());
  EXPECT_EQ(hud->leftIndicator->color, kWhite);
  EXPECT_EQ(hud->doubleIndicator->color, kYellow) << "the hazard image stays lit between blinks";
  // Steps to a lit phase, so that the second press has lamps and tints to clear.
  StepFor(0.5);
  ASSERT_TRUE(LeftLit());
  lights->doubleIndicators();
  EXPECT_FALSE(LeftLit());
  EXPECT_FALSE(RightLit());
  EXPECT_EQ(hud->leftIndicator->color, kWhite);
  EXPECT_EQ(hud->rightIndicator->color, kWhite);
  EXPECT_EQ(hud->doubleIndicator->color, kWhite);
  // The ticking is checked a frame later than the lamps, as the emitter goes with the next step.
  Step();
  EXPECT_FALSE(Ticking());
}

TEST_F(LightControllerTest, HeadLightsToggleWithTintAndAClickThatWaitsForTheLastOne) {
  lights->frontLightsToggle();
  EXPECT_TRUE(lights->isLightOn);
  EXPECT_TRUE(lights->frontLights->activeSelf());
  EXPECT_EQ(hud->frontLights->color, kYellow);
  ASSERT_EQ(Emitters("lightsOnSound").size(), 1u);
  EXPECT_TRUE(Emitters("lightsOnSound")[0]->isPlaying());
  // The click lasts 0.3 s. At 0.1 s the lights still switch, but no second click is added; by 0.4
  // s the first has gone and the next toggle makes a new one.
  StepFor(0.1);
  lights->frontLightsToggle();
  EXPECT_FALSE(lights->isLightOn);
  EXPECT_FALSE(lights->frontLights->activeSelf());
  EXPECT_EQ(hud->frontLights->color, kWhite);
  EXPECT_EQ(Emitters("lightsOnSound").size(), 1u) << "the first click is still sounding";
  StepFor(0.3);
  EXPECT_TRUE(Emitters("lightsOnSound").empty());
  lights->frontLightsToggle();
  EXPECT_EQ(Emitters("lightsOnSound").size(), 1u);
}

TEST_F(LightControllerTest, HornSoundsOnceUntilItsClipHasEnded) {
  lights->playHornSound();
  auto horns = Emitters("hornSound");
  ASSERT_EQ(horns.size(), 1u);
  AudioSource* horn = horns[0];
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_EQ(horn->minDistance, 5.0f);
  EXPECT_EQ(horn->volume, 1.0f);
  EXPECT_EQ(horn->spatialBlend, 1.0f);
  EXPECT_EQ(horn->gameObject().transform().position(), bus->transform().position());
  StepFor(0.3);
  lights->playHornSound();
  EXPECT_EQ(Emitters("hornSound").size(), 1u);
  // Now 0.7 s after the first press, past the 0.6 s clip. Had the press at 0.3 s restarted the
  // horn, it would last until 0.9.
  StepFor(0.4);
  EXPECT_FALSE(lights->hornSource) << "the emitter is gone after the clip's length";
  lights->playHornSound();
  EXPECT_EQ(Emitters("hornSound").size(), 1u);
  EXPECT_TRUE(lights->hornSource);
}

TEST_F(LightControllerTest, RadioChatterPlaysTheFirstFiveClipsInTurn) {
  std::vector<std::string> played;
  for (int press = 0; press < 6; ++press) {
    lights->playRadioChatter();
    lights->playRadioChatter();  // while the clip sounds: ignored, counter unchanged
    ASSERT_TRUE(lights->radioChatter);
    // The name is copied while the emitter exists; the 1.1 s step below outlasts the 1 s clip and
    // ends it.
    played.push_back(lights->radioChatter->clip->name);
    StepFor(1.1);
  }
  // The sixth press returns to the first clip although a sixth clip is loaded.
  EXPECT_EQ(played, (std::vector<std::string>{"chatter0", "chatter1", "chatter2", "chatter3",
                                              "chatter4", "chatter0"}));
}

TEST_F(LightControllerTest, RadioChatterWithTooFewClipsStaysSilentOnTheMissingOnes) {
  // Only clips 0 and 1 remain. From 3 the counter still moves on at each silent press, to 4 and
  // then round to 0, where the third press finds a clip again.
  lights->radioChatterClips.resize(2);
  lights->radioChatterCounter = 3;
  lights->playRadioChatter();
  EXPECT_FALSE(lights->radioChatter);
  EXPECT_EQ(lights->radioChatterCounter, 4);
  lights->playRadioChatter();
  EXPECT_EQ(lights->radioChatterCounter, 0);
  lights->playRadioChatter();
  EXPECT_TRUE(lights->radioChatter);
}

TEST_F(LightControllerTest, ParkSoundRestartsAndWiperSoundAlternates) {
  lights->playParkSound();
  // Kept to check the old source after the restart. It is read before the Step, after which one
  // park emitter is left.
  AudioSource* first = lights->parkSource.get();
  StepFor(0.5);
  lights->playParkSound();
  EXPECT_FALSE(first->isPlaying()) << "the old park sound stops";
  Step();
  ASSERT_EQ(Emitters("parkSound").size(), 1u);
  // Half a second had passed, so a sound that merely carried on would read about 0.5 s.
  EXPECT_LT(lights->parkSource->time(), 0.1f) << "the new one starts from the beginning";

  lights->playWiperSound();
  ASSERT_EQ(Emitters("windShieldSound").size(), 1u);
  EXPECT_TRUE(lights->windShieldSource->loop);
  // Longer than two rounds of the 1 s clip, so the emitter outlives the clip's length, unlike the
  // horn's.
  StepFor(2.5);
  EXPECT_TRUE(lights->windShieldSource) << "the wiper sound loops until switched off";
  lights->playWiperSound();
  Step();
  EXPECT_TRUE(Emitters("windShieldSound").empty());
  lights->playWiperSound();
  EXPECT_EQ(Emitters("windShieldSound").size(), 1u);
}

}  // namespace
