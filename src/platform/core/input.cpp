/*
 * Turns key and mouse changes reported at any time into states that hold still for a whole frame.
 * The Queue calls only append to a button's queue; Latch, meant to run once per frame, moves
 * queued changes into held, down and up, which the Get calls read. Everything shares the one
 * InputState behind State(), with no locking, so queueing and latching belong on one thread. The
 * name functions at the end translate between KeyCode and text.
 */
#include "platform/core/input.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
constexpr std::size_t kButtons = 3;

// `held` lasts across frames, while `down` and `up` mark a change made by the latest latch and are
// never both set. `queued` holds the reported states not yet applied, oldest first.
struct Button {
  bool held = false;
  bool down = false;
  bool up = false;
  std::deque<bool> queued;
};

struct InputState {
  std::array<Button, kKeys> keys;
  std::array<Button, kButtons> mouse;
};

InputState& State() {
  static InputState state;
  return state;
}

// A button changes at most once per call. With down, up, down, up queued on a released button,
// four calls give down, up, down, up in turn, so no quick tap is lost.
void LatchButton(Button& b) {
  b.down = false;
  b.up = false;
  // Apply queued changes until one would undo an edge of this frame.
  while (!b.queued.empty()) {
    bool next = b.queued.front();
    // A report of the state the button already has, such as a key repeat, is dropped and makes no
    // new edge.
    if (next == b.held) {
      b.queued.pop_front();
      continue;
    }
    // The entry stays at the front of the queue and is applied by the next latch, after the edges
    // are cleared.
    if ((next && b.up) || (!next && b.down)) break;
    b.queued.pop_front();
    b.held = next;
    (next ? b.down : b.up) = true;
  }
}

// Indexed by KeyCode, so the order must match the enum exactly; the assertion below checks only
// the count. A new key needs its name at the same position here.
const char* const kNames[] = {"None",        "A",
                              "B",           "C",
                              "D",           "E",
                              "F",           "G",
                              "H",           "I",
                              "J",           "K",
                              "L",           "M",
                              "N",           "O",
                              "P",           "Q",
                              "R",           "S",
                              "T",           "U",
                              "V",           "W",
                              "X",           "Y",
                              "Z",           "Alpha0",
                              "Alpha1",      "Alpha2",
                              "Alpha3",      "Alpha4",
                              "Alpha5",      "Alpha6",
                              "Alpha7",      "Alpha8",
                              "Alpha9",      "Space",
                              "Return",      "Escape",
                              "Tab",         "Backspace",
                              "LeftShift",   "RightShift",
                              "LeftControl", "RightControl",
                              "LeftArrow",   "RightArrow",
                              "UpArrow",     "DownArrow",
                              "F1",          "F2",
                              "F3",          "F4",
                              "F5",          "F6",
                              "F7",          "F8",
                              "F9",          "F10",
                              "F11",         "F12"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Accepts buttons 0 to 2. Others give null, which the readers below report as not pressed and
// QueueMouseButton ignores.
Button* MouseButton(int button) {
  if (button < 0 || button >= static_cast<int>(kButtons)) return nullptr;
  return &State().mouse[static_cast<std::size_t>(button)];
}
}  // namespace

// These three index the array unchecked, so `key` must be below KeyCode::Count. None is a valid
// index that stays released, since QueueKey drops it.
bool Input::GetKey(KeyCode key) { return State().keys[static_cast<std::size_t>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return State().keys[static_cast<std::size_t>(key)].down; }
bool Input::GetKeyUp(KeyCode key) { return State().keys[static_cast<std::size_t>(key)].up; }

void Input::QueueKey(KeyCode key, bool down) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  State().keys[static_cast<std::size_t>(key)].queued.push_back(down);
}

// The release waits a frame because LatchButton won't undo a press it has just applied. If the key
// is already held and nothing is queued, the press is dropped and the release shows at the next
// latch.
void Input::QueuePress(KeyCode key) {
  QueueKey(key, true);
  QueueKey(key, false);
}

bool Input::GetMouseButton(int button) {
  Button* b = MouseButton(button);
  return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
  Button* b = MouseButton(button);
  return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
  Button* b = MouseButton(button);
  return b && b->up;
}
void Input::QueueMouseButton(int button, bool down) {
  if (Button* b = MouseButton(button)) b->queued.push_back(down);
}

// Case is ignored. Aliases are tried first, then the names in kNames, then single digits.
std::optional<KeyCode> Input::KeyFromName(std::string_view name) {
  std::string wanted = Lower(name);
  static const std::pair<const char*, KeyCode> kAliases[] = {
      {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow}, {"enter", KeyCode::Return},     {"esc", KeyCode::Escape},
      {"shift", KeyCode::LeftShift}};
  for (const auto& [alias, key] : kAliases) {
    if (wanted == alias) return key;
  }
  // Starts at 1 to leave out None, so the text "none" counts as unknown.
  for (std::size_t i = 1; i < kKeys; ++i) {
    if (Lower(kNames[i]) == wanted) return static_cast<KeyCode>(i);
  }
  if (wanted.size() == 1 && std::isdigit(static_cast<unsigned char>(wanted[0]))) {
    // Relies on Alpha0 to Alpha9 being consecutive in the enum: "7" gives Alpha0 + 7, which is
    // Alpha7.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (wanted[0] - '0'));
  }
  return std::nullopt;
}

// Count and values outside the enum read as "None" instead of running past the table.
std::string Input::NameOf(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < kKeys ? kNames[i] : "None";
}

void Input::Latch() {
  for (Button& b : State().keys) LatchButton(b);
  for (Button& b : State().mouse) LatchButton(b);
}

// Queued changes are discarded too, and held buttons are released without an `up` edge. Tilt
// returns to 1 g straight down the screen, matching its initial value.
void Input::Reset() {
  State() = InputState{};
  mousePosition = Vec2{0.0f};
  acceleration = Vec3{0.0f, -1.0f, 0.0f};
}

}  // namespace platform
