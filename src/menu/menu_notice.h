#pragma once
// A short line on the menu when the saved state needs the player to know: a
// damaged store set aside, or progress that can't be kept on this computer.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class MenuNotice : public platform::Behaviour {
 public:
  static constexpr const char* kMovedAside =
      "Your saved progress was damaged. It has been set aside and the game starts afresh.";
  static constexpr const char* kNotKept =
      "Your progress can't be saved on this computer: it will be lost when you quit.";

  /// The notice's line; its object shows only while there is something to tell.
  platform::Ref<platform::Text> text;

  void Awake() override { Refresh(); }
  /// Shows the store's notice, or hides the line when there is none.
  void Refresh();
  /// The text for the store's notice; empty when there is nothing to tell.
  static std::string NoticeText();
};

}  // namespace game
