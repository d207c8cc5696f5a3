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

/// What a variant of the lit program includes, as bits of one number.
enum LitVariant {
  kLitShadows = 1,      ///< the sun's shadow map is read
  kLitSoftShadows = 2,  ///< with four taps instead of two (with kLitShadows)
  kLitLights = 4,       ///< point and spot lights
  kLitTextured = 8,     ///< the material's texture is sampled (else it is plain white)
  kLitFogCurve = 16,    ///< the exponential fog curve is worked out (else the linear ramp alone)
  kLitInstanced = 32,   ///< places and colours come per instance, not from uniforms
  kLitVariants = 64,
};

/// Meshes: sun, hemispheric ambient, a handful of point and spot lights, sun shadows, fog;
/// `variant` says which of them this program includes.
Source Lit(int variant);
/// Depth of shadow casters as the sun sees them; `instanced`: each instance's place comes
/// with it.
Source ShadowDepth(bool instanced);
/// The gradient sky with its sun and horizon haze, on a full-screen triangle; with
/// `stars` the stars of a dark sky too.
Source Sky(bool stars);
/// Camera-facing quads in the world: particles, rain streaks, light halos, number-plate
/// glyphs, the minimap's route line.
Source Billboard();
/// The interface: pictures, text glyphs and rounded shapes in screen pixels.
Source Ui();

/// Every program, for the compile check.
std::vector<Source> All();

}  // namespace platform::sdl::shaders
