#include "menu/image_fader.h"

#include <algorithm>

#include "ui/upright_place.h"

namespace game {

void ImageFader::Start() {
  if (!scrollbar) return;
  platform::Ref<ImageFader> self = this;
  // The listener outlives nothing: it stops acting once the fader is gone.
  scrollbar->onValueChanged.AddListener([self](float v) {
    if (self) self->OnScroll(v);
  });
}

void ImageFader::OnScroll(float v) {
  const float alpha = std::clamp(1.0f - 2.0f * v, 0.0f, 1.0f);
  for (const auto& group : images) {
    if (group) group->alpha = alpha;
  }
  if (!busImage) return;
  const float s = std::clamp(1.0f - v, 0.0f, 1.0f);
  // A picture with a place of its own upright keeps its upright size as it shrinks.
  if (auto* upright = busImage->GetComponent<UprightPlace>()) {
    upright->factor = s;
    upright->Apply();
    return;
  }
  busImage->transform().SetLocalScale(platform::Vec3{s, s, 1.0f});
}

}  // namespace game
