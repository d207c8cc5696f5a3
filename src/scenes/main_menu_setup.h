#pragma once
// What a designer tunes of the main menu, read from data/menu.json: its
// background, where the landing panel's title, coins and buttons sit, the
// loading lines, the card pictures' colours and the store link the share
// button sends.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/present/color.h"
#include "scenes/ui_layout.h"

namespace game::scenes {

/// Everything of the main menu a designer tunes.
struct MainMenuSetup {
  platform::Color background;
  /// The landing panel: "Title", "Coins", "Play", "Garage", "Settings", "Quit", "Share".
  UiLayout layout;
  std::vector<std::string> loadingMessages;
  /// Where the game can be had; the share button's text ends with it.
  std::string storeLink;

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static MainMenuSetup FromJson(const nlohmann::json& data, const std::string& fileName);
  /// data/menu.json.
  static const MainMenuSetup& Default();
};

}  // namespace game::scenes
