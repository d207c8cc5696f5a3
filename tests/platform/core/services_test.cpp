/*
 * Checks the engine's small services: rounding, text formatting, seeded random numbers, key input,
 * device memory and application events. The formatting and random tests call plain functions and
 * need no engine, while the input and event tests run on the engine fixture because they depend on
 * frames or on live behaviours.
 */
#include <gmock/gmock.h>

#include <map>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

TEST(FormatTest, RoundsHalvesToEven) {
  struct Case {
    double in;
    std::int64_t out;
  };
  // Ties go to the even neighbour, so 14.5 gives 14 and 15.5 gives 16, below zero too. Other
  // values go to the nearest, as -0.6 to -1.
  for (Case c : {Case{14.9, 15}, Case{14.5, 14}, Case{15.5, 16}, Case{2.5, 2}, Case{3.5, 4},
                 Case{0.4, 0}, Case{-2.5, -2}, Case{-3.5, -4}, Case{-0.6, -1}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(FormatTest, FormatsLikeTheGameWrites) {
  EXPECT_EQ(Format("{0:00}:{1:00}", 3, 7), "03:07");
  EXPECT_EQ(Format("{0:00}:{1:00}", 125, 0), "125:00");
  EXPECT_EQ(Format("Level {0} : {1} in {2} seconds", 3, "Start", 0),
            "Level 3 : Start in 0 seconds");
  // 2.25 is exact in binary, so this is a true tie, and it goes up to 2.3. Formatting therefore
  // doesn't share the half-to-even rule of RoundHalfEven.
  EXPECT_EQ(Format("{0:0.0}", 2.25), "2.3");
  EXPECT_EQ(Format("{0:F2}", 1.5f), "1.50");
  EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
  EXPECT_EQ(Format("{0:D3}", 7), "007");
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
  EXPECT_EQ(Format("{3}", 1), "{3}") << "a missing argument is kept as written";
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatFloat(2.0f), "2");
  // The digits are the shortest for a float; widened to double the value would show as
  // 0.10000000149.
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
}

TEST(RandomTest, IntegerRangesIncludeBothEnds) {
  Random::InitState(7);
  std::map<int, int> seen;
  // 2000 draws over 25 values average 80 each, so a value left out by chance is practically
  // impossible. The map is sorted, which makes its first and last keys the smallest and largest
  // draws.
  for (int i = 0; i < 2000; ++i) seen[Random::Range(30, 54)]++;
  EXPECT_EQ(seen.begin()->first, 30);
  EXPECT_EQ(seen.rbegin()->first, 54);
  EXPECT_EQ(seen.size(), 25u);
  Random::InitState(7);
  int first = Random::Range(0, 1000000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), first) << "one seed, one run";
  EXPECT_EQ(Random::Range(5, 5), 5);
  // Float arguments pick the overload for real numbers, so the result may lie anywhere between the
  // bounds.
  float f = Random::Range(0.5f, 0.75f);
  EXPECT_GE(f, 0.5f);
  EXPECT_LE(f, 0.75f);
}

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, APressBetweenFramesIsSeenForOneFrame) {
  Input::QueuePress(KeyCode::H);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::H));
  EXPECT_TRUE(Input::GetKey(KeyCode::H));
  Step();
  // The queued press lasts one frame: the second frame reports the release, and the third reports
  // nothing.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::H));
  EXPECT_FALSE(Input::GetKey(KeyCode::H));
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::H));
  EXPECT_EQ(Input::KeyFromName("left"), KeyCode::LeftArrow);
  EXPECT_EQ(Input::KeyFromName("F12"), KeyCode::F12);
  EXPECT_FALSE(Input::KeyFromName("Hyperdrive"));
}

TEST_F(InputTest, DeviceMemoryCanBeOverridden) {
  EXPECT_GT(Device::SystemMemoryMB(), 0);
  Device::OverrideMemoryMB(1800);
  EXPECT_EQ(Device::SystemMemoryMB(), 1800);
  // Passing no value lifts the override, and the machine's own figure is reported again.
  Device::OverrideMemoryMB(std::nullopt);
  EXPECT_NE(Device::SystemMemoryMB(), 1800);
}

TEST_F(InputTest, PauseAndQuitReachTheBehaviours) {
  struct Listener : Behaviour {
    std::vector<bool> pauses;
    bool quit = false;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    void OnApplicationQuit() override { quit = true; }
  };
  auto* l = Create("L")->AddComponent<Listener>();
  int heard = 0;
  Application::pauseChanged.AddListener([&heard](bool) { ++heard; });
  engine().NotifyPause(true);
  engine().NotifyPause(false);
  engine().NotifyQuit();
  EXPECT_THAT(l->pauses, testing::ElementsAre(true, false));
  EXPECT_TRUE(l->quit);
  // The event fires for pausing and for resuming, and the quit adds nothing to it.
  EXPECT_EQ(heard, 2);
}

}  // namespace
