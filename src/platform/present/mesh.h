#pragma once
// Geometry the renderer draws: triangle meshes shared between objects, with
// builders for the shapes the city, the buses and the figures are made of.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"  // the shared Bounds type
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/present/color.h"

namespace platform {

/// Triangles counter-clockwise seen from the front, normals pointing out.
class Mesh {
 public:
  /// A run of indices drawn with one material (a renderer's materials[i] for subMeshes[i]).
  struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
  };

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Color> colors;  // optional: empty or one per vertex
  std::vector<std::uint32_t> indices;
  /// Empty: the whole mesh is one sub-mesh.
  std::vector<SubMesh> subMeshes;
  /// A coarser mesh of the same shape and sub-meshes, or none: what the renderer draws
  /// where the difference is less than a pixel (in the sun's shadow map, and where the
  /// shape is only a few pixels across), as a software renderer's time goes by triangle.
  std::shared_ptr<Mesh> lowDetail;

  std::size_t triangleCount() const { return indices.size() / 3; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// Adds `other` carried through `matrix` (normals rotated); a new sub-mesh when asked.
  void Append(const Mesh& other, const Mat4& matrix = Mat4{1.0f}, bool asSubMesh = false);
  /// Paints every vertex.
  void SetColor(const Color& color);

  // ---- builders; every shape is centred on the origin unless said ----
  /// A box of `size`.
  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3{1.0f});
  /// A flat ground patch on XZ facing +Y, `segments` squares a side.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int segments = 1);
  /// An upright XY rectangle facing -Z (towards a camera looking along +Z).
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  /// An upright cylinder along Y with capped ends.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// An upright capsule along Y; `height` includes both caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int capRings = 8);
  /// An upright cone along Y, base at -height/2, tip at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  /// A ramp of `size`: full height at -Z, falling to the ground at +Z.
  static std::shared_ptr<Mesh> Wedge(const Vec3& size = Vec3{1.0f});
  /// A box with its edges rounded by `radius` (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3{1.0f}, float radius = 0.1f,
                                          int segments = 4);

 private:
  /// Widens the bounds by the vertices from `from` on.
  void GrowBounds(std::size_t from);

  Bounds bounds_;
  /// The corners the bounds were made from, and how many vertices they cover.
  Vec3 low_{0.0f};
  Vec3 high_{0.0f};
  std::size_t boundedVertices_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// The mesh an object shows (drawn by the MeshRenderer beside it).
class MeshFilter : public Component {
 public:
  MeshPtr mesh;
  /// Same mesh; the name engines give it.
  const MeshPtr& sharedMesh() const { return mesh; }
};

}  // namespace platform
