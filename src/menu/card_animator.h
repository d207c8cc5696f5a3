#pragma once
// A mode card that flies in, flips a few times and reveals its picture.
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/tween/tween_ease.h"
#include "platform/present/ui/ui_image.h"

namespace game {

/// Plays the card's fly-in and flips when the menu first shows it, and again each time it is
/// shown.
class CardAnimator : public platform::Behaviour {
 public:
  platform::Vec3 targetLocalPosition{0.0f};
  float moveDuration = 1.0f;
  float flipDuration = 0.5f;
  int flipCount = 3;
  float startDelay = 0.5f;
  platform::Ease moveEase = platform::Ease::InOutQuad;
  platform::Ease flipEase = platform::Ease::InOutQuad;
  platform::Ease scaleEase = platform::Ease::OutQuad;
  /// The picture revealed at the end.
  platform::Ref<platform::Image> cardImage;
  platform::Ref<platform::AudioSource> SoundSource;
  /// Played when the picture is revealed, and at each half flip.
  platform::AudioClipPtr slash;
  platform::AudioClipPtr swing;
  /// Where the card starts, taken before its first frame.
  platform::Vec3 initialLocalPosition{0.0f};

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Builds and plays the card's tween sequence.
  void AnimateCard();

 private:
  void Play(const platform::AudioClipPtr& clip);
};

}  // namespace game
