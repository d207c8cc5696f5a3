/*
 * Turns drawing calls into coloured triangles in screen pixels and sends them to OpenGL in as few
 * draws as it can. The drawing methods only append vertices; a change of texture or clip first
 * flushes the pending ones, so things appear in the order they were asked for. The mode and shape
 * data travel in the vertices, which lets pictures, glyphs and rounded shapes share a batch. Init
 * must succeed before anything is drawn, Begin opens a frame, and the last batch reaches the
 * screen with End or Flush.
 */
#include "platform/sdl/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/shader_sources.h"

namespace platform::sdl {

FontTexture::~FontTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

// Creates the texture on the first call and uploads the whole atlas whenever its version differs
// from the one last sent. version_ starts at the largest value, so a new texture gets its pixels
// at once.
GLuint FontTexture::Get(FontAtlas& atlas) {
  if (!id_) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (version_ != atlas.version()) {
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are one byte per pixel and tightly packed. With GL's default alignment of 4, a width
    // that is not a multiple of four would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.pixels().data());
    version_ = atlas.version();
  }
  return id_;
}

UiPainter::~UiPainter() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Builds the program before any buffer, so a failed build returns with nothing to undo here.
// `fonts` is kept as a bare pointer and must outlive the painter's use; with null, Text draws
// nothing.
bool UiPainter::Init(const std::string& shaderHeader, GLuint whiteTexture, FontTexture* fonts,
                     std::string* error) {
  shaders::Source src = shaders::Ui();
  if (!program_.Build(shaderHeader, src.vertex, src.fragment, error)) return false;
  white_ = whiteTexture;
  fonts_ = fonts;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Each glVertexAttribPointer call below records the buffer bound at that moment, so vbo_ has to
  // be bound first. The vertex array keeps this layout, and Flush only has to bind it again.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, mode)));
  glBindVertexArray(0);
  return true;
}

void UiPainter::Begin(int width, int height) {
  // A minimised window can report a size of zero; at least 1 keeps uScreen from ever holding a
  // zero.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  vertices_.clear();
  texture_ = white_;
  clip_.reset();
  glDisable(GL_SCISSOR_TEST);
}

// Sets every state it relies on, so it works after any other GL drawing, but it leaves depth
// testing, depth writes and culling off and blending on. Culling has to stay off: Picture winds
// its corners the opposite way to Text.
void UiPainter::Flush() {
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 + 0.5
  // * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (clip_) {
    glEnable(GL_SCISSOR_TEST);
    // The clip is widened to whole pixels: x 10.4 with width 5.2 ends at 15.6, so the scissor runs
    // from 10 to 16.
    int x = static_cast<int>(std::floor(clip_->x));
    int y = static_cast<int>(std::floor(clip_->y));
    int w = std::max(0, static_cast<int>(std::ceil(clip_->x + clip_->width)) - x);
    int h = std::max(0, static_cast<int>(std::ceil(clip_->y + clip_->height)) - y);
    // glScissor counts from the bottom edge while the clip counts from the top. In a target 720
    // high, y 100 with h 50 becomes 570.
    glScissor(x, height_ - (y + h), w, h);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  program_.Use();
  program_.Set("uScreen", Vec2{static_cast<float>(width_), static_cast<float>(height_)});
  program_.Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  vertices_.clear();
}

// The pending vertices belong to the old clip, so they are drawn before it changes. Setting an
// equal clip again keeps the batch whole.
void UiPainter::SetClip(std::optional<Rect> clip) {
  if (clip == clip_) return;
  Flush();
  clip_ = clip;
}

// Zero stands for the white texture, so untextured triangles share a batch with fills. The flush
// comes before the change because pending vertices need the old texture.
void UiPainter::Use(GLuint texture) {
  if (!texture) texture = white_;
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

UiVertex UiPainter::Vertex(Vec2 p, Vec2 uv, const Color& c, float mode) {
  UiVertex v{};
  v.x = p.x;
  v.y = p.y;
  v.u = uv.x;
  v.v = uv.y;
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
  v.mode = mode;
  return v;
}

// Splits the quad along the a to c diagonal, so the corners must come in order around the outline.
void UiPainter::Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
  for (const auto& corner : {a, b, c, a, c, d}) vertices_.push_back(corner);
}

void UiPainter::Fill(const Rect& r, const Color& c) { Picture(r, white_, {0, 0}, {1, 1}, c); }

void UiPainter::Picture(const Rect& r, GLuint texture, Vec2 uvMin, Vec2 uvMax, const Color& c) {
  // Leaving before Use means an invisible picture does not break the current batch.
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  Use(texture);
  Vec2 lo = r.min();
  Vec2 hi = r.max();
  Quad(Vertex({lo.x, hi.y}, uvMin, c, kModePicture),
       Vertex({hi.x, hi.y}, {uvMax.x, uvMin.y}, c, kModePicture),
       Vertex({hi.x, lo.y}, uvMax, c, kModePicture),
       Vertex({lo.x, lo.y}, {uvMin.x, uvMax.y}, c, kModePicture));
}

// Does not call Use, so a shape joins the current batch whatever its texture is.
void UiPainter::Shape(const Rect& r, const Color& c, float radius, float ring) {
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  // One pixel of margin so the edge's smoothing is not cut off.
  Vec2 half{r.width * 0.5f, r.height * 0.5f};
  Vec2 centre = r.center();
  // A radius beyond half the shorter side is cut: 50 on a 100 by 40 rectangle becomes 20, a pill.
  float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Vec2 m = half + Vec2{1.0f};
  auto v = [&](Vec2 d) {
    // In this mode the texture coordinates carry the offset from the centre in pixels, and `shape`
    // carries half width, half height, radius and ring width.
    UiVertex out = Vertex(centre + d, d, c, kModeShape);
    out.shape[0] = half.x;
    out.shape[1] = half.y;
    out.shape[2] = rad;
    out.shape[3] = ring;
    return out;
  };
  Quad(v({-m.x, m.y}), v({m.x, m.y}), v({m.x, -m.y}), v({-m.x, -m.y}));
}

void UiPainter::RotatedShape(Vec2 centre, Vec2 size, float degrees, const Color& c, float radius) {
  if (c.a <= 0.0f) return;
  Vec2 half = size * 0.5f;
  float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Vec2 m = half + Vec2{1.0f};
  float a = glm::radians(degrees);
  float cs = std::cos(a);
  float sn = std::sin(a);
  auto v = [&](Vec2 d) {
    // Clockwise on screen (y down).
    Vec2 p{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    // Only the position is turned. The offset `d` stays in the shape's own axes, so half sizes and
    // radius still apply to it. At 90 degrees an offset of (10, 0) lands at (0, 10), below the
    // centre.
    UiVertex out = Vertex(centre + p, d, c, kModeShape);
    out.shape[0] = half.x;
    out.shape[1] = half.y;
    out.shape[2] = rad;
    out.shape[3] = 0.0f;
    return out;
  };
  Quad(v({-m.x, m.y}), v({m.x, m.y}), v({m.x, -m.y}), v({-m.x, -m.y}));
}

// Needs three vertices per triangle; a leftover one would shift everything batched after it.
void UiPainter::Triangles(const std::vector<UiVertex>& vertices, GLuint texture) {
  if (vertices.empty()) return;
  Use(texture);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void UiPainter::MaskedPicture(const Rect& r, GLuint texture, const Color& c, float radius) {
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  Use(texture);
  Vec2 half{r.width * 0.5f, r.height * 0.5f};
  Vec2 centre = r.center();
  float rad = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  auto v = [&](Vec2 d) {
    // Passes the offset from the centre, as Shape does, instead of texture coordinates. The
    // corners lie exactly on the rectangle, without Shape's extra pixel.
    UiVertex out = Vertex(centre + d, d, c, kModeMaskedPicture);
    out.shape[0] = half.x;
    out.shape[1] = half.y;
    out.shape[2] = rad;
    out.shape[3] = 0.0f;
    return out;
  };
  Quad(v({-half.x, half.y}), v({half.x, half.y}), v({half.x, -half.y}), v({-half.x, -half.y}));
}

TextMetrics UiPainter::Text(std::string_view text, const Rect& r, float pixelSize, bool bold,
                            const Color& c, const TextPlacement& placement, float lineSpacing) {
  TextMetrics metrics;
  if (!fonts_) return metrics;
  FontAtlas& atlas = FontAtlas::Default();
  TextStyle style;
  style.pixelSize = pixelSize;
  style.bold = bold;
  style.italic = placement.italic;
  style.wrapWidth = placement.wrap ? r.width : 0.0f;
  style.lineSpacing = lineSpacing;
  TextLayout layout = atlas.Layout(text, style);
  if (layout.lineWidths.empty()) return metrics;
  metrics.size = layout.size;
  metrics.lineHeight = layout.lineHeight > 0.0f ? layout.lineHeight : pixelSize;
  // Whole pixels keep glyphs from being blurred by the linear filter. A layout 20 high in a
  // rectangle at y 10, 40 high, with alignY 0.5 starts at 20.
  float top = std::round(r.y + (r.height - layout.size.y) * placement.alignY);
  // Each line is aligned by its own width, so centred lines of different lengths are centred one
  // by one.
  auto leftOf = [&](std::size_t line) {
    return std::round(r.x + (r.width - layout.lineWidths[line]) * placement.alignX);
  };
  std::size_t last = layout.lineWidths.size() - 1;
  metrics.caretTop = Vec2{leftOf(last) + layout.lineWidths[last],
                          top + static_cast<float>(last) * layout.lineHeight};
  // The metrics are complete by now, so invisible text still tells the caller where its caret
  // goes.
  if (layout.quads.empty() || c.a <= 0.0f) return metrics;
  // Bake first, then upload: the layout may have added glyphs.
  Use(fonts_->Get(atlas));
  for (const GlyphQuad& q : layout.quads) {
    float left = leftOf(static_cast<std::size_t>(q.line));
    Vec2 lo = q.min + Vec2{left, top};
    Vec2 hi = q.max + Vec2{left, top};
    // Here uvMin belongs to the top left corner, unlike in Picture, where it belongs to the lower
    // left.
    Quad(Vertex({lo.x, lo.y}, q.uvMin, c, kModeGlyph),
         Vertex({hi.x, lo.y}, {q.uvMax.x, q.uvMin.y}, c, kModeGlyph),
         Vertex({hi.x, hi.y}, q.uvMax, c, kModeGlyph),
         Vertex({lo.x, hi.y}, {q.uvMin.x, q.uvMax.y}, c, kModeGlyph));
  }
  return metrics;
}

}  // namespace platform::sdl
