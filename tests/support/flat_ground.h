#pragma once
// The flat ground a vehicle test drives on: a box `size` metres square, its top at y = 0.
#include "platform/core/platform.h"
#include "platform/physics/collider.h"

namespace testing_support {

inline platform::GameObject* CreateFlatGround(float size) {
  platform::GameObject* ground = platform::CreateGameObject("Ground");
  ground->transform().SetLocalPosition(platform::Vec3(0.0f, -0.5f, 0.0f));
  ground->AddComponent<platform::BoxCollider>()->size = platform::Vec3(size, 1.0f, size);
  return ground;
}

}  // namespace testing_support
