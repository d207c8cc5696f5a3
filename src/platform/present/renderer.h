#pragma once
// What draws an object: its materials (one per sub-mesh) and whether it is
// switched on. The mesh itself sits in the MeshFilter beside it.
#include <vector>

#include "platform/core/component.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"

namespace platform {

/// The drawing half of an object. Reading material() gives this renderer a
/// copy of its shared material, once, as engines do: changing that copy
/// recolours this object only; changing sharedMaterial() recolours every user.
class Renderer : public Component {
 public:
  bool castShadows = true;
  bool receiveShadows = true;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  /// Drawn: enabled and on an object active in the hierarchy.
  bool isVisible() const;

  /// The first material, shared with whoever else uses it (empty without one).
  MaterialPtr sharedMaterial() const;
  void SetSharedMaterial(MaterialPtr m);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> list);

  /// This renderer's own copy of the first material, made on first read.
  MaterialPtr material();
  /// Puts `m` in the first slot as given (a later material() read copies it).
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  /// Own copies of every slot, made on first read.
  std::vector<MaterialPtr> materials();
  void SetMaterials(std::vector<MaterialPtr> list) { SetSharedMaterials(std::move(list)); }

  /// True when slot `index` holds this renderer's own copy.
  bool HasInstance(int index = 0) const;

  /// The world box the renderer covers (empty at the object's position without geometry).
  virtual Bounds bounds() const;

 private:
  MaterialPtr InstanceAt(std::size_t index);

  bool enabled_ = true;
  std::vector<MaterialPtr> materials_;
  std::vector<Material*> owned_;  // the copies this renderer made, by slot
};

/// Draws the MeshFilter's mesh of its object.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
};

}  // namespace platform
