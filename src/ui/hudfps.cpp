#include "ui/hudfps.h"

#include <algorithm>
#include <climits>
#include <string>

namespace game {

void HUDFPS::Update() {
  if (platform::Time::unscaledTime <= _timer) return;
  const float frame = platform::Time::unscaledDeltaTime;
  // A frame of no length has no rate; wait for one that has.
  if (frame <= 0.0f) return;
  const double rate = std::min(1.0 / static_cast<double>(frame), static_cast<double>(INT_MAX));
  if (platform::Text* text = _fpsText.get())
    text->text = "FPS: " + std::to_string(static_cast<int>(rate));
  _timer = static_cast<float>(platform::Time::unscaledTime + _hudRefreshRate);
}

}  // namespace game
