/*
 * Checks a component that plays a clip at a fixed interval and also shows a row of objects one
 * after another. The tests read the play times from the source's history and the showing times
 * from a small probe component. An interval below 1 stops the sound but not the row.
 */
#include "ui/play_sound_at_interval.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using game::PlaySoundAtInterval;

/// Notes the game time at which its object was switched on.
class ShownAt : public platform::Behaviour {
 public:
  // Stays at -1 until the first enabling; a later one overwrites the time.
  double at = -1.0;
  void OnEnable() override { at = platform::Time::time; }
};

class PlaySoundAtIntervalTest : public testing_support::EngineTest {
 protected:
  // Also stores the new source in the fixture, which PlayTimes reads, so Make has to come first.
  PlaySoundAtInterval* Make(float interval, bool playAtStartup) {
    auto* go = Create("Siren");
    source = go->AddComponent<platform::AudioSource>();
    auto* sound = go->AddComponent<PlaySoundAtInterval>();
    sound->interval = interval;
    sound->playAtStartup = playAtStartup;
    sound->clipToPlay = platform::AudioClip::Silent("siren", 2.0f);
    return sound;
  }
  std::vector<double> PlayTimes() const {
    std::vector<double> times;
    for (const auto& r : source->history()) times.push_back(r.at);
    return times;
  }
  platform::AudioSource* source = nullptr;
};

TEST_F(PlaySoundAtIntervalTest, StartUpPlayThenEveryIntervalCountedFromTheStart) {
  frameTime = 0.25f;  // exact in binary, so the 3 s falls on a frame
  // The first frame ends at 0.25 s and gives the start-up play. The next comes at 3.0, not 3.25,
  // since intervals count from time 0. The 4 s clip begun at 3.0 still sounds at 6.0, hence two at
  // once.
  Make(3.0f, true)->clipToPlay = platform::AudioClip::Silent("siren", 4.0f);
  StepFor(6.0);
  EXPECT_EQ(PlayTimes(), (std::vector<double>{0.25, 3.0, 6.0}));
  EXPECT_EQ(source->history().front().clip, "siren");
  EXPECT_TRUE(source->history().front().oneShot);
  EXPECT_GE(source->activeOneShots(), 2) << "plays overlap";
}

TEST_F(PlaySoundAtIntervalTest, IntervalBelowOneDisablesIt) {
  struct Case {
    float interval;
    bool works;
  };
  // The limit itself is allowed: 1.0 plays at 0.25, 1.0 and 2.0 s, while 0.99 plays nothing, not
  // even at start-up.
  for (Case k : {Case{1.0f, true}, Case{0.99f, false}}) {
    platform::Engine::Reset();
    platform::Log::ClearCapture();
    frameTime = 0.25f;
    PlaySoundAtInterval* sound = Make(k.interval, true);
    StepFor(2.0);
    EXPECT_EQ(sound->disableScript, !k.works) << k.interval;
    EXPECT_EQ(LogContains("Interval base must be at least 1.0!"), !k.works) << k.interval;
    EXPECT_EQ(PlayTimes(), k.works ? (std::vector<double>{0.25, 1.0, 2.0}) : std::vector<double>{})
        << k.interval;
  }
}

TEST_F(PlaySoundAtIntervalTest, ExpsAreShownOneAfterAnotherEvenWhenDisabled) {
  frameTime = 0.01f;
  std::vector<ShownAt*> shown;
  PlaySoundAtInterval* sound = Make(0.5f, false);  // invalid: the row still runs
  for (const char* name : {"Blast1", "Blast2", "Blast3"}) {
    auto* exp = Create(name);
    shown.push_back(exp->AddComponent<ShownAt>());
    exp->SetActive(false);
    sound->exps.emplace_back(exp);
  }
  StepFor(3.0);
  ASSERT_GE(shown[0]->at, 0.0);
  // Objects follow 1.1 s apart; the tolerance is just over one 0.01 s frame.
  EXPECT_NEAR(shown[1]->at - shown[0]->at, 1.1, 0.011);
  EXPECT_NEAR(shown[2]->at - shown[0]->at, 2.2, 0.011);
  EXPECT_TRUE(source->history().empty());
}

}  // namespace
