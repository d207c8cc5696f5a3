/*
 * Keeps a renderer's material slots and copies them only when a private one is asked for. owned_
 * runs parallel to materials_ and remembers the copy made for a slot; the slot counts as private
 * while the two pointers agree. Setters break that agreement, so the next read clones again.
 */
#include "platform/present/renderer.h"

#include "platform/core/game_object.h"

namespace platform {

bool Renderer::isVisible() const { return enabled_ && gameObject().activeInHierarchy(); }

MaterialPtr Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
  } else {
    materials_.front() = std::move(m);
  }
  // Forgetting the copy makes the next material() call clone `m`, even if `m` is the copy made
  // earlier.
  if (!owned_.empty()) owned_.front() = nullptr;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
  materials_ = std::move(list);
  owned_.clear();
}

MaterialPtr Renderer::InstanceAt(std::size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  // The setters can leave owned_ shorter than materials_; new entries start as null, meaning not
  // copied.
  owned_.resize(materials_.size(), nullptr);
  if (owned_[index] != materials_[index].get()) {
    materials_[index] = materials_[index]->Clone();
    owned_[index] = materials_[index].get();
  }
  return materials_[index];
}

MaterialPtr Renderer::material() { return InstanceAt(0); }

std::vector<MaterialPtr> Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) InstanceAt(i);
  return materials_;
}

bool Renderer::HasInstance(int index) const {
  auto i = static_cast<std::size_t>(index);
  return index >= 0 && i < materials_.size() && i < owned_.size() && materials_[i] &&
         owned_[i] == materials_[i].get();
}

Bounds Renderer::bounds() const { return Bounds{transform().position(), Vec3{0.0f}}; }

Bounds MeshRenderer::bounds() const {
  auto* filter = GetComponent<MeshFilter>();
  // Without a mesh the box has zero size at the object's position.
  if (!filter || !filter->mesh) return Renderer::bounds();
  return filter->mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace platform
