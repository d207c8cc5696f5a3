/*
 * Feeds SDL events through SDL's own queue into an InputMapper and checks what comes out at the
 * other end: interface clicks, drags and typing, key and gamepad state, and the on-screen driving
 * controls. The fixture's helpers build an event and deliver it at once. Some effects can be read
 * straight after that, such as a slider's value or a held pedal, while key state and button clicks
 * are read after Step() has run a frame. The tilt conversions take plain numbers and are tested
 * without a fixture.
 */
#include "platform/sdl/input_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mouse_event.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/ui/key_binding.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/sdl/driving_controls.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_settings.h"
#include "support/engine_fixture.h"

namespace sdl_tests {
namespace {

using platform::KeyCode;
using platform::Vec2;
using platform::sdl::DrivingControls;
using platform::sdl::InputMapper;

// Gives each test a fresh mapper, a canvas to put controls on and one click counter that the
// buttons from MakeButton share.
class InputMapperTest : public testing_support::EngineTest {
 protected:
  // The engine comes up first because the canvas is created in it, and SDL's event subsystem must
  // run before anything is pushed to its queue. If SDL fails to start, the fatal assertion ends
  // the setup and the test body does not run.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    canvas_ = platform::CreateUiObject("Canvas");
    canvas_->AddComponent<platform::Canvas>();
  }
  // Undoes the setup in reverse order; the quit call balances the one SDL_InitSubSystem call.
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EngineTest::TearDown();
  }

  /// Sends `e` through SDL's queue and into the mapper, as the frame loop does.
  void Deliver(SDL_Event e) {
    // SDL_PushEvent returns 1 only if the event was queued; 0 means a filter dropped it. The loop
    // below then empties the whole queue, so anything else waiting there reaches the mapper too.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event out;
    while (SDL_PollEvent(&out)) mapper_.Handle(out);
  }
  void Mouse(Uint32 type, Vec2 at) { Deliver(MouseEvent(type, at)); }
  // Fills in only the keycode and the pressed state; scancode, modifiers and repeat count stay
  // zero. Any type other than SDL_KEYDOWN counts as a release.
  void KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    Deliver(e);
  }
  // SDL gives finger positions as fractions of the window, so the pixel position is divided by the
  // screen size: x = 320 on a screen 1280 wide becomes 0.25. The id tells fingers apart that are
  // down at the same time.
  void Finger(Uint32 type, SDL_FingerID id, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / platform::Screen::size().x;
    e.tfinger.y = at.y / platform::Screen::size().y;
    Deliver(e);
  }

  /// A grey button of 200 x 80 at the screen's centre that counts its clicks.
  platform::Button* MakeButton(const char* name, Vec2 at, Vec2 size = {200.0f, 80.0f}) {
    platform::GameObject* go = platform::CreateUiObject(name, &canvas_->transform());
    auto* rt = go->GetComponent<platform::RectTransform>();
    // An offset from the anchor, not a pixel position on the screen; use CentreOf to find where to
    // press.
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    go->AddComponent<platform::Image>();
    auto* button = go->AddComponent<platform::Button>();
    button->onClick.AddListener([this] { ++clicks_; });
    return button;
  }
  // Works in the same pixels as the mouse and finger helpers, so the result can be passed to them
  // unchanged.
  Vec2 CentreOf(const platform::Component& c) {
    return platform::WorldRectOf(c.gameObject(), platform::Screen::size()).center();
  }

  DrivingControls controls_;
  // Keeps a pointer to controls_, which is therefore declared first: it is built before the mapper
  // and destroyed after it.
  InputMapper mapper_{&controls_};
  platform::GameObject* canvas_ = nullptr;
  int clicks_ = 0;
};

TEST_F(InputMapperTest, AClickOnAButtonRunsItsActionOnce) {
  platform::Button* button = MakeButton("Button", {0.0f, 0.0f});
  Vec2 on = CentreOf(*button);
  Vec2 off{40.0f, 40.0f};
  struct Case {
    const char* what;
    Vec2 down;
    Vec2 up;
    int clicks;
  };
  const Case cases[] = {{"press and release on it", on, on, 1},
                        {"slide off before release", on, off, 0},
                        {"press beside it", off, on, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one button and one counter, so each starts again from zero.
    clicks_ = 0;
    Mouse(SDL_MOUSEBUTTONDOWN, c.down);
    Mouse(SDL_MOUSEMOTION, c.up);
    Mouse(SDL_MOUSEBUTTONUP, c.up);
    Step();
    EXPECT_EQ(clicks_, c.clicks);
  }
  // The last case releases on the button, so that is where the pointer was left.
  EXPECT_EQ(platform::Input::mousePosition, on);
}

TEST_F(InputMapperTest, DraggingASliderMovesItsValue) {
  platform::GameObject* go = platform::CreateUiObject("Volume", &canvas_->transform());
  go->GetComponent<platform::RectTransform>()->sizeDelta = {400.0f, 30.0f};
  go->AddComponent<platform::Image>();
  auto* slider = go->AddComponent<platform::Slider>();
  platform::Rect r = platform::WorldRectOf(*go, platform::Screen::size());
  Mouse(SDL_MOUSEBUTTONDOWN, {r.x + 10.0f, r.center().y});
  // The pointer ends 40 pixels below the centre of a slider only 30 high, so it has left the
  // rectangle. The drag must go on regardless, with only the horizontal place counting: 300 of 400
  // pixels gives 0.75.
  Mouse(SDL_MOUSEMOTION, {r.x + r.width * 0.75f, r.center().y + 40.0f});
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  Mouse(SDL_MOUSEBUTTONUP, {r.x + r.width * 0.75f, r.center().y + 40.0f});
  // This is the left end, which would bring the value down to 0 if the slider were still being
  // dragged.
  Mouse(SDL_MOUSEMOTION, {r.x, r.center().y});
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "released: moving on changes nothing";
}

TEST_F(InputMapperTest, KeysReachTheGameAndPressTheButtonsBoundToThem) {
  platform::Button* horn = MakeButton("Horn", {0.0f, 200.0f});
  horn->gameObject().AddComponent<platform::KeyBinding>(std::vector<KeyCode>{KeyCode::H});
  KeyEvent(SDL_KEYDOWN, SDLK_h);
  Step();
  EXPECT_TRUE(platform::Input::GetKeyDown(KeyCode::H));
  EXPECT_EQ(clicks_, 1);
  // No new event arrives before this frame: the key counts as held, but its button must not be
  // clicked again.
  Step();
  EXPECT_TRUE(platform::Input::GetKey(KeyCode::H)) << "held until released";
  EXPECT_EQ(clicks_, 1) << "one press, one click";
  KeyEvent(SDL_KEYUP, SDLK_h);
  Step();
  EXPECT_TRUE(platform::Input::GetKeyUp(KeyCode::H));

  horn->interactable = false;
  // The key was let go above, so this is a fresh press that would click the button if it were not
  // locked.
  KeyEvent(SDL_KEYDOWN, SDLK_h);
  Step();
  EXPECT_EQ(clicks_, 1) << "a locked button ignores its key";
}

TEST_F(InputMapperTest, TypingGoesToTheFocusedFieldInsteadOfTheGame) {
  platform::Button* horn = MakeButton("Horn", {0.0f, 200.0f});
  horn->gameObject().AddComponent<platform::KeyBinding>(std::vector<KeyCode>{KeyCode::H});
  platform::GameObject* go = platform::CreateUiObject("Plate", &canvas_->transform());
  go->GetComponent<platform::RectTransform>()->sizeDelta = {300.0f, 50.0f};
  go->AddComponent<platform::Image>();
  auto* field = go->AddComponent<platform::InputField>();
  // A press and release on the field gives it the focus that the rest of the test relies on.
  Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(*field));
  Mouse(SDL_MOUSEBUTTONUP, CentreOf(*field));
  ASSERT_TRUE(field->isFocused());

  // SDL reports typed characters as text events, apart from the key events. The text event alone
  // makes "KBH", the H key adds no second letter, and Backspace then leaves "KB".
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "KBH");
  Deliver(text);
  KeyEvent(SDL_KEYDOWN, SDLK_h);
  KeyEvent(SDL_KEYUP, SDLK_h);
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
  Step();
  EXPECT_EQ(field->text(), "KB");
  EXPECT_FALSE(platform::Input::GetKeyDown(KeyCode::H));
  EXPECT_EQ(clicks_, 0) << "typing an H does not sound the horn";
  // Return takes the focus away as soon as it is handled, without a frame in between.
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  EXPECT_FALSE(field->isFocused());
}

// Adds the on-screen controls' model to the scene. The tests never hand it to controls_, yet
// expect touches to show up in it.
class DrivingControlsTest : public InputMapperTest {
 protected:
  void SetUp() override {
    InputMapperTest::SetUp();
    model_ = Create("Controls")->AddComponent<platform::OnScreenControls>();
  }
  // Worked out from the current screen size on each call, in the pixels that Finger and Mouse
  // take.
  DrivingControls::Layout layout() const {
    return DrivingControls::LayoutFor(platform::Screen::size());
  }
  platform::OnScreenControls* model_ = nullptr;
};

TEST_F(DrivingControlsTest, FingersHoldThePedalsAndButtons) {
  platform::VehicleSettings::SetMobileController(
      platform::VehicleSettings::MobileController::TouchButtons);
  Finger(SDL_FINGERDOWN, 1, layout().gas.center());
  Finger(SDL_FINGERDOWN, 2, layout().left.center());
  EXPECT_TRUE(model_->gasPressed);
  EXPECT_TRUE(model_->leftPressed);
  // Read() turns the held flags into driving input: gas becomes full throttle and left becomes
  // steer -1.
  platform::VehicleInput in = model_->Read();
  EXPECT_EQ(in.throttle, 1.0f);
  EXPECT_EQ(in.steer, -1.0f);
  Finger(SDL_FINGERUP, 1, layout().gas.center());
  EXPECT_FALSE(model_->gasPressed);
  EXPECT_TRUE(model_->leftPressed) << "the other finger still holds";
  // Finger 2 has sent no release, so this shows that ReleaseAll lets go of controls whose finger
  // is still down.
  mapper_.ReleaseAll();
  EXPECT_FALSE(model_->leftPressed);
}

TEST_F(DrivingControlsTest, TheWheelTurnsWithTheDragAndSpringsBack) {
  platform::VehicleSettings::SetMobileController(
      platform::VehicleSettings::MobileController::SteeringWheel);
  Vec2 c = layout().wheelCentre;
  // At 0.8 of the radius the pointer starts and ends inside the wheel.
  float r = layout().wheelRadius * 0.8f;
  Mouse(SDL_MOUSEBUTTONDOWN, c + Vec2{r, 0.0f});
  Mouse(SDL_MOUSEMOTION, c + Vec2{0.0f, r});  // a quarter turn clockwise on screen
  EXPECT_NEAR(model_->wheelAngle, 90.0f, 0.5f);
  // A quarter turn of 90 degrees gives half the steering.
  EXPECT_NEAR(model_->Read().steer, 0.5f, 0.01f);
  // Time passes here with the wheel still held, so the spring back must not begin yet.
  mapper_.FrameStart(0.1f);
  EXPECT_NEAR(model_->wheelAngle, 90.0f, 0.5f) << "held, it stays";
  Mouse(SDL_MOUSEBUTTONUP, c + Vec2{0.0f, r});
  mapper_.FrameStart(0.1f);
  EXPECT_NEAR(model_->wheelAngle, 90.0f - DrivingControls::kWheelReturnSpeed * 0.1f, 0.5f);
  // A whole second more is enough to bring the wheel home, and it must stop at exactly 0 instead
  // of swinging past.
  mapper_.FrameStart(1.0f);
  EXPECT_EQ(model_->wheelAngle, 0.0f);
}

TEST_F(DrivingControlsTest, AnInterfaceButtonOverAPedalTakesThePress) {
  platform::VehicleSettings::SetMobileController(
      platform::VehicleSettings::MobileController::TouchButtons);
  platform::Rect gas = layout().gas;
  Vec2 screen = platform::Screen::size();
  // The layout counts pixels from the top left with y downwards, the button's position from the
  // screen's centre with y upwards. On a 1280 x 720 screen a pedal centred at (1100, 600) gives
  // (460, -240).
  Vec2 at{gas.center().x - screen.x * 0.5f, screen.y * 0.5f - gas.center().y};
  MakeButton("Pause", at, {60.0f, 60.0f});
  Finger(SDL_FINGERDOWN, 7, gas.center());
  Finger(SDL_FINGERUP, 7, gas.center());
  Step();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(model_->gasPressed);
}

TEST(InputMapping, TiltFollowsTheWayTheScreenIsTurned) {
  // A phone lying on its left edge: gravity pulls along the device's -x (the sensor reads +x).
  const float onLeftEdge[3] = {SDL_STANDARD_GRAVITY, 0.0f, 0.0f};
  struct Case {
    SDL_DisplayOrientation orientation;
    platform::Vec3 expected;
  };
  // One sensor reading, four ways the picture can be turned. In landscape the same pull of gravity
  // runs down the screen (y = -1), and each flipped case is the negative of its partner.
  const Case cases[] = {{SDL_ORIENTATION_PORTRAIT, {-1.0f, 0.0f, 0.0f}},
                        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {1.0f, 0.0f, 0.0f}},
                        {SDL_ORIENTATION_LANDSCAPE, {0.0f, -1.0f, 0.0f}},
                        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0.0f, 1.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    // The result is in units of gravity, so a reading of SDL_STANDARD_GRAVITY comes out with
    // length 1.
    platform::Vec3 g = InputMapper::TiltFromSensor(onLeftEdge, c.orientation);
    EXPECT_NEAR(g.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(g.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(g.z, c.expected.z, 1e-4f);
  }
  const float upright[3] = {0.0f, SDL_STANDARD_GRAVITY, 0.0f};
  EXPECT_NEAR(InputMapper::TiltFromSensor(upright, SDL_ORIENTATION_PORTRAIT).y, -1.0f, 1e-4f)
      << "held upright, gravity points down the screen";
}

TEST(InputMapping, TheMouseTiltsFromTheMiddleToTheEdges) {
  // The middle of a 1280 wide screen is 640. At 660 the pointer is 20 pixels off, about 3 percent
  // of the way to the edge, and still gives no tilt.
  EXPECT_EQ(InputMapper::TiltFromMouse(640.0f, 1280.0f, 0.5f).x, 0.0f);
  EXPECT_EQ(InputMapper::TiltFromMouse(660.0f, 1280.0f, 0.5f).x, 0.0f)
      << "the middle is dead ahead";
  // The last argument is the tilt reached at either edge, with its sign giving the side.
  EXPECT_NEAR(InputMapper::TiltFromMouse(1280.0f, 1280.0f, 0.5f).x, 0.5f, 1e-5f);
  EXPECT_NEAR(InputMapper::TiltFromMouse(0.0f, 1280.0f, 0.5f).x, -0.5f, 1e-5f);
}

TEST_F(InputMapperTest, AGamepadDrivesAndPressesHudKeys) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  Deliver(axis);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL's axis range is uneven, -32768 to 32767, yet both ends must give exactly 1 in size.
  // Dividing by 32767 alone would give slightly more than 1 here.
  axis.caxis.value = -32768;
  Deliver(axis);
  EXPECT_EQ(platform::Gamepad::state.rightTrigger, 1.0f);
  EXPECT_EQ(platform::Gamepad::state.leftStickX, -1.0f);

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  Deliver(button);
  Step();
  EXPECT_TRUE(platform::Gamepad::state.buttons[platform::GamepadState::LeftShoulder]);
  EXPECT_TRUE(platform::KeyBindingTable::PressedThisFrame(platform::actions::kLeftIndicator))
      << "the left shoulder is the left indicator";

  // The button follows a rebind of its action, and lets go of the key it pressed.
  button.type = SDL_CONTROLLERBUTTONUP;
  Deliver(button);
  Step();
  ASSERT_TRUE(platform::KeyBindingTable::Rebind(platform::actions::kLeftIndicator, {KeyCode::J}));
  button.type = SDL_CONTROLLERBUTTONDOWN;
  Deliver(button);
  // Rebound while the button is still down: the press already sent J, so the release has to let go
  // of J and not of the new key K.
  ASSERT_TRUE(platform::KeyBindingTable::Rebind(platform::actions::kLeftIndicator, {KeyCode::K}));
  Step();
  EXPECT_TRUE(platform::Input::GetKeyDown(KeyCode::J));
  button.type = SDL_CONTROLLERBUTTONUP;
  Deliver(button);
  Step();
  EXPECT_FALSE(platform::Input::GetKey(KeyCode::J)) << "no key stays held";
  // The binding table is shared by the whole program, so the default keys are put back for later
  // tests.
  platform::KeyBindingTable::Reset();
}

}  // namespace
}  // namespace sdl_tests
