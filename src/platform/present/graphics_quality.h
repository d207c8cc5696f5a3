#pragma once
// How much the renderer spends on a picture, chosen by one index: the
// graphics-quality level the player picks (and the saves keep as "graphics").
// Level 0, the one a fresh install starts on, is the full look the game was
// made with; the levels after it trade shadows, distance and sharpness for
// frames on slower devices, and the last one adds multisampling where the
// driver has it.
//
// The settings panel lists names() and calls SetLevel(index) when the player
// changes the quality; the windowed renderer reads current() every frame, so
// a change shows on the next picture. Headless runs never draw and ignore it.
#include <string>
#include <vector>

namespace platform {

/// What one quality level sets.
struct GraphicsProfile {
  bool shadows = true;        ///< the sun casts shadows
  int shadowMapSize = 2048;   ///< pixels per side of the sun's shadow map
  float drawDistance = 0.0f;  ///< metres beyond which nothing is drawn (0: each camera's far plane)
  float renderScale = 1.0f;   ///< the world drawn at this fraction of the screen's pixels, 0.25..1
  int msaaSamples = 0;        ///< multisampling of the world's picture (0: none)
  bool softShadows = false;   ///< shadow edges from four taps of the map instead of two
};

class GraphicsQuality {
 public:
  /// The level names in index order, as a settings panel shows them.
  static const std::vector<std::string>& names();
  static int levelCount() { return static_cast<int>(names().size()); }
  /// What level `level` sets (out-of-range levels read as the nearest one).
  static GraphicsProfile ProfileOf(int level);

  /// The level in use (0 until set).
  static int level() { return level_; }
  /// Chooses a level; out-of-range levels (a damaged save) are clamped to the nearest one.
  static void SetLevel(int level);
  /// What the level in use sets.
  static const GraphicsProfile& current() { return current_; }
  /// Back to level 0.
  static void Reset() { SetLevel(0); }

 private:
  static inline int level_ = 0;
  static inline GraphicsProfile current_{};
};

}  // namespace platform
