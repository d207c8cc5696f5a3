/*
 * Gives the vehicle tests their common stage: a wide flat ground, a city bus tagged as the
 * player's, and a way to drive it for a time or until something happens. A test makes its bus with
 * MakeBus and hands it to DriveUntil.
 */
#pragma once
// A flat test ground with the city bus on it.
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/engine_fixture.h"

namespace vehicle_test {

class GroundTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    platform::GameObject* ground = Create("Ground");
    // The box is 1 m thick and centred half a metre down, so its top lies at y = 0, where buses
    // are placed.
    ground->transform().SetLocalPosition(platform::Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<platform::BoxCollider>()->size = platform::Vec3(4000.0f, 1.0f, 4000.0f);
  }

  platform::VehicleController* MakeBus(platform::Vec3 at = platform::Vec3(0.0f),
                                       float heading = 0.0f) {
    platform::GameObject* bus = Create("Bus");
    bus->tag = "Player";
    bus->transform().SetLocalPosition(at);
    bus->transform().SetLocalRotation(platform::Euler(0.0f, heading, 0.0f));
    return platform::AddCityBus(*bus);
  }

  /// Drives with `in` until `done` or `limit` seconds; returns the seconds taken.
  double DriveUntil(platform::VehicleController& bus, const platform::VehicleInput& in,
                    const std::function<bool()>& done, double limit) {
    // Pushed once and not released: the bus goes on with `in` after the return.
    bus.PushInput(platform::InputSource::Scenario, in);
    double t = 0.0;
    // `done` is asked before the first step, so a condition already met returns 0 without moving
    // the world.
    while (t < limit && !done()) {
      Step();
      t += frameTime;
    }
    return t;
  }
};

}  // namespace vehicle_test
