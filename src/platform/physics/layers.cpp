/*
 * Translates between layer numbers and names through one table, built on first use, and combines
 * named layers into a bit mask. Slots without a name hold an empty string.
 */
#include "platform/physics/layers.h"

namespace platform {

const std::array<std::string_view, Layers::kCount>& Layers::Names() {
  static const std::array<std::string_view, kCount> names = [] {
    std::array<std::string_view, kCount> n{};
    n[Default] = "Default";
    n[TransparentFX] = "TransparentFX";
    n[IgnoreRaycast] = "Ignore Raycast";
    n[Water] = "Water";
    n[UI] = "UI";
    n[Building] = "Building";
    n[Player] = "Player";
    n[Traffic] = "Traffic";
    n[Pedestrian] = "Pedestrian";
    n[Checkpoint] = "Checkpoint";
    n[Ragdoll] = "Ragdoll";
    return n;
  }();
  return names;
}

int LayerMask::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first slot left unnamed.
  if (name.empty()) return -1;
  const auto& names = Layers::Names();
  for (int i = 0; i < Layers::kCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  // A number out of range gives an empty string, the same answer as a layer without a name.
  if (layer < 0 || layer >= Layers::kCount) return {};
  return std::string(Layers::Names()[static_cast<std::size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

}  // namespace platform
