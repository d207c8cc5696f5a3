#pragma once
// The game's layer table: one name per layer number, and masks over them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

/// Layer numbers the game's objects use; "Building" is tested by the traffic
/// collision rules, "Player" and "Ragdoll" by the pedestrians.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Building = 8;
  static constexpr int Player = 9;
  static constexpr int Traffic = 10;
  static constexpr int Pedestrian = 11;
  static constexpr int Checkpoint = 12;
  static constexpr int Ragdoll = 13;
  static constexpr int kCount = 32;

  /// Name of every layer; empty for unused numbers.
  static const std::array<std::string_view, kCount>& Names();
};

/// Every layer.
inline constexpr int kAllLayers = ~0;

class LayerMask {
 public:
  /// Every layer but "Ignore Raycast": what a ray sees unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);

  /// The layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of a layer number; empty when the number is unused or out of range.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static constexpr int Bit(int layer) {
    return layer >= 0 && layer < Layers::kCount
               ? static_cast<int>(std::uint32_t{1} << static_cast<std::uint32_t>(layer))
               : 0;
  }
  static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace platform
