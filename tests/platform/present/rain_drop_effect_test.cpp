/*
 * Checks that rain drops build up on the screen while the effect is enabled, stay within the cap
 * and vanish at once when it is disabled.
 */
#include "platform/present/rain_drop_effect.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class RainDropEffectTest : public testing_support::EngineTest {};

TEST_F(RainDropEffectTest, DropsGatherWhileOnAndGoWhenSwitchedOff) {
  auto* fx = Create("RainDrops")->AddComponent<platform::RainDropEffect>();
  fx->maxDrops = 30;
  StepFor(1.0);
  EXPECT_GT(fx->drops().size(), 10u);
  StepFor(3.0);
  EXPECT_LE(fx->drops().size(), 30u);
  for (const auto& d : fx->drops()) {
    // A drop whose age has reached its lifetime must already be out of the list.
    EXPECT_LT(d.age, d.lifetime);
    EXPECT_GE(d.position.x, 0.0f);
    EXPECT_LE(d.position.x, 1.0f);
  }
  fx->SetEnabled(false);
  EXPECT_TRUE(fx->drops().empty());
  StepFor(1.0);
  EXPECT_TRUE(fx->drops().empty());

  fx->SetEnabled(true);
  // Zero intensity stops new drops even though the effect is enabled.
  fx->intensity = 0.0f;  // a dry screen
  StepFor(1.0);
  EXPECT_TRUE(fx->drops().empty());
}

}  // namespace
