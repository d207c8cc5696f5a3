/*
 * Drives one level through currentState, which gates the main steps: Continue leads to
 * isWaitForStart, toggleEngine goes on from there to isGamePlay, and pauseGame, gameOver and
 * LevelClear act from isGamePlay alone. Update counts the level's time down and fails it at zero,
 * while the destination starts Congratulations_LevelClear, which ends in LevelClear and the
 * payout. Levels change through the stored level number: a clear advances it, the dialogs reload
 * the scene, and Awake reads it again.
 */
#include "drivingschool/ds_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "drivingschool/ds_destination.h"
#include "drivingschool/ds_light_controller.h"
#include "drivingschool/ds_mission_controller.h"
#include "platform/present/camera_blender.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "vehicle/vehicle_camera_config.h"

namespace game {
namespace {

using platform::PrefsStore;
using platform::Ref;

// Scene references may be left unset; going through this helper and SetText lets a level run
// without a given panel or label.
void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const Ref<platform::Text>& label, std::string value) {
  if (label) label->text = std::move(value);
}

// Brings a 64-bit result back into the range of int by stopping at its limits, so a full balance
// stays full instead of wrapping to a negative one.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The stored value is widened before the addition, so the sum itself cannot overflow: 2147483647
// plus 500 is computed exactly and then stored as 2147483647.
void AddToInt(const std::string& key, std::int64_t amount) {
  PrefsStore::SetInt(key, Saturate(std::int64_t{PrefsStore::GetInt(key)} + amount));
}

/// A float as the dialogs write it: up to 7 significant digits, no trailing zeros.
std::string FloatText(float value) {
  // The longest finite result, such as -1.234567e-38, takes 13 characters and the terminator, so
  // 32 is ample.
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

platform::VehicleController* VehicleOf(const Ref<platform::GameObject>& bus) {
  return bus ? bus->GetComponent<platform::VehicleController>() : nullptr;
}

}  // namespace

void DS_GameController::Awake() {
  instance = this;
  platform::Time::timeScale = 1.0f;
  platform::Device::sleepTimeout = platform::Device::NeverSleep;
  _deviceMemory = platform::Device::SystemMemoryMB();
  _spawnCheck = false;
  // The test choices go through the stored settings, so they must be written before ReadLevel runs
  // below. The vehicle is numbered from 1 here and stored from 0: vehicleTesting 1 stores 0.
  if (testingMode) {
    StoreGameMode(GameMode::DrivingSchool);
    PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, levelTesting);
    PrefsStore::SetInt(prefs_keys::kSelectedVehicle, vehicleTesting - 1);
  }
  ReadLevel();
  if (!environment.empty()) {
    platform::SceneManager::LoadScene(environment, platform::LoadSceneMode::Additive);
  }
  MapUI(false);
  Show(StartLoadingPanel, true);
  PrefsStore::SetInt(prefs_keys::kSkipCutScene, 0);
  // The sliders need the stored volumes before the first Update, which writes a slider's value to
  // the settings whenever the two differ; otherwise the scene's slider positions would replace the
  // player's choice.
  if (soundSlider) soundSlider->SetValueWithoutNotify(saved_numbers::Volume(prefs_keys::kSound));
  if (musicSlider) musicSlider->SetValueWithoutNotify(saved_numbers::Volume(prefs_keys::kMusic));
}

int DS_GameController::ProvidedLevels() const {
  // Taking the shorter table keeps an accepted level valid in both: 20 templates with 18
  // countdowns give 18 levels.
  return static_cast<int>(std::min(DSLevelsTemplates.size(), DSLevelTimer.size()));
}

void DS_GameController::ReadLevel() {
  const int stored = PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
  const int provided = ProvidedLevels();
  DSLevel = stored;
  // With no levels there is nothing to clamp to, so DSLevel keeps the stored number and the later
  // table lookups rely on their own range checks.
  if (provided == 0) {
    platform::Log::Error("The driving school has no levels to play");
    return;
  }
  if (stored >= 1 && stored <= provided) return;
  // A level the school does not have (never chosen, or one past the last) would index past
  // the level tables: play the nearest level there is, and store it so the clear counts it.
  DSLevel = stored < 1 ? 1 : provided;
  platform::Log::Error(platform::Format(
      "Stored driving-school level {0} is not one of the school's {1} levels; playing level {2}",
      stored, provided, DSLevel));
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, DSLevel);
}

void DS_GameController::Start() {
  currentState = GameState::isObjective;
  mobileInputSystem = platform::VehicleRegistry::drivingButtons
                          ? platform::VehicleRegistry::drivingButtons.get()
                          : platform::FindObjectOfType<platform::OnScreenControls>(true);
  setInitSounds();
  // Passing the stored choice through ChangeControls marks it in the settings panel and applies it
  // to the vehicle. A stored value outside 1 to 3 leaves the current scheme in place.
  ChangeControls(PrefsStore::GetInt(prefs_keys::kControls));
}

void DS_GameController::setInitSounds() {
  const float music = saved_numbers::Volume(prefs_keys::kMusic);
  const float sound = saved_numbers::Volume(prefs_keys::kSound);
  if (gamePlayMusic) gamePlayMusic->volume = music;
  if (musicSlider) musicSlider->SetValueWithoutNotify(music);
  platform::AudioListener::volume = sound;
  if (soundSlider) soundSlider->SetValueWithoutNotify(sound);
}

float DS_GameController::LevelTimeLeft() const {
  const int index = DSLevel - 1;
  if (index < 0 || index >= static_cast<int>(DSLevelTimer.size())) return 0.0f;
  return DSLevelTimer[static_cast<std::size_t>(index)];
}

void DS_GameController::Update() {
  const int index = DSLevel - 1;
  if (index >= 0 && index < static_cast<int>(DSLevelTimer.size())) {
    // A reference, so the table entry itself runs down and LevelTimeLeft can report the rest to
    // the clear dialog. Subtraction stops once the value is zero or less, so it ends at most one
    // frame's time below zero.
    float& left = DSLevelTimer[static_cast<std::size_t>(index)];
    if (left > 0.0f) left -= platform::Time::deltaTime;
    // Out of time on the road fails the lesson; a bus already at its destination has made it.
    const DS_Destination* destination = DS_Destination::instance.get();
    // This is reached again on later frames while the time stays at zero. gameOver ignores the
    // repeats, because its first run leaves isGamePlay.
    if (left <= 0.0f && !(destination && destination->isArrived)) gameOver();
  }
  // The sliders are the settings: what they show is stored and heard.
  if (soundSlider && soundSlider->value() != PrefsStore::GetFloat(prefs_keys::kSound)) {
    PrefsStore::SetFloat(prefs_keys::kSound, soundSlider->value());
  }
  platform::AudioListener::volume = saved_numbers::Volume(prefs_keys::kSound);
  // The music follows its slider when the slider moves, so that the quieter music of the
  // loading bar and of the arrival holds until the player sets it.
  if (musicSlider && musicSlider->value() != PrefsStore::GetFloat(prefs_keys::kMusic)) {
    PrefsStore::SetFloat(prefs_keys::kMusic, musicSlider->value());
    if (gamePlayMusic) gamePlayMusic->volume = saved_numbers::Volume(prefs_keys::kMusic);
  }
  // The static switch set by DistanceCheck decides this, not currentState. Thirty seconds of game
  // time with the switch on add 30 * 0.1 = 3.0.
  if (isGamePlay) presentLevelTimer += platform::Time::deltaTime * kDistancePerSecond;
  if (PrefsStore::GetInt(prefs_keys::kRewardWacthed) == 1) {
    PrefsStore::SetInt(prefs_keys::kRewardWacthed, 0);
  }
}

void DS_GameController::LateUpdate() {
  // Runs after Update and repeats the stop on each frame, so it turns the 0.001 set by pauseGame
  // into a full stop and overrides other changes made while paused. Whoever resumes must clear
  // IsAlreadyPaused, or time stops again in the same frame.
  if (IsAlreadyPaused) platform::Time::timeScale = 0.0f;
}

void DS_GameController::OnApplicationPause(bool isPause) {
  // Coming back to the app must not undo the player's own pause, so IsAlreadyPaused keeps the
  // scale at 0 even when isPause is false.
  platform::Time::timeScale = isPause || IsAlreadyPaused ? 0.0f : 1.0f;
}

platform::Routine DS_GameController::LevelsInstantiation(float delay) {
  co_await platform::Wait{delay};
  const int index = DSLevel - 1;
  if (index < 0 || index >= static_cast<int>(DSLevelsTemplates.size())) {
    platform::Log::Error("Driving-school level " + std::to_string(DSLevel) + " has no contents");
    co_return;
  }
  platform::Instantiate(DSLevelsTemplates[static_cast<std::size_t>(index)]);
}

void DS_GameController::Continue() {
  currentState = GameState::isWaitForStart;
  Show(missionInstructionPanel, false);
  Show(engineStart, true);
}

void DS_GameController::toggleEngine() {
  // Continue has to come first, and a second press does nothing because the state has already
  // moved on to isGamePlay.
  if (currentState != GameState::isWaitForStart) return;
  currentState = GameState::isGamePlay;
  if (platform::VehicleController* vehicle = VehicleOf(playerRef)) vehicle->StartEngine();
  Show(canvasController, true);
  Show(engineStart, false);
  if (mobileInputSystem) mobileInputSystem->SetEnabled(true);
  // The route gets its start before MapUI shows it, so the map does not appear with a route that
  // lacks the bus.
  if (_miniMapRoutes && playerRef) _miniMapRoutes->SetStart(&playerRef->transform());
  MapUI(true);
  DS_MissionController* mission = DS_MissionController::instance.get();
  if (mission && mission->isTrafficOn) StartRoutine(StartTraffic(kTrafficDelay));
}

platform::Routine DS_GameController::StartTraffic(float delay) {
  co_await platform::Wait{delay};
  // The limit itself is excluded: a device reporting exactly 2048 MB runs without traffic.
  if (_deviceMemory <= kTrafficMemoryMB) co_return;
  if (platform::TrafficSystem* traffic = platform::TrafficSystem::instance.get()) {
    StartRoutine(traffic->activateTraffic());
  }
}

void DS_GameController::ChangeControls(int control) {
  if (control < 1 || control > 3) return;
  PrefsStore::SetInt(prefs_keys::kControls, control);
  // All marks are cleared before one is shown, so a single choice stays highlighted. Choice 2
  // lights index 1; if the list is too short, no mark is lit but the choice still takes effect.
  for (const auto& mark : selectedControlimage) Show(mark, false);
  const auto index = static_cast<std::size_t>(PrefsStore::GetInt(prefs_keys::kControls) - 1);
  if (index < selectedControlimage.size()) Show(selectedControlimage[index], true);
  switchControls();
}

void DS_GameController::switchControls() {
  using Type = platform::VehicleSettings::MobileController;
  switch (PrefsStore::GetInt(prefs_keys::kControls)) {
    case 1:
      platform::VehicleSettings::mobileController = Type::SteeringWheel;
      break;
    case 2:
      platform::VehicleSettings::mobileController = Type::TouchButtons;
      break;
    case 3:
      platform::VehicleSettings::mobileController = Type::Tilt;
      break;
    default:
      break;
  }
}

void DS_GameController::ControlsDeActive() {
  for (const auto& element : controls) Show(element, false);
  MapUI(false);
}

void DS_GameController::ControlsActive() {
  for (const auto& element : controls) Show(element, true);
  MapUI(true);
}

void DS_GameController::MapUI(bool interact) {
  if (_miniMapRoutes) _miniMapRoutes->gameObject().SetActive(interact);
  // Binding waits for a call that shows the map, so hiding it in Awake does not tie the picture to
  // a bus that may still be replaced. If the bus has no minimap camera, _flag stays false and the
  // next showing tries again.
  if (interact && !_flag && _miniMapRender && playerRef) {
    // Bound once: the bus's minimap camera is the picture the HUD shows from then on.
    if (auto* camera = playerRef->GetComponentInChildren<platform::MinimapCamera>(true)) {
      _miniMapRender->SetCamera(camera);
      _flag = true;
    }
  }
  if (_miniMapRender) _miniMapRender->gameObject().SetActive(interact);
}

template <class Op>
void DS_GameController::CallLights(Op op) {
  // The light controller is looked up on each call, and without one the cab buttons do nothing.
  // Taking the method as a parameter keeps that null check in one place for all the light and
  // sound buttons.
  if (DS_LightController* lights = DS_LightController::instance.get()) (lights->*op)();
}

void DS_GameController::LeftInd() { CallLights(&DS_LightController::ToggleLeftIndicator); }
void DS_GameController::RightInd() { CallLights(&DS_LightController::ToggleRightIndicator); }
void DS_GameController::DoubleInd() { CallLights(&DS_LightController::ToggleDoubleIndicator); }
void DS_GameController::HeadLights() { CallLights(&DS_LightController::frontLightsToggle); }

void DS_GameController::SetWiper(bool active) {
  if (playerRef) {
    if (auto* config = playerRef->GetComponent<VehicleCameraConfig>()) config->TurnOnWipers(active);
  }
  // The wiper sound is requested for switching off as well as on, and even when there is no bus.
  playSound(2);
}

void DS_GameController::playSound(int soundToPlay) {
  switch (soundToPlay) {
    case 0:
      CallLights(&DS_LightController::playReverseSound);
      break;
    case 1:
      CallLights(&DS_LightController::playBrakeSound);
      break;
    case 2:
      CallLights(&DS_LightController::playWiperSound);
      break;
    case 3:
      CallLights(&DS_LightController::playHornSound);
      break;
    default:
      break;
  }
}

void DS_GameController::SetBlend(int style) {
  if (!cameraBlender) return;
  // The cast does not check its range, so callers must pass a value that belongs to BlendStyle, as
  // the four methods below do.
  cameraBlender->defaultBlend.style = static_cast<platform::CameraBlender::BlendStyle>(style);
}

void DS_GameController::CameraBlendCut() {
  SetBlend(static_cast<int>(platform::CameraBlender::BlendStyle::Cut));
}
void DS_GameController::CameraBlendEaseIn() {
  SetBlend(static_cast<int>(platform::CameraBlender::BlendStyle::EaseIn));
}
void DS_GameController::CameraBlendHardIn() {
  SetBlend(static_cast<int>(platform::CameraBlender::BlendStyle::HardIn));
}
void DS_GameController::CameraBlendHardOut() {
  SetBlend(static_cast<int>(platform::CameraBlender::BlendStyle::HardOut));
}

void DS_GameController::DistanceCheck(bool check) { isGamePlay = check; }

void DS_GameController::OffStartLoadingPnel() { Show(StartLoadingPanel, false); }

bool DS_GameController::InternetStatus() { return platform::Device::IsNetworkReachable(); }

void DS_GameController::pauseGame() {
  // Only a drive can be paused: resuming always drives on, so a pause taken before the engine
  // start or after the level's end would drive a level that is not running.
  if (currentState != GameState::isGamePlay) return;
  currentState = GameState::isPause;
  Show(pauseDialogue, true);
  ControlsDeActive();
  platform::Time::timeScale = kPauseTimeScale;
  IsAlreadyPaused = true;
}

void DS_GameController::pauseElements(int action) {
  switch (action) {
    case 2:
      platform::Time::timeScale = 1.0f;
      // Must be cleared together with the time scale, since LateUpdate would otherwise set the
      // scale back to 0.
      IsAlreadyPaused = false;
      currentState = GameState::isGamePlay;
      Show(pauseDialogue, false);
      if (gamePlayMusic) gamePlayMusic->Play();
      // Lasts until the next Update, which puts the listener back to the stored sound volume.
      platform::AudioListener::volume = 1.0f;
      ControlsActive();
      break;
    case 1:
      platform::Time::timeScale = 1.0f;
      IsAlreadyPaused = false;
      platform::AudioListener::volume = 1.0f;
      Leave(platform::SceneManager::GetActiveScene().buildIndex());
      break;
    case 0:
      platform::Time::timeScale = 1.0f;
      IsAlreadyPaused = false;
      Leave(kHomeScene);
      break;
    default:
      break;
  }
}

void DS_GameController::Leave(int buildIndex) {
  // The first choice wins: leaving_ is not reset in this controller, so a second tap while the
  // scene loads cannot start another load. The three leaving methods share the flag, which makes
  // this hold across home, retry and next level.
  if (leaving_) return;
  leaving_ = true;
  Show(StartLoadingPanel, true);
  platform::SceneManager::LoadScene(buildIndex);
}

void DS_GameController::Leave(const char* sceneName) {
  if (leaving_) return;
  leaving_ = true;
  Show(StartLoadingPanel, true);
  platform::SceneManager::LoadScene(sceneName);
}

void DS_GameController::LeaveAsync(int buildIndex) {
  if (leaving_) return;
  leaving_ = true;
  Show(StartLoadingPanel, true);
  platform::SceneManager::LoadSceneAsync(buildIndex);
}

platform::Routine DS_GameController::Congratulations_LevelClear() {
  Show(confettiEffect, true);
  // The state is still isGamePlay during this wait, so the player can pause. The wait counts game
  // time and therefore stands still with the pause, and LevelClear finds isGamePlay again after
  // the resume.
  co_await platform::Wait{kClearDelay};
  LevelClear();
}

void DS_GameController::LevelClear() {
  // Keeps a level that has already failed or been cleared from being paid.
  if (currentState != GameState::isGamePlay) return;
  currentState = GameState::isLevelClear;
  isLevelClear = true;
  Show(levelClearDialogue, true);
  if (platform::VehicleController* vehicle = VehicleOf(playerRef)) vehicle->StopEngine();
  if (gamePlayMusic) gamePlayMusic->Stop();
  ControlsDeActive();
  AddToInt(prefs_keys::kStars, kStarsPerClear);
  // Has to run before the time text is built, because it fills mins and secs. It also moves the
  // stored level on, which is why the reward below uses DSLevel, the level just played.
  LevelProceeds();
  levelTime = platform::Format("{0:00}:{1:00}", mins, secs);
  SetText(clearGameTime, levelTime);
  // Level 3 pays 3 * 500 = 1500.
  const std::int64_t reward = std::int64_t{DSLevel} * kRewardPerLevel;
  SetText(clearReward, std::to_string(reward));
  SetText(clearDistance, ClearDistanceText(presentLevelTimer));
  AddToInt(prefs_keys::kCoins, reward);
  // Expenses reduce the displayed total, not the stored coins. With 3500 coins after the reward
  // and expenses of 250.75, the fraction is dropped and the dialog shows 3250.
  const auto expenses =
      static_cast<std::int64_t>(std::trunc(PrefsStore::GetFloat(prefs_keys::kExpenses)));
  SetText(clearTotalReward,
          std::to_string(std::int64_t{PrefsStore::GetInt(prefs_keys::kCoins)} - expenses));
  // After the school's last level there is no next one to offer.
  const int stored = PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
  // LevelProceeds has already advanced the stored number, so this tests the next level. With 12
  // levels provided, clearing level 12 stores 13 and hides the button; clearing level 11 stores 12
  // and shows it.
  Show(nextLevelButton, stored <= std::min(kLastSchoolLevel, ProvidedLevels()));
  PrefsStore::Save();
}

void DS_GameController::LevelProceeds() {
  // The dialog reports the time left, not the time used: 125.7 s gives mins 2 and secs 5, shown as
  // 02:05. A countdown slightly below zero truncates to 00:00.
  const float t = LevelTimeLeft();
  mins = static_cast<int>(std::trunc(t / 60.0f));
  secs = static_cast<int>(std::trunc(std::fmod(t, 60.0f)));
  const int stored = PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
  // Clearing level 20 still stores 21, which marks the school as finished; from there the number
  // no longer advances.
  if (stored <= kLastSchoolLevel) {
    PrefsStore::SetInt(prefs_keys::LevelCompleted(DSLevel), 1);
    const int next = Saturate(std::int64_t{stored} + 1);
    PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, next);
    // The record can rise but not fall. Replaying level 3 gives next = 4, which leaves a record of
    // 8 untouched.
    if (next >= PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevelsCleared)) {
      PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevelsCleared, next);
    }
  }
  // Stands outside the level check, so a clear beyond level 20 also adds one to the count kept
  // under the company name.
  AddToInt(prefs_keys::Profile(PrefsStore::GetString(prefs_keys::kCompanyName)), 1);
}

std::string DS_GameController::ClearDistanceText(float presentLevelTimer) {
  // An accumulator of 3.0 becomes 30 steps, and 30 * 0.025 gives 0.75 KM. Rounding to whole steps
  // comes before the scaling, so small errors from the repeated frame additions do not show.
  const float tenths = presentLevelTimer / 10.0f * 100.0f;
  const float km = static_cast<float>(platform::RoundHalfEven(tenths)) * 0.025f;
  return FloatText(km) + " KM";
}

std::string DS_GameController::FailedDistanceText(float presentLevelTimer) {
  // Divides by ten and does nothing more: the 3.0 that reads 0.75 KM in the clear dialog reads 0.3
  // KM here.
  return FloatText(presentLevelTimer / 10.0f) + " KM";
}

void DS_GameController::levelClearMenu(int action) {
  switch (action) {
    case 2: {
      platform::Time::timeScale = 1.0f;
      const int stored = PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
      if (stored > std::min(kLastSchoolLevel, ProvidedLevels())) {
        // The school's last level is behind the player: the dialog offers no next level.
        platform::Log::Warning("There is no driving-school level after level " +
                               std::to_string(DSLevel));
        return;
      }
      // Reloading the same scene is enough to reach the next level, because LevelProceeds has
      // stored its number and Awake reads it.
      LeaveAsync(platform::SceneManager::GetActiveScene().buildIndex());
      break;
    }
    case 1:
      platform::Time::timeScale = 1.0f;
      // Back to the level just cleared, the last one included.
      PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, DSLevel);
      LeaveAsync(platform::SceneManager::GetActiveScene().buildIndex());
      break;
    case 0:
      platform::Time::timeScale = 1.0f;
      Leave(kHomeScene);
      break;
    default:
      break;
  }
}

void DS_GameController::gameOver() {
  if (currentState != GameState::isGamePlay) return;
  // Changed before anything else, so a clear routine still waiting finds the state gone and pays
  // nothing.
  currentState = GameState::isGameOver;
  Show(gameOverDialogue, true);
  if (platform::VehicleController* vehicle = VehicleOf(playerRef)) vehicle->StopEngine();
  ControlsDeActive();
  SetText(failedGameTime, levelTime);
  SetText(failedReward, "000");
  SetText(failedDistance, FailedDistanceText(presentLevelTimer));
  SetText(failedTotalReward, std::to_string(PrefsStore::GetInt(prefs_keys::kScore)));
}

void DS_GameController::gameOverMenu(int action) {
  switch (action) {
    case 1:
      platform::Time::timeScale = 1.0f;
      // A failure leaves the stored level as it was, so the reload starts the same level again.
      Leave(platform::SceneManager::GetActiveScene().buildIndex());
      break;
    case 0:
      platform::Time::timeScale = 1.0f;
      Leave(kHomeScene);
      break;
    default:
      break;
  }
}

void DS_GameController::AlertOK() {
  // On levels 1 to 4 the player must press the highlighted control first, so the time scale is
  // left alone here and HighlighterButtonClicked sets it to 1. Other levels have no highlight, and
  // time runs on from this button.
  switch (DSLevel) {
    case 3:
    case 4:
      Show(brakePedalHighlighter, true);
      break;
    case 2:
      Show(rightIndicatorHighlighter, true);
      break;
    case 1:
      Show(leftIndicatorHighlighter, true);
      break;
    default:
      platform::Time::timeScale = 1.0f;
      break;
  }
  Show(missionAlertPanel, false);
}

void DS_GameController::HighlighterButtonClicked() {
  switch (DSLevel) {
    case 3:
    case 4:
      Show(brakePedalHighlighter, false);
      break;
    case 2:
      Show(rightIndicatorHighlighter, false);
      // The highlight takes the press in place of the indicator button, so the button's own click
      // handlers are invoked here to make the indicator respond. The brake case has no button to
      // forward to and just removes its highlight.
      if (rightIndicatorButton) rightIndicatorButton->onClick.Invoke();
      Show(rightHighlighter, false);
      break;
    case 1:
      Show(leftIndicatorHighlighter, false);
      if (leftIndicatorButton) leftIndicatorButton->onClick.Invoke();
      Show(leftHighlighter, false);
      break;
    default:
      break;
  }
  platform::Time::timeScale = 1.0f;
}

}  // namespace game
