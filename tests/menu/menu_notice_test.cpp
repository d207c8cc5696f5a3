/*
 * Checks which notice the menu shows for each outcome of opening the preference store. The test
 * puts the store's folder into a state, opens the store, builds the notice and looks at its text
 * object, which is hidden for a good store and carries one of two messages otherwise. Each stage
 * closes the store before the files beneath it change.
 */
#include "menu/menu_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/prefs_store.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::MenuNotice;
namespace fs = std::filesystem;

namespace {

class MenuNoticeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A folder of its own: the suite's tests run side by side in separate processes.
    dir = scratch.path() / "menu-notice";
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Closed before the folder is deleted, because some systems refuse to remove a file that is
    // still open.
    PrefsStore::Close();
    fs::remove_all(dir);
    EngineTest::TearDown();
  }

  MenuNotice* Build() {
    engine().BeginBuild();
    auto* notice = Create("Canvas")->AddComponent<MenuNotice>();
    notice->text = Create("Notice")->AddComponent<Text>();
    engine().EndBuild();
    return notice;
  }

  testing_support::TempDir scratch;
  fs::path dir;
};

TEST_F(MenuNoticeTest, TheMenuTellsThePlayerWhatBecameOfTheirSavedState) {
  ASSERT_TRUE(PrefsStore::Open(dir));
  MenuNotice* quiet = Build();
  EXPECT_FALSE(quiet->text->gameObject().activeSelf()) << "a sound store needs no notice";
  PrefsStore::Close();

  std::ofstream(dir / PrefsStore::kFileName, std::ios::binary) << "this is not a database file";
  PrefsStore::Open(dir);
  MenuNotice* aside = Build();
  EXPECT_TRUE(aside->text->gameObject().activeSelf());
  EXPECT_EQ(aside->text->text, MenuNotice::kMovedAside);
  PrefsStore::Close();

  // A folder where the file should be: nothing can be written there.
  fs::remove_all(dir);
  // The inner folder keeps the directory non-empty, so a plain file removal cannot clear it out of
  // the way.
  fs::create_directories(dir / PrefsStore::kFileName / "inside");
  PrefsStore::Open(dir);
  MenuNotice* notKept = Build();
  EXPECT_TRUE(notKept->text->gameObject().activeSelf());
  EXPECT_EQ(notKept->text->text, MenuNotice::kNotKept);
}

}  // namespace
