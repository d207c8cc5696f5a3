/*
 * Checks delayed and repeating calls made by name on a behaviour: when they fire, how they are
 * cancelled, and what stops them. Calls are recorded with their game time, and the fixture steps
 * the engine past the moments when they are due.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class ScheduledCallTest : public testing_support::EngineTest {};

struct Caller : Behaviour {
  std::vector<double> calls;
  void Record() { calls.push_back(Time::time); }
};

TEST_F(ScheduledCallTest, RepeatsAtItsPeriodAndStopsWhenCancelledByName) {
  frameTime = 0.1f;
  auto* c = Create("C")->AddComponent<Caller>();
  c->InvokeRepeating("CheckCoins", 0.5f, 1.0f, [c] { c->Record(); });
  c->Invoke("StartGame", 4.0f, [c] { c->calls.push_back(-1.0); });
  StepFor(2.55);
  EXPECT_TRUE(c->IsInvoking("CheckCoins"));
  // The calls fall at 0.5, 1.5 and 2.5 s; the next would come at 3.5, after the 2.55 s stepped.
  ASSERT_THAT(c->calls, testing::SizeIs(3));
  EXPECT_NEAR(c->calls[0], 0.5, 1e-6);
  EXPECT_NEAR(c->calls[2], 2.5, 1e-6);
  c->CancelInvoke("CheckCoins");
  EXPECT_FALSE(c->IsInvoking("CheckCoins"));
  EXPECT_TRUE(c->IsInvoking("StartGame")) << "cancelling by name leaves the others";
  StepFor(2.0);
  // Time is now 4.55 s. The cancelled repeat added nothing at 3.5 and StartGame fired at 4.0, so 3
  // + 1 = 4 entries.
  EXPECT_THAT(c->calls, testing::SizeIs(4));
  EXPECT_EQ(c->calls.back(), -1.0);
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(ScheduledCallTest, DiesWithItsComponentAndFreezesWithTime) {
  auto* c = Create("C")->AddComponent<Caller>();
  bool called = false;
  c->Invoke("Later", 1.0f, [&called] { called = true; });
  Time::timeScale = 0.0f;
  StepFor(3.0);
  EXPECT_FALSE(called);
  Time::timeScale = 1.0f;
  // The call is still pending here because no game time has passed. Without the destroy, the next
  // 3 s would fire it.
  Destroy(c);
  StepFor(3.0);
  EXPECT_FALSE(called);
}

TEST_F(ScheduledCallTest, RefusesARepeatWithoutAPeriod) {
  auto* c = Create("C")->AddComponent<Caller>();
  c->InvokeRepeating("Spin", 0.0f, 0.0f, [c] { c->Record(); });
  StepFrames(3);
  EXPECT_TRUE(c->calls.empty());
  EXPECT_TRUE(LogContains("period above zero"));
}

}  // namespace
