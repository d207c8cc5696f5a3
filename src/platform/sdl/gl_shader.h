#pragma once
// A linked GLSL program from a vertex and a fragment body. The bodies carry no
// #version line: the context's header (GLSL 330 core or GLSL ES 300) goes first,
// so one source serves desktops and phones.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace platform::sdl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  /// Compiles and links; false with the driver's log in `error`.
  bool Build(const std::string& header, const std::string& vertexBody,
             const std::string& fragmentBody, std::string* error);
  bool valid() const { return program_ != 0; }
  GLuint id() const { return program_; }
  void Use() const { glUseProgram(program_); }

  /// -1 for a uniform the program does not use (the driver may drop unused ones).
  GLint Location(const char* name);
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vec2& v);
  void Set(const char* name, const Vec3& v);
  void Set(const char* name, const Vec4& v);
  void Set(const char* name, const Mat4& m);
  void SetArray(const char* name, const Vec4* values, int count);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

/// Compiles one stage; 0 with the log in `error` on failure.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* error);

}  // namespace platform::sdl
