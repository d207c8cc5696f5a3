#include <gtest/gtest.h>

#include "platform/present/camera.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class CameraTest : public testing_support::EngineTest {};

// A camera at the origin looking down +Z: what is right of it shows on the right,
// what is above shows at the top, and the depth is the distance ahead.
TEST_F(CameraTest, ViewportPointsFollowTheWorldsHandedness) {
  auto* camera = Create("Cam")->AddComponent<Camera>();
  struct Case {
    Vec3 world;
    bool right;
    bool up;
  };
  for (Case c : {Case{{2, 1, 10}, true, true}, Case{{-2, -1, 10}, false, false}}) {
    Vec3 v = camera->WorldToViewportPoint(c.world, 16.0f / 9.0f);
    EXPECT_EQ(v.x > 0.5f, c.right) << v.x;
    EXPECT_EQ(v.y > 0.5f, c.up) << v.y;
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
  }
  Vec3 centre = camera->WorldToViewportPoint({0, 0, 5}, 1.0f);
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  // Turned to face +X, the camera sees a point at +X dead ahead.
  camera->transform().SetRotation(Euler(0, 90, 0));
  EXPECT_NEAR(camera->WorldToViewportPoint({10, 0, 0}, 1.0f).x, 0.5f, 1e-5f);
}

}  // namespace
