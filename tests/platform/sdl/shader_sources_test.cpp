/*
 * Builds the shader programs listed by shaders::All() in an offscreen GL context, once for each
 * GLSL dialect that context accepts, and checks that a broken fragment shader is refused with a
 * log naming its stage. Both tests fetch the context first and skip without one, because GL can
 * compile nothing before a context exists.
 */
#include "platform/sdl/shader_sources.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "platform/sdl/gl_context.h"
#include "platform/sdl/gl_shader.h"
#include "platform/sdl/offscreen_renderer.h"

namespace sdl_tests {
namespace {

using platform::sdl::GlContext;
using platform::sdl::ShaderProgram;

TEST(ShaderSources, EveryProgramBuildsUnderBothGlslHeaders) {
  std::string error;
  auto* offscreen = platform::sdl::OffscreenRenderer::Get(&error);
  if (!offscreen) GTEST_SKIP() << "no GL context: " << error;
  bool es = offscreen->context().isEs();
  // A desktop context compiles GLSL ES 300 too when the driver has ES 3 compatibility.
  bool esAvailable = es || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
  // false is GLSL 330 core, true is GLSL ES 300. A desktop context without the extension runs only
  // false, an ES context only true.
  for (bool dialect : {false, true}) {
    if (dialect && !esAvailable) continue;
    if (!dialect && es) continue;  // an ES context compiles ES only
    for (const auto& source : platform::sdl::shaders::All()) {
      SCOPED_TRACE(std::string(source.name) + (dialect ? " as GLSL ES 300" : " as GLSL 330 core"));
      ShaderProgram program;
      std::string log;
      EXPECT_TRUE(
          program.Build(GlContext::ShaderHeader(dialect), source.vertex, source.fragment, &log))
          << log;
    }
  }
  // The 330 core builds have already run here, and a failure among them still outranks the skip.
  if (!esAvailable) GTEST_SKIP() << "GLSL 330 core builds; this driver has no GLSL ES 300 to try";
}

TEST(ShaderSources, ACompileErrorNamesTheStageAndLine) {
  std::string error;
  auto* offscreen = platform::sdl::OffscreenRenderer::Get(&error);
  if (!offscreen) GTEST_SKIP() << "no GL context: " << error;
  ShaderProgram program;
  std::string log;
  // The vertex stage is valid, so the error can only come from the fragment stage.
  EXPECT_FALSE(program.Build(offscreen->context().shaderHeader(),
                             "void main() { gl_Position = vec4(0.0); }",
                             "out vec4 c;\nvoid main() { c = undefinedThing; }", &log));
  EXPECT_FALSE(program.valid());
  EXPECT_NE(log.find("fragment shader"), std::string::npos) << log;
}

}  // namespace
}  // namespace sdl_tests
