/*
 * Checks how the key bindings get from controls.json into KeyBindingTable, and how a player's
 * saved rebinds and steering sensitivity are laid over them from PrefsStore. The table and the
 * vehicle settings are static, so the fixture resets both after each test. Bad shipped data must
 * throw a DataError, while bad saved text is dropped and the default keys stay in use.
 */
#include "scenes/control_bindings_data.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/data_files.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::scenes::ControlBindingsFromJson;
using game::scenes::DataError;
using nlohmann::json;
using platform::KeyBindingTable;
using platform::KeyCode;
namespace actions = platform::actions;

class ControlBindingsDataTest : public testing_support::EngineTest {
 protected:
  // The statics are reset before the engine is torn down. Without this, keys rebound in one test
  // would still be bound in the next.
  void TearDown() override {
    KeyBindingTable::Reset();
    platform::VehicleSettings::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(ControlBindingsDataTest, TheShippedFileGivesTheDocumentedKeys) {
  game::scenes::LoadControlBindings();
  // The whole table is compared, so a key changed in the file has to be changed in the built-in
  // table too, and the other way round.
  EXPECT_EQ(KeyBindingTable::defaults(), KeyBindingTable::BuiltIn());
}

TEST_F(ControlBindingsDataTest, ABrokenFileNamesTheActionAndTheRule) {
  // Each case starts from the shipped file with one value changed, so the error can only be about
  // that value.
  json good = game::scenes::LoadDataFile("controls.json");
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"no table", [](json& j) { j.erase("keys"); }, "keys: must be a table"},
      {"not a key", [](json& j) { j["keys"]["Horn"] = {"Banana"}; }, "keys.Horn: \"Banana\""},
      {"not a list", [](json& j) { j["keys"]["Horn"] = "H"; }, "keys.Horn: must be a list"},
      {"driving unbound", [](json& j) { j["keys"]["Throttle"] = json::array(); },
       "keys.Throttle: a driving action needs a key"},
      {"action missing", [](json& j) { j["keys"].erase("Pause"); }, "keys: has no Pause"},
      {"key twice", [](json& j) { j["keys"]["Horn"] = {"W"}; }, "W works both"},
  };
  for (const Case& c : cases) {
    json broken = good;
    c.breakIt(broken);
    try {
      ControlBindingsFromJson(broken, "controls.json");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("data/controls.json"), std::string::npos);
    }
  }
  // A scene may bind an action of its own, and a HUD key may be left unbound.
  json extra = good;
  extra["keys"]["Wipers"] = {"K"};
  extra["keys"]["Horn"] = json::array();
  auto table = ControlBindingsFromJson(extra, "controls.json");
  // The table holds an entry for Wipers although the shipped file has none, so added names are
  // kept rather than refused. Horn with an empty list passes here, where Throttle with one was
  // refused above.
  EXPECT_EQ(table.at("Wipers"), std::vector<KeyCode>{KeyCode::K});
}

TEST_F(ControlBindingsDataTest, TheSavedRebindsAndSensitivityComeBackAndRebindsAreSaved) {
  // Saved rebinds are text in the form action=key, joined by semicolons when there are several.
  platform::PrefsStore::SetString(game::prefs_keys::kKeyBindings, "Horn=J");
  platform::PrefsStore::SetFloat(game::prefs_keys::kSteeringSensitivity, 5.0f);
  game::scenes::RestoreSavedControls();
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), std::vector<KeyCode>{KeyCode::J});
  EXPECT_EQ(platform::VehicleSettings::steerSensitivity, platform::VehicleSettings::kMaxSensitivity)
      << "clamped to what the settings offer";

  ASSERT_TRUE(KeyBindingTable::Rebind(actions::kCamera, {KeyCode::V}));
  // Rebind writes the saved text by itself, with no call to save. The text lists both changed
  // actions and leaves out those still on their defaults; Camera comes before Horn although Horn
  // was rebound first.
  EXPECT_EQ(platform::PrefsStore::GetString(game::prefs_keys::kKeyBindings), "Camera=V;Horn=J");

  // Saved text that no longer reads is forgotten, with a warning.
  platform::PrefsStore::SetString(game::prefs_keys::kKeyBindings, "Horn=Banana");
  game::scenes::RestoreSavedControls();
  // Horn goes back to its default H, not to the J that was restored earlier in this test.
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), std::vector<KeyCode>{KeyCode::H});
  EXPECT_FALSE(platform::PrefsStore::HasKey(game::prefs_keys::kKeyBindings));
}

}  // namespace
