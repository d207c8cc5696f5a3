/*
 * Checks how a feedback player runs a list of effects over time: a flash, a camera shake and a
 * sound. The tests build a list, call PlayFeedbacks and then advance the fixture's clock by single
 * frames or by seconds, reading the player's state in between. PositionProbe supplies the view
 * from inside Update, which the shake test compares with the pose left after the frame.
 */
#include "platform/present/feedback/feedback_player.h"

#include <gtest/gtest.h>

#include "platform/present/camera.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::Feedback;
using platform::FeedbackPlayer;
using platform::Vec3;

/// Reads its object's local position during Update, as game code would.
class PositionProbe : public platform::Behaviour {
 public:
  std::vector<Vec3> seen;
  void Update() override { seen.push_back(transform().localPosition()); }
};

class FeedbackPlayerTest : public testing_support::EngineTest {};

TEST_F(FeedbackPlayerTest, FlashFadesOutOverItsDuration) {
  auto* fx = Create("FlashFeedback")->AddComponent<FeedbackPlayer>();
  fx->feedbacks = {Feedback::Flash(Color{1, 0, 0, 0.8f}, 0.5f)};
  fx->PlayFeedbacks();
  Step();
  EXPECT_NEAR(fx->flashAlpha(), 0.8f * (1.0f - (1.0f / 60.0f) / 0.5f), 1e-4f);
  // The first Step already used 1/60 s, so this brings the total to 0.25 s, half of the 0.5 s
  // flash, and alpha to half of 0.8.
  StepFor(0.25 - 1.0 / 60.0);
  EXPECT_NEAR(fx->flashAlpha(), 0.4f, 0.01f);
  EXPECT_EQ(fx->flashColor().r, 1.0f);
  EXPECT_TRUE(fx->isPlaying());
  StepFor(0.25);
  EXPECT_FLOAT_EQ(fx->flashAlpha(), 0.0f);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(FeedbackPlayerTest, ShakeMovesTheCameraAfterGameCodeAndPutsItBack) {
  auto* cam = Create("MainCamera");
  cam->tag = "MainCamera";
  cam->AddComponent<platform::Camera>();
  cam->transform().SetLocalPosition(Vec3{0, 2, -5});
  auto* probe = cam->AddComponent<PositionProbe>();
  auto* fx = Create("Impulse")->AddComponent<FeedbackPlayer>();
  fx->feedbacks = {Feedback::Shake(0.3f, 0.4f)};  // no target: the main camera

  fx->PlayFeedbacks();
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    // This reads the pose after the whole frame, whereas the probe reads it during Update. The
    // shake has to show up here and stay out of the probe's list.
    moved = moved || cam->transform().localPosition() != Vec3(0, 2, -5);
  }
  EXPECT_TRUE(moved) << "the renderer sees the shaken pose";
  for (const Vec3& p : probe->seen) EXPECT_EQ(p, Vec3(0, 2, -5)) << "game code never sees it";
  StepFor(0.5);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(cam->transform().localPosition(), Vec3(0, 2, -5));

  fx->PlayFeedbacks();
  Step();
  // Stopping in mid-shake must restore the pose at once: no Step runs between this call and the
  // check.
  fx->StopFeedbacks();
  EXPECT_EQ(cam->transform().localPosition(), Vec3(0, 2, -5));
}

TEST_F(FeedbackPlayerTest, ThunderPlaysItsSoundOnceAfterItsDelayAndLastsTheClip) {
  auto* fx = Create("ThunderFeedback")->AddComponent<FeedbackPlayer>();
  Feedback clap = Feedback::Sound(platform::AudioClip::Silent("thunder", 2.0f));
  clap.delay = 0.5f;
  fx->feedbacks = {Feedback::Flash(Color::white(), 0.2f), clap};
  // The clap ends last, at 0.5 s delay plus 2.0 s of clip, so the total is 2.5 s and the 0.2 s
  // flash does not count.
  EXPECT_FLOAT_EQ(fx->totalDuration(), 2.5f);

  fx->PlayFeedbacks();
  StepFor(0.4);
  // At 0.4 s the delay is still running, and the object has no audio source until the sound
  // starts.
  EXPECT_EQ(fx->GetComponent<platform::AudioSource>(), nullptr);
  StepFor(0.2);
  auto* source = fx->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->activeOneShots(), 1);
  StepFor(1.0);
  EXPECT_EQ(source->history().size(), 1u);
  EXPECT_TRUE(fx->isPlaying());
  // This reaches about 2.6 s, just past the 2.5 s total; at 1.6 s the player still counted as
  // playing because the clip was running.
  StepFor(1.0);
  EXPECT_FALSE(fx->isPlaying());
}

}  // namespace
