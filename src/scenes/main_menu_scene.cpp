#include "scenes/main_menu_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "menu/bus_movement_controller.h"
#include "menu/card_animator.h"
#include "menu/image_fader.h"
#include "menu/level_button_dog.h"
#include "menu/level_button_parking.h"
#include "menu/level_stars.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_notice.h"
#include "menu/mode_navigation.h"
#include "menu/modes_stats.h"
#include "menu/seamless_cloud_ui.h"
#include "menu/share_button.h"
#include "menu/shooting_levels_data.h"
#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/camera_blender.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scroll_rect.h"
#include "scenes/analytics_object.h"
#include "scenes/game_scenes.h"
#include "scenes/garage_setup.h"
#include "scenes/main_menu_setup.h"
#include "scenes/main_menu_showroom.h"
#include "scenes/settings_panel_setup.h"
#include "scenes/ui_kit.h"
#include "ui/on_enable_event.h"
#include "ui/screen_fit.h"
#include "ui/scrollbar_fit.h"
#include "ui/upright_pages.h"
#include "ui/upright_place.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr int kCareerLevels = 10;
constexpr int kSchoolLevels = 20;

constexpr Color kBlue{0.16f, 0.45f, 0.78f, 1.0f};
constexpr Color kGreen{0.2f, 0.62f, 0.3f, 1.0f};
constexpr Color kDark{0.08f, 0.1f, 0.15f, 0.97f};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kLockShade{0.05f, 0.06f, 0.09f, 0.78f};

/// Binds a button to an operation of the menu controller.
template <class F>
void Bind(platform::Button* button, mainMenuController& menu, F action) {
  button->onClick.AddListener([ref = Ref<mainMenuController>(&menu), action] {
    if (mainMenuController* m = ref.get()) action(*m);
  });
}

platform::Button* Button(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                         const std::string& text, Color colour = kBlue) {
  platform::Button* button = ui::MakeButton(name, parent, at, size, text);
  auto* image = button->GetComponent<platform::Image>();
  image->color = colour;
  image->sprite = "hud_button";
  return button;
}

platform::Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                         Color colour) {
  auto* image = ui::Element(name, parent, at, size)->AddComponent<platform::Image>();
  image->color = colour;
  image->sprite = "hud_card";
  image->raycastTarget = false;
  return image;
}

/// A full panel with the sky behind it and drifting clouds (the showroom has neither: its
/// bus shows through).
GameObject* SkyPanel(const std::string& name, GameObject* canvas, const Color& sky) {
  GameObject* panel = ui::Element(name, canvas, {0, 0}, {0, 0});
  panel->GetComponent<platform::RectTransform>()->Stretch();
  ui::Panel("Backdrop", panel, sky)->GetComponent<platform::Image>()->raycastTarget = true;
  GameObject* clouds = ui::Element("Clouds", panel, {0, 0}, {0, 0});
  clouds->GetComponent<platform::RectTransform>()->Stretch();
  // Upright the sky's clouds drift along the top, under the coins, not through the middle.
  UprightPlace::Add(*clouds, {0, 1050}, 1.0f);
  // Two strips of clouds of one width side by side, each wrapping round when it leaves on the
  // left; each strip is a few soft puffs along the top of the sky.
  constexpr float kWidth = 1400.0f;
  const Vec2 puffs[] = {{-520, 10}, {-180, -25}, {160, 20}, {470, -15}};
  for (int i = 0; i < 2; ++i) {
    GameObject* strip = ui::Element("Cloud" + std::to_string(i + 1), clouds,
                                    {kWidth * static_cast<float>(i), 245}, {kWidth, 120});
    for (std::size_t k = 0; k < std::size(puffs); ++k) {
      Picture("Puff" + std::to_string(k + 1), strip, puffs[k], {240, 70},
              Color{1.0f, 1.0f, 1.0f, 0.5f})
          ->sprite = "knob";
    }
    strip->AddComponent<SeamlessCloudUI>()->speed = 30.0f;
  }
  return panel;
}

// Held upright the menu's canvas is as wide as the design (1280) and well over twice as tall
// (±1385 on a 390 x 844 phone), one unit a third of a pixel: a panel's controls stand one
// under another there, drawn two to three times their sideways size so each button is a
// thumb's press (44 px: 156 units on the narrowest phone) and each text readable.

platform::Text* Title(GameObject* panel, const std::string& text) {
  auto* title = ui::Label("Title", panel, {0, 300}, {900, 70}, text, 44);
  UprightPlace::Add(title->gameObject(), {0, 980}, 1.4f);
  return title;
}

platform::Button* BackButton(GameObject* panel) {
  auto* back =
      Button("Back", panel, {-460, -310}, {160, 60}, "Back", Color{0.45f, 0.47f, 0.52f, 1});
  UprightPlace::Add(back->gameObject(), {-400, -1150}, 2.8f);
  return back;
}

// ---- landing ----

GameObject* BuildLanding(GameObject* canvas, mainMenuController& menu, const MainMenuSetup& setup) {
  GameObject* panel = SkyPanel("LandingPanel", canvas, setup.background);
  const UiLayout& layout = setup.layout;
  const auto place = [&](const char* name) { return layout.Of(name); };
  auto* title = ui::Label("Title", panel, place("Title").at, place("Title").size, "Kerbside", 72);
  PlaceUpright(title->gameObject(), place("Title"));
  const struct {
    const char* name;
    const char* text;
    int value;
    Color colour;
  } buttons[] = {{"Play", "Play", 4, kGreen},
                 {"Garage", "Garage", 6, kBlue},
                 {"Settings", "Settings", 3, kBlue},
                 {"Quit", "Quit", 5, Color{0.7f, 0.25f, 0.25f, 1}}};
  for (const auto& b : buttons) {
    auto* button = Button(b.name, panel, place(b.name).at, place(b.name).size, b.text, b.colour);
    PlaceUpright(button->gameObject(), place(b.name));
    const int value = b.value;
    Bind(button, menu, [value](mainMenuController& m) { m.landingPanelFunction(value); });
  }
  auto* share = Button("Share", panel, place("Share").at, place("Share").size, "Share");
  PlaceUpright(share->gameObject(), place("Share"));
  auto* sharer = share->gameObject().AddComponent<ShareButton>();
  sharer->storeLink = setup.storeLink;
  share->onClick.AddListener([ref = Ref<ShareButton>(sharer)] {
    if (ref) ref->OnShareButtonClick();
  });
  auto* notice = panel->AddComponent<MenuNotice>();
  notice->text = ui::Label("Notice", panel, {0, -290}, {760, 40}, "", 18);
  // Upright, below the stack of buttons the layout makes there.
  PlaceUpright(notice->text->gameObject(), UiPlace{{0, -290}, {760, 40}, true, {0, -880}, 2.0f});
  notice->text->color = Color{1.0f, 0.9f, 0.5f, 1.0f};
  notice->Refresh();
  menu.landingPanel = panel;
  return panel;
}

// ---- settings ----

// Upright the settings show a page at a time: the sound, the steering and the graphics on the
// first, their rows 2.4 times as large with their buttons and sliders deepened to a thumb's
// press; the player's own settings on the second.
constexpr float kSettingsUprightScale = 2.4f;
constexpr float kThumbDepth = 66.0f;  // a press's depth before the row's scale

/// Gives a row's control a thumb's depth upright (and as much width at the least).
void DeepenUpright(GameObject& control) {
  auto* rect = control.GetComponent<platform::RectTransform>();
  UprightPlace* upright = UprightPlace::Add(control, rect->anchoredPosition, 1.0f);
  upright->uprightSize = Vec2{std::max(rect->sizeDelta.x, kThumbDepth), kThumbDepth};
}

/// One volume row in a column 520 wide centred at x: caption, minus, slider, plus. The slider
/// applies and stores as it moves.
platform::Slider* VolumeRow(GameObject* panel, mainMenuController& menu, const std::string& name,
                            Vec2 at, Vec2 uprightAt, int apply, int up, int down) {
  GameObject* row = ui::Element(name, panel, at, {520, 56});
  UprightPlace::Add(*row, uprightAt, kSettingsUprightScale);
  auto* caption = ui::Label("Label", row, {-200, 0}, {110, 40}, name, 24);
  caption->alignment = platform::Text::Alignment::MiddleLeft;
  auto* minus = Button("Minus", row, {-110, 0}, {56, 48}, "-");
  Bind(minus, menu, [down](mainMenuController& m) { m.settingPanelFunction(down); });
  auto* slider = ui::VolumeSlider("Slider", row, {45, 0}, 220.0f, kBlue);
  slider->onValueChanged.AddListener([ref = Ref<mainMenuController>(&menu), apply](float) {
    if (ref) ref->settingPanelFunction(apply);
  });
  auto* plus = Button("Plus", row, {220, 0}, {56, 48}, "+");
  Bind(plus, menu, [up](mainMenuController& m) { m.settingPanelFunction(up); });
  for (GameObject* control : {&minus->gameObject(), &slider->gameObject(), &plus->gameObject()}) {
    DeepenUpright(*control);
  }
  // The knob grows with the track, a little less deep.
  UprightPlace::Add(slider->handleRect->gameObject(), {0, 0}, 1.0f)->uprightSize =
      Vec2{kThumbDepth * 0.8f, kThumbDepth * 0.8f};
  return slider;
}

/// A row of three choices with a caption above and a highlight under the chosen one.
std::vector<Ref<GameObject>> ChoiceRow(GameObject* panel, mainMenuController& menu,
                                       const std::string& name, const std::string& caption, Vec2 at,
                                       Vec2 uprightAt, const char* const (&choices)[3][2],
                                       void (mainMenuController::*op)(int)) {
  GameObject* row = ui::Element(name, panel, at, {520, 110});
  UprightPlace::Add(*row, uprightAt, kSettingsUprightScale);
  auto* label = ui::Label("Caption", row, {0, 34}, {500, 36}, caption, 22);
  label->alignment = platform::Text::Alignment::MiddleLeft;
  std::vector<Ref<GameObject>> highlights;
  for (int i = 0; i < 3; ++i) {
    auto* button = Button(choices[i][0], row, {-170.0f + 170.0f * static_cast<float>(i), -16},
                          {160, 56}, choices[i][1]);
    DeepenUpright(button->gameObject());
    const int value = i + 1;
    Bind(button, menu, [op, value](mainMenuController& m) { (m.*op)(value); });
    auto* mark = Picture("Selected", &button->gameObject(), {0, -34}, {150, 6}, kGold);
    mark->gameObject().SetActive(false);
    highlights.push_back(&mark->gameObject());
  }
  return highlights;
}

GameObject* FindChild(GameObject* panel, const char* name) {
  platform::Transform* child = panel->transform().Find(name);
  return child ? &child->gameObject() : nullptr;
}

GameObject* BuildSettings(GameObject* canvas, mainMenuController& menu, const Color& sky) {
  GameObject* panel = SkyPanel("SettingPanel", canvas, sky);
  auto* title = ui::Label("Title", panel, {0, 310}, {600, 64}, "Settings", 44);
  UprightPlace::Add(title->gameObject(), {0, 1000}, 1.4f);
  auto* card = Picture("Card", panel, {-270, 0}, {560, 540}, kDark);
  UprightPlace::Add(card->gameObject(), {0, 260}, 2.28f)->uprightSize = Vec2{560, 470};
  menu.musicSlider = VolumeRow(panel, menu, "Music", {-270, 210}, {0, 680}, 1, 5, 6);
  menu.soundSlider = VolumeRow(panel, menu, "Sound", {-270, 140}, {0, 500}, 2, 3, 4);
  static const char* const kControls[3][2] = {
      {"SteeringWheel", "Wheel"}, {"TouchButtons", "Buttons"}, {"Tilt", "Tilt"}};
  menu.controlSelectedImages = ChoiceRow(panel, menu, "Controls", "Steering", {-270, 30}, {0, 250},
                                         kControls, &mainMenuController::SetCarControls);
  static const char* const kQuality[3][2] = {
      {"Low", "Low"}, {"Medium", "Medium"}, {"High", "High"}};
  menu.qualitySelectedImages = ChoiceRow(panel, menu, "Graphics", "Graphics", {-270, -100},
                                         {0, -80}, kQuality, &mainMenuController::SetQuality);
  // The player's own settings (steering feel, on-screen controls, camera, frame rate) fill the
  // right half of the panel: their builder fills this element.
  GameObject* more = ui::Element("PlayerSettings", panel, {290, 0}, {500, 540});
  auto* moreCard = Picture("Card", more, {0, 0}, {500, 540}, kDark);
  AddPlayerSettings(*more);
  const Vec2 moreUpright{500, PlayerSettingsUprightHeight()};
  UprightPlace::Add(*more, {0, 80}, 2.5f)->uprightSize = moreUpright;
  UprightPlace::Add(moreCard->gameObject(), {0, 0}, 1.0f)->uprightSize = moreUpright;
  auto* pages = panel->AddComponent<UprightPages>();
  pages->pages = {{card->gameObject(), FindChild(panel, "Music"), FindChild(panel, "Sound"),
                   FindChild(panel, "Controls"), FindChild(panel, "Graphics")},
                  {more}};
  auto* turn = Button("DrivingAndDisplay", panel, {0, 0}, {440, 60}, "Driving and display");
  UprightPlace::Add(turn->gameObject(), {0, -560}, 2.8f);
  turn->onClick.AddListener([ref = Ref<UprightPages>(pages)] {
    if (ref) ref->TurnToNext();
  });
  pages->nextButton = &turn->gameObject();
  pages->Apply();
  // Upright on the second page, Back turns back to the first.
  Bind(BackButton(panel), menu, [ref = Ref<UprightPages>(pages)](mainMenuController& m) {
    if (ref && ref->StepBack()) return;
    m.settingPanelFunction(0);
  });
  menu.settingPanel = panel;
  panel->SetActive(false);
  return panel;
}

// ---- mode carousel ----

struct ModeCard {
  const char* name;
  const char* title;
  const char* blurb;
  int mode;
  Color colour;
};

constexpr ModeCard kModeCards[] = {
    {"Career", "Career", "Ten routes of passengers against the clock", 1,
     Color{0.9f, 0.55f, 0.12f, 1}},
    {"DrivingSchool", "Driving School", "Twenty lessons in the rules of the road", 2,
     Color{0.2f, 0.6f, 0.35f, 1}},
    {"FreeDriving", "Free Driving", "The city is yours, in any weather", 3,
     Color{0.25f, 0.5f, 0.85f, 1}},
    {"OpenWorld", "Open World", "Missions waiting all over town", 4, Color{0.6f, 0.3f, 0.75f, 1}},
};

GameObject* BuildModeCard(GameObject* cards, mainMenuController& menu, const ModeCard& card,
                          ModesStats& stats) {
  GameObject* panel = ui::Element(card.name, cards, {0, 0}, {480, 520});
  Picture("Frame", panel, {0, 0}, {480, 520}, kDark);
  // The card flies up from below, flips and shows its picture.
  GameObject* flyer = ui::Element("Card", panel, {0, 0}, {300, 250});
  flyer->transform().SetLocalPosition(Vec3{0.0f, -700.0f, 0.0f});
  Picture("Back", flyer, {0, 0}, {300, 250}, Color{0.3f, 0.36f, 0.48f, 1});
  auto* picture = Picture("Picture", flyer, {0, 0}, {300, 250}, card.colour);
  ui::Label("Name", &picture->gameObject(), {0, 0}, {290, 60}, card.title, 34);
  picture->SetEnabled(false);
  auto* animator = flyer->AddComponent<CardAnimator>();
  animator->targetLocalPosition = Vec3{0.0f, 95.0f, 0.0f};
  animator->cardImage = picture;
  animator->SoundSource = menu.buttonClickSource;
  animator->swing = platform::SoundBank::Get("swing");
  animator->slash = platform::SoundBank::Get("slash");
  ui::Label("Title", panel, {0, -70}, {460, 44}, card.title, 32);
  ui::Label("Blurb", panel, {0, -112}, {460, 30}, card.blurb, 18);
  auto* progress = ui::Label("Progress", panel, {0, -148}, {460, 30}, "", 20);
  progress->color = kGold;
  if (card.mode == 1) stats.CareerMode = progress;
  if (card.mode == 2) stats.ShootingMode = progress;
  auto* play = Button("Play", panel, {0, -208}, {240, 64}, "Play", kGreen);
  const int mode = card.mode;
  Bind(play, menu, [mode](mainMenuController& m) { m.modeSelectionFunction(mode); });
  return panel;
}

GameObject* BuildModeSelection(GameObject* canvas, mainMenuController& menu, const Color& sky) {
  GameObject* panel = SkyPanel("ModeSelectionPanel", canvas, sky);
  Title(panel, "Choose a mode");
  auto* stats = panel->AddComponent<ModesStats>();
  auto* carousel = panel->AddComponent<ModeNavigation>();
  GameObject* cards = ui::Element("Cards", panel, {0, -20}, {480, 520});
  UprightPlace::Add(*cards, {0, 60}, 2.5f);
  for (const ModeCard& card : kModeCards) {
    carousel->modePanels.push_back(BuildModeCard(cards, menu, card, *stats));
  }
  auto* first = carousel->modePanels.front()->AddComponent<platform::CanvasGroup>();
  first->alpha = 0.0f;
  carousel->firstPanel = first;

  // The opening show: three pictures pop up, two leave, the third gives way to the first card.
  GameObject* intro = ui::Element("Intro", panel, {0, -20}, {0, 0});
  UprightPlace::Add(*intro, {0, 60}, 2.5f);
  const Color introColours[] = {kModeCards[0].colour, kModeCards[1].colour, kModeCards[2].colour};
  const float starts[] = {-700.0f, 700.0f, 500.0f};
  std::vector<platform::RectTransform*> renders;
  for (int i = 0; i < 3; ++i) {
    auto* image =
        Picture("Picture" + std::to_string(i + 1), intro, {0, 0}, {260, 340}, introColours[i]);
    image->SetEnabled(false);
    image->transform().SetLocalPosition(Vec3{starts[i], 0.0f, 0.0f});
    renders.push_back(image->rectTransform());
  }
  carousel->dummyPanel = intro;
  carousel->dummyrender1 = renders[0];
  carousel->dummyrender2 = renders[1];
  carousel->dummyrender3 = renders[2];
  carousel->DummyR3 = renders[2]->gameObject().AddComponent<platform::CanvasGroup>();
  intro->SetActive(false);

  auto* left = Button("Left", panel, {-400, -20}, {90, 90}, "<");
  auto* right = Button("Right", panel, {400, -20}, {90, 90}, ">");
  // Upright the card takes the width: the arrows stand under it.
  UprightPlace::Add(left->gameObject(), {-300, -760}, 2.0f);
  UprightPlace::Add(right->gameObject(), {300, -760}, 2.0f);
  Ref<ModeNavigation> nav = carousel;
  left->onClick.AddListener([nav] {
    if (nav) nav->ShowPreviousMode();
  });
  right->onClick.AddListener([nav] {
    if (nav) nav->ShowNextMode();
  });
  carousel->leftButton = left;
  carousel->rightButton = right;
  Bind(BackButton(panel), menu, [](mainMenuController& m) { m.modeSelectionFunction(0); });
  menu.ModeSelectionPanel = panel;
  panel->SetActive(false);
  return panel;
}

// ---- showroom ----

// Upright, the card of bars stands under the bus on show, twice as large.
constexpr Vec2 kBarsSideways{-440, 120};
constexpr Vec2 kBarsUpright{-300, -560};
constexpr float kBarsUprightScale = 2.0f;

platform::Image* Bar(GameObject* panel, const std::string& name, float y) {
  auto* caption = ui::Label(name + "Label", panel, {-440, y + 22}, {220, 28}, name, 20);
  caption->alignment = platform::Text::Alignment::MiddleLeft;
  GameObject* bar = ui::Element(name + "Bar", panel, {-440, y}, {220, 16});
  PlaceUprightGroup({&caption->gameObject(), bar}, kBarsSideways, kBarsUpright, kBarsUprightScale);
  bar->AddComponent<platform::Image>()->color = Color{0.15f, 0.17f, 0.22f, 0.9f};
  GameObject* fill = platform::CreateUiObject("Fill", &bar->transform());
  fill->GetComponent<platform::RectTransform>()->Stretch();
  auto* image = fill->AddComponent<platform::Image>();
  image->color = kGold;
  image->type = platform::Image::Type::Filled;
  image->fillMethod = platform::Image::FillMethod::Horizontal;
  image->fillAmount = 0.0f;
  image->raycastTarget = false;
  return image;
}

GameObject* BuildBusSelection(GameObject* canvas, mainMenuController& menu,
                              BusMovementController& mover) {
  GameObject* panel = ui::Element("BusSelectionPanel", canvas, {0, 0}, {0, 0});
  panel->GetComponent<platform::RectTransform>()->Stretch();
  auto* band = Picture("TopBand", panel, {0, 290}, {1100, 110}, Color{0.05f, 0.07f, 0.1f, 0.6f});
  // Upright the band runs across the screen under the coins, deep enough for the name and
  // the price at a readable size.
  UprightPlace::Add(band->gameObject(), {0, 920}, 1.0f)->uprightSize = Vec2{1280, 330};
  menu.busName = ui::Label("BusName", panel, {0, 305}, {700, 56}, "", 40);
  UprightPlace::Add(menu.busName->gameObject(), {0, 1010}, 1.5f);
  auto* priceLabel = ui::Label("PriceLabel", panel, {-70, 262}, {140, 30}, "Price:", 22);
  menu.PriceOfvehicle = ui::Label("Price", panel, {60, 262}, {200, 30}, "", 24);
  menu.PriceOfvehicle->color = kGold;
  PlaceUprightGroup({&priceLabel->gameObject(), &menu.PriceOfvehicle->gameObject()}, {0, 262},
                    {0, 850}, 2.0f);
  auto* barsCard =
      Picture("BarsCard", panel, kBarsSideways, {260, 200}, Color{0.05f, 0.07f, 0.1f, 0.6f});
  UprightPlace::Add(barsCard->gameObject(), kBarsUpright, kBarsUprightScale);
  menu.PowerImage = Bar(panel, "Power", 180);
  menu.SpeedImage = Bar(panel, "Speed", 120);
  menu.SteerImage = Bar(panel, "Steering", 60);

  Ref<BusMovementController> moverRef = &mover;
  auto* previous = Button("Previous", panel, {-480, -60}, {80, 80}, "<");
  previous->onClick.AddListener([moverRef] {
    if (moverRef) moverRef->MoveBusBackward();
  });
  auto* next = Button("Next", panel, {480, -60}, {80, 80}, ">");
  next->onClick.AddListener([moverRef] {
    if (moverRef) moverRef->MoveBusForward();
  });
  UprightPlace::Add(previous->gameObject(), {-540, 0}, 2.0f);
  UprightPlace::Add(next->gameObject(), {540, 0}, 2.0f);
  Bind(BackButton(panel), menu, [](mainMenuController& m) { m.backFrombusSelection(); });
  auto* customise = Button("Customise", panel, {-150, -310}, {200, 60}, "Customise");
  UprightPlace::Add(customise->gameObject(), {250, -930}, 2.8f);
  Bind(customise, menu, [](mainMenuController& m) { m.SelectBusForCustomisation(); });
  auto* buy = Button("Buy", panel, {150, -310}, {240, 60}, "Buy", kGold);
  buy->GetComponentInChildren<platform::Text>()->color = Color{0.1f, 0.1f, 0.1f, 1};
  Bind(buy, menu, [](mainMenuController& m) { m.BuyThisTruck(); });
  auto* select = Button("Select", panel, {150, -310}, {240, 60}, "Select", kGreen);
  Bind(select, menu, [](mainMenuController& m) { m.SelectBus(); });
  // Buy and Select share one place, under Customise upright.
  UprightPlace::Add(buy->gameObject(), {250, -1150}, 2.8f);
  UprightPlace::Add(select->gameObject(), {250, -1150}, 2.8f);
  menu.BuyButton = &buy->gameObject();
  menu.SelectBusButton = &select->gameObject();
  buy->gameObject().SetActive(false);
  // Each time the showroom opens, the bus on show drives in.
  auto* onOpen = panel->AddComponent<OnEnableEvent>();
  onOpen->TaskToPerform.AddListener([moverRef] {
    if (moverRef) moverRef->SetLocation();
  });
  menu.BusSelectionPanel = panel;
  panel->SetActive(false);
  return panel;
}

GameObject* BuildCashPanel(GameObject* canvas, mainMenuController& menu) {
  GameObject* panel = ui::Panel("CashPanel", canvas, Color{0, 0, 0, 0.55f});
  auto* card = Picture("Card", panel, {0, 0}, {560, 280}, kDark);
  auto* title = ui::Label("Title", panel, {0, 90}, {520, 50}, "Not enough coins", 34);
  auto* text = ui::Label("Text", panel, {0, 35}, {520, 34},
                         "Earn more in the career or the driving school.", 20);
  auto* coinsLabel = ui::Label("CoinsLabel", panel, {-40, -15}, {200, 34}, "Your coins:", 22);
  auto* coins = ui::Label("Coins", panel, {90, -15}, {160, 34}, "0", 24);
  coins->color = kGold;
  menu.CoinText.push_back(coins);
  Ref<GameObject> self = panel;
  auto* ok = Button("Ok", panel, {0, -90}, {180, 60}, "OK");
  ok->onClick.AddListener([self] {
    if (self) self->SetActive(false);
  });
  // Upright the card takes the screen's width; its button a little larger still.
  PlaceUprightGroup({&card->gameObject(), &title->gameObject(), &text->gameObject(),
                     &coinsLabel->gameObject(), &coins->gameObject()},
                    {0, 0}, {0, 0}, 2.2f);
  UprightPlace::Add(ok->gameObject(), {0, -200}, 2.8f);
  menu.cashPanel = panel;
  panel->SetActive(false);
  return panel;
}

// ---- level panels ----

/// One level card: its number, the lock over it, the highlight of the highest open level, and
/// its status badge (hidden until unlocked). `Progress` (a level button reading its list's
/// saved progress) sets up the number, the lock and the highlight each time the list opens.
template <class Progress>
platform::Button* LevelCard(GameObject* content, mainMenuController& menu, int level) {
  auto* button = Button("Level" + std::to_string(level), content,
                        {110.0f + 200.0f * static_cast<float>(level - 1), -130}, {180, 230}, "",
                        Color{0.2f, 0.3f, 0.45f, 1});
  GameObject* go = &button->gameObject();
  auto* rt = go->GetComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = Vec2{0.0f, 1.0f};
  GameObject* hover = ui::Element("Hover", go, {0, 0}, {180, 230});
  auto* ring = hover->AddComponent<platform::Image>();
  ring->color = Color{kGold.r, kGold.g, kGold.b, 0.35f};
  ring->sprite = "hud_button";
  ring->raycastTarget = false;
  hover->SetActive(false);
  ui::Label("Caption", go, {0, 80}, {170, 30}, "LEVEL", 20);
  auto* number = ui::Label("Number", go, {0, 25}, {170, 70}, std::to_string(level), 56);
  GameObject* badge = ui::Element("Badge", go, {0, -75}, {170, 40});
  ui::Label("Text", badge, {0, 0}, {170, 40}, "PLAY", 22)->color = kGold;
  badge->SetActive(false);
  GameObject* lock = ui::Panel("Lock", go, kLockShade);
  lock->GetComponent<platform::Image>()->raycastTarget = false;
  ui::Label("Text", lock, {0, -75}, {170, 40}, "LOCKED", 20);
  button->interactable = false;
  auto* progress = go->AddComponent<Progress>();
  progress->levelIndex = level;
  progress->text = number;
  progress->lockObj = lock;
  progress->HoverImage = hover;
  Bind(button, menu, [level](mainMenuController& m) { m.selectedLevelCarrier(level); });
  return button;
}

struct LevelList {
  GameObject* panel;
  GameObject* content;
  platform::Scrollbar* scrollbar;
};

LevelList BuildLevelList(GameObject* canvas, mainMenuController& menu, const std::string& name,
                         const std::string& title, int levels, const Color& sky) {
  GameObject* panel = SkyPanel(name, canvas, sky);
  Title(panel, title);
  GameObject* list = ui::Element("List", panel, {0, -10}, {1080, 270});
  // Upright the list shows three cards at a time, twice as large, and scrolls to the rest.
  UprightPlace::Add(*list, {0, 60}, 2.0f)->uprightSize = Vec2{620, 270};
  list->AddComponent<platform::Image>()->color = Color{0.05f, 0.07f, 0.1f, 0.45f};
  list->AddComponent<platform::RectMask2D>();
  auto* scroll = list->AddComponent<platform::ScrollRect>();
  scroll->vertical = false;
  const float width = 200.0f * static_cast<float>(levels) + 20.0f;
  GameObject* content = ui::Element("Content", list, {0, 0}, {width, 270});
  auto* contentRect = content->GetComponent<platform::RectTransform>();
  contentRect->anchorMin = contentRect->anchorMax = Vec2{0.0f, 1.0f};
  contentRect->pivot = Vec2{0.0f, 1.0f};
  scroll->content = contentRect;
  GameObject* bar = ui::Element("Scrollbar", panel, {0, -170}, {1080, 18});
  UprightPlace::Add(*bar, {0, -280}, 2.0f)->uprightSize = Vec2{620, 80};
  bar->AddComponent<platform::Image>()->color = Color{1, 1, 1, 0.35f};
  auto* scrollbar = bar->AddComponent<platform::Scrollbar>();
  scrollbar->size = 1080.0f / width;
  auto* fit = bar->AddComponent<ScrollbarFit>();
  fit->view = list->GetComponent<platform::RectTransform>();
  fit->content = contentRect;
  GameObject* handle = platform::CreateUiObject("Handle", &bar->transform());
  // The scroll bar moves the handle's anchors along the bar; across it the
  // handle fills the bar, with no size of its own beyond the anchors.
  handle->GetComponent<platform::RectTransform>()->Stretch();
  auto* handleImage = handle->AddComponent<platform::Image>();
  handleImage->color = kGold;
  handleImage->sprite = "hud_button";
  handleImage->raycastTarget = false;
  scrollbar->handleRect = handle->GetComponent<platform::RectTransform>();
  scrollbar->targetGraphic = handleImage;
  scroll->horizontalScrollbar = scrollbar;
  Bind(BackButton(panel), menu, [](mainMenuController& m) { m.backFromLevelSelection(); });
  panel->SetActive(false);
  return {panel, content, scrollbar};
}

/// A picture over the list and a bus beside it that fade and shrink as the list scrolls on.
void AddFader(GameObject* panel, platform::Scrollbar* scrollbar, const Color& colour,
              const std::string& text) {
  auto* fader = panel->AddComponent<ImageFader>();
  fader->scrollbar = scrollbar;
  auto* banner = Picture("Banner", panel, {-120, 205}, {600, 64}, colour);
  // Upright the banner stands over the list and the bus beside the title's line below it.
  UprightPlace::Add(banner->gameObject(), {0, 620}, 2.0f);
  ui::Label("Text", &banner->gameObject(), {0, 0}, {580, 56}, text, 24);
  fader->images.push_back(banner->gameObject().AddComponent<platform::CanvasGroup>());
  auto* bus = Picture("BusPicture", panel, {330, 205}, {180, 64}, kGold);
  ui::Label("Text", &bus->gameObject(), {0, 0}, {170, 56}, "BUS", 30)->color = kDark;
  UprightPlace::Add(bus->gameObject(), {0, 440}, 2.0f);
  fader->busImage = bus->rectTransform();
}

void BuildCareerLevels(GameObject* canvas, mainMenuController& menu, const Color& sky) {
  LevelList list = BuildLevelList(canvas, menu, "CareerLevels", "Career", kCareerLevels, sky);
  AddFader(list.panel, list.scrollbar, kModeCards[0].colour, "Ten routes across the city");
  for (int level = 1; level <= kCareerLevels; ++level) {
    platform::Button* button = LevelCard<LevelButtonDog>(list.content, menu, level);
    menu.levelButtons.push_back(button);
    menu.levelLocks.push_back(button->transform().Find("Lock")->gameObject());
    menu.completedStars.push_back(button->transform().Find("Badge")->gameObject());
  }
  menu.levelSelectionPanel_career = list.panel;
  menu.CareerSlider = list.scrollbar;
}

void BuildSchoolLevels(GameObject* canvas, mainMenuController& menu, const Color& sky) {
  LevelList list =
      BuildLevelList(canvas, menu, "SchoolLevels", "Driving School", kSchoolLevels, sky);
  AddFader(list.panel, list.scrollbar, kModeCards[1].colour, "Twenty lessons, one rule at a time");
  auto* stars = list.panel->AddComponent<LevelStars>();
  auto* next = list.panel->AddComponent<ShootingLevelsData>();
  GameObject* nextLines = ui::Element("NextLesson", list.panel, {0, -215}, {600, 36});
  UprightPlace::Add(*nextLines, {0, -420}, 2.0f);
  for (int level = 1; level <= kSchoolLevels; ++level) {
    platform::Button* button = LevelCard<LevelButtonParking>(list.content, menu, level);
    menu.dslevelButtons.push_back(button);
    menu.dSlevelLocks.push_back(button->transform().Find("Lock")->gameObject());
    menu.dscompletedStars.push_back(button->transform().Find("Badge")->gameObject());
    // A cleared lesson earns its star.
    auto* star = ui::Label("Star", &button->gameObject(), {60, 85}, {50, 50}, "\u2605", 34);
    star->color = kGold;
    star->gameObject().SetActive(false);
    stars->YellowStars.push_back(&star->gameObject());
    auto* line = ui::Label("Lesson" + std::to_string(level), nextLines, {0, 0}, {600, 36},
                           "Next lesson: " + std::to_string(level), 22);
    line->gameObject().SetActive(false);
    next->LevelsData.push_back(&line->gameObject());
  }
  // The lesson to play is named under the list each time it opens.
  auto* onOpen = list.panel->AddComponent<OnEnableEvent>();
  onOpen->TaskToPerform.AddListener([ref = Ref<ShootingLevelsData>(next)] {
    if (ref) ref->SetGamePlayBylevel();
  });
  menu.levelSelectionPanel_DS = list.panel;
  menu.DSSlider = list.scrollbar;
}

}  // namespace

void BuildMainMenuScene(platform::Scene&) {
  AddAnalytics();
  const MainMenuSetup& setup = MainMenuSetup::Default();

  // First, so the first-run step has written the saved state before anything else reads it.
  GameObject* root = platform::CreateGameObject("MainMenuController");
  auto* menu = root->AddComponent<mainMenuController>();
  auto* music = platform::CreateGameObject("MenuMusic", &root->transform())
                    ->AddComponent<platform::AudioSource>();
  music->clip = platform::SoundBank::Get("menu_music");
  music->loop = true;
  menu->bgMusic = music;
  auto* clicks = platform::CreateGameObject("ButtonClick", &root->transform())
                     ->AddComponent<platform::AudioSource>();
  menu->buttonClickSource = clicks;
  menu->buttonClickClip = platform::SoundBank::Get("button_click");
  menu->purchaseSound = platform::SoundBank::Get("purchase");
  auto* mover = root->AddComponent<BusMovementController>();
  mover->menuController = menu;

  GameObject* camera = platform::CreateGameObject("Main Camera");
  camera->tag = "MainCamera";
  auto* lens = camera->AddComponent<platform::Camera>();
  lens->clearFlags = platform::Camera::ClearFlags::SolidColor;
  lens->backgroundColor = Color{0.23f, 0.27f, 0.33f, 1.0f};
  // Held upright, the showroom still shows the whole bus on show, not its middle.
  lens->keepWidthOfAspect = 1.0f;
  camera->AddComponent<platform::CameraBlender>();
  BuildShowroom(*menu, *mover);

  GameObject* canvas = platform::CreateUiObject("Canvas");
  ScreenFit::Fit(*canvas->AddComponent<platform::Canvas>());
  canvas->AddComponent<ScreenFit>();
  BuildLanding(canvas, *menu, setup);
  BuildSettings(canvas, *menu, setup.background);
  BuildModeSelection(canvas, *menu, setup.background);
  BuildBusSelection(canvas, *menu, *mover);
  BuildCareerLevels(canvas, *menu, setup.background);
  BuildSchoolLevels(canvas, *menu, setup.background);
  OpenGarageFromShowroom(*menu, *BuildGarage(*canvas));

  // Over every panel but the cash panel and the loading panel.
  auto* coins = ui::Label("Coins", canvas, setup.layout.Of("Coins").at,
                          setup.layout.Of("Coins").size, "0", 30);
  coins->color = kGold;
  PlaceUpright(coins->gameObject(), setup.layout.Of("Coins"));
  menu->CoinText.insert(menu->CoinText.begin(), coins);
  BuildCashPanel(canvas, *menu);

  GameObject* loading = ui::AnimatedLoadingPanel(canvas, kLoadingAnimationSeconds);
  menu->loadingPanel = loading;
  // The panel's first text is its message line: a new message each second while it loads.
  auto* messages = loading->AddComponent<LoadingMessages>();
  messages->loadingPanelText = loading->GetComponentInChildren<platform::Text>(true);
  messages->displayLoadingPanelMessage = setup.loadingMessages;
  menu->loadingMessages = messages;
}

void RegisterMainMenuScene() { platform::SceneCatalog::Register(kMainMenu, BuildMainMenuScene); }

}  // namespace game::scenes
