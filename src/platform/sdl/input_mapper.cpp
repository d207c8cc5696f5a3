/*
 * Handle sorts each SDL event by type and passes it to Key, PointerDown, Scroll or GamepadButton,
 * which write to the shared Input and Gamepad state or call UiEventSystem and controls_. Small
 * records tie a release to its press: held_ for keys, padKeys_ for pad buttons, uiPointer_ for the
 * one pointer the interface follows. FrameStart then works from what the events left behind, such
 * as the focus, the mouse position and mouseSeen_. ReleaseAll empties those records, so a release
 * that arrives afterwards finds nothing to undo.
 */
#include "platform/sdl/input_mapper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_raycaster.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_scroll_rect.h"
#include "platform/sdl/driving_controls.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_settings.h"

namespace platform::sdl {
namespace {

// SDL's range is lopsided: -32768 / 32767 is just below -1, so the clamp is needed to keep the
// result within -1 to 1.
float Axis(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

std::optional<GamepadState::Button> PadButton(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadState::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadState::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadState::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadState::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadState::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadState::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadState::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadState::Back;
    default:
      return std::nullopt;
  }
}

}  // namespace

// `controls` is borrowed and may be null; the interface then gets the presses. textInput_ starts
// false to match the stop below, so the first focused field makes FrameStart turn text entry on.
InputMapper::InputMapper(DrivingControls* controls) : controls_(controls) {
  // Text entry (and a phone's keyboard) only while an input field has the focus.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

InputMapper::~InputMapper() { CloseDevices(); }

void InputMapper::OpenDevices() {
  if (devicesOpen_) return;
  // A failed start leaves devicesOpen_ false, so a later call tries again and CloseDevices does
  // not quit a subsystem that never started.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Warning(std::string("Gamepads and sensors are not available: ") + SDL_GetError());
    return;
  }
  devicesOpen_ = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      // Keyed by instance id, not by the loop's index: indices shift as devices come and go, and
      // the removal event carries the instance id.
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      // The first accelerometer that opens is kept; one that fails to open lets the search go on.
      if (accelerometer_) break;
    }
  }
  Gamepad::state.connected = !pads_.empty();
}

// The handles are closed before their subsystem quits. Every field is reset on the way, so a
// second call does nothing.
void InputMapper::CloseDevices() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
  if (devicesOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  devicesOpen_ = false;
}

std::optional<KeyCode> InputMapper::KeyFor(SDL_Keycode key) {
  // Letters, digits and function keys are mapped by offset, which needs KeyCode to keep each run
  // consecutive and in SDL's order: SDLK_c is SDLK_a + 2 and gives KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    // The back button of an Android phone arrives as this key, so it acts as Escape.
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> InputMapper::ActionForButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START:
      return actions::kPause;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return actions::kLeftIndicator;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return actions::kRightIndicator;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return actions::kHazards;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return actions::kHeadLights;
    case SDL_CONTROLLER_BUTTON_X:
      return actions::kHorn;
    case SDL_CONTROLLER_BUTTON_Y:
      return actions::kCamera;
    default:
      return std::nullopt;
  }
}

std::optional<KeyCode> InputMapper::KeyForButton(SDL_GameControllerButton button) {
  // The button works its action by pressing the action's first key, so it follows a rebind.
  auto action = ActionForButton(button);
  if (!action) return std::nullopt;
  // The table is asked at each press and nothing is cached. An action with no key bound leaves the
  // button without a key, though GamepadButton still records its state.
  const auto& keys = KeyBindingTable::KeysFor(*action);
  if (keys.empty()) return std::nullopt;
  return keys.front();
}

Vec3 InputMapper::TiltFromSensor(const float values[3], SDL_DisplayOrientation orientation) {
  // The sensor reports the push against gravity in device axes (x right, y up, z out of the
  // screen of a phone held upright); the game wants gravity itself, in g, along the screen.
  Vec3 device = -Vec3{values[0], values[1], values[2]} / SDL_STANDARD_GRAVITY;
  switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:  // turned a quarter anticlockwise: the device's top is on the
                                     // left
      return Vec3{-device.y, device.x, device.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return Vec3{device.y, -device.x, device.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return Vec3{-device.x, -device.y, device.z};
    default:
      return device;
  }
}

Vec3 InputMapper::TiltFromMouse(float mouseX, float width, float fullTilt) {
  // A window without width gives level gravity and avoids the division by zero below.
  if (width <= 0.0f) return Vec3{0.0f, -1.0f, 0.0f};
  // The middle fifth is dead ahead; the window's edges tilt fully.
  float n = (mouseX - width * 0.5f) / (width * 0.5f);
  float dead = 0.1f;
  // The rest of the range is stretched to start from zero at the dead zone's edge, so the tilt
  // does not jump there. On a width of 1000, 450 to 550 gives 0, and 775 gives n = 0.55 and s =
  // 0.45 / 0.9 = 0.5.
  float s = std::fabs(n) <= dead ? 0.0f : std::copysign((std::fabs(n) - dead) / (1.0f - dead), n);
  float x = std::clamp(s, -1.0f, 1.0f) * std::clamp(fullTilt, 0.0f, 1.0f);
  // y makes up the rest of a vector of length 1: with s = 0.5 and fullTilt = 0.6, x is 0.3 and y
  // about -0.954. The max keeps rounding from putting a negative number under the root.
  return Vec3{x, -std::sqrt(std::max(0.0f, 1.0f - x * x)), 0.0f};
}

// Only a change of held_ is queued. A second press of a held key is dropped, and so is the release
// of a key whose press was never taken, such as one typed into an input field.
void InputMapper::Key(KeyCode key, bool down) {
  if (down) {
    if (!held_.insert(key).second) return;
  } else if (held_.erase(key) == 0) {
    return;
  }
  Input::QueueKey(key, down);
}

void InputMapper::PointerDown(std::int64_t id, Vec2 p, bool primary) {
  if (primary) {
    Input::mousePosition = p;
    Input::QueueMouseButton(0, true);
  }
  Vec2 screen = Screen::size();
  // The interface wins over the driving controls beneath it: a button, and a panel lying over
  // the road (the pause panel's backdrop) as much, so a press on it never works a pedal.
  Graphic* hit = FindHit(p, screen);
  // The controls are asked only when no graphic is hit, and a press they take ends here. One that
  // nobody takes still goes on to the event system below.
  if (!hit && controls_ && controls_->PointerDown(id, p, screen)) return;
  // The event system follows one pointer at a time; a second finger is ignored until the first is
  // lifted.
  if (uiPointer_) return;
  uiPointer_ = id;
  UiEventSystem::Get().PointerDown(p);
}

void InputMapper::PointerMove(std::int64_t id, Vec2 p, bool primary) {
  if (primary) Input::mousePosition = p;
  // A pointer stays with whoever took its press, wherever it moves: the controls know theirs by
  // Captures, the interface by uiPointer_. An empty uiPointer_ equals no id.
  if (controls_ && controls_->Captures(id)) controls_->PointerMove(id, p, Screen::size());
  if (uiPointer_ == id) UiEventSystem::Get().PointerMove(p);
}

void InputMapper::PointerUp(std::int64_t id, Vec2 p, bool primary) {
  if (primary) {
    Input::mousePosition = p;
    Input::QueueMouseButton(0, false);
  }
  if (controls_) controls_->PointerUp(id);
  if (uiPointer_ == id) {
    // Cleared before the call, so the interface is already free for a new pointer while the
    // release is being handled.
    uiPointer_.reset();
    UiEventSystem::Get().PointerUp(p);
  }
}

void InputMapper::Scroll(Vec2 amount) {
  Graphic* hit = FindHit(Input::mousePosition, Screen::size());
  if (!hit) return;
  // The graphic under the mouse is often deep inside a list, so the walk climbs its parents to the
  // nearest active ScrollRect. That one takes the wheel and ends the walk, even if it does not
  // scroll along the wheel's axis.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    auto* scroll = t->gameObject().GetComponent<ScrollRect>();
    if (!scroll || !scroll->isActiveAndEnabled()) continue;
    Vec2 pos = scroll->normalizedPosition();
    // One notch moves a tenth of the normalized range, whatever the content's length: from 0.5 to
    // 0.6 for amount.y = 1.
    if (scroll->vertical && amount.y != 0.0f) pos.y += amount.y * 0.1f;
    if (scroll->horizontal && amount.x != 0.0f) pos.x += amount.x * 0.1f;
    scroll->SetNormalizedPosition(pos);
    return;
  }
}

void InputMapper::GamepadButton(SDL_GameControllerButton button, bool down) {
  // Buttons without a place in GamepadState, such as the D-pad, skip this line but can still press
  // a key below.
  if (auto b = PadButton(button)) Gamepad::state.buttons[*b] = down;
  if (down) {
    if (auto key = KeyForButton(button)) {
      // Remembered for the release, which must let go of this very key.
      padKeys_[button] = *key;
      Key(*key, true);
    }
    return;
  }
  // The key it pressed, even if the action was rebound meanwhile.
  auto it = padKeys_.find(button);
  if (it == padKeys_.end()) return;
  Key(it->second, false);
  padKeys_.erase(it);
}

bool InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (down) {
        // While an input field has the focus, keys edit it instead of driving the game.
        if (InputField* field = UiEventSystem::Get().focused()) {
          SDL_Keycode k = e.key.keysym.sym;
          if (k == SDLK_BACKSPACE) field->Backspace();
          if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) field->Submit();
          return true;
        }
        if (e.key.repeat) return true;
      }
      if (auto key = KeyFor(e.key.keysym.sym)) Key(*key, down);
      return true;
    }
    case SDL_TEXTINPUT:
      if (UiEventSystem::Get().focused()) UiEventSystem::Get().TypeText(e.text.text);
      return true;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as mouse events. The finger events below already cover them, so
      // taking both would press twice, and mouseSeen_ would be set on a device without a mouse.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      mouseSeen_ = true;
      PointerMove(kMousePointer,
                  Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      mouseSeen_ = true;
      Vec2 p = Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) {
          PointerDown(kMousePointer, p, true);
        } else {
          PointerUp(kMousePointer, p, true);
        }
      } else {
        // Right is 1 and middle is 2, as Input numbers them; the left button, 0, goes through
        // PointerDown and PointerUp. Other buttons get -1 and only move the mouse position.
        int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        Input::mousePosition = p;
        if (button > 0) Input::QueueMouseButton(button, down);
      }
      return true;
    }
    case SDL_MOUSEWHEEL:
      // With reversed scrolling SDL flips the sign of the amounts; multiplying by -1 turns them
      // back.
      Scroll(Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} *
             (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as 0 to 1 across the window, so they are multiplied by the screen
      // size and need no Point: (0.5, 0.5) on 1920 x 1080 is (960, 540).
      Vec2 p = Vec2{e.tfinger.x, e.tfinger.y} * Screen::size();
      std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // The first finger down also plays the mouse. When it lifts, fingers still down do not
        // inherit the role; the next one to land does.
        bool primary = !primaryFinger_;
        if (primary) primaryFinger_ = id;
        PointerDown(id, p, primary);
      } else if (e.type == SDL_FINGERMOTION) {
        PointerMove(id, p, primaryFinger_ == id);
      } else {
        bool primary = primaryFinger_ == id;
        if (primary) primaryFinger_.reset();
        PointerUp(id, p, primary);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in this event, but an instance id in the removal event below.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) {
          SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
        }
      }
      Gamepad::state.connected = !pads_.empty();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // With no pad left, no release events will come, so each button is released here. This goes
      // through GamepadButton so that the keys they pressed are let go too.
      if (pads_.empty()) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
          GamepadButton(static_cast<SDL_GameControllerButton>(b), false);
        }
        Gamepad::Reset();
      }
      Gamepad::state.connected = !pads_.empty();
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = Axis(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          Gamepad::state.leftStickX = v;
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          // SDL's y axis grows downwards; negated, pushing the stick up is positive.
          Gamepad::state.leftStickY = -v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          Gamepad::state.leftTrigger = std::max(0.0f, v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          Gamepad::state.rightTrigger = std::max(0.0f, v);
          break;
        default:
          break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      GamepadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                    e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        Input::acceleration = TiltFromSensor(e.sensor.data, SDL_GetDisplayOrientation(0));
      }
      return true;
    case SDL_CONTROLLERSENSORUPDATE:
      // The device's own accelerometer wins over a pad's. A pad does not turn with the display, so
      // portrait is passed to leave its axes as they are.
      if (!accelerometer_ && e.csensor.sensor == SDL_SENSOR_ACCEL) {
        Input::acceleration = TiltFromSensor(e.csensor.data, SDL_ORIENTATION_PORTRAIT);
      }
      return true;
    default:
      return false;
  }
}

void InputMapper::FrameStart(float seconds) {
  bool wantsText = UiEventSystem::Get().focused() != nullptr;
  // SDL is told only when the focus changes, not every frame.
  if (wantsText != textInput_ && SDL_WasInit(SDL_INIT_VIDEO)) {
    if (wantsText) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  textInput_ = wantsText;
  OnScreenControls* model = DrivingControls::Model();
  bool tilting =
      model && VehicleSettings::mobileController == VehicleSettings::MobileController::Tilt;
  bool padTilts = std::any_of(pads_.begin(), pads_.end(), [](const auto& p) {
    return SDL_GameControllerIsSensorEnabled(p.second, SDL_SENSOR_ACCEL) == SDL_TRUE;
  });
  // The mouse steers only as a last resort: tilt steering is chosen, no sensor is at work, and a
  // real mouse has been used. Without mouseSeen_, a start position of the pointer would count as a
  // tilt.
  if (tilting && !accelerometer_ && !padTilts && mouseSeen_) {
    Input::acceleration = TiltFromMouse(Input::mousePosition.x, Screen::size().x, model->fullTilt);
  }
  if (controls_) controls_->Update(seconds);
}

void InputMapper::ReleaseAll() {
  // The loop runs over a copy, because Key erases from held_ as it goes.
  for (KeyCode key : std::set<KeyCode>(held_)) Key(key, false);
  padKeys_.clear();
  if (uiPointer_) {
    uiPointer_.reset();
    // The release is reported at a point outside the screen, away from whatever was pressed.
    UiEventSystem::Get().PointerUp(Vec2{-1.0f, -1.0f});
  }
  primaryFinger_.reset();
  if (Input::GetMouseButton(0)) Input::QueueMouseButton(0, false);
  if (controls_) controls_->ReleaseAll();
  for (bool& b : Gamepad::state.buttons) b = false;
}

}  // namespace platform::sdl
