/*
 * Checks the table that maps action names to keys: the built-in keys, reading them through the
 * input system, player rebinds, and their saved text form. Rebinds lie over a set of defaults,
 * which can be replaced without losing them. The table is static, so the fixture resets it after
 * each test.
 */
#include "platform/present/key_binding_table.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {
using namespace platform;
using Keys = std::vector<KeyCode>;

class KeyBindingTableTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // Without this, a rebind, new defaults or the change callback set by one test could carry over
    // into the next.
    KeyBindingTable::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(KeyBindingTableTest, TheBuiltInKeysAreTheDocumentedOnesAndHeldReadsThem) {
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kThrottle), (Keys{KeyCode::W, KeyCode::UpArrow}));
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kPause), (Keys{KeyCode::Escape, KeyCode::P}));
  EXPECT_TRUE(KeyBindingTable::KeysFor("Wipers").empty());
  EXPECT_FALSE(KeyBindingTable::Problem(KeyBindingTable::BuiltIn()).has_value());

  // UpArrow is the second key of the throttle, so this also shows that one key of the list is
  // enough and that it need not be the first.
  Input::QueueKey(KeyCode::UpArrow, true);
  StepFrames(1);
  EXPECT_TRUE(KeyBindingTable::Held(actions::kThrottle));
  EXPECT_TRUE(KeyBindingTable::PressedThisFrame(actions::kThrottle));
  // No release was queued, so on the second frame the key still counts as held but no longer as
  // newly pressed.
  StepFrames(1);
  EXPECT_TRUE(KeyBindingTable::Held(actions::kThrottle));
  EXPECT_FALSE(KeyBindingTable::PressedThisFrame(actions::kThrottle));
  EXPECT_FALSE(KeyBindingTable::Held(actions::kBrake));
}

TEST_F(KeyBindingTableTest, ARebindTakesTheKeyFromItsOldActionAndIsSavedAsText) {
  int changes = 0;
  KeyBindingTable::onChanged = [&] { ++changes; };
  ASSERT_TRUE(KeyBindingTable::Rebind(actions::kHorn, {KeyCode::W, KeyCode::J}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), (Keys{KeyCode::W, KeyCode::J}));
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kThrottle), Keys{KeyCode::UpArrow})
      << "W left the throttle";
  // A refused rebind must not fire onChanged either, which is why the count is still 1 below.
  EXPECT_FALSE(KeyBindingTable::Rebind("Wipers", {KeyCode::K})) << "no such action";
  EXPECT_EQ(changes, 1);

  std::string saved = KeyBindingTable::SavedText();
  // The text lists the action the player rebound and leaves out the throttle, although the
  // throttle lost W as a result.
  EXPECT_EQ(saved, "Horn=W+J");
  KeyBindingTable::ClearRebinds();
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kThrottle), (Keys{KeyCode::W, KeyCode::UpArrow}));
  ASSERT_TRUE(KeyBindingTable::RestoreSaved(saved));
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), (Keys{KeyCode::W, KeyCode::J}));

  // A later data file still changes the keys the player never touched.
  KeyBindingTable::Table shipped = KeyBindingTable::BuiltIn();
  // The camera was never rebound, so it takes V from the new defaults, while the horn keeps the
  // player's keys.
  shipped[actions::kCamera] = {KeyCode::V};
  KeyBindingTable::SetDefaults(shipped);
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kCamera), Keys{KeyCode::V});
  EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), (Keys{KeyCode::W, KeyCode::J}));
}

TEST_F(KeyBindingTableTest, BrokenSavedTextChangesNothing) {
  ASSERT_TRUE(KeyBindingTable::Rebind(actions::kHorn, {KeyCode::J}));
  // In turn: an entry without an equals sign, one without an action, an unknown key name, and a
  // good entry followed by a bad one. One bad entry is enough to refuse the whole text.
  for (const char* broken : {"Horn", "=J", "Horn=Banana", "Horn=J;Pause"}) {
    EXPECT_FALSE(KeyBindingTable::RestoreSaved(broken)) << broken;
    EXPECT_EQ(KeyBindingTable::KeysFor(actions::kHorn), Keys{KeyCode::J}) << broken;
  }
  // An unbound action and an action the game dropped both read back.
  ASSERT_TRUE(KeyBindingTable::RestoreSaved("Horn=;Wipers=K"));
  // An empty key list is a valid choice that replaces J, and it is written back as "Horn=". The
  // unknown Wipers entry is accepted but dropped, so it does not reappear in the saved text.
  EXPECT_TRUE(KeyBindingTable::KeysFor(actions::kHorn).empty());
  EXPECT_TRUE(KeyBindingTable::KeysFor("Wipers").empty());
  EXPECT_EQ(KeyBindingTable::SavedText(), "Horn=");
}

TEST_F(KeyBindingTableTest, ATableThatGivesOneKeyTwoActionsIsAProblem) {
  KeyBindingTable::Table table = KeyBindingTable::BuiltIn();
  // The built-in throttle already has W, so the horn now clashes with it. Unlike Rebind, a table
  // written by hand does not take the key from its old action.
  table[actions::kHorn] = {KeyCode::W};
  auto problem = KeyBindingTable::Problem(table);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("W works both"), std::string::npos) << *problem;
}

}  // namespace
