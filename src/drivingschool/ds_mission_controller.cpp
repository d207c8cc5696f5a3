/*
 * Spawns the stored bus at the spawn point and makes it the controller's playerRef, in place of
 * the one held there. The controller must already be registered with a non-empty truckArray;
 * otherwise an error is logged and the present bus stays.
 */
#include "drivingschool/ds_mission_controller.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void DS_MissionController::GetVehicle(platform::GameObject* /*current*/) {
  DS_GameController* controller = DS_GameController::instance.get();
  if (!controller) {
    platform::Log::Error("The driving-school controller must exist before its buses are spawned");
    return;
  }
  if (controller->truckArray.empty()) {
    platform::Log::Error("The driving school has no buses to spawn");
    return;
  }
  int bus = platform::PrefsStore::GetInt(prefs_keys::kSelectedBus);
  const int count = static_cast<int>(controller->truckArray.size());
  if (bus < 0 || bus >= count) {
    // A bus the school does not have would read past its bus list: the first bus drives instead.
    platform::Log::Error(platform::Format(
        "Stored bus {0} is not one of the school's {1} buses; the first bus drives instead", bus,
        count));
    bus = 0;
  }
  // Without a spawn point the bus appears at the origin, unrotated.
  const platform::Vec3 position = _spawnPoint ? _spawnPoint->position() : platform::Vec3{0.0f};
  const platform::Quat rotation = _spawnPoint ? _spawnPoint->rotation() : platform::kIdentity;
  currentVehicle = platform::Instantiate(controller->truckArray[static_cast<std::size_t>(bus)],
                                         position, rotation);
  // playerRef is still the handle to the old bus here, so it is overwritten only after the old bus
  // is destroyed.
  if (controller->playerRef) platform::Destroy(controller->playerRef.get());
  controller->playerRef = currentVehicle;
}

}  // namespace game
