// Draws the game's icon (the front of a city bus on a rounded tile, the same
// shapes as cmake/kerbside.svg) as PNG files of the sizes desktops look for.
// Usage: make_icon OUTPUT_DIR SIZE...   writes OUTPUT_DIR/SIZExSIZE/kerbside.png
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

/// A rounded rectangle in the unit square: left, top, right, bottom, corner radius.
struct Shape {
  float x0, y0, x1, y1, radius;
  Rgba colour;
  bool Covers(float x, float y) const {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    float cx = std::clamp(x, x0 + radius, x1 - radius);
    float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  }
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {0.02f, 0.02f, 0.98f, 0.98f, 0.18f, Hex(0x2b3a55)},  // tile
      {0.24f, 0.78f, 0.38f, 0.90f, 0.03f, Hex(0x1a1a1a)},  // wheels
      {0.62f, 0.78f, 0.76f, 0.90f, 0.03f, Hex(0x1a1a1a)},
      {0.18f, 0.12f, 0.82f, 0.82f, 0.08f, Hex(0xf2b705)},  // body
      {0.28f, 0.15f, 0.72f, 0.22f, 0.02f, Hex(0x222222)},  // destination sign
      {0.24f, 0.26f, 0.76f, 0.54f, 0.04f, Hex(0x9fd3f5)},  // windscreen
      {0.25f, 0.61f, 0.35f, 0.71f, 0.05f, Hex(0xfff6d5)},  // head lights
      {0.65f, 0.61f, 0.75f, 0.71f, 0.05f, Hex(0xfff6d5)},
      {0.20f, 0.74f, 0.80f, 0.80f, 0.02f, Hex(0x6b7280)},  // bumper
  };
  return shapes;
}

std::vector<std::uint8_t> Draw(int size) {
  constexpr int kSamples = 4;  // per axis, for smooth edges at small sizes
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          float x = (px + (sx + 0.5f) / kSamples) / size;
          float y = (py + (sy + 0.5f) / kSamples) / size;
          Rgba c{0, 0, 0, 0};
          for (const Shape& s : Shapes()) {
            if (s.Covers(x, y)) c = s.colour;  // later shapes lie on top
          }
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      }
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      float a = sum.a / (kSamples * kSamples);
      auto channel = [&](float premultiplied) {
        return static_cast<std::uint8_t>(
            std::lround(sum.a > 0 ? premultiplied / sum.a * 255.0f : 0.0f));
      };
      p[0] = channel(sum.r);
      p[1] = channel(sum.g);
      p[2] = channel(sum.b);
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT_DIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "make_icon: %s is not a size from 8 to 1024\n", argv[i]);
      return 2;
    }
    std::string n = std::to_string(size);
    std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n);
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> pixels = Draw(size);
    std::string file = (dir / "kerbside.png").string();
    if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "make_icon: can't write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
