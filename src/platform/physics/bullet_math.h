/*
 * Converts component by component without changing axes or units, so both sides share one
 * coordinate system; the casts cover Bullet builds whose scalar is double.
 */
#pragma once
// Conversions between the game's vectors and quaternions and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "platform/core/math.h"

namespace platform {

[[nodiscard]] inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline Vec3 ToVec(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
[[nodiscard]] inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// The order differs: this constructor takes w first, while btQuaternion takes it last.
[[nodiscard]] inline Quat ToQuat(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}
[[nodiscard]] inline btTransform ToBt(const Vec3& p, const Quat& r) {
  return btTransform(ToBt(r), ToBt(p));
}

}  // namespace platform
