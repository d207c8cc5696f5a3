/*
 * Builds tweens, controls them by id or target, and steps them once a frame. Each shortcut wraps
 * an object's value in a getter and a setter, puts them in a core, registers the core with
 * TweenSystem and returns a Tween handle to it. Control calls walk a copy of the system's list and
 * act through such handles. AfterRoutines advances the cores that are due, ends the finished ones
 * and prunes the list last. Setters hold raw pointers, so the target given to a tween is what
 * tells the system that the object behind it is gone.
 */
#include "platform/present/tween/tweener.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/tween/tween_animation.h"
#include "platform/present/tween/tween_core.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"

namespace platform {

using tween_detail::QuatTween;
using tween_detail::SequenceCore;
using tween_detail::TweenCore;
using tween_detail::ValueTween;

namespace {

TweenSystem& System() { return Engine::Get().GetSystem<TweenSystem>(); }

// The defaults are copied here, so changing them later affects only new tweens. A negative
// duration becomes 0. createdFrame must be set because AfterRoutines uses it to leave the tween
// alone during the frame it was made in.
void Register(const std::shared_ptr<TweenCore>& core, float duration) {
  core->duration = std::max(0.0f, duration);
  core->ease = Tweener::defaultEase;
  core->autoKill = Tweener::defaultAutoKill;
  core->createdFrame = Time::frameCount;
  System().Add(core);
}

// Nothing is read through the getter yet; ValueTween does that in Startup or ApplyFrom. The end is
// stored as given, because with `relative` set it is added to the current value at that point. A
// null target leaves the tween without one.
template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
           const Object* target) {
  auto core = std::make_shared<ValueTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = end;
  Register(core, duration);
  Tween tween(core);
  if (target) tween.SetTarget(*target);
  return tween;
}

// The same steps as Make, but on QuatTween: rotations are not blended as start plus a share of the
// change, and Mix has no overload for Quat.
Tween MakeRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                   float duration, const Object* target) {
  auto core = std::make_shared<QuatTween>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = end;
  Register(core, duration);
  Tween tween(core);
  if (target) tween.SetTarget(*target);
  return tween;
}

bool MatchesTarget(const TweenCore& core, const Object& target) {
  // The check for a gone target comes first because core.target is a raw pointer, which the
  // dynamic_cast below would follow.
  if (!core.hasTarget || core.TargetGone()) return false;
  if (core.target == &target) return true;
  auto* go = dynamic_cast<const GameObject*>(&target);
  auto* component = dynamic_cast<const Component*>(core.target);
  // A game object also matches tweens on its components. It does not work the other way: asking
  // for a component does not find tweens aimed at its game object.
  return go && component && &component->gameObject() == go;
}

// Nested tweens are left out because their sequence drives them; stepping or controlling them here
// as well would move them twice.
bool Live(const std::shared_ptr<TweenCore>& core) { return core && !core->killed && !core->nested; }

template <class Match, class Act>
int ForTweens(Match match, Act act) {
  int count = 0;
  // A snapshot: acting on one tween may create or kill others.
  auto snapshot = System().tweens();
  for (const auto& core : snapshot) {
    // Tested when the tween's turn comes, not when the snapshot is taken, so one that an earlier
    // act killed or put into a sequence is skipped and not counted.
    if (!Live(core) || !match(*core)) continue;
    Tween handle(core);
    act(handle);
    ++count;
  }
  return count;
}

// Tween animations whose tween has been killed come back to life on Play or Restart.
template <class Act>
int ForDeadAnimations(std::string_view id, Act act) {
  int count = 0;
  // An animation whose tween is still active is passed over, as the id search over the tweens
  // covers that one.
  for (TweenAnimation* anim : FindObjectsOfType<TweenAnimation>(true)) {
    if (anim->id != id || anim->tween().IsActive()) continue;
    act(*anim);
    ++count;
  }
  return count;
}

// The lambda keeps a view, not a copy of the text, so it must not outlive the caller's string. The
// uses here finish within the call.
auto ById(std::string_view id) {
  return [id](const TweenCore& c) { return c.stringId == id; };
}
auto ByIntId(int id) {
  return [id](const TweenCore& c) { return c.intId && *c.intId == id; };
}

}  // namespace

// type_identity_t keeps the two functions out of type deduction, so T comes from `end` alone and
// plain lambdas can be passed. A literal 5 therefore makes an int tween, and 5.0f a float tween.
template <class T>
Tween Tweener::To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  return Make<T>(std::move(getter), std::move(setter), end, duration, nullptr);
}

template <>
Tween Tweener::To<Quat>(std::type_identity_t<std::function<Quat()>> getter,
                        std::type_identity_t<std::function<void(Quat)>> setter, Quat end,
                        float duration) {
  return MakeRotation(std::move(getter), std::move(setter), end, duration, nullptr);
}

// The body of To is in this file, so other files can link only against the types listed here. A
// new type needs a line here and a Mix overload in tween_core.h.
template Tween Tweener::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweener::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweener::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween Tweener::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
// Color is written with its namespace because within Tweener the plain name means the member
// function Color.
template Tween Tweener::To<platform::Color>(std::function<platform::Color()>,
                                            std::function<void(platform::Color)>, platform::Color,
                                            float);

Tween Tweener::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  // Both lambdas share ownership of this number, so it lives as long as the tween's functions do.
  // From 2 to 5 with a Linear ease, the halfway step stores 3.5 and then hands 3.5 to onValue,
  // which may be empty.
  auto value = std::make_shared<float>(from);
  return Make<float>([value] { return *value; },
                     [value, onValue = std::move(onValue)](float v) {
                       *value = v;
                       if (onValue) onValue(v);
                     },
                     to, duration, nullptr);
}

// ---- transforms ----

Tween Tweener::Move(Transform& t, const Vec3& to, float duration) {
  // The lambdas capture a pointer to the transform itself. Passing it as the target too lets the
  // system drop the tween once the transform is destroyed, and lets Kill find it. The shortcuts
  // below follow the same pattern.
  Transform* tr = &t;
  return Make<Vec3>([tr] { return tr->position(); }, [tr](Vec3 v) { tr->SetPosition(v); }, to,
                    duration, tr);
}

namespace {

// Each step reads the whole position afresh and replaces one component, so tweens on different
// axes can run together and other code may move the remaining axes. MoveX to 5 from (1, 2, 3) with
// a Linear ease is at (3, 2, 3) halfway.
Tween MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
  Transform* tr = &t;
  auto get = [tr, axis, local] { return (local ? tr->localPosition() : tr->position())[axis]; };
  auto set = [tr, axis, local](float v) {
    if (local) {
      Vec3 p = tr->localPosition();
      p[axis] = v;
      tr->SetLocalPosition(p);
      return;
    }
    Vec3 p = tr->position();
    p[axis] = v;
    tr->SetPosition(p);
  };
  return Make<float>(get, set, to, duration, tr);
}

Tween RotateEuler(Transform& t, const Vec3& to, float duration, RotateMode mode, bool local) {
  Transform* tr = &t;
  // This mode tweens the three angles as plain numbers, so going from 0 to 720 degrees makes two
  // full turns. The other way below turns the goal into a quaternion first, where 720 degrees
  // equals no turn at all and 350 is reached by going back 10.
  if (mode == RotateMode::FastBeyond360) {
    auto get = [tr, local] { return local ? tr->localEulerAngles() : tr->eulerAngles(); };
    auto set = [tr, local](Vec3 e) {
      if (local) {
        tr->SetLocalEulerAngles(e);
      } else {
        tr->SetEulerAngles(e);
      }
    };
    return Make<Vec3>(get, set, to, duration, tr);
  }
  auto get = [tr, local] { return local ? tr->localRotation() : tr->rotation(); };
  auto set = [tr, local](Quat q) {
    if (local) {
      tr->SetLocalRotation(q);
    } else {
      tr->SetRotation(q);
    }
  };
  return MakeRotation(get, set, Euler(to), duration, tr);
}

}  // namespace

Tween Tweener::MoveX(Transform& t, float to, float d) { return MoveAxis(t, 0, to, d, false); }
Tween Tweener::MoveY(Transform& t, float to, float d) { return MoveAxis(t, 1, to, d, false); }
Tween Tweener::MoveZ(Transform& t, float to, float d) { return MoveAxis(t, 2, to, d, false); }

Tween Tweener::LocalMove(Transform& t, const Vec3& to, float duration) {
  Transform* tr = &t;
  return Make<Vec3>([tr] { return tr->localPosition(); }, [tr](Vec3 v) { tr->SetLocalPosition(v); },
                    to, duration, tr);
}

Tween Tweener::LocalMoveX(Transform& t, float to, float d) { return MoveAxis(t, 0, to, d, true); }
Tween Tweener::LocalMoveY(Transform& t, float to, float d) { return MoveAxis(t, 1, to, d, true); }
Tween Tweener::LocalMoveZ(Transform& t, float to, float d) { return MoveAxis(t, 2, to, d, true); }

Tween Tweener::Rotate(Transform& t, const Vec3& to, float duration, RotateMode mode) {
  return RotateEuler(t, to, duration, mode, false);
}

Tween Tweener::Rotate(Transform& t, const Quat& to, float duration) {
  Transform* tr = &t;
  return MakeRotation([tr] { return tr->rotation(); }, [tr](Quat q) { tr->SetRotation(q); }, to,
                      duration, tr);
}

Tween Tweener::LocalRotate(Transform& t, const Vec3& to, float duration, RotateMode mode) {
  return RotateEuler(t, to, duration, mode, true);
}

Tween Tweener::Scale(Transform& t, const Vec3& to, float duration) {
  Transform* tr = &t;
  return Make<Vec3>([tr] { return tr->localScale(); }, [tr](Vec3 v) { tr->SetLocalScale(v); }, to,
                    duration, tr);
}

Tween Tweener::Scale(Transform& t, float to, float duration) {
  return Scale(t, Vec3{to}, duration);
}

// ---- UI ----

Tween Tweener::AnchorPos(RectTransform& rect, const Vec2& to, float duration) {
  RectTransform* r = &rect;
  return Make<Vec2>([r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; },
                    to, duration, r);
}

// Writes x alone, so it can run beside AnchorPosY; a tween from AnchorPos would overwrite both
// components.
Tween Tweener::AnchorPosX(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return Make<float>([r] { return r->anchoredPosition.x; },
                     [r](float v) { r->anchoredPosition.x = v; }, to, duration, r);
}

Tween Tweener::AnchorPosY(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return Make<float>([r] { return r->anchoredPosition.y; },
                     [r](float v) { r->anchoredPosition.y = v; }, to, duration, r);
}

Tween Tweener::Fill(Image& image, float to, float duration) {
  Image* img = &image;
  // Back and Elastic eases pass their goal on the way: filling to 1 with OutBack peaks at about
  // 1.1, which is stored as 1.
  return Make<float>([img] { return img->fillAmount; },
                     [img](float v) { img->fillAmount = std::clamp(v, 0.0f, 1.0f); }, to, duration,
                     img);
}

Tween Tweener::Fade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return Make<float>([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration, g);
}

Tween Tweener::Fade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return Make<float>([g] { return g->alpha; },
                     [g](float v) { g->alpha = std::clamp(v, 0.0f, 1.0f); }, to, duration, g);
}

// Writes all four channels, alpha included. Beside a Fade on the same graphic, the tween later in
// the system's list decides the alpha of the frame.
Tween Tweener::Color(Graphic& graphic, const platform::Color& to, float duration) {
  Graphic* g = &graphic;
  return Make<platform::Color>([g] { return g->color; }, [g](platform::Color c) { g->color = c; },
                               to, duration, g);
}

// The getter is read only when the start value is captured. A value that a listener or the player
// sets during the tween is overwritten at the next step.
Tween Tweener::Scroll(Scrollbar& scrollbar, float to, float duration) {
  Scrollbar* s = &scrollbar;
  return Make<float>([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration, s);
}

Tween Tweener::Value(Slider& slider, float to, float duration) {
  Slider* s = &slider;
  return Make<float>([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration, s);
}

// ---- other ----

Tween Tweener::Velocity(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                        const Vec3& to, float duration) {
  // The functions do not reveal which object they touch, so no target is set. Until the caller
  // sets one on the returned handle, Kill by target does not find this tween and the object's end
  // does not stop it.
  return Make<Vec3>(std::move(getter), std::move(setter), to, duration, nullptr);
}

Tween Tweener::Volume(AudioSource& source, float to, float duration) {
  AudioSource* s = &source;
  return Make<float>([s] { return s->volume; },
                     [s](float v) { s->volume = std::clamp(v, 0.0f, 1.0f); }, to, duration, s);
}

Sequence Tweener::NewSequence() {
  // Register is not used because it would replace the sequence's Linear ease with defaultEase and
  // so bend the timing of all its parts. The duration is not set either, as SequenceCore works out
  // its own loop length.
  auto core = std::make_shared<SequenceCore>();
  core->autoKill = defaultAutoKill;
  core->createdFrame = Time::frameCount;
  System().Add(core);
  return Sequence(core);
}

// ---- control ----

int Tweener::Kill(const Object& target, bool complete) {
  return ForTweens([&](const TweenCore& c) { return MatchesTarget(c, target); },
                   [complete](Tween& t) { t.Kill(complete); });
}

int Tweener::Kill(std::string_view id, bool complete) {
  return ForTweens(ById(id), [complete](Tween& t) { t.Kill(complete); });
}

int Tweener::Kill(int id, bool complete) {
  return ForTweens(ByIntId(id), [complete](Tween& t) { t.Kill(complete); });
}

int Tweener::KillAll(bool complete) {
  return ForTweens([](const TweenCore&) { return true; },
                   [complete](Tween& t) { t.Kill(complete); });
}

// The count adds the tweens found by id and the animations brought back to life.
int Tweener::Play(std::string_view id) {
  return ForTweens(ById(id), [](Tween& t) { t.Play(); }) +
         ForDeadAnimations(id, [](TweenAnimation& a) { a.Play(); });
}

// Animations without an active tween are not looked for, since they have nothing to pause.
// Complete does the same, while Rewind does include them.
int Tweener::Pause(std::string_view id) {
  return ForTweens(ById(id), [](Tween& t) { t.Pause(); });
}

int Tweener::Restart(std::string_view id) {
  return ForTweens(ById(id), [](Tween& t) { t.Restart(); }) +
         ForDeadAnimations(id, [](TweenAnimation& a) { a.Restart(); });
}

int Tweener::Rewind(std::string_view id) {
  return ForTweens(ById(id), [](Tween& t) { t.Rewind(); }) +
         ForDeadAnimations(id, [](TweenAnimation& a) { a.Rewind(); });
}

int Tweener::Complete(std::string_view id) {
  return ForTweens(ById(id), [](Tween& t) { t.Complete(); });
}

// The number versions look at tweens only, because a TweenAnimation is matched by its text id.
int Tweener::Play(int id) {
  return ForTweens(ByIntId(id), [](Tween& t) { t.Play(); });
}
int Tweener::Pause(int id) {
  return ForTweens(ByIntId(id), [](Tween& t) { t.Pause(); });
}
int Tweener::Restart(int id) {
  return ForTweens(ByIntId(id), [](Tween& t) { t.Restart(); });
}
int Tweener::Rewind(int id) {
  return ForTweens(ByIntId(id), [](Tween& t) { t.Rewind(); });
}
int Tweener::Complete(int id) {
  return ForTweens(ByIntId(id), [](Tween& t) { t.Complete(); });
}

// No snapshot is needed, as nothing is changed on the way. A tween waiting out its delay counts as
// tweening; a paused or completed one does not.
bool Tweener::IsTweening(const Object& target) {
  for (const auto& core : System().tweens()) {
    if (Live(core) && core->playing && !core->complete && MatchesTarget(*core, target)) return true;
  }
  return false;
}

// Paused tweens count, and so do completed ones kept because autoKill is off. One whose target is
// gone is left out even before the next step removes it from the list.
int Tweener::TotalActiveTweens() {
  return static_cast<int>(std::count_if(System().tweens().begin(), System().tweens().end(),
                                        [](const auto& c) { return Live(c) && !c->TargetGone(); }));
}

int Tweener::TotalPlayingTweens() {
  return static_cast<int>(std::count_if(
      System().tweens().begin(), System().tweens().end(),
      [](const auto& c) { return Live(c) && !c->TargetGone() && c->playing && !c->complete; }));
}

std::vector<Tween> Tweener::TweensById(std::string_view id) {
  std::vector<Tween> found;
  ForTweens(ById(id), [&](Tween& t) { found.push_back(t); });
  return found;
}

// ---- the system ----

void TweenSystem::Add(const std::shared_ptr<TweenCore>& core) { tweens_.push_back(core); }

// Walks by index and re-reads the size each time, because callbacks may add to the list; iterators
// would not survive its growth.
void TweenSystem::AfterRoutines() {
  updating_ = true;
  const int frame = Time::frameCount;
  // Tweens made by callbacks during this walk join at the end and wait for the next frame.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // A copy of the pointer, not a reference into the list: a callback that adds a tween may
    // reallocate the list while this core is advancing.
    std::shared_ptr<TweenCore> core = tweens_[i];
    if (!Live(core) || !core->playing || core->complete) continue;
    if (core->createdFrame == frame) continue;
    if (core->TargetGone()) {
      // Sets the flag directly and does not go through Kill(); the Prune at the end of the walk
      // then drops the core.
      core->killed = true;
      continue;
    }
    core->Advance(core->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
    // A callback may have killed the tween during Advance, hence the second test. Without autoKill
    // the finished tween stays in the list, stopped, and can still be restarted by id.
    if (core->complete && !core->killed) {
      core->playing = false;
      if (core->autoKill) core->Kill();
    }
  }
  // Must be cleared before Prune, which returns at once while it is set.
  updating_ = false;
  Prune();
}

// During the walk nothing may be erased, as the later cores would move down and the index would
// skip one. Nested cores are dropped as well as killed ones: their sequence's items hold them from
// then on.
void TweenSystem::Prune() {
  if (updating_) return;
  std::erase_if(tweens_, [](const auto& core) { return core->killed || core->nested; });
}

}  // namespace platform
