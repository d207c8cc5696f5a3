// The industrial quarter at work in the open world: the drop hammer heard round the works, the
// smoke starting one plume after another, and the welcome the driver gets on first arriving.
#include "scenes/open_world_works.h"

#include <gtest/gtest.h>

#include <string>

#include "career/game_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "support/game_scene_fixture.h"
#include "ui/spline_strand.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The memory figure is set in SetUp, ahead of any scene load, so the open world is built with it
// already in force.
class OpenWorldWorksTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    UseMemoryMB(4096);
  }
  // This name hides the fixture's LoadWithBus, so the base call has to be qualified: unqualified,
  // the lookup would stop at this one, which takes no scene.
  GameObject* LoadWithBus() { return GameSceneTest::LoadWithBus(game::scenes::kOpenWorld); }
  // Moving the transform alone leaves the body its speed, and the bus would then roll off the spot
  // while the test waits. A bus without a Rigidbody is just moved.
  static void Park(GameObject& bus, const Vec3& at) {
    bus.transform().SetPosition(at);
    if (auto* body = bus.GetComponent<platform::Rigidbody>()) body->SetVelocity(Vec3(0.0f));
  }
};

TEST_F(OpenWorldWorksTest, TheWorksSmokeOnePlumeAfterAnotherAndTheHammerKeepsTime) {
  platform::SceneManager::LoadScene(game::scenes::kOpenWorld);
  GameObject* smoke[3] = {};
  // The search is part of the loop's condition, so stepping stops on the very frame the first
  // plume appears, and the waits below are counted from there. After 600 steps without it the loop
  // gives up.
  for (int i = 0; i < 600 && !(smoke[0] = platform::FindObject("OuterWorld/Industry/Works/Smoke0"));
       ++i) {
    Step();
  }
  ASSERT_NE(smoke[0], nullptr) << "the chimney starts smoking with the works";
  smoke[1] = Find("OuterWorld/Industry/Works/Smoke1");
  smoke[2] = Find("OuterWorld/Industry/Works/Smoke2");
  EXPECT_FALSE(smoke[1]->activeSelf());
  EXPECT_FALSE(smoke[2]->activeSelf());
  StepFor(1.2);
  EXPECT_TRUE(smoke[1]->activeSelf());
  EXPECT_FALSE(smoke[2]->activeSelf());
  // This brings the wait to 1.2 + 1.1 = 2.3 s. The second plume thus has to start within 1.2 s and
  // the third between 1.2 s and 2.3 s, which a gap of one second satisfies.
  StepFor(1.1);
  EXPECT_TRUE(smoke[2]->activeSelf());

  auto* hammer = Find("OuterWorld/Industry/Works")->GetComponent<platform::AudioSource>();
  ASSERT_NE(hammer, nullptr);
  const std::size_t before = hammer->history().size();
  // Strikes 4 s apart fall twice in 8.2 s, unless one falls in the first 0.2 s, when a third would
  // fit. The exact count below therefore also depends on when this window opens, so a change to
  // the waits above can upset it.
  StepFor(8.2);
  ASSERT_EQ(hammer->history().size(), before + 2) << "a clang every 4 s";
  EXPECT_EQ(hammer->history().back().clip, "crash");
  EXPECT_GT(hammer->spatialBlend, 0.9f) << "heard round the works, not everywhere";
}

TEST_F(OpenWorldWorksTest, TheDriverIsWelcomedOnceTwoSecondsAfterFirstDrivingIn) {
  GameObject* bus = LoadWithBus();
  ASSERT_NE(bus, nullptr);
  StepFor(2.0);
  auto* chat = Find("Canvas/FeedbackPanel/Text")->GetComponent<platform::Text>();
  ASSERT_NE(chat, nullptr);
  const Vec3 junction = Find("OuterWorld/Industry/Welcome")->transform().position();

  Park(*bus, junction + Vec3{0.0f, 0.3f, 0.0f});
  StepFor(1.5);
  EXPECT_EQ(chat->text.find("industrial quarter"), std::string::npos) << "not before 2 s";
  // The two waits add up to 2.5 s, so the 2 s mark is passed with half a second to spare on either
  // side.
  StepFor(1.0);
  EXPECT_NE(chat->text.find("industrial quarter"), std::string::npos) << chat->text;

  // Out and in again: the welcome is not repeated.
  chat->text.clear();
  Park(*bus, junction + Vec3{0.0f, 0.3f, -60.0f});
  StepFor(1.0);
  Park(*bus, junction + Vec3{0.0f, 0.3f, 0.0f});
  // Longer than the 2 s the welcome takes, so a second one would have had time to appear. The text
  // was cleared beforehand, so the first welcome can't be taken for it.
  StepFor(3.0);
  EXPECT_EQ(chat->text.find("industrial quarter"), std::string::npos);
}

// The village's bunting hangs along its curve between the poles, and is hung again when a
// pole's handle moves, but not on the frames when nothing moves.
TEST_F(OpenWorldWorksTest, TheVillageBuntingSagsBetweenItsPolesAndFollowsAMovedHandle) {
  ASSERT_NE(LoadWithBus(), nullptr);
  StepFrames(2);
  const std::string root = "OuterWorld/Country/Village/Bunting";
  auto* strand = Find(root)->GetComponent<game::SplineStrand>();
  ASSERT_NE(strand, nullptr);
  ASSERT_GE(strand->points.size(), 2u);
  // The count of layings is the only sign that work was done, since laying the strand again at the
  // same place would look no different.
  const int laid = strand->lays();
  EXPECT_GE(laid, 1);
  StepFrames(5);
  EXPECT_EQ(strand->lays(), laid) << "nothing moved, nothing is hung again";

  const Vec3 first = Find(root + "/Point0")->transform().position();
  const Vec3 second = Find(root + "/Point1")->transform().position();
  // Pieces stand at both ends, so the gaps are one fewer than the pieces and the spans one fewer
  // than the points. With 21 pieces on 3 points, 20 / 2 gives 10: piece 10 is at the second pole
  // and piece 5 in the middle of the first span.
  const std::size_t perSpan = (strand->pieces.size() - 1) / (strand->points.size() - 1);
  auto flagAt = [&](std::size_t k) { return strand->pieces[k]->position(); };
  EXPECT_LT(glm::length(flagAt(0) - first), 0.01f) << "the strand starts at the first pole";
  const Vec3 middle = flagAt(perSpan / 2);
  EXPECT_LT(middle.y, std::min(first.y, second.y) - 0.8f) << "it sags between the poles";
  EXPECT_LT(glm::length(flagAt(perSpan) - second), 0.01f) << "and reaches the next pole";

  platform::Transform* handle =
      Find(root + "/Point1/H1") ? &Find(root + "/Point1/H1")->transform() : nullptr;
  ASSERT_NE(handle, nullptr);
  handle->SetPosition(handle->position() - Vec3{0.0f, 2.0f, 0.0f});
  // One step has to be enough for the strand to notice the handle, and the count must rise by
  // exactly one.
  Step();
  EXPECT_EQ(strand->lays(), laid + 1);
  EXPECT_LT(flagAt(perSpan / 2).y, middle.y - 0.3f) << "a lower handle, a deeper sag";
}

}  // namespace
