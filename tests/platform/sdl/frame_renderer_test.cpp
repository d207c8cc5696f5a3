/*
 * Draws small scenes off screen and judges them by the pixels read back. Each test builds its
 * camera, shapes, lights or HUD, renders through the fixture, and then compares colours, counts
 * pixels or looks at frame stamps, with tolerances instead of exact images. Sky and ambient light
 * live in the global RenderSettings, so a test sets them before the picture that depends on them.
 * The last test also brings up a second GL context and has to hand the current one back to the
 * fixture.
 */
#include "platform/sdl/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/present/light.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_raw_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"
#include "platform/sdl/gl_context.h"
#include "render_fixture.h"

namespace sdl_tests {
namespace {

using platform::Color;
using platform::Vec3;

// The tolerance applies to each channel on its own, not to their sum, and alpha is ignored.
bool Near(const Color& a, const Color& b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// Replaces the sky for every later render. The colour given is the one at the zenith, so tests
// look for it near the top edge of the picture.
void SetSky(Color zenith) {
  platform::RenderSettings::skybox =
      std::make_shared<platform::Material>("Sky", platform::ShaderKind::Sky, zenith);
}

class FrameRendererTest : public RenderTest {};

TEST_F(FrameRendererTest, SceneIsNotBlankAndTheSkyFollowsThePreset) {
  struct Case {
    const char* preset;
    Color sky;
    Color ambient;
  };
  // Both presets are drawn with the same objects and sun; only the sky and ambient light change
  // between the two pictures.
  const Case cases[] = {{"day", {0.35f, 0.6f, 0.92f}, {0.5f, 0.52f, 0.56f}},
                        {"night", {0.02f, 0.03f, 0.09f}, {0.08f, 0.09f, 0.14f}}};
  MakeCamera({0.0f, 2.0f, -12.0f});
  MakeShape("Ground", platform::Mesh::Plane(100.0f, 100.0f), {0.4f, 0.45f, 0.3f}, {0, 0, 0});
  MakeShape("Box", platform::Mesh::Box({2, 2, 2}), {0.8f, 0.3f, 0.2f}, {0, 1, 0});
  platform::GameObject* sun = Create("Sun");
  sun->transform().SetLocalRotation(platform::Euler(50.0f, -30.0f, 0.0f));
  sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;

  Color top[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].preset);
    SetSky(cases[i].sky);
    platform::RenderSettings::ambientLight = cases[i].ambient;
    platform::sdl::Picture picture = Render(160, 90);
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 90);
    std::set<int> colours;
    for (int y = 0; y < picture.height; y += 3) {
      for (int x = 0; x < picture.width; x += 3) {
        Color c = picture.At(x, y);
        // Packs the three channels into one integer so that the set counts distinct colours. Every
        // third pixel each way is enough: 54 columns by 30 rows of samples.
        colours.insert(static_cast<int>(c.r * 255) * 65536 + static_cast<int>(c.g * 255) * 256 +
                       static_cast<int>(c.b * 255));
      }
    }
    EXPECT_GT(colours.size(), 8u) << "sky, ground and box should all show";
    // A block, not one pixel: a star may sit on any single one at night.
    Color sum = Color::clear();
    // Three rows of 21 columns, as x runs from 70 to 90 inclusive, give the 63 pixels that the sum
    // is divided by.
    for (int y = 0; y < 3; ++y) {
      for (int x = 70; x <= 90; ++x) sum = sum + picture.At(x, y);
    }
    top[i] = sum * (1.0f / 63.0f);
    EXPECT_TRUE(Near(top[i], cases[i].sky, 0.12f))
        << "top of the sky " << top[i].r << " " << top[i].g << " " << top[i].b;
  }
  // The tolerance above is wider than any channel of the night colour, so this ratio is what holds
  // the night sky well below the day one.
  EXPECT_GT(Brightness(top[0]), 4.0f * Brightness(top[1]));
}

TEST_F(FrameRendererTest, PositiveXShowsOnTheRight) {
  SetSky({0.3f, 0.5f, 0.9f});
  platform::RenderSettings::ambientLight = Color{1.0f, 1.0f, 1.0f};
  MakeCamera({0.0f, 0.0f, -10.0f});
  // Unlit, so the red reaches the picture without shading and the tight thresholds below can pick
  // the box out from the sky.
  MakeShape("Right", platform::Mesh::Box({1, 1, 1}), Color::red(), {3, 0, 0},
            platform::ShaderKind::Unlit);
  platform::sdl::Picture picture = Render(120, 80);
  double sumX = 0.0;
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Color c = picture.At(x, y);
      if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) {
        sumX += x;
        ++count;
      }
    }
  }
  // This must stop the test before the division below, which needs a count above zero.
  ASSERT_GT(count, 20) << "the box is in view";
  // The mean column of the red pixels has to lie past 66 of 120. A mirrored picture would put the
  // box at x = 3 in the left half and fail here.
  EXPECT_GT(sumX / count, picture.width * 0.55);
}

TEST_F(FrameRendererTest, HudTextChangesThePixelsWhereItSits) {
  SetSky({0.3f, 0.5f, 0.9f});
  MakeCamera();
  platform::GameObject* canvas = platform::CreateUiObject("Canvas");
  // The reference size equals the picture's size, so the rectangle taken later for 320 by 180 can
  // be compared with pixel coordinates directly.
  canvas->AddComponent<platform::Canvas>()->referenceResolution = {320.0f, 180.0f};
  platform::GameObject* clock = platform::CreateUiObject("Clock", &canvas->transform());
  auto* rt = clock->GetComponent<platform::RectTransform>();
  rt->anchoredPosition = {0.0f, 60.0f};
  rt->sizeDelta = {160.0f, 40.0f};
  auto* text = clock->AddComponent<platform::Text>();
  text->fontSize = 28;
  text->alignment = platform::Text::Alignment::MiddleCenter;
  text->color = Color::white();

  // The two pictures differ only in the string, so a pixel that changes between them was changed
  // by the text. The sky and camera cancel out.
  text->text = "";
  platform::sdl::Picture before = Render(320, 180);
  text->text = "04:59";
  platform::sdl::Picture after = Render(320, 180);
  platform::Rect r = platform::WorldRectOf(*clock, {320.0f, 180.0f});
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (Near(before.At(x, y), after.At(x, y), 0.02f)) continue;
      bool in = r.Contains({static_cast<float>(x), static_cast<float>(y)});
      (in ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 150) << "the glyphs are drawn";
  EXPECT_EQ(outside, 0) << "and only inside the text's rectangle";
}

TEST_F(FrameRendererTest, ASpotLightLightsTheGroundAtNight) {
  SetSky({0.02f, 0.03f, 0.08f});
  platform::RenderSettings::ambientLight = Color{0.05f, 0.05f, 0.06f};
  platform::Camera* cam = MakeCamera({0.0f, 6.0f, -6.0f});
  // From 6 up and 12 back the camera looks about 27 degrees down, which puts the road in the lower
  // half of the picture and leaves sky along the top.
  cam->transform().LookAt(Vec3{0.0f, 0.0f, 6.0f});
  MakeShape("Road", platform::Mesh::Plane(60.0f, 60.0f, 4), {0.5f, 0.5f, 0.5f}, {0, 0, 0});
  // Taken before the lamp exists, as the baseline that the lit picture is measured against.
  platform::sdl::Picture dark = Render(96, 64);

  platform::GameObject* lamp = Create("HeadLight");
  lamp->transform().SetLocalPosition(Vec3{0.0f, 1.0f, 0.0f});
  // From a height of 1, a beam tilted 25 degrees down meets the road about 2.1 units ahead, in
  // front of the camera.
  lamp->transform().SetLocalRotation(platform::Euler(25.0f, 0.0f, 0.0f));
  auto* spot = lamp->AddComponent<platform::Light>();
  spot->type = platform::Light::Type::Spot;
  spot->range = 30.0f;
  spot->spotAngle = 60.0f;
  spot->intensity = 2.0f;
  platform::sdl::Picture lit = Render(96, 64);

  float brightest = 0.0f;
  int pool = 0;
  for (int y = 32; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      // Subtracting the dark picture leaves only what the lamp adds, so ambient light on the road
      // cannot pass for the pool.
      float gain = Brightness(lit.At(x, y)) - Brightness(dark.At(x, y));
      brightest = std::max(brightest, gain);
      if (gain > 0.05f) ++pool;
    }
  }
  EXPECT_GT(brightest, 0.3f);
  EXPECT_GT(pool, 60) << "a pool of light, not a speck";
  EXPECT_LT(Brightness(lit.At(48, 2)) - Brightness(dark.At(48, 2)), 0.02f) << "the sky stays dark";
}

TEST_F(FrameRendererTest, ARenderTextureCameraShowsInItsRawImage) {
  SetSky({0.3f, 0.5f, 0.9f});
  MakeCamera();
  auto texture = std::make_shared<platform::RenderTexture>("RearView", 64, 64);
  platform::GameObject* rear = Create("RearCamera");
  // The rear camera and its green box stand 100 units to the side. The box's front face is 9.5
  // units ahead of the camera and 20 wide, so it covers the middle of that view.
  rear->transform().SetLocalPosition(Vec3{100.0f, 0.0f, -5.0f});
  auto* rearCam = rear->AddComponent<platform::Camera>();
  rearCam->targetTexture = texture;
  rearCam->clearFlags = platform::Camera::ClearFlags::SolidColor;
  rearCam->backgroundColor = Color::black();
  MakeShape("Green", platform::Mesh::Box({20, 20, 1}), Color::green(), {100, 0, 5},
            platform::ShaderKind::Unlit);

  platform::GameObject* canvas = platform::CreateUiObject("Canvas");
  canvas->AddComponent<platform::Canvas>()->referenceResolution = {200.0f, 100.0f};
  platform::GameObject* mirror = platform::CreateUiObject("Mirror", &canvas->transform());
  mirror->GetComponent<platform::RectTransform>()->sizeDelta = {40.0f, 40.0f};
  // The image finds its picture by name, so this string has to match the name given to the render
  // texture above.
  mirror->AddComponent<platform::RawImage>()->texture = "RearView";

  platform::sdl::Picture picture = Render(200, 100);
  Color centre = picture.At(100, 50);
  EXPECT_TRUE(Near(centre, Color::green(), 0.1f)) << centre.r << " " << centre.g << " " << centre.b;
  // The texture is stamped with the frame it was drawn in; the test of drawing rates below counts
  // pictures by that stamp.
  EXPECT_EQ(texture->lastRenderedFrame, platform::Time::frameCount);
}

// While the game runs, a rear view is drawn every other frame and the minimap every third;
// the frames between show the last picture.
TEST_F(FrameRendererTest, RenderTextureCamerasAreDrawnAtAFractionOfTheRate) {
  MakeCamera();
  platform::GameObject* rear = Create("RearCamera");
  auto* rearCam = rear->AddComponent<platform::Camera>();
  rearCam->targetTexture = std::make_shared<platform::RenderTexture>("RearView", 32, 32);
  platform::GameObject* map = Create("MinimapCamera");
  auto* mini = map->AddComponent<platform::MinimapCamera>();
  mini->textureSize = 32;
  platform::Engine::Get().StepFrames(1, 1.0f / 60.0f);  // wakes the minimap's camera up
  ASSERT_TRUE(mini->renderTexture);
  int rearPictures = 0;
  int mapPictures = 0;
  for (int frame = 0; frame < 12; ++frame) {
    // Time has to move on before each render, because the rates are counted in engine frames. The
    // stamps are read after the step and before the render, so a change can only come from that
    // render.
    platform::Engine::Get().StepFrames(1, 1.0f / 60.0f);
    int rearBefore = rearCam->targetTexture->lastRenderedFrame;
    int mapBefore = mini->renderTexture->lastRenderedFrame;
    Render(64, 32);
    rearPictures += rearCam->targetTexture->lastRenderedFrame != rearBefore;
    mapPictures += mini->renderTexture->lastRenderedFrame != mapBefore;
  }
  // Twelve frames divide evenly by both rates, 12 / 2 = 6 and 12 / 3 = 4, so the counts do not
  // depend on where in its cycle each camera starts.
  EXPECT_EQ(rearPictures, 6);
  EXPECT_EQ(mapPictures, 4);
}

TEST_F(FrameRendererTest, OpenGlEsDrawsWhatDesktopGlDraws) {
  SetSky({0.35f, 0.6f, 0.92f});
  MakeCamera({0.0f, 2.0f, -12.0f});
  MakeShape("Ground", platform::Mesh::Plane(100.0f, 100.0f), {0.4f, 0.45f, 0.3f}, {0, 0, 0});
  MakeShape("Box", platform::Mesh::Box({2, 2, 2}), {0.8f, 0.3f, 0.2f}, {0, 1, 0});
  // Two posts of one mesh in two colours: one instanced draw where the context has them.
  platform::MeshPtr post = platform::Mesh::Box({0.5f, 3, 0.5f});
  MakeShape("PostL", post, {0.2f, 0.3f, 0.8f}, {-3, 1.5f, 0});
  MakeShape("PostR", post, {0.9f, 0.8f, 0.2f}, {3, 1.5f, 0});
  platform::sdl::Picture desktop = Render(96, 64);

  platform::sdl::GlContextOptions options;
  options.visible = false;
  options.preferEs = true;
  options.samples = 0;
  std::string error;
  auto es = platform::sdl::GlContext::Create(options, &error);
  // ES is only a preference in the options, so the context is asked what it is. Comparing desktop
  // GL with itself would prove nothing.
  if (!es || !es->isEs()) GTEST_SKIP() << "no OpenGL ES 3 context here";
  {
    // The renderer lives in this inner block so that it is destroyed before its context is reset
    // below.
    auto renderer = platform::sdl::FrameRenderer::Create(*es, &error);
    ASSERT_TRUE(renderer) << error;
    platform::sdl::Picture phone = renderer->RenderToImage(96, 64, nullptr);
    double difference = 0.0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        Color a = desktop.At(x, y);
        Color b = phone.At(x, y);
        difference += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
      }
    }
    // The mean over 96 x 64 x 3 = 18432 channel values must stay under 0.01, about two and a half
    // steps of 255. A few edge pixels may differ more, but a shift of the whole picture may not.
    EXPECT_LT(difference / (96.0 * 64.0 * 3.0), 0.01) << "the same picture, give or take rounding";
  }
  es.reset();
  // The fixture's context has to be current again for whatever GL work follows on it, as the ES
  // one is gone.
  offscreen_->context().MakeCurrent();
}

}  // namespace
}  // namespace sdl_tests
