#pragma once
// A panel too tall for a phone held upright at a thumb's size, shown there a page at a time:
// sideways every page stands side by side as designed; upright only the page turned to, with
// a button on the first that turns to the next, and a step back from a later page to the
// one before it.
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// On the panel: which of its parts show, held upright or sideways.
class UprightPages : public platform::Behaviour {
 public:
  /// Each page's parts, first page first.
  std::vector<std::vector<platform::Ref<platform::GameObject>>> pages;
  /// Shown upright on every page but the last: turns to the next.
  platform::Ref<platform::GameObject> nextButton;

  int page() const { return page_; }
  void TurnToNext();
  /// Upright on a later page: turns back one and returns true; else false (the panel's own
  /// back then leaves it).
  bool StepBack();
  /// Shows the parts the screen as it is now wants.
  void Apply();

  void OnEnable() override;
  void Update() override;

 private:
  int page_ = 0;
};

}  // namespace game
