// The career's driving HUD carries the on-screen controls of the chosen type, and the mouse
// drives the bus with them on a desktop, through SDL's own events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "mouse_event.h"
#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_selectable.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/input_mapper.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace sdl_tests {
namespace {

using platform::Vec2;
using platform::sdl::DrivingControls;
namespace keys = game::prefs_keys;

class CareerDrivingControlsTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    UseScreen(1280, 720);
  }
  void TearDown() override {
    platform::VehicleSettings::Reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    GameSceneTest::TearDown();
  }

  // Career level 1 with the saved control type `controls` (1 wheel, 2 buttons, 3 tilt), up to
  // the moment the player takes over.
  void StartLevel(int controls) {
    platform::PrefsStore::SetInt(keys::kControls, controls);
    StartCareerLevel(1);
  }

  /// Sends the mouse's event through SDL's queue and into the mapper, as the frame loop does.
  void Mouse(Uint32 type, Vec2 at) {
    SDL_Event e = MouseEvent(type, at);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event out;
    while (SDL_PollEvent(&out)) mapper_.Handle(out);
  }

  DrivingControls::Layout layout() const {
    return DrivingControls::LayoutFor(platform::Screen::size());
  }

  DrivingControls controls_;
  platform::sdl::InputMapper mapper_{&controls_};
};

TEST_F(CareerDrivingControlsTest, TheMouseDrivesTheBusWithThePedalsAndTheWheel) {
  StartLevel(1);
  platform::OnScreenControls* model = DrivingControls::Model();
  ASSERT_NE(model, nullptr) << "the driving HUD shows the on-screen controls";
  EXPECT_EQ(platform::VehicleSettings::mobileController,
            platform::VehicleSettings::MobileController::SteeringWheel);
  platform::VehicleController* bus = platform::VehicleRegistry::activePlayerVehicle.get();
  ASSERT_NE(bus, nullptr);

  Mouse(SDL_MOUSEBUTTONDOWN, layout().gas.center());
  StepFor(1.5);
  EXPECT_EQ(bus->input().throttle, 1.0f);
  EXPECT_GT(bus->speed(), 5.0f);
  Mouse(SDL_MOUSEBUTTONUP, layout().gas.center());
  StepFor(0.2);
  EXPECT_EQ(bus->input().throttle, 0.0f);

  // A quarter turn of the wheel's rim, clockwise: half steering to the right, at once.
  Vec2 c = layout().wheelCentre;
  float r = layout().wheelRadius * 0.8f;
  Mouse(SDL_MOUSEBUTTONDOWN, c + Vec2{0.0f, -r});
  Mouse(SDL_MOUSEMOTION, c + Vec2{r, 0.0f});
  StepFor(0.1);
  EXPECT_NEAR(bus->input().steer, 0.5f, 0.01f);
  Mouse(SDL_MOUSEBUTTONUP, c + Vec2{r, 0.0f});
}

TEST_F(CareerDrivingControlsTest, APanelOverThePedalsTakesThePress) {
  StartLevel(2);
  platform::OnScreenControls* model = DrivingControls::Model();
  ASSERT_NE(model, nullptr);
  game::GameController::instance->PauseGame();
  Step();
  Mouse(SDL_MOUSEBUTTONDOWN, layout().gas.center());
  EXPECT_FALSE(model->gasPressed) << "the pause panel lies over the pedal";
  Mouse(SDL_MOUSEBUTTONUP, layout().gas.center());
  game::GameController::instance->PauseGameOption(0);
  Step();
  Mouse(SDL_MOUSEBUTTONDOWN, layout().left.center());
  EXPECT_TRUE(model->leftPressed) << "the touch buttons are the chosen steering";
  Mouse(SDL_MOUSEBUTTONUP, layout().left.center());
  EXPECT_FALSE(model->leftPressed);
}

struct ControlsCase {
  const char* name;
  float size;
  bool leftHanded;
  Vec2 screen{1280.0f, 720.0f};
};

class PlayersControlsTest : public CareerDrivingControlsTest,
                            public ::testing::WithParamInterface<ControlsCase> {};

/// True when the rectangles share more than an edge.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool OverlapsCircle(const platform::Rect& r, Vec2 centre, float radius) {
  Vec2 nearest{std::clamp(centre.x, r.x, r.x + r.width), std::clamp(centre.y, r.y, r.y + r.height)};
  return glm::distance(nearest, centre) < radius;
}

/// The children of the object at `path`, shown or not.
std::vector<platform::GameObject*> ChildrenOf(const char* path) {
  std::vector<platform::GameObject*> children;
  platform::GameObject* parent = platform::FindObject(path, true);
  EXPECT_NE(parent, nullptr) << path;
  if (!parent) return children;
  for (platform::Transform* child : parent->transform().children()) {
    children.push_back(&child->gameObject());
  }
  return children;
}

/// The steering and the pedals lie apart, each control on the screen and, held upright, at
/// least a thumb's press each way.
void ExpectThumbSized(const DrivingControls::Layout& l) {
  const Vec2 screen = platform::Screen::size();
  EXPECT_FALSE(Overlap(l.SteeringBox(), l.PedalsBox())) << "the steering lies over the pedals";
  const platform::Rect steering = l.SteeringBox();
  EXPECT_GE(steering.x, 0.0f);
  EXPECT_LE(steering.x + steering.width, screen.x);
  EXPECT_LE(steering.y + steering.height, screen.y);
  const platform::Rect wheel{l.wheelCentre.x - l.wheelRadius, l.wheelCentre.y - l.wheelRadius,
                             2.0f * l.wheelRadius, 2.0f * l.wheelRadius};
  for (const platform::Rect& c : {l.gas, l.brake, l.handbrake, l.left, l.right, wheel}) {
    EXPECT_GE(c.x, 0.0f);
    EXPECT_LE(c.x + c.width, screen.x);
    if (screen.x >= screen.y) continue;
    EXPECT_GE(std::min(c.width, c.height), platform::OnScreenControlsLayout::kMinTarget)
        << c.x << "," << c.y << " is " << c.width << " x " << c.height << " pixels";
  }
}

/// No HUD control of `hud` (shown now or later) lies over a driving control of `l`, and each
/// stays on the screen.
void ExpectClearOfControls(const std::vector<platform::GameObject*>& hud,
                           const DrivingControls::Layout& l) {
  const Vec2 screen = platform::Screen::size();
  for (platform::GameObject* go : hud) {
    if (!go || !go->GetComponent<platform::RectTransform>()) continue;
    const platform::Rect r = platform::WorldRectOf(*go, screen);
    if (r.width >= screen.x) continue;  // a layer over the whole HUD, not a control
    for (const platform::Rect& c : {l.gas, l.brake, l.handbrake, l.left, l.right}) {
      EXPECT_FALSE(Overlap(r, c)) << go->name << " lies over a control";
    }
    EXPECT_FALSE(OverlapsCircle(r, l.wheelCentre, l.wheelRadius)) << go->name << " over the wheel";
    // Within the screen, give or take a pixel of rounding.
    EXPECT_GE(r.x, -1.0f) << go->name << " runs off the left";
    EXPECT_GE(r.y, -1.0f) << go->name << " runs off the top";
    EXPECT_LE(r.x + r.width, screen.x + 1.0f) << go->name << " runs off the right";
    EXPECT_LE(r.y + r.height, screen.y + 1.0f) << go->name << " runs off the bottom";
  }
}

bool Inside(const platform::Rect& a, const platform::Rect& b) {
  return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.width <= b.x + b.width + 0.5f &&
         a.y + a.height <= b.y + b.height + 0.5f;
}

/// No two controls of `hud` shown now lie one over the other (a label on its own plate aside).
void ExpectApart(std::vector<platform::GameObject*> hud) {
  const Vec2 screen = platform::Screen::size();
  for (std::size_t i = 0; i < hud.size(); ++i) {
    for (std::size_t j = i + 1; j < hud.size(); ++j) {
      platform::GameObject* a = hud[i];
      platform::GameObject* b = hud[j];
      if (!a || !b || !a->activeInHierarchy() || !b->activeInHierarchy()) continue;
      const platform::Rect ra = platform::WorldRectOf(*a, screen);
      const platform::Rect rb = platform::WorldRectOf(*b, screen);
      if (ra.width >= screen.x || rb.width >= screen.x) continue;
      if (Inside(ra, rb) || Inside(rb, ra)) continue;
      EXPECT_FALSE(Overlap(ra, rb)) << a->name << " lies over " << b->name;
    }
  }
}

// The HUD makes room for the player's size and side of the on-screen controls: every press on a
// control reaches it, and no HUD control (shown now or later) lies over any of them.
TEST_P(PlayersControlsTest, TheHudLeavesTheControlsFreeAtEverySizeAndSide) {
  platform::VehicleSettings::controlsScale = GetParam().size;
  platform::VehicleSettings::leftHanded = GetParam().leftHanded;
  UseScreen(GetParam().screen);
  StartLevel(2);
  platform::OnScreenControls* model = DrivingControls::Model();
  ASSERT_NE(model, nullptr);
  const DrivingControls::Layout l = layout();
  const float middle = GetParam().screen.x * 0.5f;
  EXPECT_EQ(l.gas.center().x < middle, GetParam().leftHanded) << "the pedals' side";
  EXPECT_EQ(l.wheelCentre.x > middle, GetParam().leftHanded) << "the steering's side";
  EXPECT_LT(l.left.x, l.right.x) << "the left arrow stays the left one";
  if (GetParam().screen.x >= GetParam().screen.y) {
    EXPECT_NEAR(l.gas.height, 200.0f * GetParam().size * GetParam().screen.y / 720.0f, 0.01f);
  }
  ExpectThumbSized(l);

  struct Press {
    platform::Rect at;
    bool platform::OnScreenControls::*held;
  };
  const Press presses[] = {{l.gas, &platform::OnScreenControls::gasPressed},
                           {l.brake, &platform::OnScreenControls::brakePressed},
                           {l.handbrake, &platform::OnScreenControls::handbrakePressed},
                           {l.left, &platform::OnScreenControls::leftPressed},
                           {l.right, &platform::OnScreenControls::rightPressed}};
  for (const Press& p : presses) {
    Mouse(SDL_MOUSEBUTTONDOWN, p.at.center());
    EXPECT_TRUE(model->*p.held) << p.at.x << "," << p.at.y;
    Mouse(SDL_MOUSEBUTTONUP, p.at.center());
  }

  std::vector<platform::GameObject*> hud = ChildrenOf("Canvas/GamePlayPanel");
  hud.push_back(platform::FindObject("Canvas/ChatWindow", true));
  ExpectClearOfControls(hud, l);
  ExpectApart(hud);
}

TEST_P(PlayersControlsTest, TheSchoolsHudLeavesTheControlsFreeToo) {
  platform::VehicleSettings::controlsScale = GetParam().size;
  platform::VehicleSettings::leftHanded = GetParam().leftHanded;
  UseScreen(GetParam().screen);
  platform::PrefsStore::SetInt(keys::kMode, 2);
  platform::PrefsStore::SetInt(keys::kDrivingSchoolLevel, 1);
  platform::SceneManager::LoadScene(game::scenes::kDrivingSchoolMode);
  StepFrames(2);
  ExpectClearOfControls(ChildrenOf("Canvas/GamePlay"), layout());
  // The lesson's pointers are where the controls they name are.
  const Vec2 screen = platform::Screen::size();
  platform::GameObject* pointer = platform::FindObject("Canvas/GamePlay/BrakePedalPointer", true);
  ASSERT_NE(pointer, nullptr);
  const float x = platform::WorldRectOf(*pointer, screen).center().x;
  EXPECT_LT(std::abs(x - layout().brake.center().x), 10.0f);
  // The indicators' pointers stand at their buttons (on them, if need be) and cover no other
  // control while they show.
  std::vector<platform::GameObject*> others = ChildrenOf("Canvas/GamePlay");
  for (const char* name : {"LeftIndicator", "RightIndicator"}) {
    const std::string path = std::string("Canvas/GamePlay/") + name;
    platform::GameObject* button = platform::FindObject(path, true);
    platform::GameObject* over = platform::FindObject(path + "Pointer", true);
    ASSERT_TRUE(button && over) << name;
    const platform::Rect b = platform::WorldRectOf(*button, screen);
    const platform::Rect p = platform::WorldRectOf(*over, screen);
    const Vec2 gap =
        glm::max(glm::abs(p.center() - b.center()) - (p.size() + b.size()) * 0.5f, Vec2{0.0f});
    EXPECT_LE(glm::length(gap), p.height * 0.5f) << name << "'s pointer is at it";
    for (platform::GameObject* go : others) {
      if (!go || go == over || go == button || go->name.ends_with("Pointer")) continue;
      const platform::Rect r = platform::WorldRectOf(*go, screen);
      if (r.width >= screen.x) continue;
      EXPECT_FALSE(Overlap(p, r)) << name << "'s pointer covers " << go->name;
    }
  }
}

/// Every piece of every panel under `root` (shown now or later) lies on the screen, but for
/// the layers over the whole of it.
void ExpectAllOnScreen(platform::GameObject& root) {
  const Vec2 screen = platform::Screen::size();
  std::vector<platform::Transform*> open{&root.transform()};
  while (!open.empty()) {
    platform::Transform* t = open.back();
    open.pop_back();
    for (platform::Transform* child : t->children()) open.push_back(child);
    platform::GameObject& go = t->gameObject();
    if (!go.GetComponent<platform::RectTransform>()) continue;
    const platform::Rect r = platform::WorldRectOf(go, screen);
    if (r.width >= screen.x - 1.0f && r.height >= screen.y - 1.0f) continue;
    const bool on = r.x >= -1.0f && r.y >= -1.0f && r.x + r.width <= screen.x + 1.0f &&
                    r.y + r.height <= screen.y + 1.0f;
    EXPECT_TRUE(on) << go.name << " under " << (t->parent() ? t->parent()->objectName() : "")
                    << " at " << r.x << "," << r.y << " " << r.width << " x " << r.height;
  }
}

// Upright, the dialogs of both driving HUDs fit the screen's width too.
TEST_F(CareerDrivingControlsTest, EveryPanelFitsAnUprightScreen) {
  for (const Vec2 screen : {Vec2{390, 844}, Vec2{360, 800}}) {
    UseScreen(screen);
    StartLevel(1);
    ExpectAllOnScreen(*platform::FindObject("Canvas", true));
    // The passengers' feedback card, the widest of the dialogs, within the screen's sides.
    const platform::Rect card =
        platform::WorldRectOf(*platform::FindObject("Canvas/FeedbackPanel", true), screen);
    EXPECT_GE(card.x, -1.0f) << screen.x;
    EXPECT_LE(card.x + card.width, screen.x + 1.0f) << screen.x;
    platform::PrefsStore::SetInt(keys::kMode, 2);
    platform::PrefsStore::SetInt(keys::kDrivingSchoolLevel, 1);
    platform::SceneManager::LoadScene(game::scenes::kDrivingSchoolMode);
    StepFrames(2);
    ExpectAllOnScreen(*platform::FindObject("Canvas", true));
    // The lesson's distance stays up on the clock's row, not down the side under the buttons.
    const platform::Rect clock =
        platform::WorldRectOf(*platform::FindObject("Canvas/GamePlay/Countdown", true), screen);
    const platform::Rect distance =
        platform::WorldRectOf(*platform::FindObject("Canvas/GamePlay/Distance", true), screen);
    EXPECT_LT(distance.y, clock.y + clock.height)
        << screen.x << ": the distance is at " << distance.y << ", the clock at " << clock.y;
  }
}

/// Every control a player presses or drags on the dialog at `path` (at least `controls` of
/// them), opened now, is a thumb's press on the screen, and no two lie on each other.
void ExpectThumbSizedDialog(const std::string& path, std::size_t controls) {
  SCOPED_TRACE(path);
  platform::GameObject* dialog = platform::FindObject(path, true);
  ASSERT_NE(dialog, nullptr);
  dialog->SetActive(true);
  const Vec2 screen = platform::Screen::size();
  std::vector<std::pair<std::string, platform::Rect>> seen;
  std::vector<platform::Transform*> open{&dialog->transform()};
  while (!open.empty()) {
    platform::Transform* t = open.back();
    open.pop_back();
    if (!t->gameObject().activeInHierarchy()) continue;
    for (platform::Transform* child : t->children()) open.push_back(child);
    auto* control = t->gameObject().GetComponent<platform::Selectable>();
    if (!control || !control->isActiveAndEnabled()) continue;
    const platform::Rect r = platform::WorldRectOf(t->gameObject(), screen);
    const std::string& name = t->gameObject().name;
    EXPECT_GE(std::min(r.width, r.height), 44.0f) << name << " is too small to press";
    EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x &&
                r.y + r.height <= screen.y)
        << name << " runs off the screen";
    for (const auto& [other, o] : seen) EXPECT_FALSE(Overlap(r, o)) << name << " on " << other;
    seen.emplace_back(name, r);
  }
  EXPECT_GE(seen.size(), controls);
  dialog->SetActive(false);
}

// Upright, every dialog of both driving scenes is laid out for thumbs: the pause panels'
// rows further apart, every button deeper.
TEST_F(CareerDrivingControlsTest, EveryDialogIsAThumbsPressUpright) {
  for (const Vec2 screen : {Vec2{390, 844}, Vec2{360, 800}, Vec2{412, 915}}) {
    UseScreen(screen);
    StartLevel(1);
    const std::pair<const char*, std::size_t> career[] = {
        {"Canvas/PausePanel", 10},         {"Canvas/LevelClearPanel", 3},
        {"Canvas/LevelFailPanel", 2},      {"Canvas/InstructionPanel", 1},
        {"Canvas/WashUi/Confirmation", 2}, {"Canvas/WashUi/Message", 1}};
    for (const auto& [path, controls] : career) ExpectThumbSizedDialog(path, controls);
    platform::PrefsStore::SetInt(keys::kMode, 2);
    platform::PrefsStore::SetInt(keys::kDrivingSchoolLevel, 1);
    platform::SceneManager::LoadScene(game::scenes::kDrivingSchoolMode);
    StepFrames(2);
    const std::pair<const char*, std::size_t> school[] = {{"Canvas/PausePanel", 10},
                                                          {"Canvas/InstructionPanel", 1},
                                                          {"Canvas/AlertPanel", 1},
                                                          {"Canvas/LevelClearPanel", 3},
                                                          {"Canvas/GameOverPanel", 2}};
    for (const auto& [path, controls] : school) ExpectThumbSizedDialog(path, controls);
  }
}

// Turning the phone mid-level lays the HUD out for the new shape on the next frame.
TEST_F(CareerDrivingControlsTest, TurningThePhoneLaysTheHudOutAtOnce) {
  UseScreen({844, 390});
  StartLevel(1);
  for (const Vec2 screen : {Vec2{390, 844}, Vec2{844, 390}, Vec2{412, 915}}) {
    UseScreen(screen);
    Step();
    const DrivingControls::Layout l = layout();
    ExpectThumbSized(l);
    std::vector<platform::GameObject*> hud = ChildrenOf("Canvas/GamePlayPanel");
    hud.push_back(platform::FindObject("Canvas/ChatWindow", true));
    ExpectClearOfControls(hud, l);
    ExpectApart(hud);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PlayersControlsTest,
    ::testing::Values(ControlsCase{"Small", 0.8f, false}, ControlsCase{"AsDesigned", 1.0f, false},
                      ControlsCase{"Large", 1.2f, false},
                      ControlsCase{"SmallLeftHanded", 0.8f, true},
                      ControlsCase{"LeftHanded", 1.0f, true},
                      ControlsCase{"LargeLeftHanded", 1.2f, true},
                      ControlsCase{"Tablet", 1.0f, false, {1024, 768}},
                      ControlsCase{"TabletLeftHanded", 1.0f, true, {1024, 768}},
                      ControlsCase{"LargeTablet", 1.2f, false, {1024, 768}},
                      ControlsCase{"Phone", 1.0f, false, {844, 390}},
                      ControlsCase{"PhoneLeftHanded", 1.0f, true, {844, 390}},
                      ControlsCase{"LargePhone", 1.2f, true, {844, 390}},
                      ControlsCase{"Upright", 1.0f, false, {390, 844}},
                      ControlsCase{"UprightLeftHanded", 1.0f, true, {390, 844}},
                      ControlsCase{"SmallUpright", 0.5f, false, {360, 800}},
                      ControlsCase{"NarrowUprightLeftHanded", 1.0f, true, {360, 800}},
                      ControlsCase{"LargeUpright", 1.2f, false, {412, 915}},
                      ControlsCase{"LargeUprightLeftHanded", 2.0f, true, {412, 915}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sdl_tests
