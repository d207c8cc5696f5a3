/*
 * Plays a timed opening show and then runs a wrapping carousel of mode panels. Enabling the object
 * resets the indexes, hides panels and arrows, and starts the show as a routine; its end reveals
 * the current panel and then the arrows. From there each step records the old index, moves the
 * current one and slides both panels together. Tweens run alongside the routines, so the order on
 * screen rests on the pauses between them.
 */
#include "menu/mode_navigation.h"

#include <cstddef>

#include "platform/present/tween/tweener.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_screen.h"

namespace game {

using platform::Ease;
using platform::Tweener;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void ShowButton(const platform::Ref<platform::Button>& button, bool on) {
  if (button) button->gameObject().SetActive(on);
}

void PlaceAt(platform::Transform& t, float x) { t.SetLocalPosition(platform::Vec3{x, 0.0f, 0.0f}); }

}  // namespace

void ModeNavigation::OnEnable() {
  currentIndex = 0;
  previousIndex = 0;
  if (DummyR3) DummyR3->alpha = 1.0f;
  if (dummyrender3) dummyrender3->transform().SetLocalPosition(platform::Vec3{500.0f, 0.0f, 0.0f});
  // An earlier carousel step may have left the first panel off to one side, so it is put back in
  // the centre before the show reveals it.
  if (!modePanels.empty() && modePanels.front()) PlaceAt(modePanels.front()->transform(), 0.0f);
  for (const auto& panel : modePanels) Show(panel, false);
  ShowButton(leftButton, false);
  ShowButton(rightButton, false);
  StartRoutine(ShowDummyPanel());
}

void ModeNavigation::EnableImage(platform::RectTransform* render) {
  if (!render) return;
  if (auto* image = render->gameObject().GetComponent<platform::Image>()) image->SetEnabled(true);
}

// The arrows come on last, so they can't step the carousel during the show. With a
// transitionDuration of 0.5 the five moves take 2.5 s, and the waits of 0.2 and 0.8 s bring the
// whole to about 3.5 s.
platform::Routine ModeNavigation::ShowDummyPanel() {
  Show(dummyPanel, true);
  co_await MoveDummyRender(dummyrender1.get(), -200.0f);
  // Switched on only after the move, so a picture whose image is still off appears in place.
  EnableImage(dummyrender1.get());
  co_await MoveDummyRender(dummyrender2.get(), 200.0f);
  EnableImage(dummyrender2.get());
  co_await MoveDummyRender(dummyrender3.get(), 0.0f);
  EnableImage(dummyrender3.get());
  co_await platform::Wait{0.2f};
  co_await MoveDummyRender(dummyrender1.get(), -600.0f);
  co_await MoveDummyRender(dummyrender2.get(), 600.0f);
  co_await MoveAndFadeDummyRender(dummyrender3.get(), -131.0f, DummyR3.get(), firstPanel.get());
  co_await platform::Wait{0.8f};
  Show(dummyPanel, false);
  ShowButton(leftButton, true);
  ShowButton(rightButton, true);
}

platform::Routine ModeNavigation::MoveDummyRender(platform::RectTransform* render,
                                                  float positionX) {
  // Without a render there is nothing to move, but the pause below still runs and the show keeps
  // its timing.
  if (render) {
    Tweener::LocalMoveX(render->transform(), positionX, 0.2f)
        .SetEase(Ease::InOutQuad)
        .SetTarget(render->gameObject());
  }
  // The picture moves while the pause runs: the step is over once the pause is.
  co_await platform::Wait{transitionDuration};
}

// Starts its tweens and returns on the next frame without waiting for them; the caller's 0.8 s
// pause covers the fade-out.
platform::Routine ModeNavigation::MoveAndFadeDummyRender(platform::RectTransform* render,
                                                         float positionX,
                                                         platform::CanvasGroup* fadeOutGroup,
                                                         platform::CanvasGroup* fadeInGroup) {
  if (render) {
    Tweener::LocalMoveX(render->transform(), positionX, 1.0f)
        .SetEase(Ease::InOutQuad)
        .SetTarget(render->gameObject());
  }
  if (fadeOutGroup) Tweener::Fade(*fadeOutGroup, 0.0f, 0.8f).SetEase(Ease::InOutQuad);
  if (fadeInGroup) Tweener::Fade(*fadeInGroup, 1.0f, 1.0f).SetEase(Ease::InOutQuad);
  UpdatePanels();
  co_await platform::NextFrame{};
}

void ModeNavigation::UpdatePanels() {
  for (std::size_t i = 0; i < modePanels.size(); ++i) {
    Show(modePanels[i], static_cast<int>(i) == currentIndex);
  }
}

void ModeNavigation::ShowNextMode() {
  const int count = static_cast<int>(modePanels.size());
  if (count == 0) return;
  previousIndex = currentIndex;
  // Wraps at the end: with three panels, index 2 goes to 0.
  currentIndex = currentIndex + 1 >= count ? 0 : currentIndex + 1;
  AnimateTransition(static_cast<float>(platform::Screen::width));
}

void ModeNavigation::ShowPreviousMode() {
  const int count = static_cast<int>(modePanels.size());
  if (count == 0) return;
  previousIndex = currentIndex;
  // Wraps at the start: with three panels, index 0 goes to 2.
  currentIndex = currentIndex - 1 < 0 ? count - 1 : currentIndex - 1;
  AnimateTransition(-static_cast<float>(platform::Screen::width));
}

// The sign of `direction` picks the side. At a width of 1920, the next mode starts at x = 1920 and
// slides to 0 while the old one leaves for -1920; the previous mode mirrors this. Both indexes
// must already be set and within the list.
void ModeNavigation::AnimateTransition(float direction) {
  platform::GameObject* next = modePanels[static_cast<std::size_t>(currentIndex)].get();
  platform::GameObject* old = modePanels[static_cast<std::size_t>(previousIndex)].get();
  if (!next) return;
  next->SetActive(true);
  PlaceAt(next->transform(), direction);
  // With a single panel old and next are the same object, which must only slide in.
  if (old && old != next) {
    Tweener::LocalMoveX(old->transform(), -direction, transitionDuration)
        .SetEase(Ease::InOutQuad)
        .SetTarget(*old);
  }
  platform::Ref<ModeNavigation> self = this;
  // Copied because another press overwrites previousIndex before this slide has ended.
  const int oldIndex = previousIndex;
  Tweener::LocalMoveX(next->transform(), 0.0f, transitionDuration)
      .SetEase(Ease::InOutQuad)
      .SetTarget(*next)
      .OnComplete([self, oldIndex] {
        // A quick second press may have brought the old panel back as the current one.
        if (!self || oldIndex == self->currentIndex) return;
        Show(self->modePanels[static_cast<std::size_t>(oldIndex)], false);
      });
}

}  // namespace game
