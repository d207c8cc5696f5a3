/*
 * Turns a component's scene settings into a tween and keeps the handle for later control.
 * CreateTween saves the start state through Snapshot the first time and restores it on later
 * calls, then Build picks the Tweener call for the animation type and the settings are chained on.
 * Awake, Play and Restart create a tween only when none is active, so a killed one is set up
 * afresh from the original start. The control methods otherwise pass straight to the handle, which
 * ignores them once its tween is killed.
 */
#include "platform/present/tween/tween_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/present/tween/tweener.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

GameObject* TweenAnimation::Target() const {
  if (targetObject) return targetObject.get();
  return &gameObject();
}

// Returns an empty handle, after a warning, when the target lacks the component its type needs.
Tween TweenAnimation::Build(GameObject& target) {
  Transform& t = target.transform();
  switch (animationType) {
    case AnimationType::Move:
      return Tweener::Move(t, endValueV3, duration);
    case AnimationType::LocalMove:
      return Tweener::LocalMove(t, endValueV3, duration);
    case AnimationType::Rotate:
      return Tweener::Rotate(t, endValueV3, duration, rotateMode);
    case AnimationType::LocalRotate:
      return Tweener::LocalRotate(t, endValueV3, duration, rotateMode);
    case AnimationType::Scale:
      return Tweener::Scale(t, endValueV3, duration);
    case AnimationType::Fade:
      // A canvas group wins over a graphic; Snapshot must look in the same order to restore what
      // was really faded.
      if (auto* group = target.GetComponent<CanvasGroup>())
        return Tweener::Fade(*group, endValueFloat, duration);
      if (auto* graphic = target.GetComponent<Graphic>())
        return Tweener::Fade(*graphic, endValueFloat, duration);
      break;
    case AnimationType::Color:
      if (auto* graphic = target.GetComponent<Graphic>())
        return Tweener::Color(*graphic, endValueColor, duration);
      break;
    case AnimationType::Fill:
      if (auto* image = target.GetComponent<Image>())
        return Tweener::Fill(*image, endValueFloat, duration);
      break;
    case AnimationType::AnchorPos:
      if (auto* rect = target.GetComponent<RectTransform>()) {
        return Tweener::AnchorPos(*rect, Vec2{endValueV3.x, endValueV3.y}, duration);
      }
      break;
  }
  Log::Warning("Tween animation \"" + id + "\" on " + target.name +
               " has nothing to animate of its kind");
  return {};
}

// Captures the property the animation type will change and returns a function that puts it back.
// The function may run much later, so it holds a Ref and checks it before writing. It is empty
// when the needed component is absent.
std::function<void()> TweenAnimation::Snapshot(GameObject& target) {
  Ref<Transform> t = &target.transform();
  switch (animationType) {
    case AnimationType::Move: {
      Vec3 p = t->position();
      return [t, p] {
        if (t) t->SetPosition(p);
      };
    }
    case AnimationType::LocalMove: {
      Vec3 p = t->localPosition();
      return [t, p] {
        if (t) t->SetLocalPosition(p);
      };
    }
    case AnimationType::Rotate:
    case AnimationType::LocalRotate: {
      // The local rotation serves both rotation types.
      Quat q = t->localRotation();
      return [t, q] {
        if (t) t->SetLocalRotation(q);
      };
    }
    case AnimationType::Scale: {
      Vec3 s = t->localScale();
      return [t, s] {
        if (t) t->SetLocalScale(s);
      };
    }
    case AnimationType::Fade:
      if (Ref<CanvasGroup> g = target.GetComponent<CanvasGroup>()) {
        float a = g->alpha;
        return [g, a] {
          if (g) g->alpha = a;
        };
      }
      // A graphic fades through the alpha of its colour, so saving the colour covers Fade too.
      [[fallthrough]];
    case AnimationType::Color:
      if (Ref<Graphic> g = target.GetComponent<Graphic>()) {
        platform::Color c = g->color;
        return [g, c] {
          if (g) g->color = c;
        };
      }
      break;
    case AnimationType::Fill:
      if (Ref<Image> img = target.GetComponent<Image>()) {
        float f = img->fillAmount;
        return [img, f] {
          if (img) img->fillAmount = f;
        };
      }
      break;
    case AnimationType::AnchorPos:
      if (Ref<RectTransform> r = target.GetComponent<RectTransform>()) {
        Vec2 p = r->anchoredPosition;
        return [r, p] {
          if (r) r->anchoredPosition = p;
        };
      }
      break;
  }
  return {};
}

void TweenAnimation::CreateTween() {
  GameObject* target = Target();
  if (!target) return;
  // A tween set up again after a kill starts from where the first one started.
  if (restoreStart_) {
    // Has to come before the new tween reads its values; otherwise a relative move of 5 from 0,
    // set up again after its end, would run from 5 to 10.
    restoreStart_();
  } else {
    // Taken before From can make the target jump.
    restoreStart_ = Snapshot(*target);
  }
  Tween t = Build(*target);
  // With nothing to animate, tween_ keeps its earlier handle.
  if (!t.IsActive()) return;
  t.SetEase(easeType)
      .SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetUpdate(isIndependentUpdate)
      .SetAutoKill(autoKill)
      .SetRelative(isRelative);
  if (!id.empty()) t.SetId(id);
  // The tween may outlast this component, so the callback checks a Ref instead of using a bare
  // `this`.
  Ref<TweenAnimation> self = this;
  t.OnComplete([self] {
    if (self) self->onComplete.Invoke();
  });
  // Comes after SetRelative because From uses that flag immediately. The target jumps to the end
  // value here, even if autoPlay is off and the tween is then paused.
  if (isFrom) t.From();
  tween_ = t;
}

void TweenAnimation::Awake() {
  // Restarted by id before it woke (its object was hidden): that tween stands.
  if (tween_.IsActive()) return;
  CreateTween();
  // Pausing an empty handle does nothing, so a failed CreateTween needs no check.
  if (!autoPlay) tween_.Pause();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Play() {
  // Covers a component not yet awake and a tween killed at its end. A finished tween kept by
  // autoKill = false is still active and ignores Play; it needs Restart.
  if (!tween_.IsActive()) CreateTween();
  tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
  if (!tween_.IsActive()) {
    // The new tween already begins at the saved start, so it needs no Restart of its own.
    CreateTween();
    return;
  }
  tween_.Restart();
}

void TweenAnimation::Rewind() {
  if (tween_.IsActive()) {
    tween_.Rewind();
  } else if (restoreStart_) {
    // The tween is gone but its start state is still known, so it is written back directly without
    // creating a new tween.
    restoreStart_();
  }
}

void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::Kill() { tween_.Kill(); }

int TweenAnimation::PlayById(const std::string& animationId) { return Tweener::Play(animationId); }

int TweenAnimation::RestartById(const std::string& animationId) {
  return Tweener::Restart(animationId);
}

}  // namespace platform
