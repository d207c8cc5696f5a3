#pragma once
// The menu's mode carousel: an opening show of three pictures, then one mode
// card at a time, slid in from the side by the arrow buttons.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace game {

/// Plays the opening show each time it is enabled, then steps through `modePanels`.
class ModeNavigation : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> modePanels;
  /// Holds the three opening pictures; shown only during the opening show.
  platform::Ref<platform::GameObject> dummyPanel;
  platform::Ref<platform::RectTransform> dummyrender1;
  platform::Ref<platform::RectTransform> dummyrender2;
  platform::Ref<platform::RectTransform> dummyrender3;
  /// The third picture's alpha, faded out at the end of the show.
  platform::Ref<platform::CanvasGroup> DummyR3;
  /// Faded in at the end of the show.
  platform::Ref<platform::CanvasGroup> firstPanel;
  platform::Ref<platform::Button> leftButton;
  platform::Ref<platform::Button> rightButton;
  int currentIndex = 0;
  int previousIndex = 0;
  /// Slide time of the carousel, and the pause after each opening move.
  float transitionDuration = 0.5f;

  void OnEnable() override;

  void ShowNextMode();
  void ShowPreviousMode();

 private:
  platform::Routine ShowDummyPanel();
  platform::Routine MoveDummyRender(platform::RectTransform* render, float positionX);
  platform::Routine MoveAndFadeDummyRender(platform::RectTransform* render, float positionX,
                                           platform::CanvasGroup* fadeOutGroup,
                                           platform::CanvasGroup* fadeInGroup);
  void UpdatePanels();
  void AnimateTransition(float direction);
  /// Shows the picture of an opening render (its image starts off).
  static void EnableImage(platform::RectTransform* render);
};

}  // namespace game
