/*
 * Checks three things a scene is drawn with: materials, the global render settings and the choice
 * of main camera. Renderers can share one material until a renderer asks for its own, at which
 * point that renderer alone moves to a copy. RenderSettings is static state, so the fixture resets
 * it on both sides of each test.
 */
#include "platform/present/material.h"

#include <gtest/gtest.h>

#include "platform/present/camera.h"
#include "platform/present/render_settings.h"
#include "platform/present/renderer.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::Material;
using platform::MeshRenderer;

class MaterialTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::RenderSettings::Reset();
  }
  void TearDown() override {
    platform::RenderSettings::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(MaterialTest, ReadingMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
  auto paint = std::make_shared<Material>("BusPaint", platform::ShaderKind::Lit, Color::red());
  auto* body = Create("Body")->AddComponent<MeshRenderer>();
  auto* door = Create("Door")->AddComponent<MeshRenderer>();
  body->SetSharedMaterial(paint);
  door->SetSharedMaterial(paint);

  // The first call to material() makes the copy and puts it in the renderer, so from here on
  // sharedMaterial() of the body returns the copy too. Code that means to change the shared paint
  // must not go through material().
  auto own = body->material();
  EXPECT_NE(own, paint);
  EXPECT_EQ(body->material(), own) << "a second read gives the same copy";
  EXPECT_EQ(own->name, "BusPaint (Instance)");
  own->SetColor("_Color", Color::white());  // the pulsing colour of one object
  EXPECT_EQ(paint->color, Color::red());
  EXPECT_EQ(door->sharedMaterial()->color, Color::red());

  // Both the test and the door hold the same object through a shared pointer, so writing to it
  // reaches the door with no further call.
  paint->color = Color::blue();  // the garage repaints every part using the paint
  EXPECT_EQ(door->sharedMaterial()->color, Color::blue());
  EXPECT_EQ(body->sharedMaterial()->color, Color::white()) << "the copy has left the shared paint";

  // Setting a material, unlike reading one, makes no copy: the renderer points at the given object
  // again and no longer reports an instance.
  body->SetMaterial(paint);  // a plate material put back as given
  EXPECT_EQ(body->sharedMaterial(), paint);
  EXPECT_FALSE(body->HasInstance());
}

TEST_F(MaterialTest, PropertiesByName) {
  Material screen("Screen", platform::ShaderKind::Unlit);
  auto picture = std::make_shared<platform::RenderTexture>("MinimapTexture", 256, 256);
  screen.SetTexture("_EmissionMap", picture);
  EXPECT_EQ(screen.GetTexture("_EmissionMap"), picture);
  // The emission picture has its own slot and must not turn up as the main texture.
  EXPECT_EQ(screen.mainTexture(), nullptr);
  EXPECT_TRUE(screen.GetTexture("_EmissionMap")->isRenderTexture());

  screen.SetColor("_EmissionColor", Color::green());
  EXPECT_EQ(screen.emissionColor, Color::green());
  screen.SetFloat("_Glossiness", 0.25f);
  EXPECT_FLOAT_EQ(screen.GetFloat("_Glossiness"), 0.25f);
  EXPECT_FALSE(screen.HasProperty("_BumpMap"));
}

TEST_F(MaterialTest, RenderSettingsSwapSkyAndAmbientWithTheTimeOfDay) {
  auto day =
      std::make_shared<Material>("DaySky", platform::ShaderKind::Sky, Color{0.5f, 0.7f, 1.0f});
  auto night = std::make_shared<Material>("NightSky", platform::ShaderKind::Sky);
  // The tint is stored apart from the colour: the colour stays white, as checked below, yet
  // SkyColor returns the tint. The day sky sets no tint and shows the colour from its constructor.
  night->SetColor("_Tint", Color{0.02f, 0.02f, 0.08f});

  platform::RenderSettings::skybox = day;
  platform::RenderSettings::ambientLight = Color{0.8f, 0.8f, 0.8f};
  EXPECT_EQ(platform::RenderSettings::SkyColor(), (Color{0.5f, 0.7f, 1.0f}));

  platform::RenderSettings::skybox = night;
  platform::RenderSettings::ambientLight = Color{0.1f, 0.1f, 0.2f};
  platform::RenderSettings::ambientIntensity = 0.5f;
  EXPECT_EQ(platform::RenderSettings::SkyColor(), (Color{0.02f, 0.02f, 0.08f}));
  // Each channel is the ambient light times the intensity: 0.1 * 0.5 = 0.05 and 0.2 * 0.5 = 0.1.
  EXPECT_EQ(platform::RenderSettings::EffectiveAmbient(), (Color{0.05f, 0.05f, 0.1f}));
  EXPECT_EQ(night->color, Color::white()) << "the preset's material is used, not copied";

  platform::RenderSettings::fog = true;
  platform::RenderSettings::fogMode = platform::RenderSettings::FogMode::Linear;
  platform::RenderSettings::fogStartDistance = 100.0f;
  platform::RenderSettings::fogEndDistance = 200.0f;
  // 150 lies halfway between the start at 100 and the end at 200, which gives 0.5.
  EXPECT_FLOAT_EQ(platform::RenderSettings::FogFactor(150.0f), 0.5f);
}

TEST_F(MaterialTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  auto* mirror = Create("RearView")->AddComponent<platform::Camera>();
  auto* cab = Create("CabCamera")->AddComponent<platform::Camera>();
  // Neither camera is tagged yet, so the one created first wins.
  EXPECT_EQ(platform::Camera::main(), mirror);
  cab->gameObject().tag = "MainCamera";
  EXPECT_EQ(platform::Camera::main(), cab);
  // A disabled camera is passed over even with the tag, so the choice falls back to the untagged
  // one.
  cab->SetEnabled(false);
  EXPECT_EQ(platform::Camera::main(), mirror);
  platform::DestroyImmediate(&mirror->gameObject());
  // The tagged camera still exists but is disabled, so there is no main camera. Callers have to
  // expect null.
  EXPECT_EQ(platform::Camera::main(), nullptr);
}

}  // namespace
