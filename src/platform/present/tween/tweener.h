#pragma once
// The tween library's front door: tweens of numbers, vectors, colours and
// rotations through a getter and a setter, shortcuts for transforms, UI
// elements and sounds, sequences, and control by id or target.
//
// Tweens run in the "tweens" phase of the frame (after routines, before
// LateUpdate), on game time unless SetUpdate(true) asks for unscaled time, so
// a time scale of 0 freezes them. A tween made during a frame takes its first
// step on the next frame and captures its start value when its delay is over.
// The default ease is OutQuad (Tweener::defaultEase).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/tween/tween.h"

namespace platform {

class AudioSource;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Scrollbar;
class Slider;
class Transform;

namespace tween_detail {
class TweenCore;
}

class Tweener {
 public:
  /// The ease of every new tween (sequences start Linear).
  static inline Ease defaultEase = Ease::OutQuad;
  static inline bool defaultAutoKill = true;

  /// Tweens the value a getter reads to `end` through the setter. T is float,
  /// int (rounded), Vec2, Vec3, Color or Quat (the shortest way).
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  /// A value of the tween's own from `from` to `to`, handed to `onValue` at every step.
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);

  // ---- transforms ----
  static Tween Move(Transform& t, const Vec3& to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween LocalMove(Transform& t, const Vec3& to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);
  /// To the world rotation of Euler angles `to` (degrees).
  static Tween Rotate(Transform& t, const Vec3& to, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Transform& t, const Quat& to, float duration);
  static Tween LocalRotate(Transform& t, const Vec3& to, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform& t, const Vec3& to, float duration);
  static Tween Scale(Transform& t, float to, float duration);

  // ---- UI ----
  static Tween AnchorPos(RectTransform& rect, const Vec2& to, float duration);
  static Tween AnchorPosX(RectTransform& rect, float to, float duration);
  static Tween AnchorPosY(RectTransform& rect, float to, float duration);
  /// An image's fill amount, kept within 0..1.
  static Tween Fill(Image& image, float to, float duration);
  /// The alpha of a graphic's colour (images, texts).
  static Tween Fade(Graphic& graphic, float to, float duration);
  static Tween Fade(CanvasGroup& group, float to, float duration);
  static Tween Color(Graphic& graphic, const platform::Color& to, float duration);
  /// A scroll bar's value, telling its listeners at every step.
  static Tween Scroll(Scrollbar& scrollbar, float to, float duration);
  /// A slider's value, telling its listeners at every step.
  static Tween Value(Slider& slider, float to, float duration);

  // ---- other ----
  /// A velocity (or any vector) read and written at every step, e.g. a body's.
  static Tween Velocity(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                        const Vec3& to, float duration);
  static Tween Volume(AudioSource& source, float to, float duration);

  static Sequence NewSequence();

  // ---- control; each returns how many tweens it touched ----
  /// Tweens whose target is `target` (for an object, also those on its components).
  static int Kill(const Object& target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(int id, bool complete = false);
  static int KillAll(bool complete = false);
  /// By id, including the tween animations set up on objects with that id.
  static int Play(std::string_view id);
  static int Pause(std::string_view id);
  static int Restart(std::string_view id);
  static int Rewind(std::string_view id);
  static int Complete(std::string_view id);
  static int Play(int id);
  static int Pause(int id);
  static int Restart(int id);
  static int Rewind(int id);
  static int Complete(int id);
  static bool IsTweening(const Object& target);
  /// Live tweens running on their own (not counting the parts of sequences).
  static int TotalActiveTweens();
  static int TotalPlayingTweens();
  /// The live tweens with this id.
  static std::vector<Tween> TweensById(std::string_view id);
};

template <>
Tween Tweener::To<Quat>(std::type_identity_t<std::function<Quat()>> getter,
                        std::type_identity_t<std::function<void(Quat)>> setter, Quat end,
                        float duration);

/// Steps every tween once a frame, in the tweens phase.
class TweenSystem : public EngineSystem {
 public:
  void Add(const std::shared_ptr<tween_detail::TweenCore>& core);
  void AfterRoutines() override;
  /// Tweens running on their own, killed ones still waiting to be dropped included.
  const std::vector<std::shared_ptr<tween_detail::TweenCore>>& tweens() const { return tweens_; }
  void Prune();

 private:
  std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;
  bool updating_ = false;
};

}  // namespace platform
