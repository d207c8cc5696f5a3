#pragma once
// Flat drawing in screen pixels (origin top left, y down): pictures, rounded
// shapes and rings, text. Everything is batched into few draws; a new
// picture or clip rectangle starts a new batch.
#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/sdl/font_atlas.h"
#include "platform/sdl/gl_shader.h"

namespace platform::sdl {

struct UiVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  float shape[4];
  float mode;
};

/// The font atlas on the GPU, uploaded again whenever new glyphs were baked.
class FontTexture {
 public:
  ~FontTexture();
  GLuint Get(FontAtlas& atlas);

 private:
  GLuint id_ = 0;
  std::uint64_t version_ = ~0ull;
};

/// Where a text sits in its rectangle: 0 left/top, 0.5 centre, 1 right/bottom.
struct TextPlacement {
  float alignX = 0.0f;
  float alignY = 0.0f;
  bool wrap = true;
  bool italic = false;
};

/// What a drawn text took: its size, and where a caret after its last character goes.
struct TextMetrics {
  Vec2 size{0.0f};
  Vec2 caretTop{0.0f};
  float lineHeight = 0.0f;
};

class UiPainter {
 public:
  static constexpr float kModePicture = 0.0f;
  static constexpr float kModeGlyph = 1.0f;
  static constexpr float kModeShape = 2.0f;
  static constexpr float kModeMaskedPicture = 3.0f;

  UiPainter() = default;
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool Init(const std::string& shaderHeader, GLuint whiteTexture, FontTexture* fonts,
            std::string* error);

  /// Starts drawing over a target of `width` x `height` pixels.
  void Begin(int width, int height);
  /// Draws what is batched; drawing may continue after.
  void Flush();
  void End() { Flush(); }

  /// Limits drawing to `clip` (screen pixels) until changed; empty lifts the limit.
  void SetClip(std::optional<Rect> clip);

  void Fill(const Rect& r, const Color& c);
  /// `uvMin`/`uvMax` are texture coordinates of the rectangle's lower-left and upper-right corners.
  void Picture(const Rect& r, GLuint texture, Vec2 uvMin, Vec2 uvMax, const Color& c);
  /// A rounded rectangle (radius up to half the shorter side makes a circle or a pill);
  /// `ring` > 0 draws only a border that wide.
  void Shape(const Rect& r, const Color& c, float radius, float ring = 0.0f);
  /// A rounded rectangle turned by `degrees` clockwise about its centre.
  void RotatedShape(Vec2 centre, Vec2 size, float degrees, const Color& c, float radius);
  /// A whole picture cut to a rounded shape (a round minimap).
  void MaskedPicture(const Rect& r, GLuint texture, const Color& c, float radius);
  /// Raw triangles of one picture (fills, fans).
  void Triangles(const std::vector<UiVertex>& vertices, GLuint texture);
  /// `text` laid out in `r` at `pixelSize`.
  TextMetrics Text(std::string_view text, const Rect& r, float pixelSize, bool bold, const Color& c,
                   const TextPlacement& placement, float lineSpacing = 1.0f);

  static UiVertex Vertex(Vec2 p, Vec2 uv, const Color& c, float mode);

 private:
  void Use(GLuint texture);
  void Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);

  ShaderProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint white_ = 0;
  FontTexture* fonts_ = nullptr;
  GLuint texture_ = 0;
  std::optional<Rect> clip_;
  int width_ = 1;
  int height_ = 1;
  std::vector<UiVertex> vertices_;
};

}  // namespace platform::sdl
