#pragma once
// The gameplay controller of a career scene (free driving and the open world
// carry it too, for its panels, HUD and settings): level clock, pause, the
// clear and failure panels with their rewards, sound settings, steering
// choice, the opening loading messages and the HUD buttons of the bus.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/particle_system.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"

namespace platform {
class CameraBlender;
class VehicleCamera;
class VehicleController;
}  // namespace platform

namespace game {

/// What a cleared career level pays.
struct LevelRewards {
  int customerTip = 0;
  int trafficLawReward = 0;
  int levelReward = 0;
  /// 3 coins per second left: what the total holds beyond the three rewards.
  int timeBonus = 0;
  /// Every reward plus 3 coins per second left, rounded toward zero.
  int total = 0;
};

/// Runs a career level from the loading messages to the clear or failure panel.
class GameController : public platform::Behaviour {
 public:
  enum class GameState : std::int32_t {
    isObjective = 0,
    ClearLevel = 1,
    isControlSelection = 2,
    levelfail = 3,
    isWaitForStart = 4,
    isGamePlay = 5,
    isPause = 6,
    readingInstrucion = 7,
  };

  static constexpr float kMessageSeconds = 0.5f;
  static constexpr float kAfterMessagesSeconds = 0.4f;
  static constexpr float kTickSeconds = 1.0f;
  static constexpr float kPauseFreezeDelay = 1.5f;
  static constexpr float kClearDelay = 3.0f;
  static constexpr float kClearFreezeDelay = 5.0f;
  static constexpr float kFailFreezeDelay = 4.0f;
  static constexpr float kFrozenMusicVolume = 0.5f;
  /// How long the "go" banner stays up.
  static constexpr float kGoCueSeconds = 4.0f;
  static constexpr const char* kHideGoCueCall = "HideGoCue";
  /// The tenth career level is the last; no mission follows it.
  static constexpr int kLastCareerLevel = 10;

  static constexpr const char* kFreezeTimeCall = "FreezeTime";
  static constexpr const char* kClockTickCall = "ClockTick";
  static constexpr const char* kClearCall = "LevelClear";
  static constexpr const char* kMuteAndFreezeCall = "MuteAndFreeze";

  static inline platform::Ref<GameController> instance;
  /// The player bus, published by whoever spawned it.
  static inline platform::Ref<platform::GameObject> playerRef;

  bool load = false;
  std::string EnvironmentToLoad;
  platform::Ref<platform::CameraBlender> camBrain;

  platform::Ref<platform::GameObject> gamePlayPanel;
  platform::Ref<platform::GameObject> pausePanel;
  platform::Ref<platform::GameObject> levelClearPanel;
  platform::Ref<platform::GameObject> levelFailPanel;
  platform::Ref<platform::GameObject> instructionPanel;
  platform::Ref<platform::GameObject> loadingPanelStatic;
  /// Carries the SceneTransition that changes scene.
  platform::Ref<platform::GameObject> loadingPanelAnimated;
  platform::Ref<platform::GameObject> dashboardDispaly;
  platform::Ref<platform::GameObject> sadEmoji;
  /// The clear panel's next-level choice; hidden after the last career level.
  platform::Ref<platform::GameObject> nextLevelButton;
  platform::Ref<platform::Text> instructionText;

  GameState currentState = GameState::isObjective;
  platform::Ref<platform::VehicleController> playerVehicle;
  platform::Ref<platform::VehicleCamera> playerCamera;

  platform::Ref<platform::Text> loadingPaneltext;
  int loadingPanelMessageCounter = 0;
  std::vector<std::string> startLevelMessage;
  /// One highlight per steering choice; index = choice - 1.
  std::vector<platform::Ref<platform::GameObject>> selectedControlimage;

  platform::Ref<platform::AudioSource> buttonClickSource;
  platform::Ref<platform::AudioSource> musicSource;
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Slider> soundSlider;
  platform::AudioClipPtr buttonClickSound;

  platform::Ref<platform::Text> timeleft;
  platform::Ref<platform::Text> timeBonus;
  platform::Ref<platform::Text> customerTip;
  platform::Ref<platform::Text> levelReward;
  platform::Ref<platform::Text> trafficLawReward;
  platform::Ref<platform::Text> totalReward;
  platform::Ref<platform::Text> gameTime;
  /// The "go" banner on the HUD after a stop, its text and its bell.
  platform::Ref<platform::GameObject> goCuePanel;
  platform::Ref<platform::Text> goCueText;
  platform::AudioClipPtr goCueSound;

  /// Seconds left in the level.
  float presentLevelTimer = 0.0f;
  float mins = 0.0f;
  float secs = 0.0f;

  platform::Ref<platform::GameObject> coinsSpread;
  platform::Ref<platform::GameObject> confetti;
  platform::Ref<platform::ParticleSystem> CrashParticle;
  platform::Ref<platform::ParticleSystem> getOnParticle;
  /// Its object also carries the sound emitter the passengers play.
  platform::Ref<platform::ParticleSystem> getOffParticle;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PauseGame();
  /// 0 resume, 1 restart, 2 home, 3/4 music/sound slider moved, 5/6 sound +/-, 7/8 music +/-.
  void PauseGameOption(int index);
  /// 0 next level, 1 restart, 2 home.
  void LevelClearOption(int index);
  /// 1 restart, 2 home.
  void LevelFailOption(int index);
  /// 1 steering wheel, 2 touch buttons, 3 tilt; other values do nothing.
  void controlSelectionOpt(int ControlOpt);
  /// Closes the instruction panel and hands the bus to the player.
  void disableInstructionPanel();
  void SetWiper(bool active);
  void FrontLightToggle();
  void LeftIndToggle();
  void RightIndToggle();
  void DoubleIndToggle();
  void PlayHorn();
  void playClickSound();
  /// Shows `text` on the "go" banner with the bell, for kGoCueSeconds.
  void ShowGoCue(const std::string& text);

  /// The last stop is served: the clear panel follows 3 s later.
  void callLevelClear();
  void LevelFail();

  /// The rewards of clearing `level` with `timeLeft` seconds on the clock after `timesHit`
  /// counted collisions, for the draws r1, r2 (100..119) and r3 (500..549).
  static LevelRewards ComputeRewards(int level, float timeLeft, int timesHit, int r1, int r2,
                                     int r3);

  /// True once the level is cleared or failed: only the panels' choices go on from here.
  bool isLevelOver() const {
    return currentState == GameState::ClearLevel || currentState == GameState::levelfail;
  }
  /// True from callLevelClear until the clear panel shows.
  bool isClearPending() const { return clearPending_; }

 private:
  platform::Routine LoadingSequence();
  void ClockTick();
  /// The HUD clock: whole minutes and seconds left.
  void ShowClock();
  void ApplyVolumes();
  void LevelClear();
  void FillClearTexts();
  void MuteAndFreeze();
  void Restart();
  void LeaveThroughLoadingPanel(const char* sceneName);
  void RestoreListenerVolume();
  void StepSlider(const platform::Ref<platform::Slider>& slider, float step);
  template <class Op>
  void CallLights(Op op);

  bool clearPending_ = false;
  bool leaving_ = false;
};

}  // namespace game
