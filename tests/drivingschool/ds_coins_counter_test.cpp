/*
 * Runs the count-up of the level-clear dialog, in which the reward text climbs in fixed steps and
 * the total catches up. The stored balance already holds the reward before the count starts, so
 * the animation may change texts but must not change coins. Build first brings a level to its
 * clear; the tests then step frame by frame and compare the texts with the balance.
 */
#include "drivingschool/ds_coins_counter.h"

#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace {

using platform::PrefsStore;

class DSCoinsCounterTest : public ds_testing::SchoolTest {
 protected:
  void Build(int credit, int increment) {
    PrefsStore::SetInt(game::prefs_keys::kCoins, 4000);
    engine().BeginBuild();
    BuildController();
    BuildBus();
    platform::GameObject* dialog = gc->levelClearDialogue.get();
    counter = dialog->AddComponent<game::DS_CoinsCounter>();
    counter->coinsCredit = credit;
    counter->numberIncrement = increment;
    counter->coinsText = Create("Coins", &dialog->transform())->AddComponent<platform::Text>();
    counter->totalCoinsText = Create("Total", &dialog->transform())->AddComponent<platform::Text>();
    counter->coinsSound =
        Create("Sound", &dialog->transform())->AddComponent<platform::AudioSource>();
    engine().EndBuild();
    Step();
    // The level is started before the clear is run. RuleFollowed pays a varying amount, which is
    // why earned is measured from the balance and not written as a number.
    gc->Continue();
    gc->toggleEngine();
    trigger->RuleFollowed();  // coins earned on the way count
    earned = PrefsStore::GetInt(game::prefs_keys::kCoins) - 4000;
    gc->StartRoutine(gc->Congratulations_LevelClear());
    StepFor(4.1);
    // As the dialog's set-up does once it shows.
    Step();
    counter->IncrementHandler(0.5f);
  }
  /// Steps frame by frame and records every value the reward text shows.
  std::vector<std::string> CountedRewards(int frames) {
    // Repeats are dropped, so a text that stands still for many frames gives one entry.
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (shown.empty() || shown.back() != counter->coinsText->text) {
        shown.push_back(counter->coinsText->text);
      }
    }
    return shown;
  }

  game::DS_CoinsCounter* counter = nullptr;
  int earned = 0;
};

TEST_F(DSCoinsCounterTest, TheRewardCountsUpThenTheTotalAndThePaidCoinsStay) {
  Build(500, 50);  // level 1 pays 500
  const int paid = PrefsStore::GetInt(game::prefs_keys::kCoins);
  EXPECT_EQ(paid, 4000 + earned + 500);
  // The total text starts without the reward, 500 below the stored balance, and has to equal that
  // balance once the count is done.
  EXPECT_EQ(counter->totalCoinsText->text, std::to_string(paid - 500));
  std::vector<std::string> shown = CountedRewards(60);
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "50", "100", "150", "200", "250", "300", "350",
                                             "400", "450", "500"}));
  EXPECT_EQ(counter->totalCoinsText->text, std::to_string(paid));
  EXPECT_EQ(PrefsStore::GetInt(game::prefs_keys::kCoins), paid) << "the reward is paid once";
  EXPECT_FALSE(counter->coinsSound->isPlaying());
}

TEST_F(DSCoinsCounterTest, ARewardThatIsNoMultipleOfTheStepStopsShortButLosesNothing) {
  Build(510, 50);
  const int paid = PrefsStore::GetInt(game::prefs_keys::kCoins);
  CountedRewards(60);
  // Steps of 50 reach 500; the next would be 550, past the 510 credited.
  EXPECT_EQ(counter->coinsText->text, "500");
  EXPECT_EQ(PrefsStore::GetInt(game::prefs_keys::kCoins), paid);
}

TEST_F(DSCoinsCounterTest, TheCountRunsOncePerClear) {
  Build(500, 50);
  CountedRewards(60);
  const std::string total = counter->totalCoinsText->text;
  // A second call for the same clear must leave both texts where the first run ended.
  counter->IncrementHandler(0.0f);
  CountedRewards(60);
  EXPECT_EQ(counter->totalCoinsText->text, total);
  EXPECT_EQ(counter->coinsText->text, "500");
}

}  // namespace
