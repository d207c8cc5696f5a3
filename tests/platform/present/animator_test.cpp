/*
 * Builds small state machines in code, hands each to an Animator on a fresh object, and checks
 * which state it is in and how far that state has played. A changed parameter moves the machine
 * only when a frame runs, so tests set parameters first and then step the engine. The frame that
 * takes a transition leaves the new state at time zero, which is why the timed tests spend one
 * Step on it before measuring.
 */
#include "platform/present/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using platform::Animator;
using platform::AnimatorCondition;
using platform::AnimatorController;
using platform::AnimatorControllerPtr;
using platform::TransformCurve;

class AnimatorTest : public testing_support::EngineTest {
 protected:
  // The controller is shared, and only this parameter is moved from, so a caller that passed its
  // own pointer can still change the machine after the animator has begun to run it.
  Animator* MakeAnimator(AnimatorControllerPtr controller, const std::string& name = "Panel") {
    auto* go = Create(name);
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = std::move(controller);
    return animator;
  }
};

/// The loading panel's machine: idle until "isLoading", then a one-second play.
AnimatorControllerPtr LoadingController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("isLoading");
  // The first state added is the one the machine starts in, so Idle has to come before Loading.
  c->AddState("Idle", 1.0f, true);
  c->AddState("Loading", 1.0f, false);
  c->AddTransition("Idle", "Loading").If("isLoading");
  return c;
}

TEST_F(AnimatorTest, NormalizedTimeReachesOneOncePlayedThroughAndHoldsThere) {
  Animator* animator = MakeAnimator(LoadingController());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  animator->SetBool("isLoading", true);
  Step();  // the transition is taken at the end of this frame
  auto info = animator->GetCurrentAnimatorStateInfo(0);
  ASSERT_TRUE(info.IsName("Loading"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);

  // Thirty frames are half of the one-second state. The 29 after them bring it to 59/60, about
  // 0.983, which must still read as unfinished.
  StepFrames(30);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  StepFrames(29);
  EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  Step();  // sixty frames of 1/60 s: exactly one play, not a hair short
  EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  StepFrames(30);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

// In a looping state the time counts whole plays and does not wrap: 0.75 s at speed 2 * 0.5 = 1
// over a 0.5 s state gives 1.5, one full play and half of the next.
TEST_F(AnimatorTest, LoopingStateKeepsCountingAndSpeedScalesTime) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Sweep", 0.5f, true).speed = 2.0f;
  Animator* animator = MakeAnimator(c, "Wiper");
  animator->speed = 0.5f;  // with the state's 2: real time
  StepFor(0.75);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);

  // Frames still run here, but the animator counts scaled time, so the state does not advance.
  platform::Time::timeScale = 0.0f;  // a paused game freezes the wipers
  StepFor(1.0);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndExitTimeLeadsBack) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("hit");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Flinch", 0.5f, false);
  c->AddAnyStateTransition("Flinch").If("hit");
  // With no condition, this transition waits only for one full play of Flinch: 0.5 s, or 30
  // frames, which the StepFor below covers exactly.
  c->AddTransition("Flinch", "Idle").ExitTime(1.0f);
  Animator* animator = MakeAnimator(c, "Figure");

  animator->SetTrigger("hit");
  EXPECT_TRUE(animator->IsTriggerSet("hit"));
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Flinch"));
  EXPECT_FALSE(animator->IsTriggerSet("hit"));

  StepFor(0.5);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  StepFor(1.0);  // the used trigger does not fire again
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// One row of the condition table. The value is a float whatever the type: non-zero means true for
// a Bool and set for a Trigger, and an Int gets it cut to a whole number. The If and IfNot rows
// leave the threshold at 0.
struct ConditionCase {
  const char* label;
  platform::AnimatorParameterType type;
  AnimatorCondition::Mode mode;
  float threshold;
  float value;  // set as the parameter's type
  bool fires;
};

class AnimatorConditionTest : public AnimatorTest,
                              public testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsCondition) {
  const ConditionCase& k = GetParam();
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("p", k.type);
  c->AddState("A");
  c->AddState("B");
  c->AddTransition("A", "B").When("p", k.mode, k.threshold);
  Animator* animator = MakeAnimator(c);
  // Each type has its own setter. A Trigger has no false to set, so its zero row leaves the
  // parameter untouched.
  switch (k.type) {
    case platform::AnimatorParameterType::Bool:
      animator->SetBool("p", k.value != 0.0f);
      break;
    case platform::AnimatorParameterType::Int:
      animator->SetInteger("p", static_cast<int>(k.value));
      break;
    case platform::AnimatorParameterType::Float:
      animator->SetFloat("p", k.value);
      break;
    case platform::AnimatorParameterType::Trigger:
      if (k.value != 0.0f) animator->SetTrigger("p");
      break;
  }
  Step();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("B"), k.fires) << k.label;
}

using Mode = AnimatorCondition::Mode;
using Type = platform::AnimatorParameterType;
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    testing::Values(ConditionCase{"bool true", Type::Bool, Mode::If, 0, 1, true},
                    ConditionCase{"bool false", Type::Bool, Mode::If, 0, 0, false},
                    ConditionCase{"bool not", Type::Bool, Mode::IfNot, 0, 0, true},
                    ConditionCase{"int equals", Type::Int, Mode::Equals, 1, 1, true},
                    ConditionCase{"int differs", Type::Int, Mode::Equals, 1, 0, false},
                    ConditionCase{"int not equal", Type::Int, Mode::NotEqual, 1, 0, true},
                    ConditionCase{"int greater", Type::Int, Mode::Greater, 2, 3, true},
                    ConditionCase{"int not greater", Type::Int, Mode::Greater, 3, 3, false},
                    ConditionCase{"float less", Type::Float, Mode::Less, 0.5f, 0.25f, true},
                    ConditionCase{"float not less", Type::Float, Mode::Less, 0.5f, 0.5f, false},
                    ConditionCase{"trigger set", Type::Trigger, Mode::If, 0, 1, true},
                    ConditionCase{"trigger unset", Type::Trigger, Mode::If, 0, 0, false}));

// Conditions on one transition must all hold. An animator that kept the list as it was on its
// first frame would open the door on "open" alone.
TEST_F(AnimatorTest, AConditionAddedAfterTheMachineRanIsHeldToo) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("open");
  c->AddTrigger("push");
  c->AddState("Shut");
  c->AddState("Open");
  c->AddTransition("Shut", "Open").If("open");
  Animator* animator = MakeAnimator(c, "Door");
  Step();  // the machine has run and weighed its transitions once
  c->transitions.front().If("push");

  animator->SetBool("open", true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));
  animator->SetTrigger("push");
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
  EXPECT_FALSE(animator->IsTriggerSet("push"));  // used by the transition
}

// Transitions from any state are weighed before the state's own, and each
// kind in the order made; one made after the machine ran is weighed too.
TEST_F(AnimatorTest, AnyStateComesFirstThenTheStatesOwnInTheOrderMade) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("go");
  c->AddBool("alarm");
  c->AddState("Rest", 1.0f, true);
  c->AddState("Walk", 1.0f, true);
  c->AddState("Run", 1.0f, true);
  c->AddState("Flee", 1.0f, true);
  c->AddTransition("Rest", "Walk").If("go");
  c->AddTransition("Rest", "Run").If("go");
  c->AddTransition("Walk", "Rest").IfNot("go");
  Animator* animator = MakeAnimator(c, "Figure");
  Step();
  c->AddAnyStateTransition("Flee").If("alarm");

  animator->SetBool("go", true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));  // the first made

  // Two transitions now hold at once: Walk back to Rest, because "go" is false, and any state to
  // Flee. Flee wins although it was added last.
  animator->SetBool("go", false);
  animator->SetBool("alarm", true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Flee"));  // any state first
}

// The curve names its target by a path of child names below the animator's own object, so
// "Frame/Door" is Door under Frame under Gate.
TEST_F(AnimatorTest, StateCurvesMoveTheNamedChild) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("opengate");
  c->AddState("Closed");
  c->AddState("Open", 1.0f, false)
      .Curve("Frame/Door", TransformCurve::Property::LocalEulerAngles,
             {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});
  c->AddTransition("Closed", "Open").If("opengate");
  Animator* gate = MakeAnimator(c, "Gate");
  auto* frame = Create("Frame", &gate->transform());
  auto* door = Create("Door", &frame->transform());

  gate->SetBool("opengate", true);
  Step();
  // Half of the one-second state lies halfway between the two keys, so 0 to 90 degrees gives 45.
  // The later second runs past the end, and the door rests on the last key.
  StepFor(0.5);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 45.0f, 1.0f);
  StepFor(1.0);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

// A held pose is not worked out again each frame, but a part that something
// else turned is put back on the next one.
TEST_F(AnimatorTest, AHeldPoseIsPutBackWhenSomethingElseMovesThePart) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Ajar").Curve("Door", TransformCurve::Property::LocalEulerAngles,
                            {{0.0f, {0, 30, 0}}});
  Animator* gate = MakeAnimator(c, "Gate");
  auto* door = Create("Door", &gate->transform());
  Step();
  Step();
  // The checks below compare for equality, so the pose put back must have these very values, not
  // merely be near them.
  platform::Quat held = door->transform().localRotation();
  EXPECT_NEAR(door->transform().localEulerAngles().y, 30.0f, 1e-3f);
  // First a turn far from the pose, then 31 degrees against the held 30: a small shift has to be
  // noticed as well as a large one.
  door->transform().SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  Step();
  EXPECT_EQ(door->transform().localRotation(), held);
  door->transform().SetLocalEulerAngles({0, 31, 0});
  Step();
  EXPECT_EQ(door->transform().localRotation(), held);
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesUntilDone) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("walk");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Walking", 1.0f, true);
  // During the fade the old state stays the current one and the new one is reported as next.
  // Walking becomes current only when the fade ends, here 15 frames later.
  c->AddTransition("Idle", "Walking").If("walk").Duration(0.25f);
  Animator* animator = MakeAnimator(c, "Passenger");
  animator->SetBool("walk", true);
  Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walking"));
  StepFor(0.25);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walking"));
}

TEST_F(AnimatorTest, SwitchedOffKeepsItsStateButAnObjectSwitchedOffStartsOver) {
  auto c = std::make_shared<AnimatorController>();
  c->AddInt("Value");
  c->AddState("Off");
  c->AddState("On", 1.0f, true);
  c->AddTransition("Off", "On").Equals("Value", 1);
  Animator* drops = MakeAnimator(c, "RainDrops");
  drops->SetInteger("Value", 1);
  StepFor(0.5);
  ASSERT_TRUE(drops->GetCurrentAnimatorStateInfo(0).IsName("On"));

  drops->SetEnabled(false);
  StepFor(0.5);
  drops->SetEnabled(true);
  EXPECT_TRUE(drops->GetCurrentAnimatorStateInfo(0).IsName("On"));
  EXPECT_EQ(drops->GetInteger("Value"), 1);

  // No frame runs between these calls and the checks, so the reset happens in the switching
  // itself. Value has to go back too: were it still 1, the next frame would take the machine
  // straight to On.
  drops->gameObject().SetActive(false);
  drops->gameObject().SetActive(true);
  EXPECT_TRUE(drops->GetCurrentAnimatorStateInfo(0).IsName("Off"));
  EXPECT_EQ(drops->GetInteger("Value"), 0);
}

TEST_F(AnimatorTest, IdsAreStableAndUnknownNamesAreReportedOnce) {
  // The second string is put together at run time, so equal ids must come from the characters and
  // not from a shared literal.
  EXPECT_EQ(Animator::StringToHash("isLoading"),
            Animator::StringToHash(std::string("is") + "Loading"));
  EXPECT_NE(Animator::StringToHash("isLoading"), Animator::StringToHash("IsLoading"));

  Animator* animator = MakeAnimator(LoadingController());
  animator->SetBool(Animator::StringToHash("isLoading"), true);
  EXPECT_TRUE(animator->GetBool("isLoading"));

  // The machine has no such parameter. Setting it twice logs one warning, so code that does this
  // in each frame does not flood the log.
  animator->SetBool("IsWalking", true);
  animator->SetBool("IsWalking", true);
  animator->Play("Nowhere");
  int warnings = 0;
  for (const auto& line : platform::Log::Captured()) {
    if (line.text.find("IsWalking") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(LogContains("Nowhere"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
