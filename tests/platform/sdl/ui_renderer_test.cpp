/*
 * Checks the UI drawing at two levels. The triangles FillTriangles returns for partly filled
 * images are measured by area and centroid without any GL, and a small canvas is rendered
 * offscreen to probe single pixels for group fading and mask clipping. Only the second part needs
 * a GL context.
 */
#include "platform/sdl/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "render_fixture.h"

namespace sdl_tests {
namespace {

using platform::Image;
using platform::Rect;
using platform::Vec2;

// What a triangle list covers: its total area and the centre of that area.
struct Coverage {
  float area = 0.0f;
  Vec2 centroid{0.0f};
};

// Weights each triangle's centre by its area. The absolute value makes winding irrelevant, while
// overlapping triangles count twice and so show up as too much area. An empty list keeps zero for
// both, avoiding a division by zero.
Coverage Measure(const std::vector<Vec2>& tris) {
  Coverage c;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 a = tris[i], b = tris[i + 1], d = tris[i + 2];
    float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    c.area += area;
    c.centroid += (a + b + d) / 3.0f * area;
  }
  if (c.area > 0.0f) c.centroid /= c.area;
  return c;
}

TEST(FillTriangles, FilledImagesCoverTheirShareFromTheirOrigin) {
  const Rect r{100.0f, 100.0f, 200.0f, 200.0f};  // square: radial shares are exact by symmetry
  using M = Image::FillMethod;
  struct Case {
    const char* what;
    M method;
    float amount;
    int origin;
    bool clockwise;
    Vec2 centroidSide;  // which way from the centre the fill lies (0: no preference)
  };
  const Case cases[] = {
      {"horizontal from the left", M::Horizontal, 0.5f, 0, true, {-1, 0}},
      {"horizontal from the right", M::Horizontal, 0.25f, 1, true, {1, 0}},
      {"vertical from the bottom", M::Vertical, 0.5f, 0, true, {0, 1}},
      {"vertical from the top", M::Vertical, 0.5f, 1, true, {0, -1}},
      {"radial 360 from the top, clockwise", M::Radial360, 0.25f, 2, true, {1, -1}},
      {"radial 360 from the top, anticlockwise", M::Radial360, 0.25f, 2, false, {-1, -1}},
      {"radial 360 full", M::Radial360, 1.0f, 0, true, {0, 0}},
      {"radial 180 from the bottom, clockwise", M::Radial180, 0.5f, 0, true, {-1, 0}},
      {"radial 90 from the bottom left", M::Radial90, 0.5f, 0, true, {-1, -1}},
      {"empty", M::Radial360, 0.0f, 0, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Coverage cover =
        Measure(platform::sdl::FillTriangles(r, c.method, c.amount, c.origin, c.clockwise));
    // For a share of 0.25 the square of 200 x 200 should have 10000 covered, give or take 400.
    EXPECT_NEAR(cover.area, c.amount * r.width * r.height, r.width * r.height * 0.01f);
    // An empty fill has no centroid to place.
    if (cover.area <= 0.0f) continue;
    Vec2 d = cover.centroid - r.center();
    // Multiplying by the expected side lets one comparison serve both directions. A quarter filled
    // from the right spans x = 250 to 300, so its centroid is 75 right of the centre at 200.
    if (c.centroidSide.x != 0.0f) {
      EXPECT_GT(d.x * c.centroidSide.x, 1.0f);
    }
    if (c.centroidSide.y != 0.0f) {
      EXPECT_GT(d.y * c.centroidSide.y, 1.0f) << "y grows downwards";
    }
  }
}

class UiRendererTest : public RenderTest {};

TEST_F(UiRendererTest, GroupsFadeAndMasksCut) {
  // With neither sky nor ambient light the background is meant to be black, which the expected
  // values below rely on.
  platform::RenderSettings::skybox.reset();
  platform::RenderSettings::ambientLight = platform::Color::black();
  platform::GameObject* canvas = platform::CreateUiObject("Canvas");
  // The same size as the picture rendered below, so one canvas unit is one pixel and the canvas
  // centre is pixel (100, 50).
  canvas->AddComponent<platform::Canvas>()->referenceResolution = {200.0f, 100.0f};
  auto box = [&](const char* name, platform::GameObject* parent, Vec2 at, Vec2 size) {
    platform::GameObject* go = platform::CreateUiObject(name, &parent->transform());
    auto* rt = go->GetComponent<platform::RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    go->AddComponent<Image>()->color = platform::Color::white();
    return go;
  };
  platform::GameObject* faded = box("Faded", canvas, {-50.0f, 0.0f}, {40.0f, 40.0f});
  faded->AddComponent<platform::CanvasGroup>()->alpha = 0.5f;
  platform::GameObject* window = box("Window", canvas, {50.0f, 0.0f}, {40.0f, 40.0f});
  // Black, so that white within the window can come only from the child.
  window->GetComponent<Image>()->color = platform::Color::black();
  window->AddComponent<platform::RectMask2D>();
  // Twice the size of its mask: unclipped it would span x = 110 to 190 and y = 10 to 90, but the
  // window leaves only 130 to 170 and 30 to 70. The last two probes lie within the first area and
  // outside the second.
  box("Inside", window, {0.0f, 0.0f}, {80.0f, 80.0f});

  platform::sdl::Picture p = Render(200, 100);
  EXPECT_NEAR(p.At(50, 50).r, 0.5f, 0.03f) << "half faded";
  EXPECT_NEAR(p.At(150, 50).r, 1.0f, 0.03f) << "inside the mask";
  EXPECT_NEAR(p.At(150, 22).r, 0.0f, 0.03f) << "cut off above the mask";
  EXPECT_NEAR(p.At(185, 50).r, 0.0f, 0.03f) << "cut off beside the mask";
}

}  // namespace
}  // namespace sdl_tests
