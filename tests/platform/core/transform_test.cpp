#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class TransformTest : public testing_support::EngineTest {};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  GameObject* bus = Create("Bus");
  bus->transform().localPosition = {10, 0, 5};
  bus->transform().localRotation = Euler(0, 90, 0);
  bus->transform().localScale = {2, 2, 2};
  GameObject* door = Create("Door", &bus->transform());
  door->transform().localPosition = {0, 1, 1};
  // Turning right by 90 degrees sends the bus's forward (+Z) to +X.
  ExpectNear(door->transform().position(), {12, 2, 5});
  ExpectNear(door->transform().forward(), {1, 0, 0});
  ExpectNear(door->transform().right(), {0, 0, -1});
  door->transform().SetPosition({0, 0, 0});
  ExpectNear(door->transform().position(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  GameObject* stop = Create("Stop");
  stop->transform().localPosition = {5, 0, 0};
  stop->transform().localRotation = Euler(0, 180, 0);
  GameObject* passenger = Create("Passenger");
  passenger->transform().localPosition = {6, 0, 0};
  passenger->transform().SetParent(&stop->transform(), true);
  ExpectNear(passenger->transform().position(), {6, 0, 0});
  ExpectNear(passenger->transform().localPosition, {-1, 0, 0});
  passenger->transform().SetParent(nullptr, false);
  ExpectNear(passenger->transform().position(), {-1, 0, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
  GameObject* gate = Create("Gate");
  for (const char* n : {"P0", "P1", "P2"}) Create(n, &gate->transform());
  Transform* p2 = gate->transform().GetChild(2);
  p2->SetAsFirstSibling();
  EXPECT_EQ(gate->transform().GetChild(0)->gameObject().name, "P2");
  EXPECT_EQ(gate->transform().GetChild(1)->gameObject().name, "P0");
  EXPECT_EQ(p2->GetSiblingIndex(), 0);
  EXPECT_EQ(gate->transform().Find("P1"), gate->transform().GetChild(2));
  EXPECT_EQ(FindObject("Gate/P1"), &gate->transform().GetChild(2)->gameObject());
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (Vec3 e :
       {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}, Vec3{30, 200, 100}}) {
    ExpectNear(ToEuler(Euler(e)), e, 1e-2f);
  }
  // Pitching down by 90 degrees points forward straight down.
  ExpectNear(Euler(90, 0, 0) * kForward, kDown);
}

TEST_F(TransformTest, LookAtAndInterpolation) {
  GameObject* cam = Create("Cam");
  cam->transform().LookAt(Vec3{0, 0, -10});
  ExpectNear(cam->transform().forward(), {0, 0, -1});
  Quat half = Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(ToEuler(half).y, 45.0f, 1e-3f);
  // Slerp takes the short way even when the quaternions disagree in sign.
  Quat shortWay = Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f);
  EXPECT_NEAR(Angle(shortWay, kIdentity), 0.0f, 1e-2f);
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3.0f), {3, 0, 0});
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3.0f), {1, 0, 0});
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

}  // namespace
