// The traffic of the career's city under its day sky, seen from above as the chase camera,
// the mirror and the minimap see a car queued behind the bus: no car's roof comes out as the
// bright magenta players know from a missing material.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "career/level_controller.h"
#include "platform/present/ui/ui_button.h"
#include "platform/services/prefs_store.h"
#include "render_fixture.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace sdl_tests {
namespace {

using platform::Color;
namespace keys = game::prefs_keys;

struct Hsv {
  float hue = 0.0f;  // degrees
  float saturation = 0.0f;
  float value = 0.0f;
};

Hsv ToHsv(const Color& c) {
  const float high = std::max({c.r, c.g, c.b});
  const float low = std::min({c.r, c.g, c.b});
  const float range = high - low;
  Hsv out{0.0f, high > 0.0f ? range / high : 0.0f, high};
  if (range <= 0.0f) return out;
  if (high == c.r) {
    out.hue = 60.0f * std::fmod((c.g - c.b) / range + 6.0f, 6.0f);
  } else if (high == c.g) {
    out.hue = 60.0f * ((c.b - c.r) / range + 2.0f);
  } else {
    out.hue = 60.0f * ((c.r - c.g) / range + 4.0f);
  }
  return out;
}

/// Bright, strong and within a few degrees of pure magenta (300°).
bool ReadsAsMissingMaterial(const Color& c) {
  const Hsv hsv = ToHsv(c);
  return std::fabs(hsv.hue - 300.0f) < 15.0f && hsv.saturation > 0.4f && hsv.value > 0.8f;
}

TEST(MissingMaterialMagentaTest, TellsMagentaFromOtherPaints) {
  EXPECT_TRUE(ReadsAsMissingMaterial({1.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(ReadsAsMissingMaterial(Color::FromBytes(218, 108, 242)));
  EXPECT_FALSE(ReadsAsMissingMaterial(Color::FromBytes(165, 97, 231))) << "a violet";
  EXPECT_FALSE(ReadsAsMissingMaterial(Color::FromBytes(120, 40, 120))) << "a dark plum";
  EXPECT_FALSE(ReadsAsMissingMaterial({1.0f, 0.8f, 0.1f})) << "a yellow";
}

class TrafficPaintRenderTest : public RenderTest {};

TEST_F(TrafficPaintRenderTest, NoCarsRoofReadsAsAMissingMaterialUnderTheDaySky) {
  platform::SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  platform::PrefsStore::SetInt(keys::kMode, 1);
  platform::PrefsStore::SetInt(keys::kCurrentLevel, 1);
  platform::SceneManager::LoadScene(game::scenes::kCareerMode);
  StepFor(6.0);
  ASSERT_TRUE(game::LevelController::Instance);
  game::LevelController::Instance->SkipInstruction();
  StepFor(1.0);
  // Only the world: the HUD would lie over the middle of so small a picture.
  platform::FindObject("Canvas", true)->SetActive(false);
  platform::GameObject* camera = platform::FindObject("Main Camera", true);
  ASSERT_NE(camera, nullptr);
  int cars = 0;
  for (int i = 0; i < 40; ++i) {
    platform::GameObject* body =
        platform::FindObject("City/Traffic/TrafficCar " + std::to_string(i) + "/Body", true);
    if (!body || !body->activeInHierarchy()) continue;
    ++cars;
    // Straight down onto the roof, in the sun, from a little above it.
    camera->transform().SetPositionAndRotation(
        body->transform().position() + platform::Vec3{0.0f, 3.0f, 0.0f},
        platform::Euler({90.0f, 0.0f, 0.0f}));
    const platform::sdl::Picture picture = Render(48, 48);
    ASSERT_FALSE(picture.empty());
    const Color roof = picture.At(24, 24);
    EXPECT_FALSE(ReadsAsMissingMaterial(roof))
        << body->transform().parent()->gameObject().name << "'s roof is " << roof.r * 255 << ", "
        << roof.g * 255 << ", " << roof.b * 255;
  }
  EXPECT_GE(cars, 5) << "the level's traffic";
}

}  // namespace
}  // namespace sdl_tests
