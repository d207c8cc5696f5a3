#pragma once
// How a surface looks: a material (shader kind, colours, textures and numbers
// by property name) and the textures it samples. Materials are shared: a
// colour set on a shared material recolours every renderer that uses it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/present/color.h"

namespace platform {

/// A picture: a size and, when made in code, RGBA bytes (row 0 at the bottom).
class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Repeat, Clamp };

  Texture() = default;
  Texture(std::string textureName, int w, int h)
      : name(std::move(textureName)), width(w), height(h) {}
  virtual ~Texture() = default;

  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, or empty
  Filter filterMode = Filter::Bilinear;
  Wrap wrapMode = Wrap::Repeat;
  /// Bumped by every pixel change, so the renderer knows to upload again.
  std::uint64_t version = 0;

  virtual bool isRenderTexture() const { return false; }
  /// Black outside the picture or without pixels.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);

  /// A picture of one colour.
  static std::shared_ptr<Texture> Solid(std::string name, int width, int height,
                                        const Color& color);
};

/// A picture a camera draws into (the minimap, rear-view mirrors).
class RenderTexture : public Texture {
 public:
  RenderTexture() = default;
  RenderTexture(std::string textureName, int w, int h, int depthBits = 24)
      : Texture(std::move(textureName), w, h), depth(depthBits) {}
  int depth = 24;
  bool isRenderTexture() const override { return true; }
  /// The frame a camera last drew into it (-1: never); windowed only.
  int lastRenderedFrame = -1;
};

using TexturePtr = std::shared_ptr<Texture>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

/// The kinds of shading the renderer knows.
enum class ShaderKind { Lit, Unlit, Transparent, Emissive, Sky };

/// A surface: shader kind, colours, textures, numbers. Property names follow
/// engine habit: "_Color" is `color`, "_EmissionColor" is `emissionColor`,
/// "_MainTex" is the main texture; any other name is kept as given.
class Material {
 public:
  Material() = default;
  explicit Material(std::string materialName, ShaderKind kind = ShaderKind::Lit,
                    Color baseColor = Color::white())
      : name(std::move(materialName)), shader(kind), color(baseColor) {}

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white();
  Color emissionColor = Color::black();
  Vec2 mainTextureOffset{0.0f};
  Vec2 mainTextureScale{1.0f};
  /// Drawing order among transparent surfaces (higher later).
  int renderQueue = 2000;

  void SetColor(const std::string& property, const Color& value);
  /// White for a colour property never set.
  Color GetColor(const std::string& property) const;
  void SetTexture(const std::string& property, TexturePtr texture);
  /// Empty for a texture property never set.
  TexturePtr GetTexture(const std::string& property) const;
  void SetFloat(const std::string& property, float value);
  /// 0 for a number property never set.
  float GetFloat(const std::string& property) const;
  void SetInt(const std::string& property, int value) {
    SetFloat(property, static_cast<float>(value));
  }
  bool HasProperty(const std::string& property) const;

  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

  void EnableKeyword(const std::string& keyword) { keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords.count(keyword) > 0; }

  /// A copy with every property, named as engines name per-renderer copies.
  std::shared_ptr<Material> Clone() const;

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, TexturePtr>& textures() const { return textures_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  std::set<std::string> keywords;

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
