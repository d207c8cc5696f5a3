#include "scenes/career_hud.h"

#include <array>
#include <functional>
#include <memory>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "career/passenger_msgs_controller.h"
#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/rain_drop_effect.h"
#include "platform/present/tween/tween_animation.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/driving_hud_layout.h"
#include "scenes/ui_layout.h"
#include "shell/prefs_keys.h"
#include "ui/chat_log_layout.h"
#include "ui/chat_window_visibility.h"
#include "ui/counter_text.h"
#include "ui/hudfps.h"
#include "ui/screen_fit.h"
#include "ui/speedometer.h"
#include "ui/upright_place.h"
#include "vehicle/light_controller.h"
#include "world/route_guide.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;

namespace {

template <class C, class F>
void Bind(platform::Button* button, C& target, F action) {
  button->onClick.AddListener([ref = Ref<C>(&target), action] {
    if (C* t = ref.get()) action(*t);
  });
}

void BindSlider(platform::Slider* slider, GameController& controller, int option) {
  slider->onValueChanged.AddListener([ref = Ref<GameController>(&controller), option](float) {
    if (GameController* gc = ref.get()) gc->PauseGameOption(option);
  });
}

/// A lamp button placed as data/hud.json says.
platform::Button* LampButton(const std::string& name, GameObject* parent, const std::string& glyph,
                             const std::string& caption) {
  const UiPlace& place = HudLayout().Of(name);
  return ui::LampButton(name, parent, place.at, place.size, glyph, caption);
}

/// A plain HUD button placed as data/hud.json says for `place`.
platform::Button* HudButton(const std::string& name, GameObject* parent, const std::string& place,
                            const std::string& text) {
  const UiPlace& at = HudLayout().Of(place);
  return ui::HudButton(name, parent, at.at, at.size, text);
}

/// The dashboard at the bottom, between the light controls and the pedals: the
/// speed in big figures over a bar, in km/h, the same in every camera view.
void BuildDashboard(GameObject* panel, GameController& gc) {
  const UiPlace& place = HudLayout().Of("Dashboard");
  GameObject* dash = ui::Element("Dashboard", panel, place.at, place.size);
  // The backing plate is the HUD's dashboard, which the cab's own dashboard replaces in
  // the driver's seat; the figures stay, so the speed reads in every camera view.
  GameObject* plate = ui::Element("Plate", dash, {0, 0}, place.size);
  auto* back = plate->AddComponent<platform::Image>();
  back->color = Color{0, 0, 0, 0.6f};
  back->sprite = "hud_button";
  back->raycastTarget = false;
  gc.dashboardDispaly = plate;
  auto* speedometer = dash->AddComponent<Speedometer>();
  speedometer->speedText = ui::Label("Speed", dash, {-22, 10}, {120, 60}, "0", 48);
  speedometer->speedText->alignment = platform::Text::Alignment::MiddleRight;
  ui::Label("Unit", dash, {62, 4}, {70, 30}, "km/h", 20);
  GameObject* track = ui::Element("Track", dash, {0, -32}, {176, 10});
  auto* trackImage = track->AddComponent<platform::Image>();
  trackImage->color = Color{1, 1, 1, 0.2f};
  trackImage->raycastTarget = false;
  auto* bar = ui::Element("Bar", track, {0, 0}, {176, 10})->AddComponent<platform::Image>();
  bar->color = Color{0.3f, 0.85f, 0.45f, 1.0f};
  bar->type = platform::Image::Type::Filled;
  bar->fillAmount = 0.0f;
  bar->raycastTarget = false;
  speedometer->bar = bar;
}

/// The "go" banner under the clock: what to do once a stop is served.
void BuildGoCue(GameObject* panel, GameController& gc) {
  const UiPlace& place = HudLayout().Of("GoCue");
  GameObject* cue = ui::Element("GoCue", panel, place.at, place.size);
  auto* back = cue->AddComponent<platform::Image>();
  back->color = Color{0.05f, 0.35f, 0.15f, 0.9f};
  back->sprite = "hud_button";
  back->raycastTarget = false;
  gc.goCueText = ui::Label("Text", cue, {0, 0}, place.size - Vec2{20, 6}, "", 28);
  gc.goCuePanel = cue;
  gc.goCueSound = platform::SoundBank::Get("stop_bell");
  cue->SetActive(false);
}

/// Under the minimap, the next turn's arrow and distance; on the map, the stop's marker.
void BuildRouteGuide(GameObject* panel, GameObject* minimap, GameObject* route) {
  auto* guide = route->AddComponent<RouteGuide>();
  guide->route = route->GetComponent<platform::MinimapRoute>();
  const UiPlace& place = HudLayout().Of("NextTurn");
  GameObject* turn = ui::Element("NextTurn", panel, place.at, place.size);
  auto* back = turn->AddComponent<platform::Image>();
  back->color = Color{0, 0, 0, 0.6f};
  back->sprite = "hud_button";
  back->raycastTarget = false;
  guide->turnArrow = ui::Label("Arrow", turn, {-70, 0}, {64, 60}, "\u2191", 44);
  guide->turnDistance = ui::Label("Distance", turn, {36, 0}, {140, 50}, "", 30);
  turn->SetActive(false);
  guide->turnPanel = turn;
  if (platform::Transform* map = minimap->transform().Find("Map")) {
    guide->map = map->GetComponent<platform::RectTransform>();
    GameObject* marker = ui::Element("StopMarker", &map->gameObject(), {0, 0}, {18, 18});
    auto* dot = marker->AddComponent<platform::Image>();
    dot->color = Color{1.0f, 0.35f, 0.1f, 1.0f};
    dot->sprite = "circle";
    dot->raycastTarget = false;
    marker->SetActive(false);
    guide->stopMarker = marker->GetComponent<platform::RectTransform>();
  }
}

/// The driving HUD: clock, pause, lights, indicators, horn, wipers, camera, minimap.
/// The bottom corners belong to the on-screen steering and pedals, so the light
/// controls sit in a cluster at the bottom just right of the steering, and the
/// right column holds pause, camera and horn above the pedals.
void BuildGamePlayPanel(GameObject* canvas, GameController& gc, platform::VehicleCamera* camera,
                        CareerHud& hud) {
  GameObject* panel = ui::Element("GamePlayPanel", canvas, {0, 0}, {1280, 720});
  panel->GetComponent<platform::RectTransform>()->Stretch();
  hud.gamePlayPanel = panel;
  gc.gamePlayPanel = panel;
  const UiLayout& layout = HudLayout();
  BuildDashboard(panel, gc);
  BuildGoCue(panel, gc);
  // The on-screen steering and pedals of the chosen control type, shown with the driving HUD.
  platform::CreateGameObject("DrivingControls", &panel->transform())
      ->AddComponent<platform::OnScreenControls>();

  const UiPlace& clock = layout.Of("Clock");
  auto* clockBack = ui::Element("Clock", panel, clock.at, clock.size);
  auto* clockImage = clockBack->AddComponent<platform::Image>();
  clockImage->color = Color{0, 0, 0, 0.55f};
  clockImage->sprite = "hud_button";
  gc.gameTime = ui::Label("GameTime", panel, clock.at, clock.size, "00:00", 36);

  Bind(HudButton("Pause", panel, "Pause", "II"), gc, [](GameController& g) {
    g.playClickSound();
    g.PauseGame();
  });

  auto* left = LampButton("LeftIndicator", panel, "\u25C0", "Left");
  Bind(left, gc, [](GameController& g) { g.LeftIndToggle(); });
  auto* hazard = LampButton("DoubleIndicator", panel, "\u26A0", "Hazard");
  Bind(hazard, gc, [](GameController& g) { g.DoubleIndToggle(); });
  auto* right = LampButton("RightIndicator", panel, "\u25B6", "Right");
  Bind(right, gc, [](GameController& g) { g.RightIndToggle(); });
  auto* lights = LampButton("FrontLights", panel, "\u2600", "Lights");
  Bind(lights, gc, [](GameController& g) { g.FrontLightToggle(); });
  // The player's lamps tint these buttons' own images.
  LightController::hudLamps = {
      left->GetComponent<platform::Image>(), right->GetComponent<platform::Image>(),
      hazard->GetComponent<platform::Image>(), lights->GetComponent<platform::Image>()};

  Bind(HudButton("Horn", panel, "Horn", "Horn"), gc, [](GameController& g) { g.PlayHorn(); });

  // The frame rate under the clock, for players who want it (the pause panel's "FPS").
  platform::Text* fps = ui::Label("Fps", panel, {0, 278}, {160, 24}, "", 18);
  fps->gameObject().AddComponent<HUDFPS>()->_fpsText = fps;
  fps->gameObject().SetActive(platform::PrefsStore::GetInt(prefs_keys::kShowFps) == 1);

  // The wiper buttons show while it rains (the weather shows "WiperOn"); each hands over to the
  // other.
  auto* wiperOn = HudButton("WiperOn", panel, "Wipers", "Wipers: off");
  auto* wiperOff = HudButton("WiperOff", panel, "Wipers", "Wipers: on");
  ui::SwapButtons(wiperOn, wiperOff, [ref = Ref<GameController>(&gc)](bool on) {
    if (GameController* g = ref.get()) g->SetWiper(on);
  });
  wiperOn->gameObject().SetActive(false);
  wiperOff->gameObject().SetActive(false);
  hud.wiperOn = &wiperOn->gameObject();
  hud.wiperOff = &wiperOff->gameObject();

  auto* cameraButton = HudButton("Camera", panel, "Camera", "Cam");
  if (camera) {
    cameraButton->onClick.AddListener([ref = Ref<platform::VehicleCamera>(camera)] {
      // The C key and this button switch between the driver's seat and the view
      // behind the bus, as docs/controls.md says; the first press goes to the seat.
      platform::VehicleCamera* cam = ref.get();
      if (!cam) return;
      using Mode = platform::VehicleCamera::CameraMode;
      cam->cameraMode =
          cam->cameraMode == Mode::FirstPerson ? Mode::ThirdPerson : Mode::FirstPerson;
    });
  }

  const UiPlace& sadPlace = layout.Of("SadEmoji");
  GameObject* sad =
      &ui::Label("SadEmoji", panel, sadPlace.at, sadPlace.size, ":(", 72)->gameObject();
  sad->SetActive(false);
  gc.sadEmoji = sad;

  const UiPlace& map = layout.Of("Minimap");
  // The map itself sits inside a 5-unit frame.
  const Vec2 inside = map.size - Vec2{10, 10};
  GameObject* minimap = ui::Element("Minimap", panel, map.at, map.size);
  minimap->AddComponent<platform::Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.8f};
  ui::Element("Map", minimap, {0, 0}, inside)->AddComponent<platform::Image>();
  auto* renderer = minimap->AddComponent<platform::MinimapRenderer>();
  renderer->targetImage = "Canvas/GamePlayPanel/Minimap/Map";
  GameObject* route = ui::Element("Route", minimap, {0, 0}, inside);
  route->AddComponent<platform::MinimapRoute>();
  BuildRouteGuide(panel, minimap, route);
  route->SetActive(false);
  minimap->SetActive(false);
  hud.minimap = minimap;
  hud.route = route;
}

// A thumb's press on the driving HUDs' canvas held upright (0.5 px a unit on a phone 360
// wide): 44 px and a little more.
constexpr float kUprightDepth = 92.0f;

/// Resume, restart, home, the volume sliders with their steps, and the steering choice.
void BuildPausePanel(GameObject* canvas, GameController& gc) {
  GameObject* panel = ui::Panel("PausePanel", canvas, Color{0, 0, 0, 0.75f});
  gc.pausePanel = panel;
  auto* title = ui::Label("Title", panel, {0, 290}, {600, 60}, "Paused", 44);
  // Upright (a canvas 720 wide and twice as tall) the rows stand further apart and every
  // button is a thumb's press deep.
  UprightPlace::Add(title->gameObject(), {0, 600}, 1.15f);
  struct Option {
    const char* name;
    const char* text;
    Vec2 at;
    int index;
  };
  const std::array<Option, 7> options{{
      {"Resume", "Resume", {0, 200}, 0},
      {"Restart", "Restart", {-220, -280}, 1},
      {"Home", "Home", {220, -280}, 2},
      {"SoundPlus", "+", {260, 80}, 5},
      {"SoundMinus", "-", {-260, 80}, 6},
      {"MusicPlus", "+", {260, -10}, 7},
      {"MusicMinus", "-", {-260, -10}, 8},
  }};
  const std::array<Vec2, 7> upright{
      {{0, 440}, {-220, -380}, {220, -380}, {270, 230}, {-270, 230}, {270, 30}, {-270, 30}}};
  for (std::size_t i = 0; i < options.size(); ++i) {
    const Option& o = options[i];
    Vec2 size = o.index >= 5 ? Vec2{60, 50} : Vec2{200, 60};
    auto* button = ui::MakeButton(o.name, panel, o.at, size, o.text);
    DeepenUpright(button->gameObject(), upright[i], kUprightDepth);
    Bind(button, gc, [index = o.index](GameController& g) { g.PauseGameOption(index); });
  }
  auto* soundLabel = ui::Label("SoundLabel", panel, {0, 120}, {300, 30}, "Sound", 22);
  auto* musicLabel = ui::Label("MusicLabel", panel, {0, 30}, {300, 30}, "Music", 22);
  UprightPlace::Add(soundLabel->gameObject(), {0, 320}, 1.4f);
  UprightPlace::Add(musicLabel->gameObject(), {0, 120}, 1.4f);
  gc.soundSlider = ui::VolumeSlider("SoundSlider", panel, {0, 80});
  gc.musicSlider = ui::VolumeSlider("MusicSlider", panel, {0, -10});
  for (auto [slider, y] :
       {std::pair{gc.soundSlider.get(), 230.0f}, {gc.musicSlider.get(), 30.0f}}) {
    DeepenUpright(slider->gameObject(), {0, y}, kUprightDepth);
    DeepenUpright(slider->handleRect->gameObject(), {0, 0}, kUprightDepth * 0.8f);
  }
  BindSlider(gc.soundSlider.get(), gc, 4);
  BindSlider(gc.musicSlider.get(), gc, 3);

  platform::Button* fpsButton = ui::MakeButton("ShowFps", panel, {0, -280}, {200, 60}, "");
  DeepenUpright(fpsButton->gameObject(), {0, -520}, kUprightDepth);
  auto* fpsLabel = fpsButton->GetComponentInChildren<platform::Text>();
  auto showFps = [fpsLabel](bool on) {
    fpsLabel->text = on ? "FPS: on" : "FPS: off";
    if (GameObject* counter = platform::FindObject("Canvas/GamePlayPanel/Fps", true)) {
      counter->SetActive(on);
    }
  };
  showFps(platform::PrefsStore::GetInt(prefs_keys::kShowFps) == 1);
  fpsButton->onClick.AddListener([showFps] {
    const bool on = platform::PrefsStore::GetInt(prefs_keys::kShowFps) != 1;
    platform::PrefsStore::SetInt(prefs_keys::kShowFps, on ? 1 : 0);
    showFps(on);
  });

  // As wide as its three buttons, so the row fits a phone held upright.
  GameObject* controls = ui::Element("Controls", panel, {0, -140}, {700, 110});
  UprightPlace::Add(*controls, {0, -170}, 1.0f);
  const std::array<const char*, 3> choices{"SteeringWheel", "TouchButtons", "Tilt"};
  const std::array<const char*, 3> labels{"Wheel", "Buttons", "Tilt"};
  gc.selectedControlimage.clear();
  for (int i = 0; i < 3; ++i) {
    auto* button = ui::MakeButton(choices[static_cast<std::size_t>(i)], controls,
                                  {-250.0f + 250.0f * static_cast<float>(i), 0}, {200, 80},
                                  labels[static_cast<std::size_t>(i)]);
    DeepenUpright(button->gameObject(), {-250.0f + 250.0f * static_cast<float>(i), 0}, 96.0f);
    Bind(button, gc, [choice = i + 1](GameController& g) { g.controlSelectionOpt(choice); });
    GameObject* selected = ui::Element("Selected", &button->gameObject(), {0, -46}, {200, 8});
    UprightPlace::Add(*selected, {0, -54}, 1.0f);
    selected->AddComponent<platform::Image>()->color = Color{1.0f, 0.922f, 0.016f, 1.0f};
    selected->SetActive(false);
    gc.selectedControlimage.push_back(selected);
  }
  panel->SetActive(false);
}

void BuildLevelClearPanel(GameObject* canvas, GameController& gc) {
  GameObject* panel = ui::Panel("LevelClearPanel", canvas, Color{0.02f, 0.2f, 0.1f, 0.9f});
  gc.levelClearPanel = panel;
  ui::Label("Title", panel, {0, 280}, {700, 70}, "Level cleared!", 48);
  // The lines add up: the time bonus has a line of its own above the other rewards.
  const std::array<const char*, 6> rows{"Time left",    "Time bonus (3 coins a second)",
                                        "Customer tip", "Traffic law reward",
                                        "Level reward", "Total reward"};
  const std::array<const char*, 6> names{"TimeLeft",         "TimeBonus",   "CustomerTip",
                                         "TrafficLawReward", "LevelReward", "TotalReward"};
  std::array<platform::Text*, 6> values{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    float y = 190.0f - 62.0f * static_cast<float>(i);
    auto* caption =
        ui::Label(std::string(names[i]) + "Label", panel, {-150, y}, {400, 50}, rows[i]);
    caption->alignment = platform::Text::Alignment::MiddleLeft;
    values[i] = ui::Label(names[i], panel, {220, y}, {220, 50}, "0", 30);
  }
  gc.timeleft = values[0];
  gc.timeBonus = values[1];
  gc.customerTip = values[2];
  gc.trafficLawReward = values[3];
  gc.levelReward = values[4];
  gc.totalReward = values[5];
  // The total counts up from 0 once the panel shows.
  values[5]->gameObject().AddComponent<CounterText>()->uiText = values[5];
  auto* next = ui::MakeButton("Next", panel, {260, -260}, {200, 64}, "Next level");
  Bind(next, gc, [](GameController& g) { g.LevelClearOption(0); });
  gc.nextLevelButton = &next->gameObject();
  Bind(ui::MakeButton("Restart", panel, {0, -260}, {200, 64}, "Restart"), gc,
       [](GameController& g) { g.LevelClearOption(1); });
  Bind(ui::MakeButton("Home", panel, {-260, -260}, {200, 64}, "Home"), gc,
       [](GameController& g) { g.LevelClearOption(2); });
  DeepenButtonsUpright(*panel, kUprightDepth);
  panel->SetActive(false);
}

void BuildLevelFailPanel(GameObject* canvas, GameController& gc) {
  GameObject* panel = ui::Panel("LevelFailPanel", canvas, Color{0.25f, 0.03f, 0.03f, 0.9f});
  gc.levelFailPanel = panel;
  ui::Label("Title", panel, {0, 200}, {700, 70}, "Time's up!", 48);
  ui::Label("Message", panel, {0, 100}, {640, 80},
            "The passengers missed their stop. Try the level again?", 26);
  Bind(ui::MakeButton("Restart", panel, {140, -200}, {220, 64}, "Try again"), gc,
       [](GameController& g) { g.LevelFailOption(1); });
  Bind(ui::MakeButton("Home", panel, {-140, -200}, {220, 64}, "Home"), gc,
       [](GameController& g) { g.LevelFailOption(2); });
  DeepenButtonsUpright(*panel, kUprightDepth);
  panel->SetActive(false);
}

void BuildInstructionPanel(GameObject* canvas, GameController& gc,
                           const std::function<void()>& onSkip) {
  GameObject* panel = ui::Panel("InstructionPanel", canvas, Color{0, 0, 0, 0.35f});
  gc.instructionPanel = panel;
  // The card behind the title, the typed instruction and the button; drawn first. It fits
  // a canvas 720 wide, as on a phone held upright.
  auto* card = ui::Element("Card", panel, {0, 0}, {700, 380})->AddComponent<platform::Image>();
  card->color = Color{0.04f, 0.06f, 0.1f, 0.82f};
  card->sprite = "hud_card";
  card->raycastTarget = false;
  ui::Label("Title", panel, {0, 146}, {640, 60}, "Your mission", 40);
  // The renderer wraps a text at its rectangle's width, so long instructions
  // run over several centred lines inside the card.
  auto* text = ui::Label("InstructionText", panel, {0, 20}, {640, 180}, "", 28);
  text->alignment = platform::Text::Alignment::UpperCenter;
  text->lineSpacing = 1.15f;
  gc.instructionText = text;
  auto* skip = ui::MakeButton("Skip", panel, {0, -136}, {240, 64}, "Let's go!");
  skip->GetComponent<platform::Image>()->sprite = "hud_button";
  skip->onClick.AddListener(onSkip);
  // Closing the instruction also hands the bus to the player.
  Bind(skip, gc, [](GameController& g) { g.disableInstructionPanel(); });
  DeepenButtonsUpright(*panel, kUprightDepth);
  panel->SetActive(false);
}

void AddFade(GameObject& target, const char* id, float alpha) {
  auto* fade = target.AddComponent<platform::TweenAnimation>();
  fade->id = id;
  fade->animationType = platform::TweenAnimation::AnimationType::Fade;
  fade->endValueFloat = alpha;
  fade->duration = 0.25f;
  fade->autoPlay = false;
  fade->autoKill = false;
}

/// The passengers' voice: the feedback panel at the top and the chat log at the side.
/// The chat window starts collapsed (the close control collapses it again) and opens
/// from the new-message marker, in the right column between the horn and the pedals.
void BuildChat(GameObject* canvas, PassengerMsgsController& messages) {
  const UiLayout& layout = HudLayout();
  const UiPlace& feedbackPlace = layout.Of("FeedbackPanel");
  GameObject* feedback = ui::Element("FeedbackPanel", canvas, feedbackPlace.at, feedbackPlace.size);
  auto* feedbackImage = feedback->AddComponent<platform::Image>();
  feedbackImage->color = Color{0.04f, 0.06f, 0.1f, 0.8f};
  feedbackImage->sprite = "hud_card";
  auto* group = feedback->AddComponent<platform::CanvasGroup>();
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  AddFade(*feedback, PassengerMsgsController::kShowAnimation, 1.0f);
  AddFade(*feedback, PassengerMsgsController::kHideAnimation, 0.0f);
  auto* text = ui::Label("Text", feedback, {0, 0}, feedbackPlace.size - Vec2{20, 10}, "", 24);
  messages.psngrFeedBacksMsgsText = text;
  messages.psngrFeedBacksMsgsDt = feedback->GetComponents<platform::TweenAnimation>().front();

  // The window's parts keep to its edges: a 28-unit title bar, the log and its scroll bar below.
  const UiPlace& chatPlace = layout.Of("ChatWindow");
  const Vec2 chatSize = chatPlace.size;
  const float barY = chatSize.y * 0.5f - 14.0f;
  const Vec2 logSize{chatSize.x - 24.0f, chatSize.y - 36.0f};
  GameObject* chat = ui::Element("ChatWindow", canvas, chatPlace.at, chatSize);
  auto* chatImage = chat->AddComponent<platform::Image>();
  chatImage->color = Color{0.04f, 0.06f, 0.1f, 0.85f};
  chatImage->sprite = "hud_card";
  messages.chatTransform = &chat->transform();
  auto* titleBar =
      ui::Element("TitleBar", chat, {0, barY}, {chatSize.x, 28})->AddComponent<platform::Image>();
  titleBar->color = ui::kHudBlue;
  titleBar->sprite = "hud_card";
  titleBar->raycastTarget = false;
  auto* title =
      ui::Label("Title", chat, {-14, barY}, {chatSize.x - 44.0f, 28}, "Passenger chat", 16);
  title->alignment = platform::Text::Alignment::MiddleLeft;
  GameObject* entries = ui::Element("Entries", chat, {-6, -14}, logSize);
  entries->AddComponent<platform::RectMask2D>();
  entries->AddComponent<ChatLogLayout>();
  messages.MsgContainerParent = &entries->transform();
  GameObject* bar = ui::Element("Scrollbar", chat, {chatSize.x * 0.5f - 9.0f, -14}, {8, logSize.y});
  bar->AddComponent<platform::Image>()->color = Color{1, 1, 1, 0.35f};
  auto* scrollbar = bar->AddComponent<platform::Scrollbar>();
  scrollbar->direction = platform::SlideDirection::BottomToTop;
  scrollbar->SetValueWithoutNotify(1.0f);
  messages.sliderBar = scrollbar;
  auto* close = ui::MakeButton("Close", chat, {chatSize.x * 0.5f - 16.0f, barY}, {28, 24}, "x");
  close->GetComponent<platform::Image>()->color = Color{0.75f, 0.2f, 0.2f, 1.0f};
  Bind(close, messages, [](PassengerMsgsController& m) { m.hidechat(); });
  chat->transform().SetLocalScale(platform::Vec3{0.0f, 1.0f, 1.0f});
  auto* chatGroup = chat->AddComponent<platform::CanvasGroup>();
  chatGroup->alpha = 0.0f;
  chat->AddComponent<ChatWindowVisibility>()->group = chatGroup;

  // The marker that a message has arrived doubles as the way to open the chat.
  const UiPlace& iconPlace = layout.Of("NewMessage");
  auto* icon = ui::MakeButton("NewMessage", canvas, iconPlace.at, iconPlace.size, "Chat");
  icon->GetComponent<platform::Image>()->color = Color{0.85f, 0.22f, 0.22f, 1.0f};
  icon->GetComponent<platform::Image>()->sprite = "hud_button";
  Ref<GameObject> chatRef = chat;
  Ref<GameObject> iconRef = &icon->gameObject();
  icon->onClick.AddListener([chatRef, iconRef] {
    if (chatRef) chatRef->transform().SetLocalScale(platform::Vec3{1.0f});
    if (iconRef) iconRef->SetActive(false);
  });
  icon->gameObject().SetActive(false);
  messages.notificationIcon = &icon->gameObject();
  messages.selectedDriverSprite = "driver_avatar_circle";
  messages.driverMsgTemplate = platform::Template{
      "ChatEntry", [](GameObject& root) {
        if (!root.GetComponent<platform::RectTransform>()) {
          root.AddComponent<platform::RectTransform>();
        }
        ui::Element("Avatar", &root, {-86, 0}, {20, 20})->AddComponent<platform::Image>();
        auto* line = ui::Label("Line", &root, {14, 0}, {166, 26}, "", 14);
        line->alignment = platform::Text::Alignment::MiddleLeft;
        line->color = Color{0.9f, 0.93f, 1.0f, 1.0f};
      }};
}

}  // namespace

CareerHud BuildCareerHud(GameController& gc, LevelController& director,
                         PassengerMsgsController& messages, platform::VehicleCamera* camera) {
  return BuildCareerHud(gc, messages, camera, [ref = Ref<LevelController>(&director)] {
    if (LevelController* d = ref.get()) d->SkipInstruction();
  });
}

CareerHud BuildCareerHud(GameController& gc, PassengerMsgsController& messages,
                         platform::VehicleCamera* camera, std::function<void()> onSkip) {
  CareerHud hud;
  GameObject* canvas = platform::CreateUiObject("Canvas");
  ScreenFit::Fit(*canvas->AddComponent<platform::Canvas>(), true);
  canvas->AddComponent<ScreenFit>()->upright = true;
  hud.canvas = canvas;

  // Rain running down the glass, under everything else on the screen.
  GameObject* drops = ui::Panel("RainDrops", canvas, Color{1, 1, 1, 0});
  // Water on the glass: the presses go through it to the driving controls and the HUD.
  drops->GetComponent<platform::Image>()->raycastTarget = false;
  auto dropsController = std::make_shared<platform::AnimatorController>();
  dropsController->name = "RainDrops";
  dropsController->AddInt("Value");
  dropsController->AddState("Dry", 1.0f, true);
  dropsController->AddState("Drops", 1.0f, true);
  dropsController->AddAnyStateTransition("Drops").Equals("Value", 1);
  dropsController->AddAnyStateTransition("Dry").Equals("Value", 0);
  auto* dropsAnimator = drops->AddComponent<platform::Animator>();
  dropsAnimator->runtimeAnimatorController = dropsController;
  dropsAnimator->SetEnabled(false);
  drops->AddComponent<platform::RainDropEffect>()->SetEnabled(false);
  hud.rainDrops = drops;

  BuildGamePlayPanel(canvas, gc, camera, hud);
  BuildChat(canvas, messages);
  // The screen's shape and the player's steering and pedals may differ from the layout's.
  canvas->AddComponent<DrivingHudLayout>()->Adopt({hud.gamePlayPanel, canvas});
  BuildInstructionPanel(canvas, gc, onSkip);
  BuildPausePanel(canvas, gc);
  BuildLevelClearPanel(canvas, gc);
  BuildLevelFailPanel(canvas, gc);

  GameObject* loading = ui::Panel("LoadingPanelStatic", canvas, Color{0.05f, 0.08f, 0.14f, 1.0f});
  ui::Label("Title", loading, {0, 40}, {700, 80}, "Kerbside", 54);
  gc.loadingPaneltext = ui::Label("Message", loading, {0, -220}, {700, 50}, "", 26);
  gc.loadingPanelStatic = loading;
  loading->SetActive(false);

  gc.loadingPanelAnimated = ui::AnimatedLoadingPanel(canvas, kLoadingAnimationSeconds);
  return hud;
}

}  // namespace game::scenes
