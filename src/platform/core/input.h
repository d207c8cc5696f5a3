#pragma once
// Keys, pointer and tilt, latched once a frame: a key pressed and released
// between two frames still reads as down for one frame.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  /// Back ends and scenarios report key changes here; they take effect at the next frame.
  static void QueueKey(KeyCode key, bool down);
  /// A full press: down at the next frame, up at the one after.
  static void QueuePress(KeyCode key);

  /// Pointer position in screen pixels (origin top left) and its main button.
  static inline Vec2 mousePosition{0.0f};
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static void QueueMouseButton(int button, bool down);
  /// Device tilt as gravity in g along the screen's axes (x right, y up, z out).
  static inline Vec3 acceleration{0.0f, -1.0f, 0.0f};

  /// "H", "Space", "LeftArrow", "Left", "F12" ...; empty when unknown.
  static std::optional<KeyCode> KeyFromName(std::string_view name);
  static std::string NameOf(KeyCode key);

  static void Latch();
  static void Reset();
};

}  // namespace platform
