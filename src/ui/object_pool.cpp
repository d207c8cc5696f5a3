/*
 * Treats an object's own active flag as the record of whether it is taken: GetObject looks for an
 * inactive one, and ReturnObject and ClearPool free objects by switching them off.
 */
#include "ui/object_pool.h"

namespace game {

platform::GameObject* ObjectPool::GetObject() {
  for (const auto& ref : objects) {
    platform::GameObject* obj = ref.get();
    if (obj && !obj->activeSelf()) {
      obj->SetActive(true);
      return obj;
    }
  }
  if (!templateObject) {
    platform::Log::Error("ObjectPool on \"" + objectName() + "\" has no template to copy");
    return nullptr;
  }
  platform::GameObject* made = platform::Instantiate(templateObject);
  // A failed copy goes back as null and is not listed.
  if (made) objects.emplace_back(made);
  return made;
}

void ObjectPool::ReturnObject(platform::GameObject* obj) {
  if (obj && obj->alive()) obj->SetActive(false);
}

void ObjectPool::ClearPool() {
  for (const auto& ref : objects) {
    if (platform::GameObject* obj = ref.get()) obj->SetActive(false);
  }
}

}  // namespace game
