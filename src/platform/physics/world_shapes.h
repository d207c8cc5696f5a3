#pragma once
// Bullet shapes for the colliders' world shapes, and their volumes (a body's
// centre of mass weighs its parts by volume).
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/collider.h"

namespace platform {

[[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w);
[[nodiscard]] float Volume(const WorldShape& w);

}  // namespace platform
