// What each graphics-quality level changes in the picture: the sun's shadows
// and their map, how far the world is drawn, the world's resolution and its
// multisampling.
#include <gtest/gtest.h>

#include "platform/present/graphics_quality.h"
#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "platform/sdl/frame_renderer.h"
#include "render_fixture.h"

namespace sdl_tests {
namespace {

using platform::Color;
using platform::GraphicsQuality;
using platform::Vec3;

// Puts the quality level back after each test, so a level set by one test does not carry over into
// the next one's pictures.
class GraphicsQualityRenderTest : public RenderTest {
 protected:
  void TearDown() override {
    GraphicsQuality::Reset();
    RenderTest::TearDown();
  }
  // Read this after Render(): the tests take the shadow state and the size of the world's picture
  // from the frame just drawn.
  platform::sdl::FrameRenderer& frame() { return offscreen_->renderer(); }

  /// Pixels of the picture that are plainly red (the unlit red box).
  static int RedPixels(const platform::sdl::Picture& p, double* meanX = nullptr) {
    int count = 0;
    double sum = 0.0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        Color c = p.At(x, y);
        // The limits leave out blended edge pixels: half red over black is (0.5, 0, 0) and does
        // not count.
        if (c.r > 0.7f && c.g < 0.25f && c.b < 0.25f) {
          ++count;
          sum += x;
        }
      }
    }
    // With no red pixel the mean is 0 rather than a division by zero. A test that expects a small
    // mean must therefore check the count too, or an empty picture would pass.
    if (meanX) *meanX = count ? sum / count : 0.0;
    return count;
  }
};

// Draws one scene at four levels and measures each shadow by comparing the picture with one where
// the sun casts none.
TEST_F(GraphicsQualityRenderTest, ShadowsAndTheirMapFollowTheLevel) {
  platform::Camera* cam = MakeCamera({0.0f, 8.0f, -10.0f});
  cam->transform().LookAt(Vec3{0.0f, 0.0f, 2.0f});
  MakeShape("Ground", platform::Mesh::Plane(80.0f, 80.0f), {0.7f, 0.7f, 0.7f}, {0, 0, 0});
  MakeShape("Tower", platform::Mesh::Box({2, 6, 2}), {0.7f, 0.7f, 0.7f}, {0, 3, 2});
  platform::Light* sun = MakeSun();

  struct Case {
    int level;
    bool shadows;
    int mapSize;
  };
  // The levels double as indices into pictures, so they must stay within 0 to 3. The map size
  // given for level 2 is not checked, since that level has no shadows.
  const Case cases[] = {{0, true, 2048}, {1, true, 1024}, {2, false, 1024}, {3, true, 4096}};
  platform::sdl::Picture pictures[4];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GraphicsQuality::SetLevel(c.level);
    pictures[c.level] = Render(128, 96);
    EXPECT_EQ(frame().scene().shadowsOn(), c.shadows);
    if (c.shadows) {
      GLint largest = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
      // The driver's largest texture caps the map: where the limit is 2048, level 3 is expected to
      // get 2048 instead of 4096.
      EXPECT_EQ(frame().scene().shadowMapSize(), std::min<int>(c.mapSize, largest));
    }
  }
  // The reference picture uses level 0 again and turns off only the sun's shadows, so its
  // difference from pictures[0] is the shadow and not another quality setting.
  GraphicsQuality::SetLevel(0);
  sun->shadows = platform::Light::Shadows::None;
  platform::sdl::Picture unshaded = Render(128, 96);
  // Pixels of the ground the tower's shadow darkens, against the picture without shadows.
  auto shaded = [&](const platform::sdl::Picture& p) {
    // Only pixels more than 0.08 darker than the reference count, which keeps small differences in
    // shading out of the sum.
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (Brightness(unshaded.At(x, y)) - Brightness(p.At(x, y)) > 0.08f) ++n;
    return n;
  };
  EXPECT_GT(shaded(pictures[0]), 60) << "the tower's shadow lies on the ground";
  EXPECT_GT(shaded(pictures[1]), 60);
  EXPECT_GT(shaded(pictures[3]), 60);
  // The low level's smaller picture softens a few edges, but no shadow lies on the ground.
  EXPECT_LT(shaded(pictures[2]) * 4, shaded(pictures[0]));
}

TEST_F(GraphicsQualityRenderTest, TheDrawDistanceHidesOnlyWhatLiesBeyondIt) {
  platform::RenderSettings::ambientLight = Color{1.0f, 1.0f, 1.0f};
  platform::Camera* cam = MakeCamera({0.0f, 0.0f, 0.0f});
  // The camera's own far plane lies well behind both boxes, so only the level's draw distance can
  // hide the far one at 180.
  cam->farClipPlane = 1000.0f;
  cam->fieldOfView = 20.0f;
  MakeShape("Near", platform::Mesh::Box({6, 6, 1}), Color::red(), {-10, 0, 100},
            platform::ShaderKind::Unlit);
  // The far box looks slightly larger and further off centre than the near one: 12/180 against
  // 6/100 in size, 20/180 against 10/100 in offset. With both in view the mean column therefore
  // falls right of the middle, 80; with the near one alone it falls left.
  MakeShape("Far", platform::Mesh::Box({12, 12, 1}), Color::red(), {20, 0, 180},
            platform::ShaderKind::Unlit);

  struct Case {
    int level;
    bool farShows;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, false}};  // no limit, 220 m, 140 m
  int nearOnly = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GraphicsQuality::SetLevel(c.level);
    platform::sdl::Picture p = Render(160, 90);
    double meanX = 0.0;
    int red = RedPixels(p, &meanX);
    EXPECT_GT(red, 0) << "the near box always shows";
    if (c.farShows) {
      EXPECT_GT(meanX, 80.0) << "the far box on the right shows too";
    } else {
      EXPECT_LT(meanX, 80.0) << "only the near box on the left";
      nearOnly = red;
    }
  }
  // Stays 0 unless the level that hides the far box ran and still drew the near one.
  EXPECT_GT(nearOnly, 0);
}

TEST_F(GraphicsQualityRenderTest, ALowerRenderScaleDrawsTheSamePictureFromFewerPixels) {
  platform::RenderSettings::ambientLight = Color{1.0f, 1.0f, 1.0f};
  MakeCamera({0.0f, 0.0f, -10.0f});
  MakeShape("Box", platform::Mesh::Box({2, 2, 2}), Color::red(), {2, 0, 0},
            platform::ShaderKind::Unlit);
  // Drawn before any level is set, as the full-size reference.
  platform::sdl::Picture full = Render(160, 96);
  EXPECT_EQ(frame().lastWorldPicture().x, 160);

  GraphicsQuality::SetLevel(2);
  float scale = GraphicsQuality::current().renderScale;
  // At a scale of 1 both pictures would be drawn alike and the comparisons below would show
  // nothing.
  ASSERT_LT(scale, 1.0f);
  platform::sdl::Picture scaled = Render(160, 96);
  // The finished picture keeps the size asked for, so red counts and columns can be compared
  // directly; only the world's picture behind it shrinks. A scale of 0.75, for instance, would
  // make that 120 x 72.
  ASSERT_EQ(scaled.width, 160);
  ASSERT_EQ(scaled.height, 96);
  EXPECT_EQ(frame().lastWorldPicture().x, static_cast<int>(std::lround(160 * scale)));
  EXPECT_EQ(frame().lastWorldPicture().y, static_cast<int>(std::lround(96 * scale)));

  double fullX = 0.0;
  double scaledX = 0.0;
  int fullRed = RedPixels(full, &fullX);
  int scaledRed = RedPixels(scaled, &scaledX);
  ASSERT_GT(fullRed, 50);
  // Scaling up softens the outline and moves some edge pixels across the red limits, hence the 15
  // percent: 200 red pixels may become 170 to 230.
  EXPECT_NEAR(scaledRed, fullRed, fullRed * 0.15) << "the box keeps its size on screen";
  EXPECT_NEAR(scaledX, fullX, 1.5) << "and its place";
}

TEST_F(GraphicsQualityRenderTest, MultisamplingSmoothsEdgesWhereTheDriverHasIt) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Below two samples there is nothing to blend at an edge, so the test could not pass on such a
  // driver.
  if (maxSamples < 2) GTEST_SKIP() << "no multisampling here";
  platform::RenderSettings::ambientLight = Color{1.0f, 1.0f, 1.0f};
  platform::Camera* cam = MakeCamera({0.0f, 0.0f, -10.0f});
  cam->clearFlags = platform::Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::black();
  platform::GameObject* box = MakeShape("Box", platform::Mesh::Box({4, 4, 1}), Color::red(),
                                        {0, 0, 0}, platform::ShaderKind::Unlit);
  // The tilt makes the edges cut across pixels. Edges running along the pixel rows could leave
  // hardly any pixel partly covered, even with multisampling.
  box->transform().SetLocalRotation(platform::Euler(0.0f, 0.0f, 17.0f));

  auto partial = [](const platform::sdl::Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // The background's red is 0 and the box's is 1, so a value in between marks a pixel that
        // both share.
        float r = p.At(x, y).r;
        if (r > 0.1f && r < 0.9f) ++n;
      }
    return n;
  };
  platform::sdl::Picture plain = Render(96, 96);
  GraphicsQuality::SetLevel(3);
  platform::sdl::Picture smooth = Render(96, 96);
  EXPECT_GT(frame().lastWorldPicture().z, 0);
  EXPECT_GT(partial(smooth), partial(plain) + 20) << "edge pixels blend box and background";
  double plainX = 0.0;
  double smoothX = 0.0;
  RedPixels(plain, &plainX);
  RedPixels(smooth, &smoothX);
  // Smoothing may change the edge pixels but must not shift the box.
  EXPECT_NEAR(smoothX, plainX, 1.0);
}

}  // namespace
}  // namespace sdl_tests
