/*
 * Checks that the passenger queue hands out its members first in, first out, for boarding on
 * request and for exiting on a two-second beat. Members are bare passengers without animator or
 * bus, and the tests read their flags and waypoints to see who was sent off. Both ways of leaving
 * the queue pass on the same route, which is long enough to keep everyone walking.
 */
#include "career/passenger_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/passenger.h"
#include "support/engine_fixture.h"

namespace {

using platform::Ref;
using platform::Transform;

class PassengerQueueTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    queue = Create("PassengerQueue")->AddComponent<game::PassengerQueue>();
    // Far enough that nobody finishes a route while a test watches.
    route = {&Create("Kerb")->transform(), &Create("Door")->transform()};
    route[0]->SetPosition({0.0f, 0.0f, 100.0f});
    route[1]->SetPosition({0.0f, 0.0f, 200.0f});
  }

  game::Passenger* Member(const std::string& name) {
    return Create(name)->AddComponent<game::Passenger>();
  }

  game::PassengerQueue* queue = nullptr;
  std::vector<Ref<Transform>> route;
};

// No step is run between the calls: each dequeue starts exactly one member at once.
TEST_F(PassengerQueueTest, BoardingTakesTheMembersInTheOrderTheyJoined) {
  game::Passenger* a = Member("A");
  game::Passenger* b = Member("B");
  game::Passenger* c = Member("C");
  queue->EnqueuePassenger(a);
  queue->EnqueuePassenger(b);
  queue->EnqueuePassenger(c);

  queue->DequeuePassenger(route);
  EXPECT_TRUE(a->isBoarding);
  EXPECT_FALSE(b->isBoarding);
  queue->DequeuePassenger(route);
  EXPECT_TRUE(b->isBoarding);
  EXPECT_FALSE(c->isBoarding);
  queue->DequeuePassenger(route);
  EXPECT_TRUE(c->isBoarding);
  EXPECT_TRUE(queue->passengerQueue.empty());

  // The member receives the whole route and starts it from the first waypoint.
  ASSERT_EQ(a->targetWaypoints.size(), 2u);
  EXPECT_EQ(a->targetWaypoints[1], route[1]);
  EXPECT_EQ(a->currentWaypointIndex, 0);
}

TEST_F(PassengerQueueTest, DequeuingAnEmptyLineDoesNothing) {
  queue->DequeuePassenger(route);
  StepFrames(2);
  EXPECT_TRUE(queue->passengerQueue.empty());

  // A member whose figure is gone is skipped, not followed.
  game::Passenger* gone = Member("Gone");
  game::Passenger* next = Member("Next");
  queue->EnqueuePassenger(gone);
  queue->EnqueuePassenger(next);
  // Destroyed at once, so the queue holds a dead reference when it is asked. The single call that
  // follows has to pass over it and still board the next member.
  platform::DestroyImmediate(&gone->gameObject());
  queue->DequeuePassenger(route);
  EXPECT_TRUE(next->isBoarding);
}

TEST_F(PassengerQueueTest, AnExitRoutineSendsOneMemberEveryTwoSeconds) {
  game::Passenger* a = Member("A");
  game::Passenger* b = Member("B");
  queue->EnqueuePassenger(a);
  queue->EnqueuePassenger(b);

  // The first member leaves within the call itself. The second follows at 2 s, which the checks at
  // 1.9 s and 2.05 s enclose.
  queue->StartExitingPassenger(route);
  EXPECT_TRUE(a->isUnboarding);
  EXPECT_FALSE(b->isUnboarding);
  StepFor(1.9);
  EXPECT_FALSE(b->isUnboarding);
  StepFor(0.15);
  EXPECT_TRUE(b->isUnboarding);
  ASSERT_EQ(b->targetWaypoints.size(), 2u);
  EXPECT_EQ(b->targetWaypoints[0], route[0]);
  EXPECT_TRUE(queue->passengerQueue.empty());
}

TEST_F(PassengerQueueTest, TheBusRhythmOfOneMemberAndOneRoutineSetsTheMembersOffOnTheBeat) {
  game::Passenger* a = Member("A");
  game::Passenger* b = Member("B");
  queue->EnqueuePassenger(a);
  queue->StartExitingPassenger(route);
  StepFor(1.5);
  EXPECT_FALSE(b->isUnboarding);
  queue->EnqueuePassenger(b);
  queue->StartExitingPassenger(route);
  // The first routine wakes at 2 s to an empty line; the second took B at once.
  EXPECT_TRUE(b->isUnboarding);
  // At 2.5 s the first routine has woken to an empty line and ended. The second, started at 1.5 s,
  // waits until 3.5 s and is gone by the check at 3.6 s. The count covers the whole engine, so
  // nothing else here may run a routine.
  StepFor(1.0);
  EXPECT_TRUE(queue->passengerQueue.empty());
  EXPECT_EQ(engine().runningRoutineCount(), 1u);
  StepFor(1.1);
  EXPECT_EQ(engine().runningRoutineCount(), 0u);
}

}  // namespace
