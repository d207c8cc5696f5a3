/*
 * Checks that a bus's blob shadow shows while a right-hand wheel touches the ground and hides
 * otherwise. The tests lay a slab of road, drop a bus over it, let the physics run and read
 * whether the shadow's renderer is enabled.
 */
#include "vehicle/ao_shadow_car.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/vehicle/city_bus.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::AOShadowCar;

namespace {

class AOShadowCarTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
  }

  /// A slab of road whose top is at height 0, spanning x from `minX` to `maxX`.
  void Road(float minX, float maxX) {
    GameObject* road = Create("Road");
    // The box is 1 thick and centred at -0.5, which puts its top at 0. For x from 0 to 100 the
    // centre is 50 and the width 100.
    road->transform().SetLocalPosition(Vec3((minX + maxX) * 0.5f, -0.5f, 0.0f));
    road->AddComponent<BoxCollider>()->size = Vec3(maxX - minX, 1.0f, 400.0f);
  }

  /// A bus with its blob shadow, dropped at `at`.
  AOShadowCar* MakeBus(Vec3 at) {
    GameObject* bus = Create("Bus");
    bus->transform().SetLocalPosition(at);
    VehicleController* controller = AddCityBus(*bus);
    GameObject* blob = Create("Shadow", &bus->transform());
    auto* shadow = bus->AddComponent<AOShadowCar>();
    shadow->car = controller;
    shadow->shadowRend = blob->AddComponent<MeshRenderer>();
    // Starts hidden, so a visible shadow can only come from the component's own work.
    shadow->shadowRend->SetEnabled(false);
    return shadow;
  }
};

TEST_F(AOShadowCarTest, TheShadowShowsWhileARightHandWheelIsOnTheGround) {
  struct Case {
    const char* road;
    float minX, maxX, busY;
    bool shadow;
  };
  // The two half roads tell the sides apart: positive x is the right, and wheels on the left alone
  // do not count.
  const Case cases[] = {
      {"under the whole bus", -100.0f, 100.0f, 0.0f, true},
      {"under the right side only", 0.0f, 100.0f, 0.0f, true},
      {"under the left side only", -100.0f, 0.0f, 0.0f, false},
      {"far below", -100.0f, 100.0f, 20.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    Road(c.minX, c.maxX);
    AOShadowCar* shadow = MakeBus(Vec3(0.0f, c.busY, 0.0f));
    StepFor(0.1);  // long enough for the wheels to feel the road, too short to tip over
    EXPECT_EQ(shadow->shadowRend->enabled(), c.shadow);
    // Clears away this road and bus; otherwise the next bus could stand on the previous case's
    // slab.
    engine().Reset();
  }
}

TEST_F(AOShadowCarTest, TheShadowComesBackWhenTheBusLands) {
  Road(-100.0f, 100.0f);
  AOShadowCar* shadow = MakeBus(Vec3(0.0f, 6.0f, 0.0f));
  // A fall of 6 m takes about 1.1 s under normal gravity, so 0.2 s is still in the air and 3.2 s
  // is well after landing.
  StepFor(0.2);
  EXPECT_FALSE(shadow->shadowRend->enabled()) << "in the air";
  StepFor(3.0);
  EXPECT_TRUE(shadow->shadowRend->enabled()) << "landed";
}

}  // namespace
