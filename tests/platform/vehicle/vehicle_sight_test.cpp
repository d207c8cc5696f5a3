/*
 * Checks the question asked before a ray is cast: may it meet a vehicle at all? A vehicle is known
 * by the tag Player or TrafficCar, on the body or on the part with the collider. The tests cover
 * which boxes count and how fresh the answer must be: an arrival has to show at once, while a
 * departure may take until physics has stepped.
 */
#include "platform/vehicle/vehicle_sight.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {
using platform::Vec3;
using platform::VehicleSight;

constexpr int kAll = platform::LayerMask::kDefaultRaycastLayers;

class VehicleSightTest : public testing_support::EngineTest {
 protected:
  enum class Kind { Body, Static, StaticTrigger };
  /// A 2 m box at `at` on a kinematic body (or, by `kind`, with none, solid or
  /// a trigger); `tag` on the root object, `partTag` on the box's.
  platform::GameObject* MakeBody(const std::string& tag, const std::string& partTag, Vec3 at,
                                 Kind kind = Kind::Body) {
    // The tag can sit on the root or on the child with the box, so the two are separate objects
    // and each can be tagged alone.
    platform::GameObject* root = Create("Body");
    root->tag = tag;
    root->transform().SetPosition(at);
    // Kinematic, so that gravity does not pull the body away from `at` while the test steps.
    if (kind == Kind::Body) root->AddComponent<platform::Rigidbody>()->isKinematic = true;
    platform::GameObject* part = Create("Part", &root->transform());
    part->tag = partTag;
    auto* box = part->AddComponent<platform::BoxCollider>();
    box->size = Vec3{2.0f};
    box->isTrigger = kind == Kind::StaticTrigger;
    return root;
  }

  /// The ray 4 m along +Z from the origin, one metre up.
  static bool Sees(int mask = kAll) {
    return VehicleSight::MayMeetVehicle(Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}, 4.0f, mask);
  }
};

TEST_F(VehicleSightTest, OnlyAVehicleOnTheWayMeansTheRayMustBeCast) {
  struct Case {
    const char* what;
    const char* tag;
    const char* partTag;
    Vec3 at;
    int mask;
    bool mayMeet;
    Kind kind = Kind::Body;
  };
  // A box reaches 1 m each way from `at`: at z = 3 it spans 2 to 4, within the ray's 4 m, at z = 8
  // it begins at 7, and at x = 5 it begins 4 m to the side.
  const Case cases[] = {
      {"bus ahead", "Player", "Untagged", Vec3{0.0f, 1.0f, 3.0f}, kAll, true},
      {"car ahead", "TrafficCar", "Untagged", Vec3{0.0f, 1.0f, 3.0f}, kAll, true},
      {"tagged part of a plain body", "Untagged", "Player", Vec3{0.0f, 1.0f, 3.0f}, kAll, true},
      {"bus beyond reach", "Player", "Untagged", Vec3{0.0f, 1.0f, 8.0f}, kAll, false},
      {"bus beside", "Player", "Untagged", Vec3{5.0f, 1.0f, 2.0f}, kAll, false},
      {"bus behind", "Player", "Untagged", Vec3{0.0f, 1.0f, -4.0f}, kAll, false},
      {"plain body ahead", "Untagged", "Untagged", Vec3{0.0f, 1.0f, 3.0f}, kAll, false},
      {"bus on a layer left out", "Player", "Untagged", Vec3{0.0f, 1.0f, 3.0f},
       kAll & ~platform::LayerMask::Bit(platform::Layers::Default), false},
      {"tagged static collider ahead", "Untagged", "Player", Vec3{0.0f, 1.0f, 3.0f}, kAll, true,
       Kind::Static},
      {"tagged static trigger ahead", "Untagged", "TrafficCar", Vec3{0.0f, 1.0f, 3.0f}, kAll, false,
       Kind::StaticTrigger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::GameObject* body = MakeBody(c.tag, c.partTag, c.at, c.kind);
    StepFrames(2);  // a physics step has taken the body in
    EXPECT_EQ(Sees(c.mask), c.mayMeet);
    // All cases share one world, so a body left standing would answer for the next one; the step
    // lets physics drop it.
    platform::DestroyImmediate(body);
    Step();
  }
}

TEST_F(VehicleSightTest, AVehicleThatCameInTheSameFrameIsNotMissed) {
  StepFrames(2);
  EXPECT_FALSE(Sees());  // the boxes are gathered, with nothing on the way
  // No step follows on purpose: boxes gathered earlier in the frame must not hide a vehicle that
  // has just been made.
  MakeBody("Player", "Untagged", Vec3{0.0f, 1.0f, 3.0f});
  EXPECT_TRUE(Sees());
}

TEST_F(VehicleSightTest, AVehicleThatLeftIsForgottenAfterTheNextStep) {
  platform::GameObject* bus = MakeBody("Player", "Untagged", Vec3{0.0f, 1.0f, 3.0f});
  StepFrames(2);
  EXPECT_TRUE(Sees());
  // Far beyond the 4 m reach, so a `true` after the steps could come only from the old place.
  bus->transform().SetPosition(Vec3{0.0f, 1.0f, 30.0f});
  StepFrames(3);
  EXPECT_FALSE(Sees());
}

}  // namespace
