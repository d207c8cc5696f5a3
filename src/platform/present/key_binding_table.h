#pragma once
// Which keys work which of the game's actions, as data: driving (throttle,
// brake, steering, handbrake) and the game's own keys (indicators, lights,
// horn, camera, pause...). The game loads its table from data/controls.json at
// start-up; a player's rebinds go on top and are saved as text, so a later
// data file still changes the keys the player never touched.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"

namespace platform {

/// The actions' names, spelled once.
namespace actions {
inline constexpr const char* kThrottle = "Throttle";
inline constexpr const char* kBrake = "Brake";
inline constexpr const char* kSteerLeft = "SteerLeft";
inline constexpr const char* kSteerRight = "SteerRight";
inline constexpr const char* kHandbrake = "Handbrake";
inline constexpr const char* kLeftIndicator = "LeftIndicator";
inline constexpr const char* kRightIndicator = "RightIndicator";
inline constexpr const char* kHazards = "Hazards";
inline constexpr const char* kHeadLights = "HeadLights";
inline constexpr const char* kHorn = "Horn";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kRearView = "RearView";
inline constexpr const char* kSkip = "Skip";
inline constexpr const char* kPause = "Pause";
}  // namespace actions

class KeyBindingTable {
 public:
  using Table = std::map<std::string, std::vector<KeyCode>, std::less<>>;

  /// The engine's own table, the keys docs/controls.md lists.
  static const Table& BuiltIn();
  /// Why `table` can't be the game's keys (a key working two actions, an action
  /// without a name); empty when it can.
  static std::optional<std::string> Problem(const Table& table);
  /// The table the game ships (data/controls.json); forgets no rebind.
  static void SetDefaults(Table table);
  static const Table& defaults();

  /// The keys of `action` now; empty for an action nobody bound.
  static const std::vector<KeyCode>& KeysFor(std::string_view action);
  /// One of the action's keys is held.
  static bool Held(std::string_view action);
  /// One of the action's keys went down this frame.
  static bool PressedThisFrame(std::string_view action);

  /// The settings' rebind: `action` now works with `keys` (none: unbound). A key taken
  /// from another action leaves it. False, and nothing changes, for an unknown action.
  static bool Rebind(std::string_view action, std::vector<KeyCode> keys);
  /// Back to the shipped keys.
  static void ClearRebinds();
  /// The player's rebinds as saved text, e.g. "Horn=J;Pause=Escape+P" (empty: none).
  static std::string SavedText();
  /// Applies saved rebinds; false (and nothing changes) when the text is broken. Actions
  /// the table no longer has are skipped.
  static bool RestoreSaved(std::string_view text);
  /// Runs after every change of the rebinds; the game stores SavedText() from here.
  static inline std::function<void()> onChanged;

  /// Built-in defaults, no rebinds, no listener (tests and a fresh run).
  static void Reset();

 private:
  static void Rebuild();
  static inline std::optional<Table> defaults_;
  static inline Table rebinds_;
  static inline Table current_;
};

}  // namespace platform
