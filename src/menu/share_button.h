#pragma once
// The menu's share button: tells a friend about the game, with the store link.
#include <string>

#include "platform/core/platform.h"

namespace game {

class ShareButton : public platform::Behaviour {
 public:
  static constexpr const char* kShareText = "Check out this amazing bus simulator game! Play now: ";

  /// Where the game can be had; a setting of the menu (data/menu.json).
  std::string storeLink;

  /// The share text followed by the store link.
  [[nodiscard]] std::string Message() const { return kShareText + storeLink; }
  /// Hands the message to the device's plain-text share.
  void OnShareButtonClick();
};

}  // namespace game
