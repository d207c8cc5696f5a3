#pragma once
// The renderer's GLSL, written once for GLSL 330 core and GLSL ES 300: the
// bodies leave out the #version line, which the context supplies.
#include <string>
#include <vector>

namespace platform::sdl::shaders {

/// One program's two stages.
struct Source {
  const char* name;
  std::string vertex;
  std::string fragment;
};

/// Meshes: sun, hemispheric ambient, a handful of point and spot lights, sun shadows, fog.
Source Lit();
/// Depth of shadow casters as the sun sees them.
Source ShadowDepth();
/// The gradient sky with its sun, stars and horizon haze, on a full-screen triangle.
Source Sky();
/// Camera-facing quads in the world: particles, rain streaks, light halos, number-plate
/// glyphs, the minimap's route line.
Source Billboard();
/// The interface: pictures, text glyphs and rounded shapes in screen pixels.
Source Ui();

/// Every program, for the compile check.
std::vector<Source> All();

}  // namespace platform::sdl::shaders
