#include "world/pedestrian_crossing.h"

#include <cstddef>

#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/body_boxes.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game {

void PedestrianCrossing::Update() {
  Pedestrian* p = pedestrian.get();
  if (!p || p->isRagdoll) return;
  const Crossing* here = nullptr;
  for (const Crossing& c : crossings) {
    if (AtKerb(*p, c)) here = &c;
  }
  const bool wait = here && !RoadClear(here->middle);
  if (wait) {
    p->moving = false;
  } else if (holding_) {
    // Only what this held is let go: a scare of its own keeps the figure still.
    p->moving = true;
  }
  holding_ = wait;
}

bool PedestrianCrossing::AtKerb(const Pedestrian& p, const Crossing& c) const {
  if (p.currentWaypointIndex != c.across) return false;
  if (c.kerb < 0 || c.kerb >= static_cast<int>(p.targetWaypoints.size())) return false;
  const platform::Transform* kerb = p.targetWaypoints[static_cast<std::size_t>(c.kerb)].get();
  return kerb && glm::distance(p.transform().position(), kerb->position()) < kerbReach;
}

bool PedestrianCrossing::RoadClear(const platform::Vec3& middle) const {
  if (platform::VehicleController* player = platform::VehicleRegistry::activePlayerVehicle.get()) {
    platform::Vec3 gap = player->transform().position() - middle;
    gap.y = 0.0f;
    if (glm::length(gap) < playerClearance) return false;
  }
  const int traffic = platform::LayerMask::Bit(platform::Layers::Traffic);
  // A car wholly within reach is sure to be found: a crossing on a busy
  // street is answered without working out every car's shape against it.
  auto& world = platform::Engine::Get().GetSystem<platform::PhysicsWorld>();
  if (platform::BodyBoxes::AnyInside(world, middle, trafficClearance, traffic)) return false;
  return platform::Physics::OverlapSphere(middle, trafficClearance, traffic).empty();
}

}  // namespace game
