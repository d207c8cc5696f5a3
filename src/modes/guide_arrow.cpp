/*
 * Each LateUpdate puts the arrow above the vehicle and turns it to the first shown target. The
 * minimap route is touched only when that target changes, with routed_ remembering the last one.
 */
#include "modes/guide_arrow.h"

#include "career/game_controller.h"
#include "platform/present/minimap/minimap_route.h"

namespace game {

platform::GameObject* GuideArrow::CurrentTarget() const {
  for (const auto& target : targets) {
    if (target && target->activeInHierarchy()) return target.get();
  }
  return nullptr;
}

// Disabling hides the route, so the memory is cleared here to have it set and shown again.
void GuideArrow::OnEnable() { routed_.reset(); }

void GuideArrow::OnDisable() {
  if (platform::MinimapRoute* map = route.get()) map->gameObject().SetActive(false);
}

void GuideArrow::LateUpdate() {
  platform::GameObject* vehicle = GameController::playerRef.get();
  platform::GameObject* target = CurrentTarget();
  if (!vehicle) return;
  const platform::Vec3 from = vehicle->transform().position();
  transform().SetPosition(from + platform::Vec3{0.0f, height, 0.0f});
  if (!target) return;
  platform::Vec3 heading = target->transform().position() - from;
  // Height is dropped to keep the arrow level: an offset of (3, 5, 4) becomes (3, 0, 4), of length
  // 5.
  heading.y = 0.0f;
  // Nearer than this the direction is unsteady or zero, so the arrow keeps its last heading.
  if (glm::length(heading) > 0.5f) {
    transform().SetRotation(platform::LookRotation(glm::normalize(heading)));
  }
  platform::MinimapRoute* map = route.get();
  if (!map || routed_.get() == target) return;
  routed_ = target;
  map->SetStart(&vehicle->transform());
  map->SetDestination(&target->transform());
  map->gameObject().SetActive(true);
}

}  // namespace game
