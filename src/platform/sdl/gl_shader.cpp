/*
 * Compiles a vertex and a fragment body behind a common header, links them and sets the program's
 * uniforms by name. Build swaps the new program in only once it has linked, and Location remembers
 * the names it has looked up. The Set calls write to whichever program is in use, so Use has to
 * come first.
 */
#include "platform/sdl/gl_shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace platform::sdl {

GLuint CompileShader(GLenum stage, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A driver without a log may report length 0; one zero byte still makes a terminated string for
  // the message.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) {
    *error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  }
  glDeleteShader(shader);
  return 0;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& header, const std::string& vertexBody,
                          const std::string& fragmentBody, std::string* error) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertexBody, error);
  if (!vs) return false;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header + fragmentBody, error);
  if (!fs) {
    // Not attached to a program yet, so it has to be freed by hand here.
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion; the driver frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return false;
  }
  // A failed build returns before this point, so the previous program and its locations stay
  // usable.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to one linked program; old ones could name other uniforms in the new one.
  locations_.clear();
  return true;
}

GLint ShaderProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint at = glGetUniformLocation(program_, name);
  // A -1 is kept as well, so an absent uniform is looked up once; GL ignores writes to location
  // -1.
  locations_.emplace(name, at);
  return at;
}

void ShaderProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void ShaderProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void ShaderProgram::Set(const char* name, const Vec2& v) {
  glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Vec3& v) {
  glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Vec4& v) {
  glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Mat4& m) {
  // No transpose: glm already stores matrices column by column, as GL expects.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::SetArray(const char* name, const Vec4* values, int count) {
  // With a count of 0 `values` is not read and the uniform keeps its contents.
  if (count > 0) glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}

}  // namespace platform::sdl
