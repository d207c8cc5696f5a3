#pragma once
// Moving parts drawn together. The still city is merged into batches, but what
// moves (the walkers' limbs, the traffic cars, a bus's wheels) is drawn part by
// part, and most of those parts are copies of a few meshes: every limb is the
// unit box or sphere, every car the same body. Parts whose sub-mesh and look
// are the same but for their colour are gathered into one group, and each
// group is drawn in one instanced call, every instance bringing its place and
// colour with it. A group of one is drawn on its own as before.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"

namespace platform::sdl {

/// What one instanced draw of the lit program shares: all but the colour and glow.
struct InstanceLook {
  const Mesh* mesh = nullptr;
  int sub = 0;
  const Texture* texture = nullptr;
  Vec4 texST{1.0f, 1.0f, 0.0f, 0.0f};
  int mode = 0;
  float gloss = 0.0f;
  bool mirrored = false;
  bool operator==(const InstanceLook& o) const;
};

class InstanceGroups {
 public:
  /// Floats of one instance: model matrix, normal matrix (3 x 3), colour, glow.
  static constexpr int kLitFloats = 16 + 9 + 4 + 3;
  /// Floats of one instance in the shadow pass: the model matrix.
  static constexpr int kShadowFloats = 16;

  struct Group {
    InstanceLook look;
    const Material* material = nullptr;  ///< the first member's, for what the look shares
    GLuint vao = 0;                      ///< the mesh's vertex array
    int first = 0;                       ///< first instance in data()
    int count = 0;
    bool drawn = false;
  };

  /// Starts a new pass.
  void Clear();
  /// Offers sub-mesh `look.sub` of the caller's next draw, in the caller's draw order.
  void Add(const InstanceLook& look, const Material& material, GLuint vao, const Mat4& model,
           const Mat4& normal, const Vec4& color, const Vec3& glow);
  /// Lays the instances out group by group and gives groups of one back to the caller.
  void Finish();
  /// For the offers in the order they came: the group each went to, -1 for one drawn alone.
  int GroupOfOffer(std::size_t offer) const { return offers_[offer]; }
  std::size_t offers() const { return offers_.size(); }
  Group& group(int g) { return groups_[static_cast<std::size_t>(g)]; }
  const std::vector<float>& data() const { return data_; }

 private:
  struct LookHash {
    std::size_t operator()(const InstanceLook& l) const;
  };
  struct Pending {
    int group;
    Mat4 model;
    Mat4 normal;
    Vec4 color;
    Vec3 glow;
  };
  std::unordered_map<InstanceLook, int, LookHash> index_;
  std::vector<Group> groups_;
  std::vector<Pending> pending_;
  std::vector<int> offers_;
  std::vector<float> data_;
};

/// The buffer instances are read from, and the vertex attributes that read them.
class InstanceBuffer {
 public:
  InstanceBuffer() = default;
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  /// Whether the context draws instances (GL 3.3 and GL ES 3.0 do; the renderer draws
  /// part by part without).
  static bool Supported();
  void Upload(const std::vector<float>& data);
  /// Points the bound vertex array's instance attributes at instance `first`, with
  /// `floats` floats an instance (InstanceGroups::kLitFloats or kShadowFloats).
  void Bind(int first, int floats) const;
  /// Switches the bound vertex array's instance attributes off again.
  static void Unbind(int floats);

 private:
  GLuint vbo_ = 0;
};

}  // namespace platform::sdl
