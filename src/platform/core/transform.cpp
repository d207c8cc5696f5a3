/*
 * Works out world poses from a chain of local ones and edits that chain. A world getter computes
 * its value on first use, sets its bit in cached_ and marks the chain upwards as tracked; a later
 * local change clears the kept values there and in the tracked transforms below. World setters
 * convert into the parent's space and go through the local setters, so they trigger the same
 * clearing. SetParent leaves the linking itself to Engine::Reparent.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Goes down only into tracked children. That is enough because a tracked transform has tracked
// ancestors: an untracked child has nothing below it to clear. The new stamp is what a pose
// watcher notices.
void Transform::Forget() {
  cached_ = 0;
  tracked_ = false;
  ++stamp_;
  for (Transform* child : children_) child->Moved();
}

void Transform::TrackUp() const {
  // Stops at the first tracked ancestor, since the chain above that one is already marked.
  for (const Transform* t = this; t && !t->tracked_; t = t->parent_) t->tracked_ = true;
}

// The kept values are worked out exactly as they always were, so they are the
// same to the bit.
Vec3 Transform::position() const {
  if (!(cached_ & kPosition)) {
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    cached_ |= kPosition;
    Track();
  }
  return worldPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  if (!(cached_ & kRotation)) {
    worldRotation_ =
        parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    cached_ |= kRotation;
    Track();
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
  // Solves parent * local = world for the local rotation; normalizing keeps rounding errors from
  // building up.
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world)
                           : glm::normalize(world));
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rot) {
  SetPosition(world);
  SetRotation(rot);
}

Vec3 Transform::lossyScale() const {
  if (!(cached_ & kScale)) {
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    cached_ |= kScale;
    Track();
  }
  return worldScale_;
}

// Points and vectors go up the chain one transform at a time (scale, rotate,
// move) instead of through composed matrices: the same mapping, a fraction of
// the arithmetic, and the physics asks for poses many times a step.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse order: move, rotation, scale. Each component of localScale_
  // must be non-zero for the division.
  return (glm::inverse(localRotation_) * (p - localPosition_)) / localScale_;
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  Vec3 v = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat delta = Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the world case multiplies on
    // the left.
    SetLocalRotation(glm::normalize(localRotation_ * delta));
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  // Swings the offset from the pivot: a transform at (3,0,0) turned 180 degrees about the Y axis
  // through (1,0,0) ends at (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this transform there would close a loop, and the upward
  // walks in this class would never end.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("\"" + gameObject().name + "\" can't become a child of its own descendant");
      return;
    }
  }
  // Read before the re-parenting, because afterwards the getters answer relative to the new
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  Engine::Get().Reparent(*this, newParent);
  if (!worldPositionStays) return;
  SetPosition(worldPos);
  SetRotation(worldRot);
  Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
  Vec3 scale = localScale_;
  for (int i = 0; i < 3; ++i) {
    // Divides the new parent's scale out: world scale 2 under a parent of scale 4 becomes local
    // 0.5. On an axis where the parent's scale is zero, the world scale is stored as it is.
    scale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
  }
  SetLocalScale(scale);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject().scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // Clamped after the removal, so the index counts the other siblings: with three children, an
  // index of 3 becomes 2, which is the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (Transform* child : children_) {
    if (child->gameObject().name != head) continue;
    if (tail.empty()) return child;
    // A child with the right name but without the rest of the path doesn't end the search; a later
    // sibling of the same name is tried too.
    if (Transform* found = child->Find(tail)) return found;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  // Walks a copy, since re-parenting a child changes children_.
  std::vector<Transform*> kids = children_;
  for (Transform* child : kids) child->SetParent(nullptr, true);
}

}  // namespace platform
