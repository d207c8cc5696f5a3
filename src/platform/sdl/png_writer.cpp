/*
 * Copies the bound framebuffer into a top-down RGBA picture and saves such a picture as a PNG.
 * ReadFramebuffer returns an empty picture for a size that isn't positive, and WritePng refuses an
 * empty one. Both report through their results and don't throw for a missing folder.
 */
#include "platform/sdl/png_writer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace platform::sdl {

Color Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || empty()) return Color::black();
  // Widened before multiplying, so a large picture can't overflow int. In a picture 10 wide, x 2,
  // y 1 starts at byte (10 + 2) * 4 = 48.
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                  4;
  return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

Picture ReadFramebuffer(int width, int height) {
  Picture image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  // GL delivers the bottom row first: with height 3, output row 0 comes from row 2.
  for (int y = 0; y < height; ++y) {
    std::copy_n(
        bottomUp.begin() +
            static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
        row, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  // The window's alpha says nothing about the picture: a screenshot is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool WritePng(const std::string& path, const Picture& image, std::string* error) {
  if (image.empty()) {
    if (error) *error = "there is no picture to write";
    return false;
  }
  std::filesystem::path file(path);
  if (file.has_parent_path()) {
    // With an error code the call doesn't throw; a folder still missing shows up as a failed
    // write.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4);
  if (!ok && error) *error = "can't write " + path;
  return ok != 0;
}

}  // namespace platform::sdl
