#include "platform/traffic/lane_occupancy.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/traffic/traffic_car.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;

class LaneOccupancyTest : public testing_support::EngineTest {
 protected:
  TrafficCar* MakeCar(int lane, float along, bool inCorner = false) {
    auto* car = Create("Car")->AddComponent<TrafficCar>();
    car->lane = lane;
    car->along = along;
    car->inCorner = inCorner;
    return car;
  }
};

// Built again each step with the cars where they are now: a lane the cars have
// left is empty, a lane they came onto holds them in order, and cars off the
// graph or beyond its lanes are left out.
TEST_F(LaneOccupancyTest, EachBuildShowsTheCarsWhereTheyAreNow) {
  TrafficCar* a = MakeCar(0, 30.0f);
  TrafficCar* b = MakeCar(0, 10.0f);
  TrafficCar* c = MakeCar(1, 5.0f, true);
  std::vector<TrafficCar*> cars = {a, b, c};
  LaneOccupancy occupancy;
  occupancy.Build(cars, 4);
  EXPECT_EQ(occupancy.FirstAlong(0, nullptr), b);
  EXPECT_EQ(occupancy.LastAlong(0), a);
  EXPECT_EQ(occupancy.NextAlong(0, 10.0f), a);
  EXPECT_EQ(occupancy.FirstCrossing(1, nullptr), c);

  // Both cars of lane 0 move on to lane 2, the crossing car leaves the graph,
  // and one comes onto a lane the graph no longer has.
  a->lane = 2;
  b->lane = 2;
  b->along = 40.0f;
  c->lane = -1;
  TrafficCar* d = MakeCar(3, 1.0f);
  cars.push_back(d);
  occupancy.Build(cars, 3);
  EXPECT_EQ(occupancy.FirstAlong(0, nullptr), nullptr);
  EXPECT_EQ(occupancy.LastAlong(0), nullptr);
  EXPECT_EQ(occupancy.FirstCrossing(1, nullptr), nullptr);
  EXPECT_EQ(occupancy.FirstAlong(2, nullptr), a);
  EXPECT_EQ(occupancy.LastAlong(2), b);
  EXPECT_EQ(occupancy.FirstAlong(3, nullptr), nullptr);

  // The graph grows back: the new lane starts empty, not with the car once on it.
  d->lane = -1;
  occupancy.Build(cars, 4);
  EXPECT_EQ(occupancy.LastAlong(3), nullptr);
  EXPECT_EQ(occupancy.LastAlong(2), b);
}

}  // namespace
