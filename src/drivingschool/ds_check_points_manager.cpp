/*
 * Moves the route on by shrinking the list of checkpoints. Start hides the children, shows the one
 * due and the last, and in driving-school mode lays one marker per checkpoint. Passing a
 * checkpoint sets checkPointTriggered; Update then starts a routine that tidies the list and moves
 * the minimap on.
 */
#include "drivingschool/ds_check_points_manager.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/present/minimap/minimap_route.h"
#include "shell/game_mode.h"

namespace game {
namespace {

platform::MinimapRoute* Route() {
  DS_GameController* controller = DS_GameController::instance.get();
  return controller ? controller->_miniMapRoutes.get() : nullptr;
}

}  // namespace

void DS_CheckPointsManager::Start() {
  instance = this;
  checkPointTriggered = false;
  GetChild();
  CheckPointsManager();
  if (!InGameMode(GameMode::DrivingSchool)) return;
  tempTransforms = CreateTempTransformArray();
  if (platform::MinimapRoute* route = Route(); route && !tempTransforms.empty()) {
    route->SetDestination(&tempTransforms.front()->transform());
  }
}

void DS_CheckPointsManager::GetChild() {
  for (platform::Transform* child : transform().children()) {
    childs.emplace_back(&child->gameObject());
    child->gameObject().SetActive(false);
  }
}

// With counter 0 and A, B, C in the list, passing A empties its entry; the erase brings B to index
// 0, and B and C are shown.
void DS_CheckPointsManager::CheckPointsManager() {
  for (std::size_t i = 0; i < childs.size(); ++i) {
    if (!childs[i]) childs.erase(childs.begin() + static_cast<std::ptrdiff_t>(i));
    if (i >= childs.size()) break;
    if (static_cast<int>(i) == counter || i + 1 == childs.size()) childs[i]->SetActive(true);
  }
}

// Markers are separate objects that stay in their list, so checkPointNumber can index them while
// childs shrinks.
std::vector<platform::Ref<platform::GameObject>> DS_CheckPointsManager::CreateTempTransformArray() {
  std::vector<platform::Ref<platform::GameObject>> markers;
  for (const auto& checkpoint : childs) {
    platform::GameObject* marker = platform::CreateGameObject(kMarkerName);
    if (checkpoint) marker->transform().SetPosition(checkpoint->transform().position());
    markers.emplace_back(marker);
  }
  return markers;
}

void DS_CheckPointsManager::Update() {
  if (checkPointTriggered && !isRearranging) StartRoutine(ReArrangeCheckPoints());
}

platform::Routine DS_CheckPointsManager::ReArrangeCheckPoints() {
  // Keeps Update from starting a second routine during the wait; a checkpoint passed meanwhile
  // sets the trigger again for the next run.
  isRearranging = true;
  if (checkPointTriggered) {
    checkPointTriggered = false;
    co_await platform::Wait{kRearrangeDelay};
    CheckPointsManager();
  }
  if (InGameMode(GameMode::DrivingSchool)) UpdateMiniMapRoute();
  isRearranging = false;
}

void DS_CheckPointsManager::UpdateMiniMapRoute() {
  platform::MinimapRoute* route = Route();
  // After the last of three checkpoints the number is 3, past the end, so the destination stays.
  if (!route || checkPointNumber < 0 ||
      checkPointNumber >= static_cast<int>(tempTransforms.size())) {
    return;
  }
  if (platform::GameObject* marker =
          tempTransforms[static_cast<std::size_t>(checkPointNumber)].get()) {
    route->SetDestination(&marker->transform());
  }
}

}  // namespace game
