/*
 * Checks that enabling or disabling a component runs its listeners after TimeDelayToExecute
 * seconds, with a counter as the listener.
 */
#include "ui/on_enable_event.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "ui/on_disable_event.h"

namespace {

class OnEnableEventTest : public testing_support::EngineTest {};

TEST_F(OnEnableEventTest, EveryEnablingSchedulesOneMoreRun) {
  auto* panel = Create("RewardPanel");
  panel->SetActive(false);
  auto* event = panel->AddComponent<game::OnEnableEvent>();
  event->TimeDelayToExecute = 1.0f;
  int runs = 0;
  event->TaskToPerform.AddListener([&] { ++runs; });

  // Enabled at 0 s and again at 0.6 s, with a delay of 1 s, the runs fall due at 1.0 and 1.6. The
  // checks at 0.9, 1.1 and 1.8 s therefore see 0, 1 and 2.
  panel->SetActive(true);
  StepFor(0.3);
  panel->SetActive(false);
  StepFor(0.3);
  panel->SetActive(true);
  StepFor(0.3);
  EXPECT_EQ(runs, 0);
  StepFor(0.2);
  EXPECT_EQ(runs, 1) << "the first run is not cancelled by the disabling";
  StepFor(0.7);
  EXPECT_EQ(runs, 2);
  StepFor(2.0);
  EXPECT_EQ(runs, 2);
}

TEST_F(OnEnableEventTest, DisablingRunsTheActionsAfterTheDelay) {
  auto* panel = Create("HintPanel");
  auto* event = panel->AddComponent<game::OnDisableEvent>();
  event->TimeDelayToExecute = 0.5f;
  int runs = 0;
  event->TaskToPerform.AddListener([&] { ++runs; });
  StepFrames(2);
  EXPECT_EQ(runs, 0);

  // Disabling the component alone is enough; its object stays active.
  event->SetEnabled(false);
  StepFor(0.4);
  EXPECT_EQ(runs, 0);
  StepFor(0.15);
  EXPECT_EQ(runs, 1);
}

}  // namespace
