/*
 * Sets up virtual cameras and checks what the blender shows as the live one changes. Virtual
 * cameras only propose a view; the blender sits beside the real camera, moves their shared object
 * and sets the field of view. A change of live camera is picked up in a frame that still shows the
 * start of the blend, so tests take one Step before timing it.
 */
#include "platform/present/camera_blender.h"

#include <gtest/gtest.h>

#include "platform/present/camera.h"
#include "support/engine_fixture.h"

namespace {

using platform::CameraBlender;
using platform::Vec3;
using platform::VirtualCamera;

class CameraBlenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* main = Create("Main Camera");
    camera = main->AddComponent<platform::Camera>();
    blender = main->AddComponent<CameraBlender>();
    blender->SetDefaultBlend(CameraBlender::BlendStyle::EaseInOut, 2.0f);
  }
  VirtualCamera* Cam(const char* name, Vec3 at, int priority, float fov = 60.0f) {
    auto* go = Create(name);
    go->transform().SetLocalPosition(at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = priority;
    cam->fieldOfView = fov;
    return cam;
  }
  Vec3 Shown() const { return blender->transform().position(); }
  platform::Camera* camera = nullptr;
  CameraBlender* blender = nullptr;
};

TEST_F(CameraBlenderTest, TheLiveCameraHasTheHighestPriorityAndTheLastEnabledWinsTies) {
  auto* a = Cam("A", Vec3{0.0f}, 10);
  auto* b = Cam("B", Vec3{10.0f, 0.0f, 0.0f}, 10);
  auto* c = Cam("C", Vec3{20.0f, 0.0f, 0.0f}, 5);
  // A and B tie at 10, and B was enabled later. Enabling A again makes it the latest. C, at 5, is
  // reached only once both are off, one by its object and one by its component.
  EXPECT_EQ(VirtualCamera::Live(), b);
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(VirtualCamera::Live(), a);
  a->gameObject().SetActive(false);
  b->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(), c);
}

TEST_F(CameraBlenderTest, EaseInOutIsHalfwayAtHalfTimeAndGentleAtTheStart) {
  auto* from = Cam("From", Vec3{0.0f}, 10, 40.0f);
  Step();
  EXPECT_EQ(blender->ActiveVirtualCamera(), from);
  EXPECT_EQ(Shown(), Vec3{0.0f});  // the first camera is shown at once

  auto* to = Cam("To", Vec3{100.0f, 0.0f, 0.0f}, 20, 80.0f);
  Step();
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_EQ(blender->ActiveVirtualCamera(), to);
  StepFor(0.5);
  EXPECT_NEAR(Shown().x, 100.0f * 0.15625f, 0.1f);  // 3t^2 - 2t^3 at a quarter
  StepFor(0.5);
  EXPECT_NEAR(Shown().x, 50.0f, 0.1f);
  // The field of view is blended along with the position: halfway from 40 to 80 is 60.
  EXPECT_NEAR(blender->State().fieldOfView, 60.0f, 0.1f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.1f);
  StepFor(1.0);
  EXPECT_FALSE(blender->IsBlending());
  EXPECT_EQ(Shown(), (Vec3{100.0f, 0.0f, 0.0f}));
}

TEST_F(CameraBlenderTest, CutJumpsAndTimeScaleZeroHoldsABlendUnlessUnscaled) {
  Cam("From", Vec3{0.0f}, 10);
  Step();
  // A cut ignores the two seconds given with it.
  blender->SetDefaultBlend(CameraBlender::BlendStyle::Cut, 2.0f);
  auto* to = Cam("To", Vec3{100.0f, 0.0f, 0.0f}, 20);
  Step();
  EXPECT_FALSE(blender->IsBlending());
  EXPECT_EQ(Shown(), (Vec3{100.0f, 0.0f, 0.0f}));

  blender->SetDefaultBlend(CameraBlender::BlendStyle::Linear, 1.0f);
  // From is live again, so a one-second blend runs back from 100. It starts at time scale zero but
  // does not move until the blender counts unscaled time; half a second then gives 50.
  to->SetEnabled(false);
  platform::Time::timeScale = 0.0f;
  StepFor(0.5);
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_NEAR(Shown().x, 100.0f, 0.01f);
  blender->ignoreTimeScale = true;
  StepFor(0.5);
  EXPECT_NEAR(Shown().x, 50.0f, 1.0f);
}

TEST_F(CameraBlenderTest, ABlendStartsFromWhatTheScreenShowsEvenWhenItsCameraIsGone) {
  Cam("A", Vec3{0.0f}, 10);
  Step();
  blender->SetDefaultBlend(CameraBlender::BlendStyle::Linear, 1.0f);
  auto* b = Cam("B", Vec3{100.0f, 0.0f, 0.0f}, 20);
  Step();
  StepFor(0.5);
  EXPECT_NEAR(Shown().x, 50.0f, 0.1f);
  // With B destroyed, A is live again. The new blend starts at the 50 on screen, not at B's 100,
  // and takes its full second, so half of it gives 25.
  platform::DestroyImmediate(&b->gameObject());
  Step();
  EXPECT_TRUE(blender->IsBlending());
  EXPECT_NEAR(Shown().x, 50.0f, 0.1f);
  StepFor(0.5);
  EXPECT_NEAR(Shown().x, 25.0f, 0.1f);
}

TEST_F(CameraBlenderTest, FollowAndLookAtTargetsPlaceTheView) {
  auto* bus = Create("Bus");
  bus->transform().SetLocalPosition(Vec3{5.0f, 0.0f, 5.0f});
  auto* cam = Cam("Showroom", Vec3{0.0f}, 10);
  cam->follow = &bus->transform();
  cam->lookAt = &bus->transform();
  cam->followOffset = Vec3{0.0f, 2.0f, -6.0f};
  Step();
  EXPECT_EQ(Shown(), (Vec3{5.0f, 2.0f, -1.0f}));
  Vec3 ahead = blender->transform().forward();
  // From (5, 2, -1) to the bus is (0, -2, 6), of length sqrt(40), so y is about -0.316 and z about
  // 0.949.
  EXPECT_NEAR(ahead.y, -2.0f / std::sqrt(40.0f), 1e-4f);
  EXPECT_GT(ahead.z, 0.9f);
}

}  // namespace
