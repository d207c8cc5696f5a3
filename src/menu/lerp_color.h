#pragma once
// A material colour that swings between two colours, back and forth, for ever.
#include "platform/core/platform.h"
#include "platform/present/color.h"
#include "platform/present/renderer.h"

namespace game {

class LerPColor : public platform::Behaviour {
 public:
  platform::Color colorStart{1.0f, 0.0f, 0.0f, 1.0f};
  platform::Color colorEnd{1.0f, 1.0f, 1.0f, 1.0f};
  /// Seconds from one colour to the other.
  float duration = 0.1f;
  /// Its own renderer, taken before the first frame.
  platform::Ref<platform::Renderer> rend;

  void Start() override;
  void Update() override;
};

}  // namespace game
