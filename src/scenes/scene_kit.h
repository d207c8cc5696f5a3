#pragma once
// Small helpers the scene and template builders share: primitive objects with
// a material and an optional collider, and materials and unit meshes cached so
// a city of a thousand boxes shares a handful of each.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"

namespace game::scenes {

/// Whether a primitive gets a box/capsule collider of its own shape.
enum class Collide { None, Solid, Trigger };

/// A colour from 0xRRGGBB, as palettes are written.
platform::Color Hex(unsigned rgb, float alpha = 1.0f);

/// One shared material per colour and shader kind. Shared by every user: never
/// recolour one (take a Clone() or MakeMaterial for a surface that changes).
platform::MaterialPtr CachedMaterial(const platform::Color& color,
                                     platform::ShaderKind kind = platform::ShaderKind::Lit);
/// A material of its own, for surfaces a game component recolours (paint, glass, lamps).
platform::MaterialPtr MakeMaterial(const std::string& name, const platform::Color& color,
                                   platform::ShaderKind kind = platform::ShaderKind::Lit);
/// An emissive material glowing in `color` (lamps, lit windows).
platform::MaterialPtr GlowMaterial(const std::string& name, const platform::Color& color,
                                   float strength = 1.5f);

/// Shared unit meshes: a 1 m box, a cylinder of radius 0.5 and height 1, a sphere of radius 0.5.
platform::MeshPtr UnitBox();
platform::MeshPtr UnitCylinder();
platform::MeshPtr UnitSphere();

/// An object showing `mesh` with one material per sub-mesh.
platform::GameObject* MakeMeshObject(const std::string& name, platform::Transform* parent,
                                     platform::MeshPtr mesh,
                                     std::vector<platform::MaterialPtr> materials);
/// A box of `size` centred at `localPosition`; a collider matches it. Scaled
/// through the transform, so give it no children.
platform::GameObject* MakeBox(const std::string& name, platform::Transform* parent,
                              const platform::Vec3& localPosition, const platform::Vec3& size,
                              platform::MaterialPtr material, Collide collide = Collide::None,
                              const platform::Quat& localRotation = platform::kIdentity);
/// An upright cylinder centred at `localPosition`; its collider is a capsule.
platform::GameObject* MakeCylinder(const std::string& name, platform::Transform* parent,
                                   const platform::Vec3& localPosition, float radius, float height,
                                   platform::MaterialPtr material, Collide collide = Collide::None,
                                   const platform::Quat& localRotation = platform::kIdentity);
/// A sphere (or an ellipsoid, with `size` per axis) centred at `localPosition`.
platform::GameObject* MakeSphere(const std::string& name, platform::Transform* parent,
                                 const platform::Vec3& localPosition, const platform::Vec3& size,
                                 platform::MaterialPtr material);
/// A 3D text label facing -Z, as a sign reads from the front.
platform::GameObject* MakeLabel(const std::string& name, platform::Transform* parent,
                                const platform::Vec3& localPosition, const std::string& text,
                                const platform::Color& color, float characterSize,
                                const platform::Quat& localRotation = platform::kIdentity);

/// One part of a many-material object: its geometry and the material it is drawn with.
struct MeshPart {
  platform::Mesh mesh;
  platform::MaterialPtr material;
};
/// One object drawing every part as a sub-mesh with its material (slot i is part i).
platform::GameObject* MakePartsObject(const std::string& name, platform::Transform* parent,
                                      std::vector<MeshPart> parts);
/// The same parts as one mesh (sub-meshes in order) and its materials, for sharing between objects.
platform::MeshPtr CombineParts(const std::vector<MeshPart>& parts,
                               std::vector<platform::MaterialPtr>* materials);

/// The matrix placing a unit part at `position`, turned by `rotation`, scaled to `size`.
platform::Mat4 PartMatrix(const platform::Vec3& position, const platform::Vec3& size,
                          const platform::Quat& rotation = platform::kIdentity);
/// Appends a box of `size` at `position` to `mesh` (for merging many parts into
/// one draw); call mesh.RecalculateBounds() once the mesh is complete.
/// Appends one quad facing along cross(halfRight, halfUp); call RecalculateBounds when done.
void AppendFace(platform::Mesh& mesh, const platform::Vec3& centre, const platform::Vec3& halfRight,
                const platform::Vec3& halfUp);
/// Appends a flat patch of `size` (x by z) on the ground plane at `centre`, facing up.
void AppendGroundQuad(platform::Mesh& mesh, const platform::Vec3& centre,
                      const platform::Vec2& size,
                      const platform::Quat& rotation = platform::kIdentity);
void AppendBox(platform::Mesh& mesh, const platform::Vec3& position, const platform::Vec3& size,
               const platform::Quat& rotation = platform::kIdentity);

}  // namespace game::scenes
