#include "ui/attention_pop.h"

#include "platform/present/tween/tweener.h"
#include "ui/upright_place.h"

namespace game {

void AttentionPop::Pop() {
  // Ending the pop under way puts the control back at its layout's size first.
  tween_.Kill();
  layoutScale_ = transform().localScale();
  platform::Ref<AttentionPop> self = this;
  tween_ = platform::Tweener::Virtual(1.0f, peak, duration,
                                      [self](float swell) {
                                        if (self) self->Swell(swell);
                                      })
               .SetTarget(gameObject())
               .SetLoops(2, platform::LoopType::Yoyo)
               .OnKill([self] {
                 if (self) self->Swell(1.0f);
               });
}

// A control hidden mid-pop comes back at its layout's size.
void AttentionPop::OnDisable() { tween_.Kill(); }

// Nothing is left to put back on a control going away.
void AttentionPop::OnDestroy() {
  tween_.OnKill(nullptr);
  tween_.Kill();
}

void AttentionPop::Swell(float swell) {
  if (auto* upright = GetComponent<UprightPlace>()) {
    upright->factor = swell;
    upright->Apply();
    return;
  }
  transform().SetLocalScale(
      platform::Vec3{layoutScale_.x * swell, layoutScale_.y * swell, layoutScale_.z});
}

}  // namespace game
