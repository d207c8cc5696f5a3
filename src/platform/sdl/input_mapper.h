#pragma once
// SDL's events as the engine's input: keys into Input (HUD buttons carrying a
// KeyBinding click themselves from there), mouse and fingers into the UI event
// system or the on-screen driving controls, typed text into the focused input
// field, gamepads into the Gamepad model (and their shoulder, face and menu
// buttons into HUD keys), the accelerometer into Input::acceleration. On a
// desktop without a sensor, the mouse's position across the window tilts.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace platform::sdl {

class DrivingControls;

class InputMapper {
 public:
  /// The mouse's pointer id; fingers use SDL's finger ids.
  static constexpr std::int64_t kMousePointer = -1;

  explicit InputMapper(DrivingControls* controls = nullptr);
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  /// Opens the gamepads and the accelerometer that are already there.
  void OpenDevices();
  /// Pixels of the game's picture per window point (more than 1 on high-density screens).
  void SetPixelScale(Vec2 scale) { scale_ = scale; }

  /// Takes one event; true when it was input.
  bool Handle(const SDL_Event& event);
  /// Once a frame before the game steps: text entry on or off with the input focus, tilt
  /// from the mouse without a sensor, the on-screen wheel's spring.
  void FrameStart(float seconds);
  /// Lets go of every key, button, finger and control (the window lost the focus).
  void ReleaseAll();

  /// The game's key for an SDL key; empty for keys the game does not use.
  static std::optional<KeyCode> KeyFor(SDL_Keycode key);
  /// The action of the KeyBindingTable a gamepad button works (pause, indicators, hazards,
  /// lights, horn, camera).
  static std::optional<std::string_view> ActionForButton(SDL_GameControllerButton button);
  /// The key a gamepad button presses: its action's first key as bound now.
  static std::optional<KeyCode> KeyForButton(SDL_GameControllerButton button);
  /// An accelerometer reading (m/s², device axes) as gravity in g along the screen's axes for
  /// a display turned to `orientation`.
  static Vec3 TiltFromSensor(const float values[3], SDL_DisplayOrientation orientation);
  /// The tilt a mouse at `mouseX` gives on a screen `width` wide (full at the window's edges).
  static Vec3 TiltFromMouse(float mouseX, float width, float fullTilt);

 private:
  Vec2 Point(float windowX, float windowY) const { return Vec2{windowX, windowY} * scale_; }
  void PointerDown(std::int64_t id, Vec2 p, bool primary);
  void PointerMove(std::int64_t id, Vec2 p, bool primary);
  void PointerUp(std::int64_t id, Vec2 p, bool primary);
  void Scroll(Vec2 amount);
  void Key(KeyCode key, bool down);
  void GamepadButton(SDL_GameControllerButton button, bool down);
  void CloseDevices();

  DrivingControls* controls_ = nullptr;
  Vec2 scale_{1.0f};
  std::optional<std::int64_t> uiPointer_;
  std::optional<std::int64_t> primaryFinger_;
  std::set<KeyCode> held_;
  std::map<SDL_GameControllerButton, KeyCode> padKeys_;
  bool mouseSeen_ = false;
  bool textInput_ = false;
  bool devicesOpen_ = false;
  SDL_Sensor* accelerometer_ = nullptr;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace platform::sdl
