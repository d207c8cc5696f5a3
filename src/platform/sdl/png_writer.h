#pragma once
// Pictures read back from the GPU, and PNG files of them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/present/color.h"

namespace platform::sdl {

/// RGBA bytes, row 0 at the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  /// The pixel at column x, row y from the top; black outside.
  Color At(int x, int y) const;
};

/// Reads the bound framebuffer's lower-left `width` x `height` pixels, top row first.
Picture ReadFramebuffer(int width, int height);

/// Writes `image` as a PNG, creating missing parent folders; false (with the reason in
/// `error`) when the file can't be written.
bool WritePng(const std::string& path, const Picture& image, std::string* error);

}  // namespace platform::sdl
