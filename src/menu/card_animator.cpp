/*
 * Builds one tween sequence per showing: a wait, the move to the target, the flips, then a turn
 * back to rest during which the card swells and shrinks. Start records the resting position and
 * plays the first run; later showings rewind the card from OnEnable and play again. Disabling the
 * card kills the running sequence.
 */
#include "menu/card_animator.h"

#include "platform/present/tween/tweener.h"

namespace game {

using platform::RotateMode;
using platform::Tweener;
using platform::Vec3;

void CardAnimator::Start() {
  initialLocalPosition = transform().localPosition();
  AnimateCard();
}

void CardAnimator::OnEnable() {
  // The first showing is Start's: the start position isn't known before it.
  if (!started()) return;
  if (cardImage) cardImage->SetEnabled(false);
  transform().SetLocalPosition(initialLocalPosition);
  transform().SetLocalRotation(platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  AnimateCard();
}

void CardAnimator::OnDisable() { Tweener::Kill(gameObject()); }

void CardAnimator::Play(const platform::AudioClipPtr& clip) {
  if (SoundSource && clip) SoundSource->PlayOneShot(clip, 0.5f);
}

void CardAnimator::AnimateCard() {
  Tweener::Kill(gameObject());
  // The callbacks run in later frames, so they hold a Ref and test it before touching the card.
  platform::Ref<CardAnimator> self = this;
  const float half = flipDuration * 0.5f;
  platform::Sequence sequence = Tweener::NewSequence();
  sequence.AppendInterval(startDelay);
  sequence.Append(
      Tweener::LocalMove(transform(), targetLocalPosition, moveDuration).SetEase(moveEase));
  for (int flip = 0; flip < flipCount; ++flip) {
    sequence.AppendCallback([self] {
      if (self) self->Play(self->swing);
    });
    sequence.Append(
        Tweener::LocalRotate(transform(), Vec3{0.0f, 180.0f, 0.0f}, half, RotateMode::FastBeyond360)
            .SetEase(flipEase));
    sequence.AppendCallback([self] {
      if (self) self->Play(self->swing);
    });
    sequence.Append(
        Tweener::LocalRotate(transform(), Vec3{0.0f, 360.0f, 0.0f}, half, RotateMode::FastBeyond360)
            .SetEase(flipEase));
  }
  // Up and back down with the last half flip; the picture shows once it has settled.
  sequence.Join(Tweener::Scale(transform(), Vec3{1.2f, 1.2f, 1.2f}, half)
                    .SetEase(scaleEase)
                    .SetLoops(2, platform::LoopType::Yoyo)
                    .OnComplete([self] {
                      if (!self || !self->cardImage) return;
                      self->Play(self->slash);
                      self->cardImage->SetEnabled(true);
                    }));
  sequence.Append(Tweener::LocalRotate(transform(), Vec3{0.0f}, half).SetEase(flipEase));
  sequence.OnComplete([self] {
    if (self) self->transform().SetLocalRotation(platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  });
  // Kill is called with this same object, so the target is what lets OnDisable or a replay find
  // this sequence and stop it.
  sequence.SetTarget(gameObject());
}

}  // namespace game
