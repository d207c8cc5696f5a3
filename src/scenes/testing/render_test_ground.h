#pragma once
// "RenderTestGround": a small street to look at and drive around while the
// city is being built. An avenue with sidewalks, buildings, trees and lamps, a
// box bus (windows, rims, number plates, head lights, engine sound) that the
// player drives, two walkers, a minimap, rain on demand, and a HUD with a
// clock and buttons that keys press: L lights, H horn, T time of day, R rain,
// C camera, V control type.

namespace game::scenes {

inline constexpr const char* kRenderTestGround = "RenderTestGround";

/// Adds the scene to the catalogue (after the game's own scenes).
void RegisterRenderTestGround();

/// Applies the test ground's sky, light and fog preset: 0 day, 1 evening, 2 night.
void ApplyRenderTestGroundTimeOfDay(int preset);

}  // namespace game::scenes
