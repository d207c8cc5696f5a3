/*
 * Stores pictures as rows of four-byte RGBA pixels and looks up a material's properties by name.
 * Pixel writes size the byte array to the picture and raise the version; reads do neither. On the
 * material side, the names of the built-in colours lead to plain fields and other names go to one
 * map per kind of value, so setting such a colour by name and setting its field come to the same
 * thing.
 */
#include "platform/present/material.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

std::uint8_t ToByte(float v) {
  // Clamped first because a value outside 0 to 1 wouldn't fit a byte. 0.5 becomes 127.5 and rounds
  // to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool IsColorAlias(const std::string& p) { return p == "_Color" || p == "_BaseColor"; }

}  // namespace

// ---------------------------------------------------------------- texture

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
  auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4;
  // A picture can have a size but no bytes, or too few after its size was changed.
  if (i + 3 >= pixels.size()) return Color::black();
  return Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // The first write to an empty picture makes its other pixels zero, alpha included; once the size
  // fits, this does nothing.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           4;
  pixels[i] = ToByte(c.r);
  pixels[i + 1] = ToByte(c.g);
  pixels[i + 2] = ToByte(c.b);
  pixels[i + 3] = ToByte(c.a);
  ++version;
}

void Texture::Fill(const Color& c) {
  // A negative side counts as 0; cast straight to size_t it would become a huge number.
  std::size_t count =
      static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height));
  pixels.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i * 4] = ToByte(c.r);
    pixels[i * 4 + 1] = ToByte(c.g);
    pixels[i * 4 + 2] = ToByte(c.b);
    pixels[i * 4 + 3] = ToByte(c.a);
  }
  ++version;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height,
                                        const Color& color) {
  auto t = std::make_shared<Texture>(std::move(name), std::max(1, width), std::max(1, height));
  t->Fill(color);
  return t;
}

// ---------------------------------------------------------------- material

void Material::SetColor(const std::string& property, const Color& value) {
  if (IsColorAlias(property)) {
    color = value;
  } else if (property == "_EmissionColor") {
    emissionColor = value;
  } else {
    colors_[property] = value;
  }
}

Color Material::GetColor(const std::string& property) const {
  if (IsColorAlias(property)) return color;
  if (property == "_EmissionColor") return emissionColor;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
  // An empty pointer is stored too, and HasProperty then still finds the name.
  textures_[property] = std::move(texture);
}

TexturePtr Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& property, float value) { floats_[property] = value; }

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(const std::string& property) const {
  return IsColorAlias(property) || property == "_EmissionColor" || colors_.count(property) ||
         textures_.count(property) || floats_.count(property);
}

std::shared_ptr<Material> Material::Clone() const {
  // The maps are copied, but the textures in them are shared pointers: a pixel painted through the
  // copy shows on the original too.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace platform
