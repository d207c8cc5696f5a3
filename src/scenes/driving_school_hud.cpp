/*
 * Builds the whole screen of a driving lesson in code: the driving controls, the instruction,
 * alert, pause, result and loading panels, and the templates of the popups. BuildDrivingSchoolHud
 * creates one canvas and passes it to a builder per panel. The builders store what they make in
 * the DS_GameController's fields, and clicks come back to the controller through weakly held
 * references. The dialogs are built hidden, so showing them is left to the controller. Order
 * matters in two places: the alert panel needs the instruction panel's handler, and the driving
 * layout runs once the driving controls exist.
 */
#include "scenes/driving_school_hud.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "drivingschool/ds_claim_rewards.h"
#include "drivingschool/ds_coins_counter.h"
#include "drivingschool/ds_destroy_object.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_hud_readout.h"
#include "drivingschool/ds_instruction_handler.h"
#include "drivingschool/ds_load_bar.h"
#include "drivingschool/ds_type_writer_effect.h"
#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/tween/tween_animation.h"
#include "platform/present/ui/key_binding.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_raw_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/driving_hud_layout.h"
#include "scenes/ui_kit.h"
#include "ui/on_enable_event.h"
#include "ui/screen_fit.h"
#include "ui/upright_place.h"
#include "vehicle/side_mirror_controller.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;

namespace {

// Shared by the instruction card and the reward popup, so that the two look alike; the alert card
// has its own colour.
constexpr Color kCard{0.04f, 0.06f, 0.1f, 0.85f};
constexpr Color kLampOff{0.18f, 0.18f, 0.2f, 1.0f};
constexpr int kCountStep = 50;

/// Runs `action` on the controller when `button` is clicked, for as long as the controller lives.
template <class F>
void Bind(platform::Button* button, DS_GameController& gc, F action) {
  // The listener outlives this call, so it keeps its own copy of `action`. Callers should
  // therefore capture plain values, as the pause dialog does with `choice` and `call`, and reach
  // the controller through the argument they are given, not through a captured `gc`.
  button->onClick.AddListener([ref = Ref<DS_GameController>(&gc), action] {
    if (DS_GameController* g = ref.get()) action(*g);
  });
}

// Returns its argument so that a builder can hide an object and store it in one expression. The
// panel builders do this as their last step, when the children are in place.
GameObject* Hidden(GameObject* object) {
  object->SetActive(false);
  return object;
}

// Raycasts are switched off because these pictures are backgrounds, lamps and icons: they must not
// take a press meant for a button they share the space with.
platform::Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                         const Color& color, const char* sprite = "hud_button") {
  auto* image = ui::Element(name, parent, at, size)->AddComponent<platform::Image>();
  image->color = color;
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

/// The school's cab buttons are all of one size.
platform::Button* LampButton(const std::string& name, GameObject* parent, Vec2 at,
                             const std::string& glyph, const std::string& caption) {
  return ui::LampButton(name, parent, at, {80, 68}, glyph, caption);
}

// Binds fixed keys to a button. KeysOf is the counterpart for a named action, where the button
// states what it does and not which key does it; the type of the argument, a list or a string,
// tells KeyBinding which of the two it gets.
void Keys(platform::Button* button, std::vector<platform::KeyCode> keys) {
  button->gameObject().AddComponent<platform::KeyBinding>(std::move(keys));
}

void KeysOf(platform::Button* button, const char* action) {
  button->gameObject().AddComponent<platform::KeyBinding>(std::string(action));
}

/// The loading bar: a bar that fills over the five seconds the panel stays, with DS_LoadBar.
void BuildLoadingPanel(GameObject* canvas, DS_GameController& gc) {
  GameObject* panel = ui::Panel("LoadingPanel", canvas, Color{0.05f, 0.08f, 0.14f, 1.0f});
  ui::Label("Title", panel, {0, 60}, {700, 80}, "Driving School", 54);
  ui::Label("Message", panel, {0, -40}, {700, 40}, "Preparing your lesson...", 26);
  // The track is 620 x 26 and the bar 612 x 18 on the same centre, which leaves a rim of 4 units
  // around the bar. The track is created first so that the bar comes after it.
  Picture("Track", panel, {0, -120}, {620, 26}, Color{0.2f, 0.22f, 0.28f, 1.0f});
  auto* bar = Picture("Bar", panel, {0, -120}, {612, 18}, Color{0.3f, 0.8f, 0.4f, 1.0f});
  bar->type = platform::Image::Type::Filled;
  bar->fillAmount = 0.0f;
  auto* fill = bar->gameObject().AddComponent<platform::TweenAnimation>();
  fill->animationType = platform::TweenAnimation::AnimationType::Fill;
  fill->endValueFloat = 1.0f;
  // Takes DS_LoadBar's own delay instead of a number, so the bar still reaches its end together
  // with that delay when the constant changes. The linear ease keeps the bar's length in
  // proportion to the time gone: half full at half the delay.
  fill->duration = game::DS_LoadBar::kDisableDelay;
  fill->easeType = platform::Ease::Linear;
  auto* loadBar = panel->AddComponent<game::DS_LoadBar>();
  loadBar->_gameController = &gc;
  gc.StartLoadingPanel = Hidden(panel);
}

// A thumb's press on the driving HUDs' canvas held upright (0.5 px a unit on a phone 360
// wide): 44 px and a little more.
constexpr float kUprightDepth = 92.0f;

// Texts start out empty here; the handler holds the icon and the title, while the lesson's text
// carries its own typewriter effect and audio source. The handler sits on the panel itself because
// BuildAlertPanel looks it up there.
void BuildInstructionPanel(GameObject* canvas, DS_GameController& gc) {
  GameObject* panel = ui::Panel("InstructionPanel", canvas, Color{0, 0, 0, 0.35f});
  Picture("Card", panel, {0, 0}, {700, 420}, kCard, "hud_card");
  auto* handler = panel->AddComponent<game::DS_InstructionHandler>();
  handler->instruction_Icon = Picture("Icon", panel, {-280, 150}, {80, 80}, Color::white(), "");
  handler->instruction_ContextTitle = ui::Label("Title", panel, {40, 150}, {520, 60}, "", 40);
  auto* text = ui::Label("InstructionText", panel, {0, 10}, {640, 200}, "", 28);
  text->alignment = platform::Text::Alignment::UpperCenter;
  text->lineSpacing = 1.15f;
  auto* typer = text->gameObject().AddComponent<game::DS_TypeWriterEffect>();
  typer->typerAudioSource = text->gameObject().AddComponent<platform::AudioSource>();
  typer->typerAudioClip = platform::SoundBank::Get("typing_click");
  auto* go = ui::HudButton("Continue", panel, {0, -160}, {240, 64}, "Let's go!");
  Bind(go, gc, [](DS_GameController& g) { g.Continue(); });
  // Continue, OK, Start engine, Next and Try again are bound to this same action, so one key leads
  // through a lesson. Keep that in mind before letting two of them show at once.
  KeysOf(go, platform::actions::kSkip);
  // Comes after the button is built, as it is given the panel and has to find the buttons on it. A
  // button added to the panel belongs above this call.
  DeepenButtonsUpright(*panel, kUprightDepth);
  gc.missionInstructionPanel = Hidden(panel);
}

void BuildAlertPanel(GameObject* canvas, DS_GameController& gc) {
  GameObject* panel = ui::Panel("AlertPanel", canvas, Color{0, 0, 0, 0.25f});
  Picture("Card", panel, {0, 40}, {700, 300}, Color{0.3f, 0.12f, 0.04f, 0.9f}, "hud_card");
  // One handler serves both panels: its `alert_` fields are filled here. The result is used
  // without a null check, so BuildInstructionPanel must have run on the same controller before.
  auto* handler = gc.missionInstructionPanel->GetComponent<game::DS_InstructionHandler>();
  handler->alert_Icon = Picture("Icon", panel, {-270, 130}, {70, 70}, Color::white(), "");
  handler->alert_ContextTitle = ui::Label("Title", panel, {30, 130}, {500, 56}, "", 36);
  handler->alert_Context = ui::Label("Text", panel, {0, 40}, {640, 100}, "", 26);
  auto* ok = ui::HudButton("OK", panel, {0, -60}, {200, 60}, "OK");
  Bind(ok, gc, [](DS_GameController& g) { g.AlertOK(); });
  KeysOf(ok, platform::actions::kSkip);
  DeepenButtonsUpright(*panel, kUprightDepth);
  gc.missionAlertPanel = Hidden(panel);
}

/// The three lamps of the HUD's traffic light, the signs and the turn hints, shown by alerts.
void BuildSigns(GameObject* panel, DS_GameController& gc) {
  // Stands at the right, opposite the signs at the left. The housing is 190 high, and the lamps at
  // 58, 0 and -58 with a height of 48 reach 82 units up and down, which leaves 13 units of housing
  // at both ends.
  GameObject* lights = ui::Element("TrafficLight", panel, {520, 40}, {70, 190});
  Picture("Housing", lights, {0, 0}, {70, 190}, Color{0.08f, 0.08f, 0.08f, 0.95f});
  const std::array<std::pair<const char*, Color>, 3> lamps{{
      {"Red", Color{0.95f, 0.15f, 0.1f, 1.0f}},
      {"Yellow", Color{1.0f, 0.8f, 0.1f, 1.0f}},
      {"Green", Color{0.15f, 0.9f, 0.3f, 1.0f}},
  }};
  std::array<GameObject*, 3> lit{};
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    const float y = 58.0f - 58.0f * static_cast<float>(i);
    // The dark lamp stays on view, and the lit one is built after it on the same spot. Switching a
    // light off is then just a matter of hiding the lit picture, with no colour to restore.
    Picture(std::string(lamps[i].first) + "Off", lights, {0, y}, {48, 48}, kLampOff,
            "hud_lamp_circle");
    lit[i] = Hidden(
        &Picture(lamps[i].first, lights, {0, y}, {48, 48}, lamps[i].second, "hud_lamp_circle")
             ->gameObject());
  }
  // The indexes follow the order of `lamps`: reordering that table without these three lines would
  // light the wrong colour.
  gc.redLight = lit[0];
  gc.yellowLight = lit[1];
  gc.greenLight = lit[2];
  gc.trafficLightParent = Hidden(lights);

  // The three signs share one place, so they would cover one another if shown together. That place
  // lies just under the minimap: the sign's top is at 20 + 65 = 85 and the map's lower edge at 210
  // - 110 = 100.
  auto sign = [panel](const char* name, const char* text, const Color& color) {
    GameObject* go = ui::Element(name, panel, {-520, 20}, {130, 130});
    Picture("Plate", go, {0, 0}, {130, 130}, color, "hud_sign");
    ui::Label("Text", go, {0, 0}, {120, 110}, text, 26);
    return Hidden(go);
  };
  gc.speedLimitIcon = sign("SpeedLimit", "50", Color{0.85f, 0.1f, 0.1f, 1.0f});
  gc.stopSign = sign("StopSign", "STOP", Color{0.8f, 0.05f, 0.05f, 1.0f});
  gc.schoolZoneWarning = sign("SchoolZone", "SCHOOL\nZONE", Color{0.95f, 0.75f, 0.05f, 1.0f});
  // Unlike the signs, the two hints can show side by side: with a width of 260 the left one ends
  // at -70 and the right one begins at 70.
  auto hint = [panel](const char* name, const char* text, float x) {
    return Hidden(&ui::Label(name, panel, {x, 150}, {260, 70}, text, 34)->gameObject());
  };
  gc.leftHighlighter = hint("LeftTurnHint", "\u25C0 Turn left", -200);
  gc.rightHighlighter = hint("RightTurnHint", "Turn right \u25B6", 200);
}

/// The cab buttons along the bottom, between the on-screen steering and the pedals.
void BuildCabButtons(GameObject* panel, DS_GameController& gc, DrivingSchoolHud& hud) {
  // The buttons form a grid with columns at -262, -172 and -82 and rows at -312 and -232. Columns
  // 90 apart with buttons 80 wide leave gaps of 10. The lower row ends at -312 - 34 = -346, which
  // is 14 units above the edge of a canvas 720 high.
  auto* left = LampButton("LeftIndicator", panel, {-262, -312}, "\u25C0", "Left");
  Bind(left, gc, [](DS_GameController& g) { g.LeftInd(); });
  auto* hazard = LampButton("DoubleIndicator", panel, {-172, -312}, "\u26A0", "Hazard");
  Bind(hazard, gc, [](DS_GameController& g) { g.DoubleInd(); });
  auto* right = LampButton("RightIndicator", panel, {-82, -312}, "\u25B6", "Right");
  Bind(right, gc, [](DS_GameController& g) { g.RightInd(); });
  auto* lights = LampButton("HeadLights", panel, {-262, -232}, "\u2600", "Lights");
  Bind(lights, gc, [](DS_GameController& g) { g.HeadLights(); });
  // The bus's lights answer the arrow keys and H themselves; the buttons take the others.
  Keys(left, {platform::KeyCode::Q});
  Keys(right, {platform::KeyCode::E});
  Keys(hazard, {platform::KeyCode::X});
  KeysOf(lights, platform::actions::kHeadLights);
  // LayOut reads these two fields to tie the lesson's pointers to their buttons, so they have to
  // be set before it runs.
  gc.leftIndicatorButton = left;
  gc.rightIndicatorButton = right;
  // The lamp of an indicator is the button's own Image, not a separate picture, so whatever the
  // controller does to it changes the look of the button itself.
  gc.leftIndicator = left->GetComponent<platform::Image>();
  gc.rightIndicator = right->GetComponent<platform::Image>();
  gc.doubleIndicatorIcon = hazard->GetComponent<platform::Image>();
  gc.headlightIcon = lights->GetComponent<platform::Image>();

  auto* horn = ui::HudButton("Horn", panel, {590, 160}, {80, 60}, "Horn");
  Bind(horn, gc, [](DS_GameController& g) { g.playSound(3); });
  Keys(horn, {platform::KeyCode::B});
  Bind(ui::HudButton("Reverse", panel, {-82, -232}, {80, 60}, "Rev"), gc,
       [](DS_GameController& g) { g.playSound(0); });

  // Two buttons on one spot stand for the two states of a switch, and SwapButtons reports the new
  // state to the controller. The callback checks that the controller still lives, as Bind does.
  auto* wiperOn = ui::HudButton("WiperOn", panel, {-172, -232}, {80, 60}, "Wipe");
  auto* wiperOff = ui::HudButton("WiperOff", panel, {-172, -232}, {80, 60}, "Wipe off");
  ui::SwapButtons(wiperOn, wiperOff, [ref = Ref<DS_GameController>(&gc)](bool on) {
    if (DS_GameController* g = ref.get()) g->SetWiper(on);
  });
  // Sets the starting state: with the wipers off, the button that turns them on is the one to
  // show. Without this line both would lie on top of each other.
  wiperOff->gameObject().SetActive(false);
  hud.wiperOn = &wiperOn->gameObject();
  hud.wiperOff = &wiperOff->gameObject();
}

/// Pointers over the buttons a first lesson teaches; pressing one presses for the pupil.
void BuildPointers(GameObject* panel, DS_GameController& gc) {
  // The pointers differ in name and place but share one click handler, so the controller has to
  // know from the lesson's state which control was meant.
  auto pointer = [panel, &gc](const char* name, Vec2 at) {
    auto* button = ui::HudButton(name, panel, at, {96, 48}, "Tap here!");
    button->GetComponent<platform::Image>()->color = Color{1.0f, 0.55f, 0.1f, 1.0f};
    Bind(button, gc, [](DS_GameController& g) { g.HighlighterButtonClicked(); });
    return Hidden(&button->gameObject());
  };
  // Beside their buttons, wherever the layout finds them room.
  gc.leftIndicatorHighlighter = pointer("LeftIndicatorPointer", {-242, -250});
  gc.rightIndicatorHighlighter = pointer("RightIndicatorPointer", {-82, -250});
  // Over the on-screen brake pedal; the layout puts it there.
  gc.brakePedalHighlighter = pointer("BrakePedalPointer", {400, -66});
}

/// Lays the driving HUD out for the screen and the player's steering and pedals, the lesson's
/// pointers with the controls they point at.
void LayOut(GameObject* canvas, GameObject* panel, DS_GameController& gc) {
  // Adopt records the panel's children as they stand now, so this runs after the last of them is
  // built. The engine start button and the dialogs are children of the canvas, not of this panel,
  // and are therefore not adopted.
  auto* layout = canvas->AddComponent<DrivingHudLayout>();
  layout->Adopt({panel});
  // Without a button there is nothing to point at, and the pointer then stays unattached. The
  // brake pointer needs no such check because its target is the on-screen pedal and not a control
  // built here.
  if (gc.leftIndicatorButton) {
    layout->PointAt(gc.leftIndicatorHighlighter.get(), &gc.leftIndicatorButton->gameObject());
  }
  if (gc.rightIndicatorButton) {
    layout->PointAt(gc.rightIndicatorHighlighter.get(), &gc.rightIndicatorButton->gameObject());
  }
  layout->OverTheBrake(gc.brakePedalHighlighter.get());
}

void BuildMirrors(GameObject* panel, game::SideMirrorController& mirrors) {
  auto view = [panel](const char* name, const char* texture, float x) {
    auto* image =
        ui::Element(name, panel, {x, 250}, {220, 110})->AddComponent<platform::RawImage>();
    image->texture = texture;
    // The rectangle starts at u = 1 and has a width of -1, so the texture is read from right to
    // left: a quarter of the way across the view, u is 1 - 0.25 = 0.75. The height is positive, so
    // the picture stays upright.
    image->uvRect = {1.0f, 0.0f, -1.0f, 1.0f};  // mirrored, as a driver sees it
    image->raycastTarget = false;
    return Hidden(&image->gameObject());
  };
  mirrors.leftMirror = view("LeftMirrorView", kLeftMirrorTexture, -300);
  mirrors.rightMirror = view("RightMirrorView", kRightMirrorTexture, 300);
  // Held weakly, like the button's icon in the listeners below, so a click after the mirror
  // controller is gone does nothing.
  Ref<game::SideMirrorController> ref = &mirrors;
  auto* left = ui::HudButton("LeftMirror", panel, {-420, 320}, {90, 50}, "Mirror L");
  left->onClick.AddListener(
      [ref, icon = Ref<platform::Image>(left->GetComponent<platform::Image>())] {
        if (ref) ref->LeftMirrorBtnPressed(icon.get());
      });
  auto* right = ui::HudButton("RightMirror", panel, {-320, 320}, {90, 50}, "Mirror R");
  right->onClick.AddListener(
      [ref, icon = Ref<platform::Image>(right->GetComponent<platform::Image>())] {
        if (ref) ref->RightMirrorBtnPressed(icon.get());
      });
}

void BuildMinimap(GameObject* panel, DS_GameController& gc) {
  GameObject* minimap = ui::Element("Minimap", panel, {-520, 210}, {220, 220});
  minimap->AddComponent<platform::Image>()->color = Color{0.1f, 0.1f, 0.1f, 0.8f};
  ui::Element("Map", minimap, {0, 0}, {210, 210})->AddComponent<platform::Image>();
  auto* renderer = minimap->AddComponent<platform::MinimapRenderer>();
  // A path by object names. It must match the names given to the canvas, the driving panel, the
  // minimap and its map image; renaming one of them without this string would leave the renderer
  // with no image to find.
  renderer->targetImage = "Canvas/GamePlay/Minimap/Map";
  // Same centre and size as the map, so that a point of the route falls on the same point of the
  // map. Both leave a rim of 5 units inside the frame of 220.
  GameObject* route = ui::Element("Route", minimap, {0, 0}, {210, 210});
  gc._miniMapRender = renderer;
  gc._miniMapRoutes = route->AddComponent<platform::MinimapRoute>();
}

/// The driving HUD: shown from the engine start to the level's end.
void BuildGamePlay(GameObject* canvas, DS_GameController& gc, game::SideMirrorController& mirrors,
                   platform::VehicleCamera* camera, DrivingSchoolHud& hud) {
  GameObject* panel = ui::Element("GamePlay", canvas, {0, 0}, {1280, 720});
  // Makes the panel take the canvas's frame whatever the screen's shape. The layout depends on
  // this, since it compares the places of the panel's children with the canvas's edges.
  panel->GetComponent<platform::RectTransform>()->Stretch();
  hud.gamePlay = panel;
  // The controller gets the same panel as `canvasController` and as the single entry of
  // `controls`, so switching either one off hides the whole driving HUD.
  gc.canvasController = panel;
  gc.controls = {panel};

  Picture("ClockBack", panel, {0, 320}, {200, 56}, Color{0, 0, 0, 0.55f});
  auto* readout = panel->AddComponent<game::DS_HudReadout>();
  readout->countdownText = ui::Label("Countdown", panel, {0, 320}, {200, 56}, "00:00", 36);
  // Narrow enough to stay beside the clock on a phone held upright, clear of the pause
  // button at the screen's right edge (the layout would move it down the side otherwise).
  Picture("DistanceBack", panel, {200, 320}, {140, 44}, Color{0, 0, 0, 0.45f});
  // Its right edge is at 200 + 70 = 270. On an upright canvas 720 wide, the pause button keeps its
  // 50 units to the edge, centres at 360 - 50 = 310 and begins at 270. The two just meet, so a
  // wider label would run into the button.
  readout->distanceText = ui::Label("Distance", panel, {200, 320}, {140, 44}, "0.00 KM", 24);

  auto* pause = ui::HudButton("Pause", panel, {590, 320}, {80, 60}, "II");
  // The distance is switched off before pausing. Resume switches it on again, as does starting the
  // engine, so a new way into or out of the pause needs the matching call.
  Bind(pause, gc, [](DS_GameController& g) {
    g.DistanceCheck(false);
    g.pauseGame();
  });
  KeysOf(pause, platform::actions::kPause);
  auto* cameraButton = ui::HudButton("Camera", panel, {590, 240}, {80, 60}, "Cam");
  KeysOf(cameraButton, platform::actions::kCamera);
  // A lesson may come without a vehicle camera. The button is still built and keeps its place in
  // the layout, but a press then does nothing.
  if (camera) {
    cameraButton->onClick.AddListener([ref = Ref<platform::VehicleCamera>(camera)] {
      if (platform::VehicleCamera* cam = ref.get()) cam->ChangeCamera();
    });
  }
  BuildCabButtons(panel, gc, hud);
  BuildMinimap(panel, gc);
  BuildMirrors(panel, mirrors);
  BuildSigns(panel, gc);
  BuildPointers(panel, gc);
  // The screen's shape and the player's steering and pedals may differ from the layout's.
  LayOut(canvas, panel, gc);
}

// Placed on the canvas and not on the driving panel, so it can show while that panel is hidden.
void BuildEngineStart(GameObject* canvas, DS_GameController& gc) {
  auto* start = ui::HudButton("EngineStart", canvas, {0, -200}, {260, 90}, "Start engine");
  start->GetComponent<platform::Image>()->color = Color{0.15f, 0.65f, 0.25f, 1.0f};
  Bind(start, gc, [](DS_GameController& g) {
    g.toggleEngine();
    g.DistanceCheck(true);
  });
  KeysOf(start, platform::actions::kSkip);
  gc.engineStart = Hidden(&start->gameObject());
}

void BuildPauseDialog(GameObject* canvas, DS_GameController& gc) {
  GameObject* panel = ui::Panel("PausePanel", canvas, Color{0, 0, 0, 0.75f});
  auto* title = ui::Label("Title", panel, {0, 300}, {600, 60}, "Paused", 44);
  // Upright (a canvas 720 wide and twice as tall) the rows stand further apart and every
  // button is a thumb's press deep.
  UprightPlace::Add(title->gameObject(), {0, 620}, 1.15f);
  auto* resume = ui::MakeButton("Resume", panel, {0, 220}, {200, 60}, "Resume");
  DeepenUpright(resume->gameObject(), {0, 470}, kUprightDepth);
  // The number picks what follows: 2 goes on, 1 restarts and 0 goes home. The result dialogs
  // number their buttons the same way, with 2 for the next level, 1 for another try and 0 for
  // home.
  Bind(resume, gc, [](DS_GameController& g) {
    g.pauseElements(2);
    g.DistanceCheck(true);
  });
  // The same action as the HUD's pause button, so the key that pauses the lesson also resumes it.
  KeysOf(resume, platform::actions::kPause);
  auto* restart = ui::MakeButton("Restart", panel, {-220, -290}, {200, 60}, "Restart");
  DeepenUpright(restart->gameObject(), {-220, -420}, kUprightDepth);
  Bind(restart, gc, [](DS_GameController& g) { g.pauseElements(1); });
  auto* home = ui::MakeButton("Home", panel, {220, -290}, {200, 60}, "Home");
  DeepenUpright(home->gameObject(), {220, -420}, kUprightDepth);
  Bind(home, gc, [](DS_GameController& g) { g.pauseElements(0); });
  auto* soundLabel = ui::Label("SoundLabel", panel, {0, 150}, {300, 30}, "Sound", 22);
  gc.soundSlider = ui::VolumeSlider("SoundSlider", panel, {0, 115});
  auto* musicLabel = ui::Label("MusicLabel", panel, {0, 75}, {300, 30}, "Music", 22);
  gc.musicSlider = ui::VolumeSlider("MusicSlider", panel, {0, 40});
  UprightPlace::Add(soundLabel->gameObject(), {0, 360}, 1.4f);
  UprightPlace::Add(musicLabel->gameObject(), {0, 180}, 1.4f);
  // Both sliders must already be stored in the controller, as the loop reads them back from there.
  // The numbers are their upright heights, 80 below the labels' 360 and 180.
  for (auto [slider, y] :
       {std::pair{gc.soundSlider.get(), 280.0f}, {gc.musicSlider.get(), 100.0f}}) {
    DeepenUpright(slider->gameObject(), {0, y}, kUprightDepth);
    // The handle is given 0.8 of the slider's depth, 92 * 0.8 = 73.6 units, so it is still easy to
    // grab but stays within the slider. Its place is relative to its own parent, hence the zero.
    DeepenUpright(slider->handleRect->gameObject(), {0, 0}, kUprightDepth * 0.8f);
  }

  // The rows are as wide as what they hold, so they fit a phone held upright.
  GameObject* controls = ui::Element("Controls", panel, {0, -50}, {700, 100});
  UprightPlace::Add(*controls, {0, -40}, 1.0f);
  const std::array<const char*, 3> choices{"SteeringWheel", "TouchButtons", "Tilt"};
  const std::array<const char*, 3> labels{"Wheel", "Buttons", "Tilt"};
  for (int i = 0; i < 3; ++i) {
    // Buttons 200 wide at -250, 0 and 250 reach from -350 to 350. That fills the row's 700 units
    // and leaves 10 at both sides of an upright canvas 720 wide.
    auto* button = ui::MakeButton(choices[static_cast<std::size_t>(i)], controls,
                                  {-250.0f + 250.0f * static_cast<float>(i), 0}, {200, 70},
                                  labels[static_cast<std::size_t>(i)]);
    DeepenUpright(button->gameObject(), {-250.0f + 250.0f * static_cast<float>(i), 0}, 96.0f);
    // Choices count from 1 while the loop counts from 0: Wheel is 1, Buttons 2 and Tilt 3. The
    // marks below are stored from index 0, so choice 2 belongs to entry 1.
    Bind(button, gc, [choice = i + 1](DS_GameController& g) { g.ChangeControls(choice); });
    GameObject* selected = ui::Element("Selected", &button->gameObject(), {0, -42}, {200, 8});
    // The mark has to move down with the deeper button. As built, the button ends at -35 and the
    // mark begins at -38; upright, the button ends at -48 and the mark begins at -50. Left at -42,
    // the mark would lie on the button.
    UprightPlace::Add(*selected, {0, -54}, 1.0f);
    selected->AddComponent<platform::Image>()->color = Color{1.0f, 0.922f, 0.016f, 1.0f};
    // Appends to the controller's list, so the list must be empty when the dialog is built for the
    // indexes to match the choices.
    gc.selectedControlimage.emplace_back(Hidden(selected));
  }

  GameObject* blends = ui::Element("CameraBlend", panel, {0, -160}, {700, 70});
  UprightPlace::Add(*blends, {0, -220}, 1.0f);
  ui::Label("Label", blends, {-300, 0}, {90, 40}, "Camera", 20);
  using Blend = void (DS_GameController::*)();
  // A table of member functions lets one loop build the four buttons. They fill the row: centres
  // at -180, -30, 120 and 270 with a width of 140 end at 340, inside the row's 350. A fifth, at
  // 420, would not fit.
  const std::array<std::tuple<const char*, const char*, Blend>, 4> styles{{
      {"Cut", "Cut", &DS_GameController::CameraBlendCut},
      {"EaseIn", "Ease in", &DS_GameController::CameraBlendEaseIn},
      {"HardIn", "Hard in", &DS_GameController::CameraBlendHardIn},
      {"HardOut", "Hard out", &DS_GameController::CameraBlendHardOut},
  }};
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const auto& [name, text, op] = styles[i];
    auto* blend = ui::MakeButton(name, blends, {-180.0f + 150.0f * static_cast<float>(i), 0},
                                 {140, 56}, text);
    DeepenUpright(blend->gameObject(), {-180.0f + 150.0f * static_cast<float>(i), 0},
                  kUprightDepth);
    Bind(blend,
         // Captured by name: clang before 16 (the browser build's) can't capture a
         // structured binding.
         gc, [call = op](DS_GameController& g) { (g.*call)(); });
  }
  gc.pauseDialogue = Hidden(panel);
}

/// Four rows of a result dialog: time, reward, distance and total.
std::array<platform::Text*, 4> ResultRows(GameObject* panel) {
  // Callers pick the returned texts by index, so the order of the rows is part of the contract.
  // The rows stand at 170, 108, 46 and -16; with a height of 50 they are 12 units apart, and the
  // last ends at -41, above the coin lines of the clear dialog.
  const std::array<const char*, 4> rows{"Time left", "Reward", "Distance", "Total coins"};
  const std::array<const char*, 4> names{"Time", "Reward", "Distance", "Total"};
  std::array<platform::Text*, 4> values{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float y = 170.0f - 62.0f * static_cast<float>(i);
    auto* caption =
        ui::Label(std::string(names[i]) + "Label", panel, {-150, y}, {360, 50}, rows[i]);
    caption->alignment = platform::Text::Alignment::MiddleLeft;
    values[i] = ui::Label(names[i], panel, {200, y}, {240, 50}, "", 30);
  }
  return values;
}

/// Switches the distance off and runs `more` when the dialog shows.
void OnShown(GameObject* panel, DS_GameController& gc,
             std::function<void(DS_GameController&)> more) {
  auto* shown = panel->AddComponent<game::OnEnableEvent>();
  // The controller is checked first, then `more`, which may be empty: the failed dialog passes
  // nullptr because it has nothing to add.
  shown->TaskToPerform.AddListener([ref = Ref<DS_GameController>(&gc), more] {
    if (DS_GameController* g = ref.get()) {
      g->DistanceCheck(false);
      if (more) more(*g);
    }
  });
}

void BuildClearDialog(GameObject* canvas, DS_GameController& gc, int level) {
  GameObject* panel = ui::Panel("LevelClearPanel", canvas, Color{0.02f, 0.2f, 0.1f, 0.9f});
  ui::Label("Title", panel, {0, 270}, {700, 70}, "Lesson passed!", 48);
  ui::Label("Stars", panel, {0, 225}, {300, 40}, "\u2605 \u2605 \u2605", 32);
  auto rows = ResultRows(panel);
  gc.clearGameTime = rows[0];
  gc.clearReward = rows[1];
  gc.clearDistance = rows[2];
  gc.clearTotalReward = rows[3];
  auto* counter = panel->AddComponent<game::DS_CoinsCounter>();
  ui::Label("CoinsLabel", panel, {-150, -80}, {360, 46}, "Coins earned", 24)->alignment =
      platform::Text::Alignment::MiddleLeft;
  counter->coinsText = ui::Label("Coins", panel, {200, -80}, {240, 46}, "0", 28);
  ui::Label("WalletLabel", panel, {-150, -130}, {360, 46}, "Your coins", 24)->alignment =
      platform::Text::Alignment::MiddleLeft;
  counter->totalCoinsText = ui::Label("Wallet", panel, {200, -130}, {240, 46}, "0", 28);
  counter->coinsSound = panel->AddComponent<platform::AudioSource>();
  counter->coinsSound->clip = platform::SoundBank::Get("coin_chime");
  // The chime repeats for as long as it is left playing. It is not started here; the counter holds
  // the source.
  counter->coinsSound->loop = true;
  // Worked out once, when the HUD is built: level 3 earns three times the reward per level, and
  // level 0 would earn nothing, so levels count from 1. Another level needs a HUD built for it.
  counter->coinsCredit = level * game::DS_GameController::kRewardPerLevel;
  counter->numberIncrement = kCountStep;
  Ref<game::DS_CoinsCounter> counterRef = counter;
  OnShown(panel, gc, [counterRef](DS_GameController&) {
    if (counterRef) counterRef->IncrementHandler(0.5f);
  });
  // Must follow OnShown, which adds the component that is looked up here. The failed dialog leaves
  // the delay at its default.
  panel->GetComponent<game::OnEnableEvent>()->TimeDelayToExecute = 0.1f;

  // Three buttons 200 wide at -260, 0 and 260 reach exactly 360 units to both sides, the half
  // width of an upright canvas, so there is no room to widen them.
  auto* next = ui::MakeButton("Next", panel, {260, -260}, {200, 64}, "Next level");
  Bind(next, gc, [](DS_GameController& g) { g.levelClearMenu(2); });
  KeysOf(next, platform::actions::kSkip);
  gc.nextLevelButton = &next->gameObject();
  Bind(ui::MakeButton("Replay", panel, {0, -260}, {200, 64}, "Replay"), gc,
       [](DS_GameController& g) { g.levelClearMenu(1); });
  Bind(ui::MakeButton("Home", panel, {-260, -260}, {200, 64}, "Home"), gc,
       [](DS_GameController& g) { g.levelClearMenu(0); });
  DeepenButtonsUpright(*panel, kUprightDepth);
  gc.levelClearDialogue = Hidden(panel);
}

void BuildFailedDialog(GameObject* canvas, DS_GameController& gc) {
  GameObject* panel = ui::Panel("GameOverPanel", canvas, Color{0.25f, 0.03f, 0.03f, 0.9f});
  ui::Label("Title", panel, {0, 270}, {700, 70}, "Lesson failed", 48);
  auto rows = ResultRows(panel);
  gc.failedGameTime = rows[0];
  gc.failedReward = rows[1];
  gc.failedDistance = rows[2];
  gc.failedTotalReward = rows[3];
  OnShown(panel, gc, nullptr);
  auto* retry = ui::MakeButton("Retry", panel, {140, -220}, {220, 64}, "Try again");
  Bind(retry, gc, [](DS_GameController& g) { g.gameOverMenu(1); });
  KeysOf(retry, platform::actions::kSkip);
  Bind(ui::MakeButton("Home", panel, {-140, -220}, {220, 64}, "Home"), gc,
       [](DS_GameController& g) { g.gameOverMenu(0); });
  DeepenButtonsUpright(*panel, kUprightDepth);
  gc.gameOverDialogue = Hidden(panel);
}

// Popup roots may or may not come with a RectTransform. The existing one is reused, so the
// builders below can set place and size either way without adding a second.
platform::RectTransform* UiRoot(GameObject& root) {
  auto* rt = root.GetComponent<platform::RectTransform>();
  return rt ? rt : root.AddComponent<platform::RectTransform>();
}

/// The result popup of a judgement, and the two emojis that come with it.
void SetPopupTemplates(DS_GameController& gc) {
  // The popup is described by a name and a function that fills in a given root. The function may
  // run long after this call, so it captures nothing from here.
  gc.claimRewardTemplate = {
      "ClaimReward", [](GameObject& root) {
        auto* rt = UiRoot(root);
        rt->anchoredPosition = Vec2{0, 200};
        rt->sizeDelta = Vec2{520, 90};
        auto* back = root.AddComponent<platform::Image>();
        back->color = kCard;
        back->sprite = "hud_card";
        back->raycastTarget = false;
        auto* popup = root.AddComponent<game::DS_ClaimRewards>();
        popup->contextText = ui::Label("Context", &root, {-60, 0}, {320, 60}, "", 30);
        popup->creditText = ui::Label("Credit", &root, {160, 0}, {140, 60}, "", 34);
        // Both faces share one place and start hidden, which leaves the popup to show the one that
        // suits the judgement.
        popup->happyEmoji =
            Hidden(&ui::Label("HappyEmoji", &root, {235, 0}, {60, 60}, ":)", 34)->gameObject());
        popup->cryEmoji =
            Hidden(&ui::Label("CryEmoji", &root, {235, 0}, {60, 60}, ":(", 34)->gameObject());
      }};
  auto emoji = [](const char* name, const char* face) {
    // `face` is captured as a pointer, not as a copy of the text. That holds because the callers
    // pass string literals, which last as long as the program; a temporary string's buffer would
    // not do.
    return platform::Template{name, [face](GameObject& root) {
                                auto* rt = UiRoot(root);
                                rt->anchoredPosition = Vec2{0, 60};
                                rt->sizeDelta = Vec2{160, 160};
                                ui::Label("Face", &root, {0, 0}, {160, 160}, face, 96);
                                root.AddComponent<game::DS_DestroyObject>();
                              }};
  };
  gc.happyEmojiTemplate = emoji("HappyEmojiPopup", ":D");
  gc.cryEmojiTemplate = emoji("CryEmojiPopup", ":'(");
}

}  // namespace

// `gc` and `mirrors` are needed for the build and are held weakly by the click listeners
// afterwards; `camera` may be null. The returned struct gives the caller the canvas, the driving
// panel and the two wiper buttons.
DrivingSchoolHud BuildDrivingSchoolHud(DS_GameController& gc, int level,
                                       game::SideMirrorController& mirrors,
                                       platform::VehicleCamera* camera) {
  DrivingSchoolHud hud;
  GameObject* canvas = platform::CreateUiObject("Canvas");
  // The canvas is fitted at once, before anything is built on it, and then gets a ScreenFit
  // component of its own. Both are told to allow the upright shape, and the two settings should
  // stay the same.
  ScreenFit::Fit(*canvas->AddComponent<platform::Canvas>(), true);
  canvas->AddComponent<ScreenFit>()->upright = true;
  hud.canvas = canvas;
  gc.drivingCanvas = canvas;

  BuildGamePlay(canvas, gc, mirrors, camera, hud);
  BuildEngineStart(canvas, gc);
  // Has to come before the alert panel, which adds its icon and texts to the handler created here.
  BuildInstructionPanel(canvas, gc);
  BuildAlertPanel(canvas, gc);
  BuildPauseDialog(canvas, gc);
  BuildClearDialog(canvas, gc, level);
  BuildFailedDialog(canvas, gc);
  SetPopupTemplates(gc);
  BuildLoadingPanel(canvas, gc);
  return hud;
}

}  // namespace game::scenes
