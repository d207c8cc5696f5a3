/*
 * Checks the three parts of the minimap: a camera that hangs over the bus and draws into a
 * texture, a HUD element that shows that texture, and a route line from a moving start to a fixed
 * end. The HUD and the route count as visible once they have what they need, a camera for one and
 * both ends for the other.
 */
#include <gtest/gtest.h>

#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "support/engine_fixture.h"

namespace {

using platform::Vec3;

class MinimapTest : public testing_support::EngineTest {};

TEST_F(MinimapTest, CameraHangsOverTheBusLookingDownWithTheBusHeadingUp) {
  auto* bus = Create("Bus");
  auto* minimapCam =
      Create("MinimapCamera", &bus->transform())->AddComponent<platform::MinimapCamera>();
  // The texture and the camera exist as soon as the component is added, with no Step before.
  ASSERT_TRUE(minimapCam->renderTexture);
  ASSERT_NE(minimapCam->camera(), nullptr);
  EXPECT_EQ(minimapCam->camera()->targetTexture, minimapCam->renderTexture);
  EXPECT_TRUE(minimapCam->camera()->orthographic);

  bus->transform().SetPosition({100, 0, 20});
  // A quarter turn makes the last check below meaningful: unturned, the bus would face +Z, and a
  // map fixed to the world could pass as well.
  bus->transform().SetRotation(platform::Euler(0, 90, 0));
  Step();
  const auto& t = minimapCam->transform();
  EXPECT_NEAR(glm::distance(t.position(), Vec3(100, minimapCam->height, 20)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(t.forward(), platform::kDown), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(t.up(), bus->transform().forward()), 0.0f, 1e-4f);

  auto* hud = Create("Minimap")->AddComponent<platform::MinimapRenderer>();
  EXPECT_FALSE(hud->visible());
  hud->SetCamera(minimapCam);
  EXPECT_TRUE(hud->visible());
  EXPECT_EQ(hud->texture(), minimapCam->renderTexture);
}

TEST_F(MinimapTest, RouteFollowsItsStartAndKeepsAFixedDestination) {
  auto* bus = Create("Bus");
  auto* route = Create("Route")->AddComponent<platform::MinimapRoute>();
  EXPECT_FALSE(route->visible());
  route->SetStart(&bus->transform());
  route->SetDestination(Vec3{30, 0, 40});
  ASSERT_TRUE(route->visible());
  // The bus stands at the origin, so the line to (30, 0, 40) is a 3-4-5 triangle of length 50.
  EXPECT_FLOAT_EQ(route->Length(), 50.0f);

  bus->transform().SetPosition({30, 0, 0});
  // The path holds just the points in between; start and destination are added around it. From z 0
  // through 20 to 40 that is 20 + 20 = 40.
  route->SetPath({Vec3{30, 0, 20}});
  auto points = route->Points();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.front(), Vec3(30, 0, 0));
  EXPECT_FLOAT_EQ(route->Length(), 40.0f);

  platform::DestroyImmediate(bus);
  EXPECT_FALSE(route->visible()) << "a start that is gone ends the line";
  route->Clear();
  EXPECT_TRUE(route->Points().empty());
}

}  // namespace
