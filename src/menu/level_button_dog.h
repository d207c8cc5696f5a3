#pragma once
// A level button that sets itself up from its list's saved progress: its number,
// its lock, and a highlight on the highest open level.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class LevelButtonDog : public platform::Behaviour {
 public:
  /// The button's level, counted from 1.
  int levelIndex = 1;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::GameObject> lockObj;
  /// Shown on the highest open level; never hidden here.
  platform::Ref<platform::GameObject> HoverImage;

  void OnEnable() override;

 protected:
  /// The number of open levels of this button's list.
  [[nodiscard]] virtual std::string ProgressKey() const;
};

}  // namespace game
