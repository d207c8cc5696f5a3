/*
 * Checks how a JSON table of named controls becomes a UiLayout and which tables are refused.
 * FromJson takes the data, the file's name for its messages and the controls the canvas has; Of
 * then gives a control's place by name. A bad table throws DataError while it is being read. The
 * last test reads the game's own HUD layout.
 */
#include "scenes/ui_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/data_files.h"

namespace {

using game::scenes::DataError;
using game::scenes::UiLayout;
using nlohmann::json;

TEST(UiLayoutDataTest, GivesEachNamedControlItsPlace) {
  const json data = json::parse(R"({"Pause": {"at": [590, 320], "size": [80, 60]},
                                    "Horn": {"at": [-1, 0], "size": [10, 20]}})");
  const UiLayout layout = UiLayout::FromJson(data, "hud.json", {"Pause", "Horn"});
  EXPECT_EQ(layout.Of("Pause").at, (platform::Vec2{590, 320}));
  EXPECT_EQ(layout.Of("Pause").size, (platform::Vec2{80, 60}));
  EXPECT_EQ(layout.Of("Horn").at, (platform::Vec2{-1, 0}));
}

TEST(UiLayoutDataTest, AControlMayHaveAnUprightPlaceOfItsOwn) {
  const json data = json::parse(R"({"Pause": {"at": [590, 320], "size": [80, 60],
                                              "upright": {"at": [0, 900], "scale": 2}},
                                    "Horn": {"at": [-1, 0], "size": [10, 20]}})");
  const UiLayout layout = UiLayout::FromJson(data, "hud.json", {"Pause", "Horn"});
  EXPECT_TRUE(layout.Of("Pause").hasUpright);
  EXPECT_EQ(layout.Of("Pause").uprightAt, (platform::Vec2{0, 900}));
  EXPECT_EQ(layout.Of("Pause").uprightScale, 2.0f);
  // A control without an upright block reports so through this flag, which is to be asked before
  // the upright place and scale are used.
  EXPECT_FALSE(layout.Of("Horn").hasUpright);
}

TEST(UiLayoutDataTest, AMissingOrUnknownControlStopsStartUp) {
  // Each text has a single fault, and the whole message is compared, so file, control and field
  // must all be named. A negative number is fine in "at" but not in "size", and the misspelt
  // "Hron" is refused even though both required controls are present.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"Pause": {"at": [0, 0], "size": [1, 1]}})", "data/hud.json: layout: Horn is required"},
      {R"({"Pause": {"at": [0, 0], "size": [1, 1]}, "Horn": {"at": [0, 0], "size": [1, 1]},
           "Hron": {"at": [0, 0], "size": [1, 1]}})",
       "data/hud.json: Hron: is no control of this canvas"},
      {R"({"Pause": {"at": [0, 0], "size": [-1, 1]}, "Horn": {"at": [0, 0], "size": [1, 1]}})",
       "data/hud.json: layout.Pause: size[0] must be a number from 0 to 4000"},
      {R"({"Pause": {"at": [0, 0], "size": [1, 1], "upright": {"at": [0, 0], "scale": 0}},
           "Horn": {"at": [0, 0], "size": [1, 1]}})",
       "data/hud.json: layout.Pause.upright: scale must be a number from 0.25 to 8"},
  };
  for (const auto& c : cases) {
    try {
      (void)UiLayout::FromJson(json::parse(c.text), "hud.json", {"Pause", "Horn"});
      // Reached only if nothing was thrown; without it a faulty table that was accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.text << " was read";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(UiLayoutDataTest, TheHudFilePlacesEveryControlOnTheScreen) {
  const UiLayout& hud = game::scenes::HudLayout();
  for (const char* name : {"Pause", "LeftIndicator", "ChatWindow", "RearViewDisplay"}) {
    const auto& place = hud.Of(name);
    // Places are measured from the middle of a 1280 by 720 canvas, so the centre's distance plus
    // half the size may reach 640 across and 360 up or down. A control at 590, 320 sized 80 by 60
    // reaches 630 and 350 and fits.
    EXPECT_LE(std::abs(place.at.x) + place.size.x * 0.5f, 640.0f) << name;
    EXPECT_LE(std::abs(place.at.y) + place.size.y * 0.5f, 360.0f) << name;
  }
}

}  // namespace
