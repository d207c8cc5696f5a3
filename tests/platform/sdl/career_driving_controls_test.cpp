// The career's driving HUD carries the on-screen controls of the chosen type, and the mouse
// drives the bus with them on a desktop, through SDL's own events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/core/platform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/input_mapper.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace sdl_tests {
namespace {

using platform::Vec2;
using platform::sdl::DrivingControls;
namespace keys = game::prefs_keys;

class CareerDrivingControlsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    platform::SceneCatalog::Clear();
    game::scenes::RegisterGameScenes();
  }
  void TearDown() override {
    platform::VehicleSettings::Reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EngineTest::TearDown();
  }

  // Career level 1 with the saved control type `controls` (1 wheel, 2 buttons, 3 tilt), up to
  // the moment the player takes over.
  void StartLevel(int controls) {
    platform::PrefsStore::SetInt(keys::kMode, 1);
    platform::PrefsStore::SetInt(keys::kCurrentLevel, 1);
    platform::PrefsStore::SetInt(keys::kControls, controls);
    platform::SceneManager::LoadScene(game::scenes::kCareerMode);
    StepFor(6.0);
    ASSERT_TRUE(game::LevelController::Instance);
    game::LevelController::Instance->SkipInstruction();
    StepFor(1.0);
  }

  void Mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(at.x);
      e.motion.y = static_cast<Sint32>(at.y);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event out;
    while (SDL_PollEvent(&out)) mapper_.Handle(out);
  }

  DrivingControls::Layout layout() const {
    return DrivingControls::LayoutFor(platform::Screen::size());
  }

  DrivingControls controls_;
  platform::sdl::InputMapper mapper_{&controls_};
};

TEST_F(CareerDrivingControlsTest, TheMouseDrivesTheBusWithThePedalsAndTheWheel) {
  StartLevel(1);
  platform::OnScreenControls* model = DrivingControls::Model();
  ASSERT_NE(model, nullptr) << "the driving HUD shows the on-screen controls";
  EXPECT_EQ(platform::VehicleSettings::mobileController,
            platform::VehicleSettings::MobileController::SteeringWheel);
  platform::VehicleController* bus = platform::VehicleRegistry::activePlayerVehicle.get();
  ASSERT_NE(bus, nullptr);

  Mouse(SDL_MOUSEBUTTONDOWN, layout().gas.center());
  StepFor(1.5);
  EXPECT_EQ(bus->input().throttle, 1.0f);
  EXPECT_GT(bus->speed(), 5.0f);
  Mouse(SDL_MOUSEBUTTONUP, layout().gas.center());
  StepFor(0.2);
  EXPECT_EQ(bus->input().throttle, 0.0f);

  // A quarter turn of the wheel's rim, clockwise: half steering to the right, at once.
  Vec2 c = layout().wheelCentre;
  float r = layout().wheelRadius * 0.8f;
  Mouse(SDL_MOUSEBUTTONDOWN, c + Vec2{0.0f, -r});
  Mouse(SDL_MOUSEMOTION, c + Vec2{r, 0.0f});
  StepFor(0.1);
  EXPECT_NEAR(bus->input().steer, 0.5f, 0.01f);
  Mouse(SDL_MOUSEBUTTONUP, c + Vec2{r, 0.0f});
}

TEST_F(CareerDrivingControlsTest, APanelOverThePedalsTakesThePress) {
  StartLevel(2);
  platform::OnScreenControls* model = DrivingControls::Model();
  ASSERT_NE(model, nullptr);
  game::GameController::instance->PauseGame();
  Step();
  Mouse(SDL_MOUSEBUTTONDOWN, layout().gas.center());
  EXPECT_FALSE(model->gasPressed) << "the pause panel lies over the pedal";
  Mouse(SDL_MOUSEBUTTONUP, layout().gas.center());
  game::GameController::instance->PauseGameOption(0);
  Step();
  Mouse(SDL_MOUSEBUTTONDOWN, layout().left.center());
  EXPECT_TRUE(model->leftPressed) << "the touch buttons are the chosen steering";
  Mouse(SDL_MOUSEBUTTONUP, layout().left.center());
  EXPECT_FALSE(model->leftPressed);
}

}  // namespace
}  // namespace sdl_tests
