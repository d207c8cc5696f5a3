/*
 * Runs the main menu from the first run's stored values through settings, modes, buses and levels
 * to the loading of a mode's scene. Steps hand their choices on through PrefsStore, while
 * garageFromMenu holds the route and VehicleIndex the bus on show. Starting from play the route is
 * mode, bus, level; starting from the garage it is bus, mode, level. Modes without levels go
 * straight to LoadModeScene. Awake has to come before Start, because Start reads the controls and
 * progress that the first run stores.
 */
#include "menu/main_menu_controller.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/present/graphics_quality.h"
#include "platform/present/tween/tweener.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/game_mode.h"
#include "shell/player_settings.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "shell/scene_transition.h"

namespace game {

using platform::PrefsStore;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

// Gives null for an index outside the list as well as for an empty reference, so callers need one
// check and lists that run in parallel may differ in length.
template <class T>
T* At(const std::vector<platform::Ref<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

/// Stores a control type and hands it to the driving controls.
void ApplyControls(int i) {
  using Type = platform::VehicleSettings::MobileController;
  PrefsStore::SetInt(prefs_keys::kControls, i);
  // 1 is the steering wheel, 2 the touch buttons and anything else tilt; the callers pass 1 to 3,
  // so tilt stands for 3.
  platform::VehicleSettings::SetMobileController(i == 1   ? Type::SteeringWheel
                                                 : i == 2 ? Type::TouchButtons
                                                          : Type::Tilt);
}

/// Logs that a key the store holds could not be used and is replaced.
void SayReplaced(const char* key) {
  if (!PrefsStore::HasKey(key)) return;  // a fresh store: nothing to tell
  platform::Log::Warning(std::string("Saved \"") + key +
                         "\" can't be used; the first run's value is stored");
}

/// Raises `key` to `least` unless it already holds an integer at least that large: a store that
/// lost its "firstTime" keeps the progress it has.
void RaiseTo(const char* key, int least) {
  // A missing or unusable value counts as least - 1 and so is raised. With least 1, a stored 5
  // returns here, while a stored 0 becomes 1.
  if (saved_numbers::StoredInt(key).value_or(least - 1) >= least) return;
  SayReplaced(key);
  PrefsStore::SetInt(key, least);
}

}  // namespace

void mainMenuController::Awake() {
  // The first controller takes the shared slot and a later one leaves it alone; OnDestroy empties
  // the slot just when it holds this object.
  if (!instance) instance = this;
  FirstRunInitialisation();
}

void mainMenuController::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void mainMenuController::FirstRunInitialisation() {
  if (PrefsStore::GetInt(prefs_keys::kFirstTime) == 1) {
    // The sliders have to be filled from the store first: calls 1 and 2 copy the slider values to
    // the music and the listener and save them, so the other order would overwrite the saved
    // volumes.
    initializeSettingPanel();
    settingPanelFunction(1);
    settingPanelFunction(2);
    return;
  }
  PrefsStore::SetInt(prefs_keys::kFirstTime, 1);
  RaiseTo(prefs_keys::kLevelsCleared, 1);
  RaiseTo(prefs_keys::kDrivingSchoolLevel, 1);
  // A store that lost its "firstTime" keeps the player's own settings where they can be used.
  const int controls = saved_numbers::StoredInt(prefs_keys::kControls).value_or(0);
  // A missing value was read as 0, so it falls outside 1 to 3 and gets the touch buttons like any
  // other unusable number.
  if (controls < 1 || controls > 3) {
    SayReplaced(prefs_keys::kControls);
    ApplyControls(2);
  }
  for (const char* key : {prefs_keys::kMusic, prefs_keys::kSound}) {
    if (saved_numbers::StoredFloat(key)) {
      PrefsStore::SetFloat(key, saved_numbers::Volume(key));
    } else {
      SayReplaced(key);
      PrefsStore::SetFloat(key, 1.0f);
    }
  }
  // Coins a store already holds are the player's, even when "firstTime" was lost.
  if (!saved_numbers::StoredInt(prefs_keys::kCoins)) {
    PrefsStore::SetInt(prefs_keys::kCoins, kStartingCoins);
  }
  PrefsStore::SetInt(prefs_keys::Bus(0), 1);
}

void mainMenuController::Start() {
  ShareProgressWithLevelLists();
  platform::Time::timeScale = 1.0f;
  // Set before setBusProperties, which takes the bars from its argument but the price and name
  // from the bus on show.
  VehicleIndex = 0;
  setBusProperties(0);
  // A saved number outside 1 to 3 is ignored by SetCarControls, which leaves the controls and
  // their marks as they were.
  SetCarControls(PrefsStore::GetInt(prefs_keys::kControls));
  if (bgMusic) bgMusic->Play();
  // The player's settings as saved, the graphics level among them.
  PlayerSettings::Load();
  // Follows Load because the marks are taken from the renderer's current level, not from the
  // store.
  ShowQualityChoice();
  platform::Device::sleepTimeout = platform::Device::NeverSleep;
  // The labels show the balance from the first frame, then follow it every 3 s.
  CheckCoins();
  InvokeRepeating(kCheckCoinsCall, 0.5f, 3.0f, [this] { CheckCoins(); });
}

// Copies career and school progress to the keys the other level lists read. With school level 4
// saved and levels 1 to 3 completed, the parking list gets 4, the star row 3 and the current
// shooting level 3.
void mainMenuController::ShareProgressWithLevelLists() {
  const auto keep = [](const char* key, int value) {
    // HasKey tells a missing key from one that happens to read as the same number, so a count of 0
    // is stored too. A value that already matches isn't written again.
    if (!PrefsStore::HasKey(key) || PrefsStore::GetInt(key) != value) {
      PrefsStore::SetInt(key, value);
    }
  };
  const int careerOpen = PrefsStore::GetInt(prefs_keys::kLevelsCleared);
  const int schoolOpen = PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel);
  int schoolCleared = 0;
  for (int level = 1; level <= kSchoolLevelCount; ++level) {
    // Completed levels are counted one by one, so gaps don't matter: levels 1 and 3 done without
    // level 2 give 2.
    if (PrefsStore::GetInt(prefs_keys::LevelCompleted(level)) == 1) ++schoolCleared;
  }
  keep(prefs_keys::kLevelsClearedDog, careerOpen);
  keep(prefs_keys::kLevelsClearedParking, schoolOpen);
  keep(prefs_keys::kShootingLevelsCleared, schoolCleared);
  // The school level counts from 1 and this key from 0; the max keeps a saved level of 0 from
  // becoming -1.
  keep(prefs_keys::kCurrentShootingLevel, std::max(schoolOpen - 1, 0));
}

void mainMenuController::CheckCoins() {
  const std::string coins = std::to_string(PrefsStore::GetInt(prefs_keys::kCoins));
  for (const auto& label : CoinText) SetText(label, coins);
}

void mainMenuController::buttonClick() {
  if (buttonClickSource && buttonClickClip) buttonClickSource->PlayOneShot(buttonClickClip);
}

void mainMenuController::landingPanelFunction(int value) {
  buttonClick();
  switch (value) {
    case 3:
      Show(landingPanel, false);
      Show(settingPanel, true);
      initializeSettingPanel();
      break;
    case 4:
      playbutton();
      break;
    case 5:
      platform::Application::Quit();
      break;
    case 6:
      // Marks the route as bus first. The mark stays set until backFrombusSelection returns to the
      // landing page, and until then it decides where modebutton, SelectBus and the back buttons
      // lead.
      garageFromMenu = true;
      Show(BusSelectionPanel, true);
      Show(TrucksParent, true);
      Show(landingPanel, false);
      break;
    default:
      break;
  }
}

void mainMenuController::playbutton() {
  Show(landingPanel, false);
  Show(ModeSelectionPanel, true);
}

void mainMenuController::initializeSettingPanel() {
  // Filling the sliders without notifying keeps the display of a saved volume from being handled
  // as a change made by the player.
  if (musicSlider) musicSlider->SetValueWithoutNotify(saved_numbers::Volume(prefs_keys::kMusic));
  if (soundSlider) soundSlider->SetValueWithoutNotify(saved_numbers::Volume(prefs_keys::kSound));
}

void mainMenuController::settingPanelFunction(int value) {
  switch (value) {
    case 0:
      buttonClick();
      Show(landingPanel, true);
      Show(settingPanel, false);
      break;
    case 1:
      if (!musicSlider) return;
      if (bgMusic) bgMusic->volume = musicSlider->value();
      PrefsStore::SetFloat(prefs_keys::kMusic, musicSlider->value());
      break;
    case 2:
      if (!soundSlider) return;
      platform::AudioListener::volume = soundSlider->value();
      PrefsStore::SetFloat(prefs_keys::kSound, soundSlider->value());
      break;
    // Cases 3 to 6 just move a slider by a tenth; applying and saving the volume is the work of
    // cases 1 and 2.
    case 3:
      StepSlider(soundSlider.get(), 0.1f);
      break;
    case 4:
      StepSlider(soundSlider.get(), -0.1f);
      break;
    case 5:
      StepSlider(musicSlider.get(), 0.1f);
      break;
    case 6:
      StepSlider(musicSlider.get(), -0.1f);
      break;
    default:
      break;
  }
}

void mainMenuController::StepSlider(platform::Slider* slider, float step) {
  if (!slider) return;
  // At the end it's stepping towards, the button does nothing; the slider keeps 0..1 itself.
  if (slider->value() == (step > 0.0f ? 1.0f : 0.0f)) return;
  slider->SetValue(slider->value() + step);
}

void mainMenuController::SetCarControls(int i) {
  if (i < 1 || i > 3) return;
  ApplyControls(i);
  for (std::size_t k = 0; k < controlSelectedImages.size(); ++k) {
    // Control type i is marked by image i - 1: choosing 2 shows image 1 and hides the others.
    Show(controlSelectedImages[k], static_cast<int>(k) == i - 1);
  }
}

void mainMenuController::SetQuality(int qualityLevel) {
  // The buttons read Low, Medium and High: each chooses the renderer's level of that name, so
  // the picture is what the button says whatever order the renderer lists its levels in.
  static constexpr const char* kChoices[] = {"Low", "Medium", "High"};
  if (qualityLevel < 1 || qualityLevel > 3) {
    platform::Log::Warning(kInvalidQuality);
    return;
  }
  const std::vector<std::string>& names = platform::GraphicsQuality::names();
  const auto named = std::find(names.begin(), names.end(), kChoices[qualityLevel - 1]);
  if (named == names.end()) {
    platform::Log::Warning(kInvalidQuality);
    return;
  }
  // Applied at once and kept, so the next start (and every mode) runs at the chosen quality.
  PlayerSettings::Set(PlayerSettings::Setting::Graphics, static_cast<float>(named - names.begin()));
  ShowQualityChoice();
}

void mainMenuController::ShowQualityChoice() {
  static constexpr const char* kChoices[] = {"Low", "Medium", "High"};
  const std::vector<std::string>& names = platform::GraphicsQuality::names();
  const int level = platform::GraphicsQuality::level();
  // A level outside the list, or one whose name is none of the three choices, leaves the choice
  // images hidden rather than marking a wrong one.
  const bool known = level >= 0 && level < static_cast<int>(names.size());
  for (std::size_t k = 0; k < qualitySelectedImages.size() && k < std::size(kChoices); ++k) {
    Show(qualitySelectedImages[k], known && names[static_cast<std::size_t>(level)] == kChoices[k]);
  }
}

void mainMenuController::modeSelectionFunction(int value) {
  buttonClick();
  StartRoutine(modebutton(value));
}

// Acts one frame after the press. 0 goes back, a number that is no playable mode does nothing, and
// a mode is stored and leads to the buses, or past them when the bus was chosen first.
platform::Routine mainMenuController::modebutton(int value) {
  co_await platform::NextFrame{};
  if (value == 0) {
    Show(garageFromMenu ? BusSelectionPanel : landingPanel, true);
    Show(ModeSelectionPanel, false);
    co_return;
  }
  const std::optional<GameMode> mode = GameModeFromNumber(value);
  if (!mode || *mode == GameMode::None) co_return;
  if (!garageFromMenu) {
    Show(ModeSelectionPanel, false);
    Show(BusSelectionPanel, true);
    Show(TrucksParent, true);
    StoreGameMode(*mode);
    co_return;
  }
  // Stored before the calls below, since both GoToLevelSelection and selectedLevelCarrier find the
  // mode through CurrentGameMode.
  StoreGameMode(*mode);
  Show(ModeSelectionPanel, false);
  if (*mode == GameMode::Career || *mode == GameMode::DrivingSchool) {
    GoToLevelSelection();
  } else {
    // Free driving and the open world have no levels: they load at once.
    selectedLevelCarrier(1);
  }
}

void mainMenuController::GoToLevelSelection() {
  ShowLevelPanelOfMode();
  InitializeLevelsPanel();
}

// Opens and scrolls the current mode's level panel. False means the mode has none, which SelectBus
// takes as the sign to load the scene at once.
bool mainMenuController::ShowLevelPanelOfMode() {
  switch (CurrentGameMode()) {
    case GameMode::Career:
      Show(levelSelectionPanel_career, true);
      playLevelsSliderAnimation(PrefsStore::GetInt(prefs_keys::kLevelsCleared), kLevelListLength,
                                CareerSlider.get());
      return true;
    case GameMode::DrivingSchool:
      Show(levelSelectionPanel_DS, true);
      playLevelsSliderAnimation(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel),
                                kLevelListLength, DSSlider.get());
      return true;
    default:
      return false;
  }
}

void mainMenuController::playLevelsSliderAnimation(int levelsCleared, int totalLevels,
                                                   platform::Scrollbar* slider) {
  if (!slider || totalLevels <= 0) return;
  // The tweens below are registered under the slider, so this stops those of an earlier opening,
  // which would otherwise pull the bar against the new ones.
  platform::Tweener::Kill(*slider);
  // With a duration of 0 this puts the bar at 0.7, from where the second tween sets off after its
  // delay.
  platform::Tweener::Scroll(*slider, 0.7f, 0.0f).SetTarget(*slider);
  const bool far = levelsCleared > 4;
  // The two halves cancel, leaving levelsCleared / totalLevels: 10 of 20 scrolls to 0.5. Up to 4
  // levels the target is 0.
  const float to = far ? (static_cast<float>(levelsCleared) * 0.5f) *
                             (1.0f / (static_cast<float>(totalLevels) * 0.5f))
                       : 0.0f;
  platform::Tweener::Scroll(*slider, std::clamp(to, 0.0f, 1.0f), 1.0f)
      .SetDelay(far ? 0.8f : 0.3f)
      .SetEase(platform::Ease::InBack)
      .SetTarget(*slider);
}

void mainMenuController::InitializeLevelsPanel() {
  const GameMode mode = CurrentGameMode();
  if (mode != GameMode::Career && mode != GameMode::DrivingSchool) return;
  const bool career = mode == GameMode::Career;
  const auto& locks = career ? levelLocks : dSlevelLocks;
  const auto& buttons = career ? levelButtons : dslevelButtons;
  const auto& badges = career ? completedStars : dscompletedStars;
  // A damaged or lowered saved value never locks level 1.
  const int open =
      career ? saved_numbers::CareerLevelsUnlocked() : saved_numbers::DrivingSchoolLevelsUnlocked();
  // The lock list limits the work: 5 open levels and 3 locks handle three entries. Levels beyond
  // that are left as they are, since this method opens entries and doesn't lock them again.
  const int n = std::min(open, static_cast<int>(locks.size()));
  for (int k = 0; k < n; ++k) {
    if (platform::GameObject* lock = At(locks, k)) lock->SetActive(false);
    if (platform::Button* button = At(buttons, k)) button->interactable = true;
    const std::string key =
        career ? prefs_keys::CareerLevelCompleted(k + 1) : prefs_keys::LevelCompleted(k + 1);
    const bool done = PrefsStore::GetInt(key, 0) == 1;
    platform::GameObject* badge = At(badges, k);
    if (!badge) continue;
    badge->SetActive(true);
    const auto& children = badge->transform().children();
    // The label is looked for on the badge's first child; a badge without children is shown with
    // no text set.
    if (children.empty()) continue;
    if (auto* label = children.front()->gameObject().GetComponent<platform::Text>()) {
      label->text = done ? "COMPLETED" : "PLAY";
    }
  }
}

// Stores the level under the current mode's own key before LoadModeScene starts the change. Free
// driving and the open world have no level key, so for them the value goes unused.
void mainMenuController::selectedLevelCarrier(int value) {
  Show(levelSelectionPanel_career, false);
  Show(levelSelectionPanel_DS, false);
  if (LoadingMessages* messages = loadingMessages.get()) messages->StartMessages();
  switch (CurrentGameMode()) {
    case GameMode::Career:
      PrefsStore::SetInt(prefs_keys::kCurrentLevel, value);
      break;
    case GameMode::DrivingSchool:
      PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, value);
      break;
    case GameMode::Free:
    case GameMode::OpenWorld:
      break;
    case GameMode::None:
      return;
  }
  LoadModeScene();
}

bool mainMenuController::LoadModeScene() {
  const std::string scene(SceneOfGameMode(CurrentGameMode()));
  // Without a scene for the mode or a loading panel nothing is changed and the result is false.
  // Otherwise the name goes to the transition before the panel is activated.
  if (scene.empty() || !loadingPanel) return false;
  if (auto* transition = loadingPanel->GetComponent<SceneTransition>()) {
    transition->nextSceneName = scene;
  }
  loadingPanel->SetActive(true);
  return true;
}

void mainMenuController::backFromLevelSelection() {
  buttonClick();
  Show(levelSelectionPanel_career, false);
  Show(levelSelectionPanel_DS, false);
  // One step back on the route taken: to the modes when the bus was chosen first, else to the
  // buses.
  Show(garageFromMenu ? ModeSelectionPanel : BusSelectionPanel, true);
}

void mainMenuController::backFrombusSelection() {
  Show(BusSelectionPanel, false);
  if (garageFromMenu) {
    Show(landingPanel, true);
    // The garage route ends here, so the next press of play starts with the mode again.
    garageFromMenu = false;
  } else {
    Show(ModeSelectionPanel, true);
  }
  buttonClick();
}

void mainMenuController::IncrementTruck(int value) {
  const int count = BusCount();
  if (count == 0) return;
  // Wide arithmetic: an index from outside the list (or a large step) wraps, never overflows.
  const std::int64_t next = static_cast<std::int64_t>(VehicleIndex) + value;
  // A step past either end lands on the opposite end and drops any remainder: with 5 buses, 4 + 1
  // and 4 + 3 both give 0, and 0 - 1 gives 4.
  VehicleIndex = next > count - 1 ? 0 : next < 0 ? count - 1 : static_cast<int>(next);
  for (const auto& bus : allBuses) Show(bus, false);
  Show(allBuses[static_cast<std::size_t>(VehicleIndex)], true);
  const bool owned = Owned(VehicleIndex);
  Show(BuyButton, !owned);
  Show(SelectBusButton, owned);
  setBusProperties(VehicleIndex);
}

int mainMenuController::ShownBus() const {
  if (VehicleIndex < 0 || VehicleIndex >= BusCount()) return -1;
  return VehicleIndex;
}

bool mainMenuController::Owned(int bus) {
  // Bus 0 is every player's from the start, so no saved value leaves them without a bus.
  return bus == 0 || PrefsStore::GetInt(prefs_keys::Bus(bus)) == 1;
}

void mainMenuController::setBusProperties(int value) {
  // The bars follow the bus's index, a tenth per bus: bus 3 gets about 0.65 speed, 0.70 power and
  // 0.75 steering. Later buses reach the end of the bar, where the clamp holds them at 1.
  const float a = static_cast<float>(value) * 0.1f;
  const auto bar = [](const platform::Ref<platform::Image>& image, float to) {
    if (!image) return;
    platform::Tweener::Fill(*image, std::clamp(to, 0.0f, 1.0f), 0.5f).SetTarget(*image);
  };
  bar(SpeedImage, a + 0.35f);
  bar(PowerImage, a + 0.40f);
  bar(SteerImage, a + 0.45f);
  const int bus = ShownBus();
  if (bus < 0) return;
  const auto index = static_cast<std::size_t>(bus);
  if (Owned(bus)) {
    SetText(PriceOfvehicle, kUnlockedText);
  } else if (index < busPrices.size()) {
    SetText(PriceOfvehicle, std::to_string(busPrices[index]));
  }
  if (index < busNames.size()) SetText(busName, busNames[index]);
}

void mainMenuController::BuyThisTruck() {
  const int bus = ShownBus();
  if (bus < 0 || static_cast<std::size_t>(bus) >= busPrices.size()) {
    platform::Log::Warning("The bus on show has no price; it can't be bought");
    return;
  }
  if (Owned(bus)) return;  // paying twice for a bus would only lose coins
  const int price = busPrices[static_cast<std::size_t>(bus)];
  if (price < 0) {
    platform::Log::Warning("Bus " + std::to_string(bus) + " has a price below 0; not for sale");
    return;
  }
  const int coins = PrefsStore::GetInt(prefs_keys::kCoins);
  // Having exactly the price is enough: 500 coins buy a bus for 500 and leave 0, while 499 open
  // the cash panel and store nothing.
  if (coins < price) {
    Show(cashPanel, true);
    return;
  }
  PrefsStore::SetInt(prefs_keys::Bus(bus), 1);
  SetText(PriceOfvehicle, kUnlockedText);
  // The coin labels aren't touched here; they take the new balance at the next repeat of
  // CheckCoins.
  PrefsStore::SetInt(prefs_keys::kCoins, coins - price);
  Show(BuyButton, false);
  Show(SelectBusButton, true);
  if (buttonClickSource && purchaseSound) buttonClickSource->PlayOneShot(purchaseSound);
}

void mainMenuController::SelectBusForCustomisation() {
  const int bus = ShownBus();
  // A bus not yet bought can't be restyled, nor become the one driven by the back door.
  if (bus < 0 || !Owned(bus)) return;
  PrefsStore::SetInt(prefs_keys::kSelectedBus, bus);
  // The bus is stored as selected before the garage opens, and also when no openGarage callback is
  // set.
  if (openGarage) openGarage();
}

void mainMenuController::SelectBus() {
  const int bus = ShownBus();
  if (bus < 0) return;
  // Only a bus the player owns can be driven.
  if (!Owned(bus)) return;
  PrefsStore::SetInt(prefs_keys::kSelectedBus, bus);
  // The open world spawns the bus saved under "SelectedTruck": the bus chosen here
  // is the one driven there too, as in every other mode.
  PrefsStore::SetInt(prefs_keys::kSelectedTruck, bus);
  Show(BusSelectionPanel, false);
  // On the garage route the mode is still to be chosen, so this stops at the mode list. On the
  // other route modebutton has already stored the mode, which decides between a level panel and
  // loading at once.
  if (garageFromMenu) {
    Show(ModeSelectionPanel, true);
    return;
  }
  if (ShowLevelPanelOfMode()) {
    InitializeLevelsPanel();
    return;
  }
  LoadModeScene();
}

bool mainMenuController::InternetStatus() { return platform::Device::IsNetworkReachable(); }

}  // namespace game
