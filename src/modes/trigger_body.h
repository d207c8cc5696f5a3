#pragma once
// Who entered a trigger volume: the object of the body a collider belongs to.
#include "platform/core/platform.h"
#include "platform/physics/collider.h"

namespace game {

/// The object whose body carries `collider`, or the collider's own object when it has none.
platform::GameObject& BodyObject(platform::Collider& collider);

}  // namespace game
