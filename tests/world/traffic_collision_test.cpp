#include "world/traffic_collision.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::TrafficCollision;

namespace {

// Away from where hit cars are thrown, so a thrown car is clear of the bus.
constexpr Vec3 kBusAt{30.0f, 0.0f, 30.0f};
constexpr Vec3 kParked{60.0f, 0.0f, 30.0f};

float Expenses() { return PrefsStore::GetFloat(game::prefs_keys::kExpenses, 0.0f); }

class TrafficCollisionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().BeginBuild();
    bus = Create("Bus");
    bus->tag = "Player";
    auto* body = bus->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* chassis = bus->AddComponent<BoxCollider>();
    chassis->size = Vec3{2.5f, 3.0f, 12.0f};
    chassis->center = Vec3{0.0f, 1.5f, 0.0f};
    auto* volume = bus->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3{3.0f, 3.2f, 12.6f};
    volume->center = chassis->center;
    collisions = bus->AddComponent<TrafficCollision>();
    bus->transform().SetPosition(kBusAt);

    // A traffic car as the traffic makes them: a kinematic body, a solid box and a larger volume.
    car = Create("TrafficCar 1");
    car->tag = "TrafficCar";
    car->layer = Layers::Traffic;
    auto* solid = car->AddComponent<BoxCollider>();
    solid->size = Vec3{1.9f, 1.5f, 4.4f};
    solid->center = Vec3{0.0f, 0.75f, 0.0f};
    auto* carVolume = car->AddComponent<BoxCollider>();
    carVolume->isTrigger = true;
    carVolume->size = Vec3{2.3f, 1.7f, 5.2f};
    carVolume->center = solid->center;
    auto* carBody = car->AddComponent<Rigidbody>();
    carBody->isKinematic = true;
    carBody->useGravity = false;
    car->transform().SetPosition(kParked);
    engine().EndBuild();
    StepFrames(3);
  }

  /// Puts the car against the bus's front and lets the physics see it.
  void RunIntoTheCar() {
    car->transform().SetPosition(kBusAt + Vec3{0.0f, 0.0f, 8.0f});
    StepFrames(3);
  }

  GameObject* bus = nullptr;
  GameObject* car = nullptr;
  TrafficCollision* collisions = nullptr;
};

TEST_F(TrafficCollisionTest, EachTrafficCarThatComesInCostsFifteenAndIsThrownOffTheRoad) {
  PrefsStore::SetFloat(game::prefs_keys::kExpenses, 22.7f);
  RunIntoTheCar();
  EXPECT_FLOAT_EQ(Expenses(), 22.7f + 15.0f);
  EXPECT_EQ(car->transform().position(), TrafficCollision::kOffTheRoad);
  StepFrames(10);
  EXPECT_FLOAT_EQ(Expenses(), 22.7f + 15.0f);  // once, however many of their shapes touched
  RunIntoTheCar();
  EXPECT_FLOAT_EQ(Expenses(), 22.7f + 30.0f);
}

TEST_F(TrafficCollisionTest, OnlyTrafficCarsAndBuildingsCost) {
  car->tag = "Untagged";
  RunIntoTheCar();
  EXPECT_FLOAT_EQ(Expenses(), 0.0f);
  EXPECT_NE(car->transform().position(), TrafficCollision::kOffTheRoad);

  struct Case {
    int layer;
    float cost;
  };
  for (Case c : {Case{Layers::Building, 7.0f}, Case{Layers::Default, 0.0f},
                 Case{Layers::Traffic, 0.0f}, Case{Layers::Pedestrian, 0.0f}}) {
    SCOPED_TRACE(c.layer);
    GameObject* wall = Create("Wall");
    wall->layer = c.layer;
    auto* box = wall->AddComponent<BoxCollider>();
    Collision hit;
    hit.collider = box;
    hit.gameObject = wall;
    float before = Expenses();
    collisions->OnCollisionEnter(hit);
    // Scraping along it is one contact: the frames it lasts add nothing.
    collisions->OnCollisionStay(hit);
    EXPECT_FLOAT_EQ(Expenses(), before + c.cost);
  }
}

}  // namespace
