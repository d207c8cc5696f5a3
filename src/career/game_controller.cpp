/*
 * Runs the state of a level: its loading messages, countdown, pause, clear and fail panels,
 * rewards and the way to the next scene. Start launches the loading routine and a repeating
 * ClockTick, which fails the level when time runs out unless callLevelClear has already set
 * clearPending_. Clearing or failing shows a panel at once and freezes time and sound a little
 * later through a scheduled call. The panel options must undo that freeze before leaving, because
 * time scale and listener volume are global, and leaving_ keeps a second press from starting
 * another scene change.
 */
#include "career/game_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analytics/custom_analytics.h"
#include "career/bus_collision_handler.h"
#include "career/level_controller.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "shell/scene_transition.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"

namespace game {
namespace {

/// How long the player has driven the level the scene's director runs.
int SecondsPlayed() {
  return LevelController::Instance ? LevelController::Instance->SecondsPlayed() : 0;
}

using platform::PrefsStore;

// Show and SetText skip references that are not assigned, so a scene may leave out a panel or
// label without each caller checking.
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& label, std::string value) {
  if (label) label->text = std::move(value);
}

// Callers do their sums in 64 bits and clamp the result here: 2147483647 + 1 stays 2147483647
// instead of overflowing.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void GameController::Awake() {
  if (!instance) instance = this;
  // Only the career's HUD dashboard gives way to the cab's own in the driver's seat.
  if (InGameMode(GameMode::Career)) VehicleCameraConfig::hudDashboard = dashboardDispaly;
  // The additive load brings in the environment while this scene stays loaded.
  if (load) platform::SceneManager::LoadScene(EnvironmentToLoad, platform::LoadSceneMode::Additive);
}

void GameController::Start() {
  StartRoutine(LoadingSequence());
  // A saved value outside 1 to 3 is ignored, which leaves the current control scheme as it is.
  controlSelectionOpt(PrefsStore::GetInt(prefs_keys::kControls));
  ApplyVolumes();
  // Must be set before the first ClockTick, which does nothing in any other state. That direct
  // call takes one second off at once, so a level of 120 s starts at 119.
  currentState = GameState::isGamePlay;
  // The clock runs from the first frame, through the messages, the cut-scene
  // and the instruction.
  ClockTick();
  InvokeRepeating(kClockTickCall, kTickSeconds, kTickSeconds, [this] { ClockTick(); });
}

void GameController::Update() { ShowClock(); }

// Splits the remaining seconds into whole minutes and seconds: 125 gives 2 and 5, shown as 02:05.
void GameController::ShowClock() {
  mins = std::trunc(presentLevelTimer / 60.0f);
  secs = std::trunc(std::fmod(presentLevelTimer, 60.0f));
  SetText(gameTime, platform::Format("{0:00}:{1:00}", static_cast<std::int64_t>(mins),
                                     static_cast<std::int64_t>(secs)));
}

platform::Routine GameController::LoadingSequence() {
  if (!loadingPanelStatic || !loadingPaneltext) {
    platform::Log::Info("Loading panel or text is not assigned!");
    co_return;
  }
  loadingPanelStatic->SetActive(true);
  // The counter is a member, so the messages start from whatever value it holds; a negative value
  // or one past the end shows none. It is set back to 0 after the loop.
  while (loadingPanelMessageCounter >= 0 &&
         loadingPanelMessageCounter < static_cast<int>(startLevelMessage.size())) {
    SetText(loadingPaneltext,
            startLevelMessage[static_cast<std::size_t>(loadingPanelMessageCounter)]);
    co_await platform::Wait{kMessageSeconds};
    ++loadingPanelMessageCounter;
  }
  loadingPanelMessageCounter = 0;
  co_await platform::Wait{kAfterMessagesSeconds};
  Show(gamePlayPanel, false);
  Show(loadingPanelStatic, false);
  if (InGameMode(GameMode::Career) && LevelController::Instance) {
    LevelController::Instance->showcutscene();
  }
}

// Takes one second off while the level is in play, so a paused or finished level keeps its time.
void GameController::ClockTick() {
  if (currentState != GameState::isGamePlay) return;
  if (clearPending_) {
    // The last stop is served: the clock still counts down to the clear
    // panel, but it can no longer fail the level or take the time bonus below 0.
    presentLevelTimer = std::max(0.0f, presentLevelTimer - 1.0f);
    return;
  }
  presentLevelTimer -= 1.0f;
  // The level fails as soon as less than a whole second is left: a tick from 2 to 1 plays on, and
  // the next one, to 0, fails it.
  if (presentLevelTimer < 1.0f) LevelFail();
}

// The sliders are set without notifying, so loading the saved volumes does not run their change
// handlers.
void GameController::ApplyVolumes() {
  float music = saved_numbers::Volume(prefs_keys::kMusic);
  float sound = saved_numbers::Volume(prefs_keys::kSound);
  if (musicSource) musicSource->volume = music;
  if (musicSlider) musicSlider->SetValueWithoutNotify(music);
  platform::AudioListener::volume = sound;
  if (soundSlider) soundSlider->SetValueWithoutNotify(sound);
}

// Undoes the mute of MuteAndFreeze by reading the saved value again, since the muted listener no
// longer holds it.
void GameController::RestoreListenerVolume() {
  platform::AudioListener::volume = saved_numbers::Volume(prefs_keys::kSound);
}

// Saves and applies a control scheme. Options count from 1 and the highlight images from 0, so
// option 2 lights image 1; a shorter image list just leaves the option without a highlight.
void GameController::controlSelectionOpt(int ControlOpt) {
  if (ControlOpt < 1 || ControlOpt > 3) return;
  PrefsStore::SetInt(prefs_keys::kControls, ControlOpt);
  for (const auto& highlight : selectedControlimage) Show(highlight, false);
  if (static_cast<std::size_t>(ControlOpt) <= selectedControlimage.size()) {
    Show(selectedControlimage[static_cast<std::size_t>(ControlOpt - 1)], true);
  }
  using Type = platform::VehicleSettings::MobileController;
  switch (ControlOpt) {
    case 3:
      platform::VehicleSettings::mobileController = Type::Tilt;
      break;
    case 2:
      platform::VehicleSettings::mobileController = Type::TouchButtons;
      break;
    default:
      platform::VehicleSettings::mobileController = Type::SteeringWheel;
      break;
  }
}

void GameController::PauseGame() {
  // A cleared or failed level stays on its panel.
  if (isLevelOver()) return;
  Show(pausePanel, true);
  currentState = GameState::isPause;
  // The state change stops the countdown at once, but game time runs on until this delayed call.
  // Whoever leaves the pause panel has to cancel it.
  Invoke(kFreezeTimeCall, kPauseFreezeDelay, [] { platform::Time::timeScale = 0.0f; });
}

void GameController::PauseGameOption(int index) {
  switch (index) {
    case 0:
      // Without the cancel, a player who resumes before the delay has passed would be frozen again
      // with the panel already closed.
      CancelInvoke(kFreezeTimeCall);
      platform::Time::timeScale = 1.0f;
      RestoreListenerVolume();
      Show(pausePanel, false);
      // Only a paused level goes back to play; one that was cleared in the meantime keeps its end
      // state.
      if (currentState == GameState::isPause) currentState = GameState::isGamePlay;
      playClickSound();
      break;
    case 1:
      Restart();
      break;
    case 2:
      if (leaving_) return;
      CancelInvoke(kFreezeTimeCall);
      platform::Time::timeScale = 1.0f;
      RestoreListenerVolume();
      playClickSound();
      LeaveThroughLoadingPanel("MainMenu");
      break;
    // The slider's value is applied and saved together, so RestoreListenerVolume and the next
    // ApplyVolumes find what the player chose.
    case 3:
      if (!musicSlider) return;
      if (musicSource) musicSource->volume = musicSlider->value();
      PrefsStore::SetFloat(prefs_keys::kMusic, musicSlider->value());
      break;
    case 4:
      if (!soundSlider) return;
      platform::AudioListener::volume = soundSlider->value();
      PrefsStore::SetFloat(prefs_keys::kSound, soundSlider->value());
      break;
    case 5:
      StepSlider(soundSlider, 0.1f);
      break;
    case 6:
      StepSlider(soundSlider, -0.1f);
      break;
    case 7:
      StepSlider(musicSlider, 0.1f);
      break;
    case 8:
      StepSlider(musicSlider, -0.1f);
      break;
    default:
      break;
  }
}

// Leaves a slider alone when it already stands at the end it is being moved towards: 1 for a
// positive step, 0 for a negative one.
void GameController::StepSlider(const platform::Ref<platform::Slider>& slider, float step) {
  if (!slider) return;
  float limit = step > 0.0f ? 1.0f : 0.0f;
  if (slider->value() == limit) return;
  slider->SetValue(slider->value() + step);
}

void GameController::Restart() {
  if (leaving_) return;
  leaving_ = true;
  // Time scale outlives the scene, so it is put back before the reload; otherwise the level would
  // restart frozen.
  platform::Time::timeScale = 1.0f;
  Show(loadingPanelStatic, true);
  playClickSound();
  RestoreListenerVolume();
  platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex());
}

void GameController::LeaveThroughLoadingPanel(const char* sceneName) {
  leaving_ = true;
  if (!loadingPanelAnimated) {
    platform::Log::Error("The animated loading panel is not assigned");
    return;
  }
  // The target scene is written before the panel is activated, so the transition already knows
  // where to go when it wakes.
  if (auto* transition = loadingPanelAnimated->GetComponentInChildren<SceneTransition>(true)) {
    transition->nextSceneName = sceneName;
  } else {
    platform::Log::Error("The animated loading panel has no SceneTransition");
  }
  loadingPanelAnimated->SetActive(true);
}

// Starts the clear but shows the panel only after kClearDelay. In between, clearPending_ blocks
// LevelFail and a second clear, while ClockTick goes on lowering the time.
void GameController::callLevelClear() {
  // A level that has already ended, or whose clear is already coming, is not cleared again.
  if (isLevelOver() || clearPending_) return;
  clearPending_ = true;
  Show(gamePlayPanel, false);
  Invoke(kClearCall, kClearDelay, [this] { LevelClear(); });
}

void GameController::LevelClear() {
  clearPending_ = false;
  currentState = GameState::ClearLevel;
  Show(levelClearPanel, true);
  Invoke(kMuteAndFreezeCall, kClearFreezeDelay, [this] { MuteAndFreeze(); });
  // Pays the coins into the prefs, so it has to run before the Save below, which then commits
  // coins and progress together.
  FillClearTexts();
  int level = PrefsStore::GetInt(prefs_keys::kCurrentLevel);
  Show(nextLevelButton, level < kLastCareerLevel);
  PrefsStore::SetInt(prefs_keys::CareerLevelCompleted(level), 1);
  // The saved number only moves forward: clearing level 4 with 4 saved makes it 5, while replaying
  // level 2 leaves the 5 alone.
  if (level >= PrefsStore::GetInt(prefs_keys::kLevelsCleared)) {
    PrefsStore::SetInt(prefs_keys::kLevelsCleared, Saturate(std::int64_t{level} + 1));
  }
  PrefsStore::Save();
  CustomAnalytics::LevelIsCompleted(level, SecondsPlayed());
}

// Level 1 adds nothing to the base amounts, and later levels add 20, 20 and 50 each. For level 3
// with 40 s left, 4 hits and bases 110, 105 and 520, the tip is 150, the traffic reward 105 (after
// a penalty of 40) and the level reward 620. With a time bonus of 120 the total is 995.
LevelRewards GameController::ComputeRewards(int level, float timeLeft, int timesHit, int r1, int r2,
                                            int r3) {
  const std::int64_t l = level;
  // Each hit costs 10, up to 100, so hits after the tenth cost nothing more.
  const std::int64_t hitPenalty = std::min<std::int64_t>(10 * std::int64_t{timesHit}, 100);
  LevelRewards rewards;
  rewards.customerTip = Saturate(r1 + 20 * l - 20);
  rewards.trafficLawReward = Saturate(std::max<std::int64_t>(0, r2 + 20 * l - 20 - hitPenalty));
  rewards.levelReward = Saturate(r3 + 50 * l - 50);
  float total = 3.0f * timeLeft + static_cast<float>(rewards.customerTip) +
                static_cast<float>(rewards.trafficLawReward) +
                static_cast<float>(rewards.levelReward);
  // Truncated once, on the sum: 40.5 s in the example above gives 996.5, so the total is 996 and
  // the bonus 121.
  rewards.total = Saturate(static_cast<std::int64_t>(std::trunc(total)));
  // The rewards are whole, so the bonus is the whole part of 3 x the time left.
  rewards.timeBonus = Saturate(std::int64_t{rewards.total} - rewards.customerTip -
                               rewards.trafficLawReward - rewards.levelReward);
  return rewards;
}

// Draws the random bases, fills the panel and pays the total. Every call draws and pays again, so
// it must run once per clear; the guard in callLevelClear sees to that. The time used is what is
// left when the panel appears, not when the last stop was served.
void GameController::FillClearTexts() {
  int level = PrefsStore::GetInt(prefs_keys::kCurrentLevel);
  platform::Log::Info("Current level is " + std::to_string(level));
  int r1 = platform::Random::Range(100, 119);
  int r2 = platform::Random::Range(100, 119);
  int r3 = platform::Random::Range(500, 549);
  LevelRewards rewards =
      ComputeRewards(level, presentLevelTimer, BusCollisionHandler::TotalTimesHit, r1, r2, r3);
  SetText(timeBonus, std::to_string(rewards.timeBonus));
  SetText(customerTip, std::to_string(rewards.customerTip));
  SetText(trafficLawReward, std::to_string(rewards.trafficLawReward));
  SetText(levelReward, std::to_string(rewards.levelReward));
  SetText(totalReward, std::to_string(rewards.total));
  // The clock may have ticked since this frame's update; the panel shows the time the
  // reward was paid for.
  ShowClock();
  if (timeleft && gameTime) timeleft->text = gameTime->text;
  CustomAnalytics::GotCoins(rewards.total, CustomAnalytics::CurrencySourceOfGain::LevelComplete,
                            level);
  // Added in 64 bits and then clamped, so a very large balance stops at the int limit instead of
  // turning negative.
  std::int64_t coins = std::int64_t{PrefsStore::GetInt(prefs_keys::kCoins)} + rewards.total;
  PrefsStore::SetInt(prefs_keys::kCoins, Saturate(coins));
}

void GameController::LevelFail() {
  // A clear already under way wins: the last stop was served in time.
  if (isLevelOver() || clearPending_) return;
  currentState = GameState::levelfail;
  Show(gamePlayPanel, false);
  Show(goCuePanel, false);
  Show(levelFailPanel, true);
  Invoke(kMuteAndFreezeCall, kFailFreezeDelay, [this] { MuteAndFreeze(); });
  CustomAnalytics::LevelIsFailed(PrefsStore::GetInt(prefs_keys::kCurrentLevel), SecondsPlayed());
}

// Scheduled by both LevelClear and LevelFail under the same call name, so one CancelInvoke covers
// either panel.
void GameController::MuteAndFreeze() {
  platform::AudioListener::volume = 0.0f;
  if (musicSource) {
    // The music plays on alone behind the panel.
    musicSource->ignoreListenerVolume = true;
    musicSource->volume = kFrozenMusicVolume;
  }
  platform::Time::timeScale = 0.0f;
}

void GameController::LevelClearOption(int index) {
  switch (index) {
    case 0:
    case 2:
      if (leaving_) return;
      platform::Time::timeScale = 1.0f;
      if (index == 0) {
        // The saved level moves on before the career scene is loaded again. The leaving_ check
        // above keeps a double press from skipping a level.
        int level = PrefsStore::GetInt(prefs_keys::kCurrentLevel);
        PrefsStore::SetInt(prefs_keys::kCurrentLevel, Saturate(std::int64_t{level} + 1));
      }
      RestoreListenerVolume();
      playClickSound();
      // A choice made before the freeze delay is over would otherwise be muted and frozen while
      // the loading panel is up.
      CancelInvoke(kMuteAndFreezeCall);
      LeaveThroughLoadingPanel(index == 0 ? "CareerMode" : "MainMenu");
      break;
    case 1:
      Restart();
      break;
    default:
      break;
  }
}

void GameController::LevelFailOption(int index) {
  switch (index) {
    case 1:
      Restart();
      break;
    case 2:
      if (leaving_) return;
      platform::Time::timeScale = 1.0f;
      RestoreListenerVolume();
      playClickSound();
      CancelInvoke(kMuteAndFreezeCall);
      LeaveThroughLoadingPanel("MainMenu");
      break;
    default:
      break;
  }
}

// Closes the instruction and hands the vehicle to the player. The clock already runs behind the
// instruction, so the level may have failed by now, and then its end state must stay.
void GameController::disableInstructionPanel() {
  Show(instructionPanel, false);
  if (playerRef) {
    if (auto* vehicle = playerRef->GetComponent<platform::VehicleController>()) {
      vehicle->canControl = true;
    }
  }
  if (!isLevelOver()) currentState = GameState::isGamePlay;
}

void GameController::SetWiper(bool active) {
  if (!playerVehicle) return;
  if (auto* config = playerVehicle->GetComponent<VehicleCameraConfig>()) {
    config->TurnOnWipers(active);
  }
}

// Runs one LightController action on the player's vehicle. With no vehicle or no light controller
// the button does nothing.
template <class Op>
void GameController::CallLights(Op op) {
  if (!playerRef) return;
  if (auto* lights = playerRef->GetComponent<LightController>()) (lights->*op)();
}

void GameController::FrontLightToggle() { CallLights(&LightController::frontLightsToggle); }
void GameController::LeftIndToggle() { CallLights(&LightController::leftIndOn); }
void GameController::RightIndToggle() { CallLights(&LightController::rightIndOn); }
void GameController::DoubleIndToggle() { CallLights(&LightController::doubleIndicators); }
void GameController::PlayHorn() { CallLights(&LightController::playHornSound); }

void GameController::ShowGoCue(const std::string& text) {
  if (isLevelOver()) return;
  SetText(goCueText, text);
  Show(goCuePanel, true);
  if (buttonClickSource && goCueSound) buttonClickSource->PlayOneShot(goCueSound);
  // A new cue drops the pending hide of the previous one, so it stays up for its full
  // kGoCueSeconds.
  CancelInvoke(kHideGoCueCall);
  Invoke(kHideGoCueCall, kGoCueSeconds, [this] { Show(goCuePanel, false); });
}

void GameController::playClickSound() {
  if (buttonClickSource && buttonClickSound) buttonClickSource->PlayOneShot(buttonClickSound);
}

}  // namespace game
