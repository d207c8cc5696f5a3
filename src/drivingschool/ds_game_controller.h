#pragma once
// The one controller of a driving-school level: it reads the level, loads the
// city on top of its scene, owns the HUD's panels and buttons, runs the level's
// states (instruction, waiting for the engine, driving, paused, cleared,
// failed), forwards the cab buttons to the bus's lights and pays the clear.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"

namespace platform {
class CameraBlender;
class FeedbackPlayer;
class MinimapRenderer;
class MinimapRoute;
class OnScreenControls;
}  // namespace platform

namespace game {

/// Runs one driving-school level from the loading bar to the clear or failure dialog.
class DS_GameController : public platform::Behaviour {
 public:
  enum class GameState : std::int32_t {
    isObjective = 0,
    isControlSelection = 1,
    isWaitForStart = 2,
    isGamePlay = 3,
    isPause = 4,
    isLevelClear = 5,
    isGameOver = 6,
    isLoading = 7,
  };

  /// The school's progression ends here: the stored level advances only up to it.
  static constexpr int kLastSchoolLevel = 20;
  static constexpr int kRewardPerLevel = 500;
  static constexpr int kStarsPerClear = 3;
  static constexpr float kDistancePerSecond = 0.1f;
  static constexpr float kClearDelay = 4.0f;
  static constexpr float kTrafficDelay = 1.5f;
  /// Traffic only runs on devices with more memory than this (MB).
  static constexpr int kTrafficMemoryMB = 2048;
  static constexpr float kPauseTimeScale = 0.001f;
  /// Every home choice leaves for the menu.
  static constexpr const char* kHomeScene = "MainMenu";

  static inline platform::Ref<DS_GameController> instance;
  /// The distance switch; it keeps its value across scene loads.
  static inline bool isGamePlay = false;

  // ---- set by the scene ----
  bool testingMode = false;
  int levelTesting = 1;
  int vehicleTesting = 1;
  std::string environment;
  platform::Ref<platform::CameraBlender> cameraBlender;
  platform::Ref<platform::FeedbackPlayer> impulse;
  platform::Ref<platform::FeedbackPlayer> flashFeedback;
  platform::Ref<platform::MinimapRenderer> _miniMapRender;
  platform::Ref<platform::MinimapRoute> _miniMapRoutes;

  platform::Ref<platform::GameObject> StartLoadingPanel;
  platform::Ref<platform::GameObject> missionInstructionPanel;
  platform::Ref<platform::GameObject> missionAlertPanel;
  platform::Ref<platform::GameObject> pauseDialogue;
  platform::Ref<platform::GameObject> levelClearDialogue;
  platform::Ref<platform::GameObject> gameOverDialogue;
  platform::Ref<platform::GameObject> canvasController;
  platform::Ref<platform::GameObject> engineStart;
  platform::Ref<platform::GameObject> coinsSpreads;
  platform::Ref<platform::GameObject> confettiEffect;
  /// The clear dialog's next-level choice; hidden after the school's last level.
  platform::Ref<platform::GameObject> nextLevelButton;

  platform::Ref<platform::Button> leftIndicatorButton;
  platform::Ref<platform::Button> rightIndicatorButton;
  platform::Ref<platform::GameObject> leftIndicatorHighlighter;
  platform::Ref<platform::GameObject> rightIndicatorHighlighter;
  platform::Ref<platform::GameObject> brakePedalHighlighter;
  platform::Ref<platform::GameObject> leftHighlighter;
  platform::Ref<platform::GameObject> rightHighlighter;
  platform::Ref<platform::GameObject> trafficLightParent;
  platform::Ref<platform::GameObject> redLight;
  platform::Ref<platform::GameObject> yellowLight;
  platform::Ref<platform::GameObject> greenLight;
  platform::Ref<platform::GameObject> speedLimitIcon;
  platform::Ref<platform::GameObject> stopSign;
  platform::Ref<platform::GameObject> schoolZoneWarning;

  platform::Template claimRewardTemplate;
  platform::Template happyEmojiTemplate;
  platform::Template cryEmojiTemplate;
  /// Bus templates, index = stored "SelectedBus".
  std::vector<platform::Template> truckArray;
  /// Level contents, index = level - 1.
  std::vector<platform::Template> DSLevelsTemplates;
  /// Countdown of each level in seconds, index = level - 1; running out on the road fails it.
  std::vector<float> DSLevelTimer;
  std::vector<platform::Ref<platform::GameObject>> controls;
  platform::Ref<platform::Slider> soundSlider;
  platform::Ref<platform::Slider> musicSlider;
  std::vector<platform::Ref<platform::GameObject>> selectedControlimage;
  platform::Ref<platform::GameObject> drivingCanvas;

  platform::Ref<platform::Image> leftIndicator;
  platform::Ref<platform::Image> rightIndicator;
  platform::Ref<platform::Image> headlightIcon;
  platform::Ref<platform::Image> doubleIndicatorIcon;
  platform::Color btnPressedColor{1.0f, 0.922f, 0.016f, 1.0f};

  platform::Ref<platform::Text> clearGameTime;
  platform::Ref<platform::Text> clearReward;
  platform::Ref<platform::Text> clearDistance;
  platform::Ref<platform::Text> clearTotalReward;
  platform::Ref<platform::Text> failedGameTime;
  platform::Ref<platform::Text> failedReward;
  platform::Ref<platform::Text> failedDistance;
  platform::Ref<platform::Text> failedTotalReward;

  platform::Ref<platform::AudioSource> gamePlayMusic;
  /// The player bus; the mission controller replaces the stand-by bus with the chosen one.
  platform::Ref<platform::GameObject> playerRef;

  // ---- run time ----
  GameState currentState = GameState::isObjective;
  /// The level being played, 1-based.
  int DSLevel = 1;
  int _deviceMemory = 0;
  /// The distance run, in tenths of a kilometre a second of the switch.
  float presentLevelTimer = 0.0f;
  int mins = 0;
  int secs = 0;
  std::string levelTime;
  bool isLevelClear = false;
  bool IsAlreadyPaused = false;
  bool _flag = false;
  bool _spawnCheck = false;
  platform::Ref<platform::OnScreenControls> mobileInputSystem;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool isPause) override;

  // ---- HUD controls ----
  void Continue();
  void toggleEngine();
  void AlertOK();
  void HighlighterButtonClicked();
  void pauseGame();
  /// 2 resume, 1 restart, 0 home.
  void pauseElements(int action);
  /// 2 next level, 1 replay, 0 home.
  void levelClearMenu(int action);
  /// 1 retry, 0 home.
  void gameOverMenu(int action);
  /// 1 steering wheel, 2 touch buttons, 3 tilt; other values change nothing.
  void ChangeControls(int control);
  void LeftInd();
  void RightInd();
  void DoubleInd();
  void HeadLights();
  void SetWiper(bool active);
  /// 0 reverse, 1 brake, 2 wipers, 3 horn.
  void playSound(int soundToPlay);
  void CameraBlendCut();
  void CameraBlendEaseIn();
  void CameraBlendHardIn();
  void CameraBlendHardOut();
  void DistanceCheck(bool check);
  /// The school offers no doubled reward.
  void DoubleReward() {}
  void OffStartLoadingPnel();
  static bool InternetStatus();

  // ---- called by the other driving-school components ----
  /// Creates the level's contents `delay` seconds (game time) later.
  platform::Routine LevelsInstantiation(float delay);
  /// Confetti, then the clear dialog 4 s later; hosted by the destination.
  platform::Routine Congratulations_LevelClear();
  void MapUI(bool interact);
  void gameOver();

  /// The levels the scene provides (the shorter of its content and countdown tables).
  int ProvidedLevels() const;
  /// The countdown left, or 0 when the level has no entry.
  float LevelTimeLeft() const;
  /// The clear dialog's distance for a distance accumulator (kilometres, 0.025 steps).
  static std::string ClearDistanceText(float presentLevelTimer);
  /// The failed dialog's distance: the accumulator in tens, unrounded.
  static std::string FailedDistanceText(float presentLevelTimer);

 private:
  void ReadLevel();
  void setInitSounds();
  void switchControls();
  void ControlsActive();
  void ControlsDeActive();
  platform::Routine StartTraffic(float delay);
  void LevelClear();
  void LevelProceeds();
  void Leave(int buildIndex);
  void Leave(const char* sceneName);
  void LeaveAsync(int buildIndex);
  void SetBlend(int style);
  template <class Op>
  void CallLights(Op op);

  bool leaving_ = false;
};

}  // namespace game
