/*
 * Walks single passengers along waypoint routes and checks speed, turning, the exit effect and the
 * state left behind at the end. The second fixture adds a bus and a stop, to check the hand-over
 * between figure and bus in both directions. Figures start at the origin facing +Z and cover 3
 * units a second, or 0.05 per frame of 1/60 s, and the expected times follow from that. Stops are
 * entered by calling the bus's trigger handler directly, so no physics contact is needed.
 */
#include "career/passenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "career/bus.h"
#include "career/passenger_queue.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "support/engine_fixture.h"

namespace {

using platform::Ref;
using platform::Transform;
using platform::Vec3;

// The parameter has to be called "IsWalking", the name under which the tests read back the
// passenger's walking state.
std::shared_ptr<platform::AnimatorController> PassengerWalkController() {
  auto c = std::make_shared<platform::AnimatorController>();
  c->AddBool("IsWalking");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Walking", 1.0f, true);
  c->AddTransition("Idle", "Walking").If("IsWalking");
  c->AddTransition("Walking", "Idle").IfNot("IsWalking");
  return c;
}

class PassengerTest : public testing_support::EngineTest {
 protected:
  /// A figure at the origin facing +Z, with a walk animator.
  game::Passenger* Figure() {
    auto* go = Create("Figure");
    // Added before the passenger: the tests never set _animator themselves, yet read it right
    // after StartExiting.
    go->AddComponent<platform::Animator>()->runtimeAnimatorController = PassengerWalkController();
    return go->AddComponent<game::Passenger>();
  }

  // Creates one object per point, in order. The route holds references to their transforms, so the
  // objects have to outlive the walk.
  std::vector<Ref<Transform>> Route(const std::vector<Vec3>& points) {
    std::vector<Ref<Transform>> route;
    for (const Vec3& p : points) {
      Transform& t = Create("Waypoint")->transform();
      t.SetPosition(p);
      route.emplace_back(&t);
    }
    return route;
  }

  /// `count` waypoints one unit apart straight ahead.
  std::vector<Ref<Transform>> StraightRoute(int count) {
    std::vector<Vec3> points;
    for (int i = 1; i <= count; ++i) points.push_back({0.0f, 0.0f, static_cast<float>(i)});
    return Route(points);
  }

  /// An emitter with a clip, standing in for the one on the exit effect's object.
  platform::AudioSource* Emitter() {
    auto* source = Create("GetOffParticle")->AddComponent<platform::AudioSource>();
    source->clip = platform::AudioClip::Silent("getOff", 0.5f);
    return source;
  }
};

TEST_F(PassengerTest, WalksAtThreeUnitsASecondAndDisappearsAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
  };
  const std::vector<Case> cases = {
      {"one 6-unit leg", {{0, 0, 6}}},
      {"two 3-unit legs", {{0, 0, 3}, {0, 0, 6}}},
  };
  // Both routes are 6 units long and take 2 s, so passing the middle waypoint may not cost any
  // time. The checks at 1.9 s and 2.0 s enclose the arrival. Each case uses a new figure, as the
  // last one is inactive by then.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Passenger* p = Figure();
    p->StartExiting(Route(c.points));
    EXPECT_TRUE(p->_animator->GetBool("IsWalking"));

    StepFor(1.9);
    EXPECT_FALSE(p->reachedSeat);
    EXPECT_TRUE(p->gameObject().activeSelf());
    StepFor(0.1);
    EXPECT_TRUE(p->reachedSeat);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->isUnboarding);
    // Arrival also clears the route and the walking flag, although the figure is switched off in
    // the same frame.
    EXPECT_TRUE(p->targetWaypoints.empty());
    EXPECT_FALSE(p->_animator->GetBool("IsWalking"));
    EXPECT_NEAR(p->transform().position().z, 6.0f, 0.1f);
  }
}

TEST_F(PassengerTest, PassesANearWaypointAtOnceAndFacesTheNext) {
  game::Passenger* p = Figure();
  p->StartBoarding(Route({{0.0f, 0.0f, 0.05f}, {5.0f, 0.0f, 0.05f}}));
  // One frame's walk of 0.05 ends exactly on the first waypoint, so the way to the second is pure
  // +X and leaves forward.z at 0.
  Step();
  EXPECT_EQ(p->currentWaypointIndex, 1);
  // The turn to the next waypoint is immediate, not smoothed.
  const Vec3 forward = p->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

TEST_F(PassengerTest, TurnsTowardsItsWaypointSmoothly) {
  game::Passenger* p = Figure();
  // Straight to the right and a little up: the climb must not tilt the figure.
  p->StartExiting(Route({{10.0f, 2.0f, 0.0f}}));
  Step();
  // One frame of 1/60 s at a rate of 5 turns a twelfth of the 90 degrees.
  EXPECT_NEAR(platform::Angle(platform::kIdentity, p->transform().rotation()), 7.5f, 0.1f);
  EXPECT_NEAR(p->transform().forward().y, 0.0f, 1e-4f);
  // If each frame closes a twelfth of the remaining angle, less than half a degree of the 90 is
  // left after this second.
  StepFor(1.0);
  EXPECT_GT(p->transform().forward().x, 0.99f);
}

TEST_F(PassengerTest, PlaysTheRouteEffectOnceAtItsFixedWaypoint) {
  struct Case {
    bool boarding;
    int waypoints;
    int plays;
    double at;  // seconds after the start, when it plays
  };
  // Waypoint k (one unit apart) counts as reached on frame 20k - 1.
  const std::vector<Case> cases = {
      {true, 4, 0, 0.0},  {true, 5, 1, 79.0 / 60.0},  {true, 7, 1, 79.0 / 60.0},
      {false, 2, 0, 0.0}, {false, 3, 1, 39.0 / 60.0}, {false, 6, 1, 39.0 / 60.0},
  };
  // Boarding plays the effect on reaching the fourth waypoint, frame 79, and exiting on the
  // second, frame 39, but only if another waypoint follows. Four boarding waypoints therefore give
  // no play and five give one.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.boarding ? "boarding " : "exiting ") << c.waypoints);
    game::Passenger* p = Figure();
    platform::AudioSource* emitter = Emitter();
    p->_audioSource = emitter;
    // Game time runs on from case to case, so the play is measured from this case's start.
    const double start = platform::Time::time;
    if (c.boarding) {
      p->StartBoarding(StraightRoute(c.waypoints));
    } else {
      p->StartExiting(StraightRoute(c.waypoints));
    }
    // One unit takes a third of a second; the extra half second lets the route end, after which
    // the flag must be reset for the next trip.
    StepFor(c.waypoints / 3.0 + 0.5);
    ASSERT_TRUE(p->reachedSeat);
    ASSERT_EQ(static_cast<int>(emitter->history().size()), c.plays);
    if (c.plays > 0) {
      EXPECT_NEAR(emitter->history()[0].at - start, c.at, 1e-3);
    }
    EXPECT_FALSE(p->hasTriggeredParticles);
  }
}

// The call finishes the route itself: the figure is seated and hidden before any step has run.
TEST_F(PassengerTest, ARouteWithoutWaypointsIsFinishedAtOnce) {
  game::Passenger* p = Figure();
  p->StartExiting({});
  EXPECT_TRUE(p->reachedSeat);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

/// A bus at a pickup stop that sends its one cast member along `gate`.
class PassengerAtStopTest : public PassengerTest {
 protected:
  // Links both ways are needed: the bus finds the figure in allPassengers, and the figure reports
  // back through its own `bus`. The bus stands at z 10, away from the figure's origin, so a figure
  // snapped to the bus would show. The collider is kept in `stop` for the tests to pass to the
  // handler.
  game::Bus* BusWithStop(game::Passenger* member, std::vector<Ref<Transform>> gate,
                         const char* stopTag) {
    auto* busObject = Create("Bus");
    busObject->transform().SetPosition({0.0f, 0.0f, 10.0f});
    auto* bus = busObject->AddComponent<game::Bus>();
    bus->passengerQueue = Create("Queue")->AddComponent<game::PassengerQueue>();
    bus->boardingGates.push_back({std::move(gate)});
    bus->unboardingWaypoints = Route({{0, 0, 11}, {0, 0, 12}, {0, 0, 13}});
    bus->allPassengers = {member};
    member->bus = bus;
    auto* volume = Create("Stop");
    volume->tag = stopTag;
    stop = volume->AddComponent<platform::BoxCollider>();
    stop->isTrigger = true;
    return bus;
  }
  platform::BoxCollider* stop = nullptr;
};

TEST_F(PassengerAtStopTest, ASeatedFigureReportsToTheBusBeforeItHides) {
  game::Passenger* p = Figure();
  game::Bus* bus = BusWithStop(p, Route({{0, 0, 3}, {0, 0, 6}}), "BoardingStop");
  bus->OnTriggerEnter(*stop);
  EXPECT_TRUE(p->isBoarding);
  EXPECT_TRUE(bus->atStop());

  // The gate route is 6 units, or 2 s. With the only member seated, the bus no longer counts as at
  // a stop.
  StepFor(2.1);
  EXPECT_TRUE(p->reachedSeat);
  EXPECT_FALSE(bus->atStop());
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(p->transform().parent(), &bus->transform());
  // Seated where the route ended, not snapped to the bus's origin.
  EXPECT_NEAR(p->transform().position().z, 6.0f, 0.1f);
}

TEST_F(PassengerAtStopTest, AnExitingFigureLeavesTheBusForTheKerb) {
  game::Passenger* p = Figure();
  game::Bus* bus = BusWithStop(p, {}, "UnboardingStop");
  // Starts out as a seated figure: a hidden child of the bus, placed at the bus's origin because
  // its world position is not kept. From z 10 the kerb route to z 13 is 3 units long.
  p->transform().SetParent(&bus->transform(), false);
  p->gameObject().SetActive(false);

  bus->OnTriggerEnter(*stop);
  // The figure is still walking here, and its 3 units take 1 s, so the 1.3 s that follow are
  // enough to finish.
  StepFor(1.55);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->isUnboarding);
  EXPECT_EQ(p->transform().parent(), nullptr);
  StepFor(1.3);
  EXPECT_TRUE(p->reachedSeat);
  EXPECT_FALSE(bus->atStop());
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_EQ(p->transform().parent(), nullptr);
}

}  // namespace
