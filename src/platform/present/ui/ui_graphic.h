#pragma once
// Something a UI draws: a colour and whether it takes pointer hits.
#include "platform/core/component.h"
#include "platform/present/color.h"

namespace platform {

class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  /// False lets pointer hits pass through to what lies below.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The alpha a renderer draws with: the colour's alpha times every canvas group's above.
  float EffectiveAlpha() const;
  /// Sets only the colour's alpha (what fades change).
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace platform
