/*
 * Checks the bus's lamps, horn, wipers and pedal sounds through the controller's buttons and the
 * keyboard. A press goes to the game controller, and the tests then read the light controller's
 * state, the lamp objects, the button colours and the sound emitters under the bus. Blinking and
 * clip ends depend on simulated time, so those checks step the engine between readings.
 */
#include "drivingschool/ds_light_controller.h"

#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"

namespace {

using Indicator = game::DS_LightController::IndicatorState;

class DSLightControllerTest : public ds_testing::SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    engine().BeginBuild();
    BuildController();
    BuildBus();
    // Silent clips give the sounds a known length without needing audio files. The horn's 1.0 s is
    // what the horn test waits out.
    lights->indicatorSoundClip = platform::AudioClip::Silent("tick", 0.2f);
    lights->hornClip = platform::AudioClip::Silent("horn", 1.0f);
    lights->windShieldClip = platform::AudioClip::Silent("wipers", 1.0f);
    engine().EndBuild();
    Step();
  }
  bool Pressed(const platform::Ref<platform::Image>& image) const {
    return image->color == gc->btnPressedColor;
  }
  int Children(const std::string& name) const {
    int count = 0;
    for (platform::Transform* child : bus->transform().children()) {
      // An object marked for destruction can still hang under the bus, so it is left out;
      // otherwise an emitter that has been dismissed would still count.
      if (child->gameObject().name == name && !child->gameObject().destroying()) ++count;
    }
    return count;
  }
};

TEST_F(DSLightControllerTest, TheLeftIndicatorBlinksUntilItIsPressedAgain) {
  gc->LeftInd();
  EXPECT_EQ(lights->currentIndicatorState, Indicator::Left);
  EXPECT_TRUE(Pressed(gc->leftIndicator));
  EXPECT_TRUE(lights->indicatorAudioSource->isPlaying());
  std::vector<bool> lamp;
  for (int i = 0; i < 4; ++i) {
    // The lamp changes phase every 0.5 s, so neighbouring samples taken at that spacing must
    // differ.
    StepFor(0.5);
    lamp.push_back(lights->leftIndicator->activeSelf());
  }
  EXPECT_EQ(lamp.size(), 4u);
  EXPECT_NE(lamp[0], lamp[1]);
  EXPECT_NE(lamp[1], lamp[2]);
  EXPECT_FALSE(lights->rightIndicator->activeSelf());
  // The test does not depend on which phase the lamp is in. It notes the present one, because
  // switching off leaves the lamp as it is until the next phase.
  const bool litNow = lights->leftIndicator->activeSelf();
  gc->LeftInd();
  EXPECT_EQ(lights->currentIndicatorState, Indicator::None);
  EXPECT_FALSE(Pressed(gc->leftIndicator));
  EXPECT_FALSE(lights->indicatorAudioSource->isPlaying());
  EXPECT_EQ(lights->leftIndicator->activeSelf(), litNow) << "it goes dark at the next phase";
  StepFor(0.5);
  EXPECT_FALSE(lights->leftIndicator->activeSelf());
}

TEST_F(DSLightControllerTest, HazardAfterLeftBlinksBothAndKeepsBothImagesPressed) {
  gc->LeftInd();
  // Hazard takes over from the left indicator without releasing its button, so both images stay in
  // the pressed colour.
  gc->DoubleInd();
  EXPECT_EQ(lights->currentIndicatorState, Indicator::Double);
  EXPECT_TRUE(Pressed(gc->leftIndicator));
  EXPECT_TRUE(Pressed(gc->doubleIndicatorIcon));
  StepFor(0.51);
  EXPECT_EQ(lights->leftIndicator->activeSelf(), lights->rightIndicator->activeSelf());
  // The first reading came at 0.51 s and this one follows at 1.01 s, so the lamps are compared in
  // two successive phases.
  StepFor(0.5);
  EXPECT_EQ(lights->leftIndicator->activeSelf(), lights->rightIndicator->activeSelf());
}

TEST_F(DSLightControllerTest, KeysActOneAtATimeLeftFirst) {
  // Both arrows arrive in the same frame. Only the left one may act, or the right one would
  // replace its state.
  platform::Input::QueuePress(platform::KeyCode::LeftArrow);
  platform::Input::QueuePress(platform::KeyCode::RightArrow);
  Step();
  EXPECT_EQ(lights->currentIndicatorState, Indicator::Left);
  platform::Input::QueuePress(platform::KeyCode::H);
  Step();
  EXPECT_EQ(lights->currentIndicatorState, Indicator::Double);
}

TEST_F(DSLightControllerTest, TheHornSoundsOnceAndTheWipersToggle) {
  gc->playSound(3);
  // A second press while the horn is sounding must not add another emitter.
  gc->playSound(3);
  EXPECT_EQ(Children("hornSound"), 1);
  StepFor(1.1);
  EXPECT_EQ(Children("hornSound"), 0) << "the horn's emitter goes after its clip";
  gc->SetWiper(true);
  EXPECT_EQ(Children("windShieldSound"), 1);
  // The wiper sound loops, so unlike the horn it does not end with its clip and has to be removed
  // by switching the wipers off.
  EXPECT_TRUE(lights->windShieldSource->loop);
  gc->SetWiper(false);
  Step();
  EXPECT_EQ(Children("windShieldSound"), 0);
}

TEST_F(DSLightControllerTest, BrakeAndReverseEmittersAreSilentToggles) {
  // Sound 1 is the brake and 0 the reverse gear. Repeating a number removes its emitter, so the
  // second 1 leaves the brake source empty.
  gc->playSound(1);
  gc->playSound(0);
  EXPECT_FLOAT_EQ(lights->brakeSource->volume, 0.0f);
  EXPECT_FLOAT_EQ(lights->reverseSource->volume, 0.0f);
  gc->playSound(1);
  EXPECT_FALSE(lights->brakeSource);
}

TEST_F(DSLightControllerTest, HeadLightsFollowTheirButton) {
  gc->HeadLights();
  EXPECT_TRUE(lights->frontLights->activeSelf());
  EXPECT_TRUE(Pressed(gc->headlightIcon));
  gc->HeadLights();
  EXPECT_FALSE(lights->frontLights->activeSelf());
  // White is the colour of a button that is not pressed.
  EXPECT_EQ(gc->headlightIcon->color, platform::Color::white());
}

}  // namespace
