/*
 * Supplies the building blocks scenes are made of: mesh geometry, materials and ready game
 * objects. Boxes, cylinders and spheres share one unit mesh per shape and carry their size in the
 * transform's scale, while AppendFace and AppendBox write real measures into a mesh's vertices.
 * Compound objects go through CombineParts, which merges the parts into one mesh with a material
 * slot for each. The unit meshes and the cached materials live in statics, so a change to one
 * shows on everything that uses it.
 */
#include "scenes/scene_kit.h"

#include <array>
#include <map>
#include <tuple>

#include "platform/physics/collider.h"
#include "platform/present/renderer.h"
#include "platform/present/text_mesh.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::MeshPtr;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {

using MaterialKey = std::tuple<int, int, int, int, int>;

// Rounds to thousandths so that nearly equal floats share a key: 0.2 and 0.2001 both give 200.
// Adding 0.5 before truncating rounds correctly for values from zero up.
int Channel(float v) { return static_cast<int>(v * 1000.0f + 0.5f); }

}  // namespace

// The normal is halfRight x halfUp: (1,0,0) and (0,1,0) give (0,0,1). The half vectors must be
// neither zero nor parallel, or there is no normal to compute. Bounds are left alone, so the
// caller recalculates them when done.
void AppendFace(platform::Mesh& mesh, const Vec3& centre, const Vec3& halfRight,
                const Vec3& halfUp) {
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  Vec3 normal = glm::normalize(glm::cross(halfRight, halfUp));
  const std::array<Vec3, 4> corners = {centre - halfRight - halfUp, centre + halfRight - halfUp,
                                       centre + halfRight + halfUp, centre - halfRight + halfUp};
  const std::array<platform::Vec2, 4> uvs = {platform::Vec2{0, 0}, platform::Vec2{1, 0},
                                             platform::Vec2{1, 1}, platform::Vec2{0, 1}};
  // Colours are optional, and a mesh without any stays that way. The size is taken before the
  // corners are added, hence the 4 extra white entries.
  if (!mesh.colors.empty()) mesh.colors.resize(mesh.vertices.size() + 4, Color::white());
  // Pads normals and uvs up to the existing vertices first. Otherwise the values pushed below
  // would land on earlier vertices.
  mesh.uv.resize(mesh.vertices.size(), platform::Vec2{0.0f});
  mesh.normals.resize(mesh.vertices.size(), platform::kUp);
  for (std::size_t i = 0; i < 4; ++i) {
    mesh.vertices.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uvs[i]);
  }
  // Two triangles wound to agree with the normal. With 8 vertices already there, the indices are
  // 8, 9, 10 and 8, 10, 11.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
  // The six indices join the last sub-mesh, which must therefore end where the index list ends.
  if (!mesh.subMeshes.empty()) mesh.subMeshes.back().indexCount += 6;
}

// Passing -Z as the up direction makes the normal X x -Z = +Y, so an unrotated quad faces the sky.
// size.x runs along X and size.y along Z.
void AppendGroundQuad(platform::Mesh& mesh, const Vec3& centre, const platform::Vec2& size,
                      const Quat& rotation) {
  AppendFace(mesh, centre, rotation * Vec3{size.x * 0.5f, 0.0f, 0.0f},
             rotation * Vec3{0.0f, 0.0f, -size.y * 0.5f});
}

namespace {

// Dimensions are those of the unit mesh because the object's scale carries the real size. The
// capsule stands in for a cylinder.
void AddCollider(GameObject& go, Collide collide, bool cylinder) {
  if (collide == Collide::None) return;
  platform::Collider* collider = nullptr;
  if (cylinder) {
    auto* capsule = go.AddComponent<platform::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 1.0f;
    collider = capsule;
  } else {
    collider = go.AddComponent<platform::BoxCollider>();
  }
  collider->isTrigger = collide == Collide::Trigger;
}

// The scale is the size, as the mesh measures one unit. Anything parented under the result
// inherits that scale and is stretched with it.
GameObject* MakePrimitive(const std::string& name, Transform* parent, const Vec3& position,
                          const Vec3& scale, const Quat& rotation, MeshPtr mesh,
                          MaterialPtr material) {
  GameObject* go = MakeMeshObject(name, parent, std::move(mesh), {std::move(material)});
  Transform& t = go->transform();
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
  return go;
}

}  // namespace

// 0x8a8d91 splits into the bytes 138, 141 and 145. Bits above the lowest 24 are masked off.
Color Hex(unsigned rgb, float alpha) {
  return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xffu),
                          static_cast<int>((rgb >> 8) & 0xffu), static_cast<int>(rgb & 0xffu))
      .WithAlpha(alpha);
}

// Returns one shared material per rounded colour and shader kind, so callers must not alter it;
// MakeMaterial gives a private one. The map keeps its materials until the program ends and has no
// lock, so calls from several threads must not overlap.
MaterialPtr CachedMaterial(const Color& color, platform::ShaderKind kind) {
  static std::map<MaterialKey, MaterialPtr> cache;
  MaterialKey key{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a),
                  static_cast<int>(kind)};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto material =
      std::make_shared<platform::Material>("Shared " + std::to_string(cache.size()), kind, color);
  if (kind == platform::ShaderKind::Emissive) material->emissionColor = color;
  cache.emplace(key, material);
  return material;
}

// Makes a new material on each call, which the caller may change freely.
MaterialPtr MakeMaterial(const std::string& name, const Color& color, platform::ShaderKind kind) {
  auto material = std::make_shared<platform::Material>(name, kind, color);
  if (kind == platform::ShaderKind::Transparent) material->renderQueue = 3000;
  return material;
}

// Strength scales the emission and leaves the base colour as given: (0.2, 1.0, 0.35) at 1.6 emits
// (0.32, 1.6, 0.56). Emission alpha is set back to 1, so neither strength nor a translucent colour
// affects it.
MaterialPtr GlowMaterial(const std::string& name, const Color& color, float strength) {
  auto material = std::make_shared<platform::Material>(name, platform::ShaderKind::Emissive, color);
  material->emissionColor = color * strength;
  material->emissionColor.a = 1.0f;
  return material;
}

MeshPtr UnitBox() {
  static const MeshPtr mesh = platform::Mesh::Box(Vec3{1.0f});
  return mesh;
}

// Radius 0.5 makes the diameter one unit, which is why MakeCylinder scales by twice the radius.
MeshPtr UnitCylinder() {
  static const MeshPtr mesh = platform::Mesh::Cylinder(0.5f, 1.0f, 16);
  return mesh;
}

MeshPtr UnitSphere() {
  // The lambda runs once, so the coarse version is attached before anyone receives the mesh.
  static const MeshPtr mesh = [] {
    MeshPtr fine = platform::Mesh::Sphere(0.5f, 14, 10);
    // Heads and hands far off, and in the sun's shadow map, in a third of the triangles.
    fine->lowDetail = platform::Mesh::Sphere(0.5f, 8, 6);
    return fine;
  }();
  return mesh;
}

// Materials are matched to sub-meshes by position, so their order must follow the mesh's.
GameObject* MakeMeshObject(const std::string& name, Transform* parent, MeshPtr mesh,
                           std::vector<MaterialPtr> materials) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(std::move(materials));
  return go;
}

GameObject* MakeBox(const std::string& name, Transform* parent, const Vec3& localPosition,
                    const Vec3& size, MaterialPtr material, Collide collide,
                    const Quat& localRotation) {
  GameObject* go = MakePrimitive(name, parent, localPosition, size, localRotation, UnitBox(),
                                 std::move(material));
  AddCollider(*go, collide, false);
  return go;
}

// A radius of 0.3 and a height of 5 become the scale (0.6, 5, 0.6).
GameObject* MakeCylinder(const std::string& name, Transform* parent, const Vec3& localPosition,
                         float radius, float height, MaterialPtr material, Collide collide,
                         const Quat& localRotation) {
  GameObject* go =
      MakePrimitive(name, parent, localPosition, Vec3{radius * 2.0f, height, radius * 2.0f},
                    localRotation, UnitCylinder(), std::move(material));
  AddCollider(*go, collide, true);
  return go;
}

// Size is the full extent on each axis, so unequal values give an ellipsoid. No collider is added.
GameObject* MakeSphere(const std::string& name, Transform* parent, const Vec3& localPosition,
                       const Vec3& size, MaterialPtr material) {
  return MakePrimitive(name, parent, localPosition, size, platform::kIdentity, UnitSphere(),
                       std::move(material));
}

GameObject* MakeLabel(const std::string& name, Transform* parent, const Vec3& localPosition,
                      const std::string& text, const Color& color, float characterSize,
                      const Quat& localRotation) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalRotation(localRotation);
  auto* label = go->AddComponent<platform::TextMesh>();
  label->text = text;
  label->color = color;
  label->characterSize = characterSize;
  return go;
}

// The materials pointer may be null. New entries go after what the list already holds, so it must
// start empty for slot numbers to match part numbers.
MeshPtr CombineParts(const std::vector<MeshPart>& parts, std::vector<MaterialPtr>* materials) {
  auto mesh = std::make_shared<platform::Mesh>();
  // Room for every part at once, so appending them moves nothing.
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (const MeshPart& part : parts) {
    vertices += part.mesh.vertices.size();
    indices += part.mesh.indices.size();
  }
  mesh->vertices.reserve(vertices);
  mesh->normals.reserve(vertices);
  mesh->uv.reserve(vertices);
  mesh->indices.reserve(indices);
  mesh->subMeshes.reserve(parts.size() + 1);
  if (materials) materials->reserve(materials->size() + parts.size());
  // Empty parts keep their (empty) sub-mesh, so slot i is always part i's material.
  for (const MeshPart& part : parts) {
    // The identity matrix leaves vertices where they are: parts must already be placed in the
    // combined object's space.
    mesh->Append(part.mesh, platform::Mat4{1.0f}, true);
    if (materials) materials->push_back(part.material);
  }
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* MakePartsObject(const std::string& name, Transform* parent,
                            std::vector<MeshPart> parts) {
  std::vector<MaterialPtr> materials;
  MeshPtr mesh = CombineParts(parts, &materials);
  return MakeMeshObject(name, parent, std::move(mesh), std::move(materials));
}

// Applies scale first, then rotation, then translation. With size (2,1,1), a 90 degree turn about
// Y and position (5,0,0), the point (0.5,0,0) goes to (1,0,0), then (0,0,-1), then (5,0,-1).
platform::Mat4 PartMatrix(const Vec3& position, const Vec3& size, const Quat& rotation) {
  return glm::translate(platform::Mat4{1.0f}, position) * glm::mat4_cast(rotation) *
         glm::scale(platform::Mat4{1.0f}, size);
}

// Adds 24 vertices and 36 indices; faces do not share corners, so edges stay hard. Size is the
// full extent and must not be zero on any axis, because the side faces would lose their normals.
void AppendBox(platform::Mesh& mesh, const Vec3& position, const Vec3& size, const Quat& rotation) {
  Vec3 x = rotation * Vec3{size.x * 0.5f, 0.0f, 0.0f};
  Vec3 y = rotation * Vec3{0.0f, size.y * 0.5f, 0.0f};
  Vec3 z = rotation * Vec3{0.0f, 0.0f, size.z * 0.5f};
  // Each pair is chosen so that right x up points out of the box: here -z x y = +x. Swapping the
  // two arguments would turn the face inwards.
  AppendFace(mesh, position + x, -z, y);  // +X
  AppendFace(mesh, position - x, z, y);   // -X
  AppendFace(mesh, position + y, x, -z);  // +Y
  AppendFace(mesh, position - y, x, z);   // -Y
  AppendFace(mesh, position + z, x, y);   // +Z
  AppendFace(mesh, position - z, -x, y);  // -Z
}

}  // namespace game::scenes
