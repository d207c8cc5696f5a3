#pragma once
// The game's face (DejaVu Sans: regular, bold, oblique, bold oblique) as signed-distance glyphs in
// one greyscale atlas, baked on first use of each character, and the layout of
// a string into glyph quads: lines, word wrap, kerning. One bake serves every
// size, so HUD labels and number plates stay sharp at any scale.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform::sdl {

/// A laid-out glyph: its box in pixels (y down from the top of the first line) and its atlas UVs.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  int line = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;
  float lineHeight = 0.0f;
  /// Widest line and the height of all lines, pixels.
  Vec2 size{0.0f};
};

struct TextStyle {
  float pixelSize = 14.0f;
  bool bold = false;
  bool italic = false;
  /// Wrap words to this width in pixels; 0 never wraps.
  float wrapWidth = 0.0f;
  float lineSpacing = 1.0f;
};

class FontAtlas {
 public:
  /// Pixels per em of the baked glyphs.
  static constexpr float kBakeSize = 48.0f;
  /// Distance-field reach around each glyph, pixels of the bake.
  static constexpr int kPadding = 6;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// Reads the faces, regular first, then bold, italic and bold italic; a missing later face
  /// falls back to the regular one. False (logged) when the regular face cannot be read.
  bool Load(const std::vector<std::string>& paths);
  bool loaded() const { return !faces_.empty(); }
  /// The game's faces from the system font folder.
  static FontAtlas& Default();

  TextLayout Layout(std::string_view utf8, const TextStyle& style);

  /// The atlas picture: one byte a pixel, row 0 first; `version` grows with every new glyph.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

 private:
  struct Face;
  struct Glyph {
    bool baked = false;
    bool empty = true;
    float advance = 0.0f;  // pixels at the bake size
    Vec2 offset{0.0f};     // top left of the box from the pen on the baseline, y down
    Vec2 size{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
  };
  /// The face to use for `face` (0 regular, 1 bold, 2 italic, 3 bold italic), regular when missing.
  int FaceIndex(int face) const;
  const Glyph& GlyphFor(int face, char32_t codepoint);
  float Kerning(int face, char32_t a, char32_t b) const;
  bool Place(int w, int h, int* x, int* y);

  std::vector<Face*> faces_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool fullWarned_ = false;
};

/// Decodes UTF-8; an invalid byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace platform::sdl
