/*
 * Checks that changed preferences are committed without an explicit Save, by elapsed real time or
 * by a pause or quit notice. Each test first fetches PrefsAutosave from the engine, then changes
 * the static PrefsStore and watches its pending flag.
 */
#include "platform/services/prefs_autosave.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

class PrefsAutosaveTest : public testing_support::EngineTest {};

TEST_F(PrefsAutosaveTest, CommitsAfterThreeSecondsOfRealTimeEvenWhilePaused) {
  engine().GetSystem<PrefsAutosave>();
  PrefsStore::SetInt("coins", 10);
  // Scaled time now stands still, so only real time can reach the limit: 2.9 falls short, 2.9 +
  // 0.2 = 3.1 passes it.
  Time::timeScale = 0.0f;
  StepFor(2.9);
  EXPECT_TRUE(PrefsStore::HasPendingChanges()) << "not before three seconds";
  StepFor(0.2);
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
}

TEST_F(PrefsAutosaveTest, CommitsWhenTheAppPausesOrQuits) {
  engine().GetSystem<PrefsAutosave>();
  PrefsStore::SetInt("coins", 10);
  engine().NotifyPause(false);
  EXPECT_TRUE(PrefsStore::HasPendingChanges()) << "resuming commits nothing";
  engine().NotifyPause(true);
  EXPECT_FALSE(PrefsStore::HasPendingChanges());

  PrefsStore::SetInt("coins", 20);
  engine().NotifyQuit();
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
  ReopenPrefs();
  EXPECT_EQ(PrefsStore::GetInt("coins"), 20);
}

}  // namespace
}  // namespace platform
