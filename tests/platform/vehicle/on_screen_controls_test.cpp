/*
 * Checks how touch and tilt controls turn into a VehicleInput. The first suite goes through
 * ReadPlayerInput with the controls found in VehicleRegistry, so it covers registration, the
 * choice of controller and letting go when disabled. The second reads the controls directly while
 * it varies the tilt settings, and the last test feeds plain values to the gamepad reader and to
 * Merge. Settings and accelerometer are static state, so the fixtures put them back after each
 * case.
 */
#include "platform/vehicle/on_screen_controls.h"

#include <gmock/gmock.h>

#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;
using Controller = VehicleSettings::MobileController;

struct SteerCase {
  const char* name;
  Controller controller;
  float expectedSteer;
};

class OnScreenControlsTest : public testing_support::EngineTest,
                             public ::testing::WithParamInterface<SteerCase> {
 protected:
  void TearDown() override {
    VehicleSettings::mobileController = Controller::TouchButtons;
    // Gravity straight down has no sideways part, so no lean is carried into a later test.
    Input::acceleration = Vec3(0.0f, -1.0f, 0.0f);
    EngineTest::TearDown();
  }
};

TEST_P(OnScreenControlsTest, TheChosenControllerSteers) {
  auto* controls = Create("Controls")->AddComponent<OnScreenControls>();
  EXPECT_EQ(VehicleRegistry::drivingButtons.get(), controls);
  // Every steering source at once; only the chosen one counts.
  controls->wheelAngle = 90.0f;  // half of the wheel's 180
  controls->leftPressed = true;
  Input::acceleration = Vec3(0.25f, -1.0f, 0.0f);  // half of full tilt
  controls->gasPressed = true;
  // The case now decides which source steers: the wheel gives 90 / 180 = 0.5, the left button -1,
  // the tilt 0.25 / 0.5 = 0.5. The gas button counts under each of them.
  VehicleSettings::SetMobileController(GetParam().controller);

  VehicleInput in = ReadPlayerInput();
  EXPECT_FLOAT_EQ(in.steer, GetParam().expectedSteer);
  EXPECT_EQ(in.throttle, 1.0f);

  // The accelerometer still reports 0.25 g here, so the Tilt case also needs disabled controls to
  // add no steering.
  controls->SetEnabled(false);  // hidden controls let go
  EXPECT_EQ(ReadPlayerInput(), VehicleInput{});
  controls->SetEnabled(true);
  // The press is forgotten, not suspended: enabling again must not resume the throttle.
  EXPECT_FALSE(controls->gasPressed);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, OnScreenControlsTest,
    ::testing::Values(SteerCase{"SteeringWheel", Controller::SteeringWheel, 0.5f},
                      SteerCase{"TouchButtons", Controller::TouchButtons, -1.0f},
                      SteerCase{"Tilt", Controller::Tilt, 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

struct TiltCase {
  const char* name;
  float level;
  // A fraction of full tilt, not g: 0.09 g is 0.18 of full tilt and stays inside a zone of 0.2.
  float deadZone;
  float sensitivity;
  float acceleration;  // sideways, in g; full tilt is 0.5 g
  float expectedSteer;
};

class TiltSettingsTest : public testing_support::EngineTest,
                         public ::testing::WithParamInterface<TiltCase> {
 protected:
  void TearDown() override {
    VehicleSettings::Reset();
    Input::acceleration = Vec3(0.0f, -1.0f, 0.0f);
    EngineTest::TearDown();
  }
};

TEST_P(TiltSettingsTest, TheLeanSteersFromTheLevelPastTheDeadZone) {
  const TiltCase& c = GetParam();
  auto* controls = Create("Controls")->AddComponent<OnScreenControls>();
  VehicleSettings::SetMobileController(Controller::Tilt);
  VehicleSettings::tiltLevel = c.level;
  VehicleSettings::tiltDeadZone = c.deadZone;
  VehicleSettings::tiltSensitivity = c.sensitivity;
  Input::acceleration = Vec3(c.acceleration, -0.9f, 0.0f);
  // With a dead zone of 0.2, 0.3 g is 0.6 of full tilt, and (0.6 - 0.2) / (1 - 0.2) = 0.5.
  EXPECT_NEAR(controls->Read().steer, c.expectedSteer, 1e-5f);
  // Mirrored about the level, not about zero: level 0.15 and 0.4 g give -0.1 g, 0.25 g to the
  // other side.
  Input::acceleration.x = 2.0f * c.level - c.acceleration;  // the same lean the other way
  EXPECT_NEAR(controls->Read().steer, -c.expectedSteer, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TiltSettingsTest,
    ::testing::Values(TiltCase{"AsDesigned", 0.0f, 0.0f, 1.0f, 0.1f, 0.2f},
                      TiltCase{"FullTiltIsFullLock", 0.0f, 0.0f, 1.0f, 0.7f, 1.0f},
                      TiltCase{"InsideTheDeadZone", 0.0f, 0.2f, 1.0f, 0.09f, 0.0f},
                      // Past the dead zone the steering starts from nothing, no jump.
                      TiltCase{"PastTheDeadZone", 0.0f, 0.2f, 1.0f, 0.3f, 0.5f},
                      TiltCase{"Sensitive", 0.0f, 0.0f, 2.0f, 0.1f, 0.4f},
                      TiltCase{"Gentle", 0.0f, 0.0f, 0.5f, 0.5f, 0.5f},
                      TiltCase{"CalibratedLevel", 0.15f, 0.0f, 1.0f, 0.15f, 0.0f},
                      TiltCase{"FromTheCalibratedLevel", 0.15f, 0.0f, 1.0f, 0.4f, 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PlayerInputTest, GamepadAndMergeTakeTheStrongestOfEach) {
  GamepadState pad;
  pad.connected = true;
  pad.leftStickX = 0.1f;  // inside the dead zone
  pad.rightTrigger = 0.6f;
  pad.buttons[GamepadState::South] = true;
  VehicleInput fromPad = ReadGamepadInput(pad);
  EXPECT_EQ(fromPad.steer, 0.0f);
  EXPECT_TRUE(fromPad.handbrake);
  // The button and trigger stay set, yet a disconnected pad must read as neutral.
  pad.connected = false;
  EXPECT_EQ(ReadGamepadInput(pad), VehicleInput{});

  VehicleInput keys;
  keys.throttle = 1.0f;
  keys.steer = -0.2f;
  VehicleInput screen;
  screen.brake = 0.5f;
  screen.steer = 0.8f;
  // Steering goes by size, not sign, so 0.8 beats -0.2; throttle and brake each come through from
  // the source that gives them.
  VehicleInput merged = Merge(keys, screen);
  EXPECT_EQ(merged.throttle, 1.0f);
  EXPECT_EQ(merged.brake, 0.5f);
  EXPECT_EQ(merged.steer, 0.8f);
}

}  // namespace
