#pragma once
// Hands out objects made from one template and takes them back, so effects
// that come and go are made once. The pool never shrinks or destroys.
#include <vector>

#include "platform/core/platform.h"

namespace game {

class ObjectPool : public platform::Behaviour {
 public:
  platform::Template templateObject;
  std::vector<platform::Ref<platform::GameObject>> objects;

  /// The first object not active itself, switched on; else a new copy of the
  /// template (in the template's own active state), added at the end.
  platform::GameObject* GetObject();
  /// Switches `obj` off; it stays in the pool (an object the pool did not make is only switched
  /// off).
  void ReturnObject(platform::GameObject* obj);
  /// Switches off every object of the pool that still exists.
  void ClearPool();
};

}  // namespace game
