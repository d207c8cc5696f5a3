/*
 * Steps game time in small frames and samples a material's colour to check that it pulses between
 * red and white.
 */
#include "menu/lerp_color.h"

#include <gtest/gtest.h>

#include "platform/present/mesh.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::LerPColor;

namespace {

class LerPColorTest : public testing_support::EngineTest {};

TEST_F(LerPColorTest, TheColourSwingsFromRedToWhiteAndBack) {
  engine().BeginBuild();
  GameObject* go = Create("Lamp");
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<Material>("Lamp"));
  auto* pulse = go->AddComponent<LerPColor>();
  engine().EndBuild();
  frameTime = 0.01f;
  Step();
  ASSERT_TRUE(pulse->rend);
  // The colour follows game time there and back every 0.2 s.
  const auto colourAt = [&](double t) {
    while (Time::time + 1e-6 < t) Step();
    // The clock only moves forward here, so the sample times must be asked for in rising order.
    return renderer->material()->color;
  };
  // Green climbs from 0 to 1 in 0.1 s, so 0.05 s gives 0.5; 0.18 s is 0.02 s short of a full swing
  // and gives 0.2.
  const Color rising = colourAt(0.05);
  EXPECT_NEAR(rising.g, 0.5f, 0.06f);
  EXPECT_NEAR(rising.r, 1.0f, 1e-5f);
  EXPECT_NEAR(colourAt(0.1).g, 1.0f, 0.06f) << "white at the top";
  EXPECT_NEAR(colourAt(0.18).g, 0.2f, 0.06f) << "on the way back to red";
  EXPECT_NEAR(colourAt(0.3).g, 1.0f, 0.06f) << "and on again";
}

}  // namespace
