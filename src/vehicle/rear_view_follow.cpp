/*
 * Places the camera behind the player's vehicle each frame, in LateUpdate so that movement done in
 * Update is already included. With no active vehicle the camera stays where it was.
 */
#include "vehicle/rear_view_follow.h"

#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game {

using platform::Vec3;

void RearViewFollow::LateUpdate() {
  platform::VehicleController* vehicle = platform::VehicleRegistry::activePlayerVehicle.get();
  if (!vehicle) return;
  platform::GameObject& player = vehicle->gameObject();
  platform::Transform& bus = player.transform();
  // The back of the bus is half its chassis behind the centre.
  float halfLength = 6.0f;
  if (auto* chassis = player.GetComponent<platform::BoxCollider>()) {
    // Distance from the origin to the rear face: a box 12 long centred 0.5 ahead gives 6 - 0.5 =
    // 5.5.
    halfLength = chassis->size.z * 0.5f - chassis->center.z;
  }
  const Vec3 back = -bus.forward();
  transform().SetPosition(bus.position() + bus.up() * height + back * (halfLength + 0.2f));
  // The pitch is multiplied on the right, so it tilts about the camera's own sideways axis after
  // it has turned backwards.
  transform().SetRotation(platform::LookRotation(back, platform::kUp) *
                          platform::Euler(pitchDown, 0.0f, 0.0f));
}

}  // namespace game
