#pragma once
// The city's still geometry in few draws. A part (one mesh renderer) that has
// stood unchanged for a while is merged, in world space, with the other still
// parts of its material on its tile of ground; the renderer then draws one
// mesh per material and tile instead of one per part. A part that changes in
// any way the picture would show (moves, swaps its mesh or materials, is
// hidden or goes) leaves its batch at once, the batch is rebuilt without it,
// and the part is drawn on its own from then on: what moved once will move
// again. Parts whose materials look the same (colour, texture, shading) share
// a batch, drawn with one of them; a part whose material changes its look
// leaves its batch like a part that moves.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"
#include "platform/present/renderer.h"

namespace platform::sdl {

/// One part the renderer draws this frame, as the merger sees it.
struct BatchPart {
  MeshRenderer* renderer = nullptr;
  MeshPtr mesh;
  Mat4 model{1.0f};
  int layer = 0;
  bool castsShadow = false;
  bool mergeable = false;  ///< opaque, with a size: what a batch may hold
};

class StaticBatches {
 public:
  /// Frames a part must stand unchanged before it is merged.
  static constexpr int kSettleFrames = 60;
  /// Side of the square tiles of ground the batches are cut into, in metres:
  /// large enough for few draws, small enough that a camera skips what it can't see.
  static constexpr float kTileSize = 64.0f;

  /// A batch's triangles by the way they face, in this order: +X, +Z, any other way, -Z,
  /// -X. A camera behind every +X face of a batch (west of the westmost one) can't see any
  /// of them, and so on for the others; whatever it may see lies in one run of the order.
  struct Facing {
    static constexpr int kRuns = 5;
    std::uint32_t start[kRuns + 1] = {};  ///< run r is indices [start[r], start[r + 1])
    /// The faces' planes along their axis: the least x of the +X faces, the least z of the
    /// +Z faces, the greatest z of the -Z faces, the greatest x of the -X faces.
    float plane[4] = {};
    /// The indices a perspective camera at `eye` may see something of: [first, first + count).
    void Visible(const Vec3& eye, std::uint32_t* first, std::uint32_t* count) const;
  };

  struct Batch {
    std::vector<MaterialPtr> materials;  ///< the one material (null: the default one)
    int layer = 0;
    bool castsShadow = false;
    MeshPtr mesh;  ///< in world space
    Bounds bounds;
    int parts = 0;
    Facing facing;
  };

  /// Follows this frame's parts. `merged[i]` comes back true for a part a batch draws.
  void Update(const std::vector<BatchPart>& parts, std::vector<char>& merged);
  const std::vector<Batch>& batches() const { return batches_; }
  /// Changes whenever a batch is made, rebuilt or dropped.
  std::uint64_t generation() const { return generation_; }
  /// Forgets every part and batch (a new scene).
  void Clear();

 private:
  // The look of the material, layer, shadow, tile.
  using Key = std::tuple<std::size_t, int, bool, int, int>;
  struct Track {
    Ref<MeshRenderer> renderer;
    MeshPtr mesh;
    std::size_t meshSignature = 0;
    Mat4 model{1.0f};
    std::vector<MaterialPtr> materials;  // held, so an address is never a new material's
    std::vector<std::size_t> looks;      // what each material looks like now
    int layer = 0;
    bool castsShadow = false;
    int stillFrames = 0;
    bool restless = false;
    bool merged = false;
    std::int64_t seen = 0;
    std::vector<Key> groups;  ///< the groups this part's sub-meshes sit in while merged
  };
  struct Group {
    int layer = 0;
    bool castsShadow = false;
    std::vector<std::pair<const MeshRenderer*, int>> members;  ///< part and its sub-mesh
    bool dirty = true;
    Batch batch;
  };

  static bool Same(const Track& t, const BatchPart& p, std::size_t signature);
  void Merge(Track& track, const MeshRenderer* key);
  void Unmerge(const MeshRenderer* key);
  void Rebuild(Group& group);

  std::int64_t frame_ = 0;
  std::uint64_t generation_ = 0;
  std::unordered_map<const MeshRenderer*, Track> tracks_;
  std::map<Key, Group> groups_;
  std::vector<Batch> batches_;
};

}  // namespace platform::sdl
