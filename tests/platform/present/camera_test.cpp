#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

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

// A camera that keeps a shape's width opens its view only on narrower pictures, and then
// shows exactly as far across as that shape does.
TEST_F(CameraTest, KeepingAWidthOpensTheViewOnlyOnNarrowerPictures) {
  auto* camera = Create("Cam")->AddComponent<Camera>();
  camera->fieldOfView = 45.0f;
  const float wide = 16.0f / 9.0f;
  const float upright = 390.0f / 844.0f;
  // Without the setting every picture keeps its vertical field.
  EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(upright), 45.0f);
  camera->keepWidthOfAspect = 1.0f;
  EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(wide), 45.0f);
  EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(1.0f), 45.0f);
  EXPECT_GT(camera->VerticalFieldOfView(upright), 45.0f);
  // A point at the side edge of a square picture sits at the side edge of the upright one.
  const float edge = std::tan(glm::radians(22.5f));
  Vec3 side{edge * 10.0f, 0.0f, 10.0f};
  EXPECT_NEAR(camera->WorldToViewportPoint(side, 1.0f).x, 1.0f, 1e-4f);
  EXPECT_NEAR(camera->WorldToViewportPoint(side, upright).x, 1.0f, 1e-4f);
  // Held sideways it is further in than the edge, as it always was.
  EXPECT_LT(camera->WorldToViewportPoint(side, wide).x, 0.9f);
}

}  // namespace
