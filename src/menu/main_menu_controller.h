#pragma once
// The menu scene's one controller: the landing, settings, mode, bus and level
// panels, the first-run values of the saved state, the coin labels, the bus
// showroom's buy and select, and the hand-over to the loading panel.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "shell/loading_messages.h"

namespace game {

/// Moves the player from the landing panel through mode, bus and level to the loading panel.
class mainMenuController : public platform::Behaviour {
 public:
  static constexpr int kStartingCoins = 1000;
  static constexpr const char* kCheckCoinsCall = "CheckCoins";
  static constexpr const char* kUnlockedText = "UNLOCKED";
  static constexpr const char* kInvalidQuality = "Invalid quality level selected.";
  static constexpr int kLevelListLength = 10;
  static constexpr int kSchoolLevelCount = 20;

  static inline platform::Ref<mainMenuController> instance;
  /// The bus on show in the showroom; shared with the showroom's mover.
  static inline int VehicleIndex = 0;

  platform::Ref<platform::GameObject> landingPanel;
  platform::Ref<platform::GameObject> settingPanel;
  platform::Ref<platform::GameObject> ModeSelectionPanel;
  platform::Ref<platform::GameObject> levelSelectionPanel_career;
  platform::Ref<platform::GameObject> levelSelectionPanel_DS;
  platform::Ref<platform::GameObject> BusSelectionPanel;
  /// Carries the SceneTransition that loads the chosen mode.
  platform::Ref<platform::GameObject> loadingPanel;
  std::vector<platform::Ref<platform::Text>> CoinText;
  /// Parent of the showroom's bus models: shown with the showroom, never hidden here.
  platform::Ref<platform::GameObject> TrucksParent;
  /// One showroom model per bus index.
  std::vector<platform::Ref<platform::GameObject>> allBuses;
  std::vector<std::string> busNames;
  platform::Ref<platform::Text> busName;
  std::vector<int> busPrices;
  platform::Ref<platform::Image> PowerImage;
  platform::Ref<platform::Image> SpeedImage;
  platform::Ref<platform::Image> SteerImage;
  /// Shown over the showroom when the coins don't cover a bus.
  platform::Ref<platform::GameObject> cashPanel;
  platform::Ref<platform::Text> PriceOfvehicle;
  platform::Ref<platform::GameObject> BuyButton;
  platform::Ref<platform::GameObject> SelectBusButton;
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Slider> soundSlider;
  platform::Ref<platform::AudioSource> buttonClickSource;
  platform::Ref<platform::AudioSource> bgMusic;
  platform::AudioClipPtr buttonClickClip;
  platform::AudioClipPtr purchaseSound;
  /// Per level button, level k+1 at element k: its lock, its status badge (whose first child
  /// carries the "COMPLETED"/"PLAY" label) and the button.
  std::vector<platform::Ref<platform::GameObject>> levelLocks;
  std::vector<platform::Ref<platform::GameObject>> dSlevelLocks;
  std::vector<platform::Ref<platform::GameObject>> completedStars;
  std::vector<platform::Ref<platform::GameObject>> dscompletedStars;
  std::vector<platform::Ref<platform::Button>> levelButtons;
  std::vector<platform::Ref<platform::Button>> dslevelButtons;
  /// The loading panel's message line, started when a level is chosen.
  platform::Ref<LoadingMessages> loadingMessages;
  /// True when the player went to the showroom straight from the landing panel.
  bool garageFromMenu = false;
  platform::Ref<platform::Scrollbar> CareerSlider;
  platform::Ref<platform::Scrollbar> DSSlider;

  /// The highlight of each control type (steering wheel, touch buttons, tilt), when the
  /// settings panel shows one.
  std::vector<platform::Ref<platform::GameObject>> controlSelectedImages;
  /// The highlight of each quality choice (low, medium, high).
  std::vector<platform::Ref<platform::GameObject>> qualitySelectedImages;
  /// Opens the garage on the bus just stored in "SelectedBus"; the scene wires it.
  std::function<void()> openGarage;

  /// The first run's values, or the stored volumes on every later start.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// 3 settings, 4 play, 5 quit, 6 garage (the showroom first).
  void landingPanelFunction(int value);
  /// 0 back, 1 apply music, 2 apply sound, 3/4 sound up/down, 5/6 music up/down.
  void settingPanelFunction(int value);
  /// 1 steering wheel, 2 touch buttons, 3 tilt.
  void SetCarControls(int i);
  /// 1 low, 2 medium, 3 high.
  void SetQuality(int qualityLevel);
  /// 0 back, or the mode: 1 career, 2 driving school, 3 free driving, 4 open world.
  void modeSelectionFunction(int value);
  /// The level chosen, counted from 1: stores it and loads the mode's scene.
  void selectedLevelCarrier(int value);
  void backFromLevelSelection();
  void backFrombusSelection();
  /// +1 next bus, -1 previous, wrapping round the showroom.
  void IncrementTruck(int value);
  void BuyThisTruck();
  void SelectBus();
  void SelectBusForCustomisation();
  /// The bars, price and name of bus `value`.
  void setBusProperties(int value);
  void buttonClick();
  static bool InternetStatus();

  /// Every coin label shows "coins".
  void CheckCoins();
  /// The number of buses in the showroom.
  [[nodiscard]] int BusCount() const { return static_cast<int>(allBuses.size()); }

 private:
  void FirstRunInitialisation();
  /// The level buttons, star row and lesson line of the menu read their lists' progress under
  /// keys of their own: they are kept equal to the career's and the driving school's.
  void ShareProgressWithLevelLists();
  void initializeSettingPanel();
  void playbutton();
  platform::Routine modebutton(int value);
  void GoToLevelSelection();
  void InitializeLevelsPanel();
  void playLevelsSliderAnimation(int levelsCleared, int totalLevels, platform::Scrollbar* slider);
  /// Shows the level panel of the stored mode; false when the mode has none.
  bool ShowLevelPanelOfMode();
  /// Loads the scene of the stored mode through the loading panel; false for no mode.
  bool LoadModeScene();
  /// The bus on show as an index of the showroom, or -1 when there is none.
  [[nodiscard]] int ShownBus() const;
  static bool Owned(int bus);
  static void StepSlider(platform::Slider* slider, float step);
  /// Highlights the quality choice (1..3) that selects the platform's level now; none when the
  /// level is none of the three.
  void ShowQualityChoice();
};

}  // namespace game
