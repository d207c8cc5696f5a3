/*
 * Puts the bus picked by the menu's index at the start point and slides it to the middle point
 * frame by frame, with the camera on it. Changing bus sets the old one moving, asks the menu to
 * step its index, then drives in the bus the index now names.
 */
#include "menu/bus_movement_controller.h"

#include <cstddef>

#include <glm/geometric.hpp>

#include "menu/main_menu_controller.h"

namespace game {

platform::Transform* BusMovementController::Shown() const {
  const int index = mainMenuController::VehicleIndex;
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= buses.size()) return nullptr;
  return buses[static_cast<std::size_t>(index)].get();
}

void BusMovementController::SetCamera() {
  if (!Camera) return;
  platform::Transform* bus = Shown();
  Camera->follow = bus;
  Camera->lookAt = bus;
}

platform::Routine BusMovementController::MoveBus(platform::Ref<platform::Transform> bus,
                                                 platform::Vec3 targetPosition) {
  while (bus && glm::length(bus->position() - targetPosition) > 0.01f) {
    bus->SetPosition(
        platform::MoveTowards(bus->position(), targetPosition, speed * platform::Time::deltaTime));
    co_await platform::NextFrame{};
  }
  // The loop ends within 0.01 units of the target, so the last gap is closed here.
  if (bus) bus->SetPosition(targetPosition);
}

void BusMovementController::DriveInShown() {
  platform::Transform* bus = Shown();
  if (!bus || !startPoint || !middlePoint) return;
  bus->SetPosition(startPoint->position());
  SetCamera();
  StartRoutine(MoveBus(bus, middlePoint->position()));
}

void BusMovementController::SetLocation() { DriveInShown(); }

void BusMovementController::MoveBusForward() {
  // Shown reads the menu's index, so the old bus must be fetched before IncrementTruck steps it.
  if (platform::Transform* old = Shown(); old && middlePoint) {
    StartRoutine(MoveBus(old, middlePoint->position()));
  }
  if (menuController) menuController->IncrementTruck(1);
  DriveInShown();
}

void BusMovementController::MoveBusBackward() {
  if (platform::Transform* old = Shown(); old && startPoint) {
    StartRoutine(MoveBus(old, startPoint->position()));
  }
  if (menuController) menuController->IncrementTruck(-1);
  DriveInShown();
}

}  // namespace game
