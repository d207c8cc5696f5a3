// Where the renderer draws less than it was given and the picture must not show it:
// a mesh's low-detail stand-in far off and in the sun's shadow map, and parts outside
// the sun's shadowed area drawn without reading the map.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "render_fixture.h"

namespace sdl_tests {
namespace {

using platform::Color;
using platform::Vec3;

class SceneDetailRenderTest : public RenderTest {
 protected:
  /// Pixels the shadows darken: `shadowed` against `plain`, the same view without them.
  static int Darkened(const platform::sdl::Picture& shadowed, const platform::sdl::Picture& plain) {
    int n = 0;
    for (int y = 0; y < plain.height; ++y)
      for (int x = 0; x < plain.width; ++x)
        if (Brightness(plain.At(x, y)) - Brightness(shadowed.At(x, y)) > 0.08f) ++n;
    return n;
  }
};

TEST_F(SceneDetailRenderTest, AShapeOnlyAFewPixelsAcrossIsDrawnWithItsStandIn) {
  platform::Camera* cam = MakeCamera({0.0f, 0.0f, 0.0f});
  cam->clearFlags = platform::Camera::ClearFlags::SolidColor;  // black behind the ball
  cam->backgroundColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
  // The stand-in is painted green so the picture tells which of the two was drawn.
  platform::MeshPtr fine = platform::Mesh::Sphere(0.5f, 14, 10);
  fine->lowDetail = platform::Mesh::Sphere(0.5f, 8, 6);
  fine->lowDetail->SetColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
  platform::GameObject* ball =
      MakeShape("Ball", fine, Color::white(), {0.0f, 0.0f, 5.0f}, platform::ShaderKind::Unlit);
  struct Case {
    float distance;
    bool standIn;
  };
  // 320 x 180 at 60 degrees: the ball's bounds are 4 pixels (as a radius) 34 m away.
  for (const Case c : {Case{5.0f, false}, Case{20.0f, false}, Case{45.0f, true}}) {
    SCOPED_TRACE(c.distance);
    ball->transform().SetLocalPosition({0.0f, 0.0f, c.distance});
    platform::sdl::Picture p = Render(320, 180);
    int white = 0, green = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        Color px = p.At(x, y);
        if (px.g > 0.6f && px.r > 0.6f && px.b > 0.6f) ++white;
        if (px.g > 0.6f && px.r < 0.3f && px.b < 0.3f) ++green;
      }
    }
    EXPECT_GT(c.standIn ? green : white, 0);
    EXPECT_EQ(c.standIn ? white : green, 0);
  }
}

TEST_F(SceneDetailRenderTest, TheSunsMapTakesTheStandIn) {
  platform::Camera* cam = MakeCamera({0.0f, 10.0f, -12.0f});
  cam->transform().LookAt(Vec3{0.0f, 0.0f, 4.0f});
  MakeShape("Ground", platform::Mesh::Plane(80.0f, 80.0f), {0.7f, 0.7f, 0.7f}, {0, 0, 0});
  // A pebble in the air whose stand-in is a wide slab: only the slab casts a shadow to see.
  platform::MeshPtr pebble = platform::Mesh::Sphere(0.05f);
  MakeShape("Pebble", pebble, {0.7f, 0.7f, 0.7f}, {0.0f, 3.0f, 4.0f});
  MakeSun();
  platform::sdl::Picture fineOnly = Render(128, 96);
  pebble->lowDetail = platform::Mesh::Box({4.0f, 0.2f, 4.0f});
  platform::sdl::Picture withStandIn = Render(128, 96);
  EXPECT_GT(Darkened(withStandIn, fineOnly), 100) << "the slab's shadow lies on the ground";
}

TEST_F(SceneDetailRenderTest, APlateInTheShadowedAreaKeepsItsShadowsWhereverItLies) {
  platform::Camera* cam = MakeCamera({0.0f, 14.0f, -14.0f});
  cam->transform().LookAt(Vec3{0.0f, 0.0f, 6.0f});
  // Plates of their own (not one ground under everything) off to the sides and ahead,
  // each with a post casting its shadow across it.
  const Vec3 spots[] = {{-14.0f, 0.0f, 2.0f}, {10.0f, 0.0f, 14.0f}, {-4.0f, 0.0f, 22.0f}};
  std::vector<std::pair<platform::GameObject*, platform::GameObject*>> pairs;
  for (const Vec3& at : spots) {
    pairs.emplace_back(
        MakeShape("Plate", platform::Mesh::Plane(7.0f, 7.0f), {0.7f, 0.7f, 0.7f}, at),
        MakeShape("Post", platform::Mesh::Box({0.8f, 5.0f, 0.8f}), {0.7f, 0.7f, 0.7f},
                  at + Vec3{-2.5f, 2.5f, 0.0f}));
  }
  platform::Light* sun = MakeSun();
  platform::sdl::Picture shadowed = Render(160, 120);
  sun->shadows = platform::Light::Shadows::None;
  platform::sdl::Picture plain = Render(160, 120);
  // Each post's shadow, a few metres long, darkens its plate; a plate drawn as if it lay
  // outside the area would lose it.
  EXPECT_GT(Darkened(shadowed, plain), 3 * 20);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each plate alone: the others hidden.
    for (int k = 0; k < 3; ++k) {
      pairs[static_cast<std::size_t>(k)].first->SetActive(k == i);
      pairs[static_cast<std::size_t>(k)].second->SetActive(k == i);
    }
    sun->shadows = platform::Light::Shadows::Soft;
    platform::sdl::Picture one = Render(160, 120);
    sun->shadows = platform::Light::Shadows::None;
    platform::sdl::Picture oneLit = Render(160, 120);
    EXPECT_GT(Darkened(one, oneLit), 8);
  }
}

}  // namespace
}  // namespace sdl_tests
