/*
 * Checks that the assigner puts a minimap camera's render texture into a named property of a
 * screen material, once, at its first frame. The tests build the camera, hand the pieces to the
 * component, step the engine and then read the material and the captured log. With a piece
 * missing, one error is expected and no texture is set.
 */
#include "ui/minimap_texture_assigner.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using game::MinimapTextureAssigner;

class MinimapTextureAssignerTest : public testing_support::EngineTest {
 protected:
  platform::MinimapCamera* MakeCamera(bool withTexture) {
    engine().BeginBuild();
    auto* cam = Create("MinimapCamera")->AddComponent<platform::MinimapCamera>();
    cam->createRenderTexture = withTexture;
    engine().EndBuild();
    return cam;
  }
};

TEST_F(MinimapTextureAssignerTest, EachMissingPieceIsReportedAndTheMaterialLeftAlone) {
  struct Case {
    bool camera;
    bool material;
    bool texture;
    const char* error;
  };
  // The second case lacks both camera and material and expects the camera error, which fixes the
  // order of the checks.
  for (Case k : {Case{false, true, true, "Minimap Camera is not assigned!"},
                 Case{false, false, true, "Minimap Camera is not assigned!"},
                 Case{true, false, true, "Screen Material is not assigned!"},
                 Case{true, true, false, "does not have a Render Texture assigned"}}) {
    platform::Engine::Reset();
    // The log is emptied per case because the count below must be exactly one.
    platform::Log::ClearCapture();
    // The test holds the material itself, so it can inspect it even in the cases that never hand
    // it to the component.
    auto screen = std::make_shared<platform::Material>("CabScreen");
    auto* assigner = Create("CabDisplay")->AddComponent<MinimapTextureAssigner>();
    if (k.camera) assigner->minimapCamera = MakeCamera(k.texture);
    if (k.material) assigner->screenMaterial = screen;
    Step();
    EXPECT_TRUE(LogContains(k.error)) << k.error;
    EXPECT_EQ(platform::Log::Captured().size(), 1u) << "stops at the first failure: " << k.error;
    EXPECT_EQ(platform::Log::Captured().front().level, platform::Log::Level::Error);
    EXPECT_TRUE(screen->textures().empty());
  }
}

TEST_F(MinimapTextureAssignerTest, PictureGoesIntoTheNamedPropertyOnlyAndOnlyOnce) {
  platform::MinimapCamera* cam = MakeCamera(true);
  auto screen = std::make_shared<platform::Material>("CabScreen");
  auto* assigner = Create("CabDisplay")->AddComponent<MinimapTextureAssigner>();
  assigner->minimapCamera = cam;
  assigner->screenMaterial = screen;
  assigner->texturePropertyName = "_EmissionMap";
  Step();
  EXPECT_EQ(screen->GetTexture("_EmissionMap"), cam->renderTexture);
  EXPECT_EQ(screen->mainTexture(), nullptr);
  EXPECT_EQ(screen->textures().size(), 1u);
  EXPECT_TRUE(LogContains("Minimap Render Texture assigned to the screen material."));

  // Swapping the camera's texture after the assignment must not reach the material: three more
  // frames leave the old one in place.
  auto old = cam->renderTexture;
  cam->renderTexture = std::make_shared<platform::RenderTexture>("Bigger", 512, 512);
  StepFrames(3);
  EXPECT_EQ(screen->GetTexture("_EmissionMap"), old);
}

}  // namespace
