#pragma once
// How the main menu is laid out and what its loading panel says, read from
// data/menu.json: the places of its title, coin balance and the level and bus
// panels, the grid of level buttons, the row of bus buttons, and the loading
// lines with the time each shows.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/present/color.h"
#include "scenes/ui_layout.h"

namespace game::scenes {

/// Buttons laid out from a first place in rows of `columns`, one step apart.
struct ButtonGrid {
  int columns = 1;
  platform::Vec2 first{0.0f};
  /// x from one button to the next in a row, y from one row to the next.
  platform::Vec2 step{0.0f};
  platform::Vec2 size{0.0f};

  /// Where the button of index `i` (0 first) sits.
  [[nodiscard]] platform::Vec2 At(int i) const;
};

/// Everything of the main menu a designer tunes.
struct MainMenuSetup {
  platform::Color background;
  /// "Title", "CoinsLabel", "Coins", "Levels" and "Buses".
  UiLayout layout;
  ButtonGrid levelButtons;
  ButtonGrid busButtons;
  std::vector<std::string> loadingMessages;
  float messageSeconds = 1.0f;

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static MainMenuSetup FromJson(const nlohmann::json& data, const std::string& fileName);
  /// data/menu.json.
  static const MainMenuSetup& Default();
};

}  // namespace game::scenes
