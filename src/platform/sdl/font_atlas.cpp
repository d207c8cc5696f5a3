/*
 * Reads font files, bakes characters into a shared atlas as they are first needed, and places
 * strings as textured quads. Layout does nothing until Load has stored a regular face; after that
 * it decodes the text, breaks it into lines using GlyphFor's advances, and then positions each
 * glyph. GlyphFor caches by face and character and asks Place for room in the atlas. Laying out
 * text can therefore change the pixels, and version_ moves on when it does.
 */
#include "platform/sdl/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/core/log.h"

namespace platform::sdl {

struct FontAtlas::Face {
  // The stb font info keeps pointers into these bytes, so they must stay alive and unmoved as long
  // as it is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to bake pixels
  float ascent = 0.0f;
  float descent = 0.0f;
  float lineGap = 0.0f;
};

namespace {

bool ReadAll(const std::string& path, std::vector<unsigned char>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as a failure, so the font parser isn't handed an empty buffer.
  return !out->empty();
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The lead byte's high bits tell how many continuation bytes follow, and each of those adds
    // six bits. For E2 82 AC, cp starts at 2, becomes 0x82 and ends as 0x20AC.
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    }
    // Fails for a stray continuation byte, which leaves extra at 0, and for a sequence cut off by
    // the end of the text.
    bool ok = extra > 0 && i + extra < text.size();
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just one byte, so a good character after a broken lead byte survives: E2 41 gives
      // U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

FontAtlas::~FontAtlas() {
  // The atlas owns the faces that Load released to it; deleting the null slots of missing faces
  // does nothing.
  for (Face* f : faces_) delete f;
}

bool FontAtlas::Load(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    auto face = std::make_unique<Face>();
    if (!ReadAll(path, &face->data) ||
        !stbtt_InitFont(&face->info, face->data.data(),
                        stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
      if (faces_.empty()) {
        Log::Error("The font " + path + " can't be read; texts are not drawn");
        return false;
      }
      Log::Warning("The font " + path + " can't be read; its texts use the regular face");
      // The null slot holds the place, so the faces after it keep the index their style asks for.
      faces_.push_back(nullptr);
      continue;
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = static_cast<float>(ascent) * face->scale;
    // Fonts normally give the descent as a negative number, which is why Layout subtracts it to
    // get the line height.
    face->descent = static_cast<float>(descent) * face->scale;
    face->lineGap = static_cast<float>(gap) * face->scale;
    faces_.push_back(face.release());
  }
  return true;
}

FontAtlas& FontAtlas::Default() {
  static FontAtlas atlas;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failed attempt isn't repeated or logged on later calls; the atlas
    // then lays out nothing.
    tried = true;
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    atlas.Load({dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans-Oblique.ttf",
                dir + "DejaVuSans-BoldOblique.ttf"});
  }
  return atlas;
}

// Fills the atlas in rows from left to right, with a pixel between neighbours. A glyph 50 wide at
// x 1000 would pass 1024, so it opens a new row below the tallest glyph of the current one.
bool FontAtlas::Place(int w, int h, int* x, int* y) {
  if (w > kWidth || h > kHeight) return false;
  if (shelfX_ + w > kWidth) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kHeight) return false;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// Answers 0 even when no face is loaded, so callers must check for that before they index faces_.
int FontAtlas::FaceIndex(int face) const {
  if (face < 0 || face >= static_cast<int>(faces_.size()) ||
      !faces_[static_cast<std::size_t>(face)])
    return 0;
  return face;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(int face, char32_t codepoint) {
  face = FaceIndex(face);
  // References into a std::map survive later insertions, so g stays valid when the call below adds
  // the replacement's entry.
  Glyph& g = glyphs_[{face, codepoint}];
  if (g.baked) return g;
  // Marked before anything can fail, so a glyph without a picture isn't baked again on every use.
  g.baked = true;
  Face& f = *faces_[static_cast<std::size_t>(face)];
  int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
  // Leaving out the two replacement characters ends the recursion when the face lacks them as
  // well.
  if (index == 0 && codepoint != 0xFFFD && codepoint != U'?') {
    // A character the face lacks shows as the replacement mark.
    g = GlyphFor(face, stbtt_FindGlyphIndex(&f.info, 0xFFFD) ? 0xFFFD : U'?');
    return g;
  }
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * f.scale;
  int w = 0;
  int h = 0;
  int xoff = 0;
  int yoff = 0;
  const float onEdge = 128.0f;
  // The outline has the value 128, and it falls by 128 / 6, about 21.3, for each pixel outwards,
  // reaching 0 at the edge of the padding.
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, static_cast<unsigned char>(onEdge),
                        onEdge / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
  // A character with no outline, such as a space, keeps its advance and stays empty.
  if (!sdf) return g;
  int x = 0;
  int y = 0;
  if (!Place(w, h, &x, &y)) {
    if (!fullWarned_) Log::Warning("The glyph atlas is full; further characters are not drawn");
    fullWarned_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
  for (int row = 0; row < h; ++row) {
    std::copy_n(sdf + row * w, w,
                pixels_.begin() + static_cast<std::ptrdiff_t>((y + row) * kWidth + x));
  }
  stbtt_FreeSDF(sdf, nullptr);
  g.empty = false;
  g.offset = Vec2{static_cast<float>(xoff), static_cast<float>(yoff)};
  g.size = Vec2{static_cast<float>(w), static_cast<float>(h)};
  g.uvMin = Vec2{static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight};
  g.uvMax = Vec2{static_cast<float>(x + w) / kWidth, static_cast<float>(y + h) / kHeight};
  // Raised after the pixels are written, and only when a glyph really entered the atlas.
  ++version_;
  return g;
}

float FontAtlas::Kerning(int face, char32_t a, char32_t b) const {
  face = FaceIndex(face);
  const Face& f = *faces_[static_cast<std::size_t>(face)];
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b))) *
         f.scale;
}

TextLayout FontAtlas::Layout(std::string_view utf8, const TextStyle& style) {
  TextLayout out;
  if (faces_.empty() || style.pixelSize <= 0.0f) return out;
  int face = FaceIndex((style.bold ? 1 : 0) + (style.italic ? 2 : 0));
  const Face& f = *faces_[static_cast<std::size_t>(face)];
  float scale = style.pixelSize / kBakeSize;
  float natural = (f.ascent - f.descent + f.lineGap) * scale;
  out.lineHeight = natural * std::max(0.0f, style.lineSpacing);

  // Break into lines: hard breaks, then words that would pass the wrap width.
  std::vector<std::vector<char32_t>> lines(1);
  // Wrapping measures plain advances; kerning comes in later, when the glyphs are placed.
  auto advanceOf = [&](char32_t c) { return GlyphFor(face, c).advance * scale; };
  float penX = 0.0f;
  std::vector<char32_t> text = DecodeUtf8(utf8);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    // Dropped, so a carriage return and line feed together make one break.
    if (c == U'\r') {
      ++i;
      continue;
    }
    if (c == U'\n') {
      lines.emplace_back();
      penX = 0.0f;
      ++i;
      continue;
    }
    if (IsSpace(c)) {
      lines.back().push_back(c);
      penX += advanceOf(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    float wordWidth = 0.0f;
    while (end < text.size() && !IsSpace(text[end]) && text[end] != U'\n' && text[end] != U'\r') {
      wordWidth += advanceOf(text[end]);
      ++end;
    }
    bool wraps = style.wrapWidth > 0.0f;
    // The pen check keeps a long word at the start of a line from leaving an empty line before it.
    // With a width of 100 and the pen at 80, a word of 30 wraps.
    if (wraps && penX > 0.0f && penX + wordWidth > style.wrapWidth) {
      while (!lines.back().empty() && IsSpace(lines.back().back())) lines.back().pop_back();
      lines.emplace_back();
      penX = 0.0f;
    }
    for (std::size_t k = i; k < end; ++k) {
      float a = advanceOf(text[k]);
      // A word wider than the whole line breaks between characters.
      if (wraps && penX > 0.0f && penX + a > style.wrapWidth && wordWidth > style.wrapWidth) {
        lines.emplace_back();
        penX = 0.0f;
      }
      lines.back().push_back(text[k]);
      penX += a;
    }
    i = end;
  }

  float ascent = f.ascent * scale;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    float x = 0.0f;
    float baseline = ascent + static_cast<float>(li) * out.lineHeight;
    char32_t previous = 0;
    float width = 0.0f;
    for (char32_t c : lines[li]) {
      // No kerning applies at the start of a line, where previous is 0.
      if (previous) x += Kerning(face, previous, c) * scale;
      const Glyph& g = GlyphFor(face, c);
      if (!g.empty) {
        GlyphQuad q;
        q.min = Vec2{x + g.offset.x * scale, baseline + g.offset.y * scale};
        q.max = q.min + g.size * scale;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.line = static_cast<int>(li);
        out.quads.push_back(q);
      }
      x += g.advance * scale;
      // Trailing spaces move the pen but don't widen the line.
      if (!IsSpace(c)) width = x;
      previous = c;
    }
    out.lineWidths.push_back(width);
    out.size.x = std::max(out.size.x, width);
  }
  // Line spacing counts only between lines: three lines of natural height 20 at spacing 1.5 take 2
  // * 30 + 20 = 80.
  out.size.y = out.lineHeight * static_cast<float>(lines.size() - 1) + natural;
  return out;
}

}  // namespace platform::sdl
