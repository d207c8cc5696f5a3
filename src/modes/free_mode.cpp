/*
 * Sets up a free drive in two stages. Start puts the bus in place, publishes it, and starts two
 * routines: one types the instruction, the other waits for the environment and then draws the
 * weather. The drive itself begins when SkipInstruction stops the typing, swaps the panels and
 * calls StartLevel. The routines outlive the call that started them, so they look up the shared
 * GameController again after waiting.
 */
#include "modes/free_mode.h"

#include <cstddef>
#include <string_view>

#include "career/game_controller.h"
#include "modes/saved_vehicle.h"
#include "platform/present/camera_blender.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "shell/prefs_keys.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace game {
namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void FreeMode::Awake() {
  if (!Instance) Instance = this;
}

void FreeMode::Start() {
  platform::Time::timeScale = 1.0f;
  // Has to come before the controller is filled in below, as that reads the vehicle component from
  // Player.
  InstantiateVehicle();
  ShowInstructions(instruction);
  if (GameController* controller = GameController::instance.get()) {
    if (Player) controller->playerVehicle = Player->GetComponent<platform::VehicleController>();
    controller->playerCamera = platform::VehicleRegistry::activePlayerCamera;
  }
  StartRoutine(WeatherOverTheEnvironment());
}

platform::Routine FreeMode::WeatherOverTheEnvironment() {
  // The environment the gameplay controller loads is built at the end of a frame after
  // this one, with its own day look: the weather is chosen over it, not under it.
  GameController* controller = GameController::instance.get();
  const std::string environment =
      controller && controller->load ? controller->EnvironmentToLoad : std::string();
  // The wait ends as soon as the scene is found, and after 10 frames at the latest, when the
  // weather is applied anyway. With no environment to load the loop is skipped and the weather
  // comes at once.
  for (int frame = 0; frame < kEnvironmentFrames && !environment.empty() &&
                      !platform::SceneManager::GetSceneByName(environment);
       ++frame) {
    co_await platform::NextFrame{};
  }
  RandomWeather();
}

void FreeMode::InstantiateVehicle() {
  // A bus set by the scene skips the spawning but is still published and activated at the end.
  if (!Player) {
    if (Buses.empty() || randPositions.empty()) {
      platform::Log::Error("Free mode has no bus or no spawn point to start from");
      return;
    }
    const int bus = SavedVehicleIndex(prefs_keys::kSelectedBus, static_cast<int>(Buses.size()));
    // The draw includes both ends, hence the last index: with 3 spawn points it gives 0, 1 or 2.
    // The list is known not to be empty here, so this is at least 0.
    const int last = static_cast<int>(randPositions.size()) - 1;
    platform::Transform* spawn =
        randPositions[static_cast<std::size_t>(platform::Random::Range(0, last))].get();
    if (!spawn) {
      platform::Log::Error("Free mode's spawn point is missing");
      return;
    }
    Player = platform::Instantiate(Buses[static_cast<std::size_t>(bus)], spawn->position(),
                                   spawn->rotation());
  }
  GameController::playerRef = Player;
  Player->SetActive(true);
}

void FreeMode::ShowInstructions(const std::string& message) {
  GameController* controller = GameController::instance.get();
  if (!controller || !controller->instructionPanel || !controller->instructionText) {
    platform::Log::Error("Instruction panel or text is not assigned!");
    return;
  }
  // Two typing routines would mix their characters in the same text, so the former one is stopped
  // first.
  if (typewriter_) StopRoutine(typewriter_);
  typewriter_ = StartRoutine(TypeInstruction(message));
}

// The message is taken by value because the routine keeps views into it across its waits, when the
// caller's string may be gone.
platform::Routine FreeMode::TypeInstruction(std::string message) {
  GameController::instance->instructionPanel->SetActive(true);
  GameController::instance->instructionText->text.clear();
  // Goes by whole UTF-8 characters, so a letter of several bytes appears in one piece. At 0.09 s
  // each, 50 characters take about 4.5 s.
  for (std::string_view character : platform::Utf8Characters(message)) {
    // The scene may be torn down while the text types.
    if (!GameController::instance || !GameController::instance->instructionText) co_return;
    GameController::instance->instructionText->text += character;
    co_await platform::Wait{kTypewriterCharSeconds};
  }
}

void FreeMode::SkipInstruction() {
  // Typing must end before the panel is hidden, or it would go on filling a text nobody sees. The
  // handle is emptied so that a later ShowInstructions has nothing old to stop.
  if (typewriter_) {
    StopRoutine(typewriter_);
    typewriter_ = {};
  }
  GameController* controller = GameController::instance.get();
  if (!controller) return;
  Show(controller->instructionPanel, false);
  Show(controller->gamePlayPanel, true);
  // Runs even if the camera blender is absent; only the blend below depends on it.
  StartLevel();
  if (controller->camBrain) {
    controller->camBrain->SetDefaultBlend(platform::CameraBlender::BlendStyle::EaseIn,
                                          kCameraBlendSeconds);
    platform::Log::Info("The camera's default blend is now EaseIn");
  }
}

void FreeMode::StartLevel() {
  if (Player) {
    if (auto* config = Player->GetComponent<VehicleCameraConfig>()) config->SetEnabled(true);
  }
  if (platform::TrafficSystem* traffic = platform::TrafficSystem::instance.get()) {
    traffic->StartTraffic();
  }
}

void FreeMode::ShowCoins() { StartRoutine(CoinsSpreads(kCoinsDelay)); }

platform::Routine FreeMode::CoinsSpreads(float delay) {
  co_await platform::Wait{delay};
  // The controller is looked up after each wait, since the scene may have changed in between.
  // Counted from the call, the burst shows from 0.5 s to 3 s with ShowCoins' delay.
  if (GameController::instance) Show(GameController::instance->coinsSpread, true);
  co_await platform::Wait{kCoinsSeconds};
  if (GameController::instance) Show(GameController::instance->coinsSpread, false);
}

void FreeMode::RandomWeather() { RandomWeather(platform::Random::Range(0, kWeatherDraws)); }

void FreeMode::RandomWeather(int draw) {
  SkyboxChanger* sky = SkyboxChanger::instance.get();
  if (!sky) return;
  // Of the 15 draws, six bring rain (1, 2, 4, 5, 8, 13), four bring night and four bring evening.
  // The modes that are not called are left as they are: draw 4 adds rain to whatever time of day
  // the scene has, and draw 12 sets the day without stopping rain.
  switch (draw) {
    case 1:
    case 2:
      sky->setNightMode();
      sky->startRain();
      break;
    case 4:
    case 5:
      sky->startRain();
      break;
    case 6:
    case 7:
      sky->setNightMode();
      break;
    case 8:
    case 13:
      sky->setEveningMode();
      sky->startRain();
      break;
    case 10:
    case 11:
      sky->setEveningMode();
      break;
    case 12:
      sky->setDayMode();
      break;
    default:
      // 0, 3, 9 and 14 keep the scene's own look.
      break;
  }
}

}  // namespace game
