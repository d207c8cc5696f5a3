/*
 * Moves a scrollbar and checks that a row of pictures fades while a bus image shrinks with it.
 */
#include "menu/image_fader.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::ImageFader;

namespace {

class ImageFaderTest : public testing_support::EngineTest {};

TEST_F(ImageFaderTest, PicturesFadeTwiceAsFastAsTheBusShrinks) {
  engine().BeginBuild();
  GameObject* root = CreateUiObject("Panel");
  auto* fader = root->AddComponent<ImageFader>();
  fader->scrollbar = CreateUiObject("Bar", &root->transform())->AddComponent<Scrollbar>();
  for (int i = 0; i < 2; ++i) {
    fader->images.push_back(
        CreateUiObject("Picture", &root->transform())->AddComponent<CanvasGroup>());
  }
  fader->busImage = CreateUiObject("Bus", &root->transform())->GetComponent<RectTransform>();
  engine().EndBuild();
  Step();
  // Alpha follows 1 - 2v and stops at 0, while scale follows 1 - v: at 0.25 they are 0.5 and 0.75,
  // and at 0.8 alpha would be -0.6 but stays 0. The last row returns to 0 to show that both come
  // back in full.
  const struct {
    float v, alpha, scale;
  } cases[] = {{0.25f, 0.5f, 0.75f},
               {0.5f, 0.0f, 0.5f},
               {0.8f, 0.0f, 0.2f},
               {1.0f, 0.0f, 0.0f},
               {0.0f, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    fader->scrollbar->SetValue(c.v);
    for (const auto& group : fader->images) EXPECT_NEAR(group->alpha, c.alpha, 1e-5f) << c.v;
    const Vec3 s = fader->busImage->transform().localScale();
    EXPECT_NEAR(s.x, c.scale, 1e-5f) << c.v;
    EXPECT_NEAR(s.y, c.scale, 1e-5f) << c.v;
    // The shrinking is flat: depth keeps its scale.
    EXPECT_FLOAT_EQ(s.z, 1.0f);
  }
}

}  // namespace
