/*
 * Checks how routines started on a behaviour wait, nest, stop and fail. The tests start small
 * routines that log a name with the current game time, step the engine forward through the
 * fixture, then read the log to see which steps ran and when. Time scale affects game-time waits
 * but not realtime ones, so expected times are worked out from both.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class RoutineTest : public testing_support::EngineTest {};

struct Host : Behaviour {
  // Step names with the game time at which each ran, in the order they ran.
  std::vector<std::pair<std::string, double>> marks;
  void Mark(const std::string& what) { marks.emplace_back(what, Time::time); }

  Routine Timeline() {
    Mark("begin");
    co_await Wait{0.5f};
    Mark("half");
    co_await Wait{1.0f};
    Mark("end");
  }
  Routine Inner() {
    Mark("inner-begin");
    co_await Wait{0.25f};
    Mark("inner-end");
  }
  Routine Outer() {
    co_await Inner();
    Mark("outer-after-inner");
    co_await NextFrame{};
    Mark("outer-end");
  }
  Routine Realtime() {
    co_await WaitRealtime{1.0f};
    Mark("real");
  }
};

// Returns the time of the first mark with that name, or -1 if the step never ran. Game time isn't
// negative here, so the sign alone tells whether a step was reached.
double At(const Host& h, const std::string& what) {
  for (const auto& [name, t] : h.marks) {
    if (name == what) return t;
  }
  return -1.0;
}

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenResumesWhenTheWaitHasElapsed) {
  auto* h = Create("H")->AddComponent<Host>();
  h->StartRoutine(h->Timeline());
  // Only "begin" is there: the body has run up to its first co_await inside StartRoutine, before
  // any frame was stepped.
  EXPECT_THAT(h->marks, testing::SizeIs(1));
  StepFor(2.0);
  EXPECT_NEAR(At(*h, "half"), 0.5, 1e-6);
  // The second wait counts from the moment the first one ended, so 0.5 + 1.0 gives 1.5.
  EXPECT_NEAR(At(*h, "end"), 1.5, 1e-6);
}

// Time scale 0 freezes every game-time wait; 0.25 stretches it fourfold;
// realtime waits ignore both.
TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
  struct Case {
    float scale;
    double realSeconds;
    bool halfReached;
  };
  // At scale 0.25 the 0.5 s wait takes 0.5 / 0.25 = 2 real seconds, so 1.9 s falls short and 2.1 s
  // is enough.
  for (const Case& c : {Case{0.0f, 10.0, false}, Case{0.25f, 1.9, false}, Case{0.25f, 2.1, true},
                        Case{1.0f, 0.6, true}}) {
    Engine::Reset();
    Time::timeScale = c.scale;
    auto* h = Create("H")->AddComponent<Host>();
    h->StartRoutine(h->Timeline());
    h->StartRoutine(h->Realtime());
    StepFor(c.realSeconds);
    EXPECT_EQ(At(*h, "half") >= 0.0, c.halfReached)
        << "scale " << c.scale << " after " << c.realSeconds << " s";
    // The frozen case steps 10 real seconds and so must reach this mark; only the 0.6 s case ends
    // too early.
    EXPECT_EQ(At(*h, "real") >= 0.0, c.realSeconds >= 1.0) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsCaller) {
  auto* h = Create("H")->AddComponent<Host>();
  h->StartRoutine(h->Outer());
  EXPECT_EQ(h->marks.front().first, "inner-begin");
  StepFor(0.5);
  EXPECT_NEAR(At(*h, "inner-end"), 0.25, 0.02);
  // The times are exactly equal because the caller goes on in the same frame in which the inner
  // routine ends. NextFrame then puts "outer-end" in a later one.
  EXPECT_DOUBLE_EQ(At(*h, "outer-after-inner"), At(*h, "inner-end"));
  EXPECT_GT(At(*h, "outer-end"), At(*h, "outer-after-inner"));
}

TEST_F(RoutineTest, StopsWithItsHost) {
  for (const char* how : {"deactivate", "destroy", "handle", "all"}) {
    Engine::Reset();
    auto* h = Create("H")->AddComponent<Host>();
    RoutineHandle handle = h->StartRoutine(h->Timeline());
    std::string mode = how;
    if (mode == "deactivate") h->gameObject().SetActive(false);
    if (mode == "destroy") Destroy(&h->gameObject());
    if (mode == "handle") h->StopRoutine(handle);
    if (mode == "all") h->StopAllRoutines();
    Ref<Host> ref = h;
    StepFor(2.0);
    // Once the host is destroyed the Ref tests false, so h is read only while it still exists.
    if (ref) {
      EXPECT_EQ(At(*h, "half"), -1.0) << how;
    }
    EXPECT_EQ(engine().runningRoutineCount(), 0u) << how;
    if (mode == "deactivate") {
      h->gameObject().SetActive(true);
      StepFor(2.0);
      EXPECT_EQ(At(*h, "half"), -1.0) << "a stopped routine never comes back";
    }
  }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  auto* h = Create("H")->AddComponent<Host>();
  h->gameObject().SetActive(false);
  EXPECT_FALSE(h->StartRoutine(h->Timeline()));
  EXPECT_TRUE(LogContains("couldn't be started"));
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
  struct Waiter : Behaviour {
    bool open = false;
    bool passed = false;
    Routine Gate() {
      co_await Until{[this] { return open; }};
      passed = true;
    }
  };
  auto* w = Create("W")->AddComponent<Waiter>();
  w->StartRoutine(w->Gate());
  StepFrames(5);
  EXPECT_FALSE(w->passed);
  w->open = true;
  Step();
  EXPECT_TRUE(w->passed);
}

TEST_F(RoutineTest, AnErrorStopsOnlyThatRoutine) {
  struct Thrower : Behaviour {
    bool after = false;
    Routine Boom() {
      // Waiting one frame first makes the throw happen while the engine is stepping, with Fine
      // already started, and not inside StartRoutine.
      co_await NextFrame{};
      throw std::runtime_error("flat tyre");
    }
    Routine Fine() {
      co_await Wait{0.1f};
      after = true;
    }
  };
  auto* t = Create("T")->AddComponent<Thrower>();
  t->StartRoutine(t->Boom());
  t->StartRoutine(t->Fine());
  StepFor(0.5);
  EXPECT_TRUE(LogContains("flat tyre"));
  EXPECT_TRUE(t->after);
}

}  // namespace
