#include "ui/upright_pages.h"

#include "platform/present/ui/ui_screen.h"

namespace game {
namespace {

bool Upright() {
  const platform::Vec2 screen = platform::Screen::size();
  return screen.x < screen.y;
}

void Show(platform::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void UprightPages::TurnToNext() {
  if (page_ + 1 < static_cast<int>(pages.size())) ++page_;
  Apply();
}

bool UprightPages::StepBack() {
  if (!Upright() || page_ == 0) return false;
  --page_;
  Apply();
  return true;
}

void UprightPages::Apply() {
  const bool upright = Upright();
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const bool shown = !upright || static_cast<int>(k) == page_;
    for (const auto& part : pages[k]) Show(part.get(), shown);
  }
  Show(nextButton.get(), upright && page_ + 1 < static_cast<int>(pages.size()));
}

// Each time the panel opens it starts on its first page.
void UprightPages::OnEnable() {
  page_ = 0;
  Apply();
}

// The window may turn at any frame.
void UprightPages::Update() { Apply(); }

}  // namespace game
