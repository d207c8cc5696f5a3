#pragma once
// Tests that draw: a hidden window's GL context (skipped when the machine has
// no display), and the smallest scenes that show what a test looks at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/camera.h"
#include "platform/present/light.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"
#include "platform/present/renderer.h"
#include "platform/sdl/offscreen_renderer.h"
#include "support/engine_fixture.h"

namespace sdl_tests {

class RenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    offscreen_ = platform::sdl::OffscreenRenderer::Get(&error);
    if (!offscreen_) GTEST_SKIP() << "no GL context: " << error;
  }

  platform::sdl::Picture Render(int width, int height) { return offscreen_->Render(width, height); }

  /// A camera at `position` looking along +Z (the world's forward).
  platform::Camera* MakeCamera(platform::Vec3 position = {0.0f, 2.0f, -10.0f}) {
    platform::GameObject* go = Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetLocalPosition(position);
    return go->AddComponent<platform::Camera>();
  }

  /// A sun low in the west, casting soft shadows: they fall towards +X, sideways across the
  /// view of a camera from MakeCamera.
  platform::Light* MakeSun() {
    platform::GameObject* sun = Create("Sun");
    sun->transform().SetLocalRotation(platform::Euler(40.0f, 90.0f, 0.0f));
    auto* light = sun->AddComponent<platform::Light>();
    light->type = platform::Light::Type::Directional;
    light->shadows = platform::Light::Shadows::Soft;
    return light;
  }

  platform::GameObject* MakeShape(const std::string& name, const platform::MeshPtr& mesh,
                                  platform::Color color, platform::Vec3 position,
                                  platform::ShaderKind kind = platform::ShaderKind::Lit) {
    platform::GameObject* go = Create(name);
    go->transform().SetLocalPosition(position);
    go->AddComponent<platform::MeshFilter>()->mesh = mesh;
    go->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<platform::Material>(name, kind, color));
    return go;
  }

  platform::sdl::OffscreenRenderer* offscreen_ = nullptr;
};

/// Mean of the channels, 0..1.
inline float Brightness(const platform::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

}  // namespace sdl_tests
