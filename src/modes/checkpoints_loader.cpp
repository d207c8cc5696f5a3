#include "modes/checkpoints_loader.h"

#include <algorithm>
#include <vector>

namespace game {

void CheckpointsLoader::OnEnable() {
  _counter = 0;
  const std::vector<platform::Transform*>& children = transform().children();
  const int count = static_cast<int>(children.size());
  // The last checkpoint keeps the visibility the scene gave it.
  for (int i = 0; i + 1 < count; ++i) {
    children[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
  }
  CheckpointCount = count;
  CancelInvoke(kCheckCall);
  InvokeRepeating(kCheckCall, kCheckSeconds, kCheckSeconds, [this] { CheckTarget(); });
}

void CheckpointsLoader::OnDisable() { CancelInvoke(kCheckCall); }

void CheckpointsLoader::changeTarget() { ++_counter; }

void CheckpointsLoader::CheckTarget() {
  const std::vector<platform::Transform*>& children = transform().children();
  // The count is class-wide; another chain's never reaches past this one's children.
  const int count = std::min(CheckpointCount, static_cast<int>(children.size()));
  if (_counter < 0 || _counter > count - 1) return;
  children[static_cast<std::size_t>(_counter)]->gameObject().SetActive(true);
}

}  // namespace game
