#pragma once
// Position, rotation and scale, relative to a parent; the ordered children.
// The world position, rotation and scale are kept once worked out, until the
// transform or one above it moves or changes parent: most objects stand still
// while they are asked where they are many times a frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Transform : public Component {
 public:
  enum class Space { World, Self };

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = r;
    Moved();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Moved();
  }
  /// Changes whenever the transform's place in the world may have changed (its
  /// own pose, an ancestor's, or its chain of parents) after this was asked: a
  /// watcher compares the numbers instead of the chain's poses.
  std::uint32_t poseStamp() const {
    Track();
    return stamp_;
  }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }
  /// World scale, ignoring any skew a rotated parent would add.
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;

  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = kUp) {
    LookAt(target.position(), worldUp);
  }
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void Translate(const Vec3& delta, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  bool IsChildOf(const Transform& other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Finds a descendant by a path of names ("Panel/Button"), inactive ones included.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

 private:
  friend class Engine;
  friend class GameObject;
  enum Cached : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
  /// The pose or the parent changed: the world values here and below go.
  void Moved() {
    if (tracked_) Forget();
  }
  void Forget();
  /// Marks this transform and those above it as holding world values (or a
  /// watched stamp), so that a move anywhere above reaches it.
  void Track() const {
    if (!tracked_) TrackUp();
  }
  void TrackUp() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable std::uint8_t cached_ = 0;  // which world values are kept (Cached bits)
  // This transform, or one below it, keeps world values or was asked for its stamp.
  mutable bool tracked_ = false;
  std::uint32_t stamp_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace platform
