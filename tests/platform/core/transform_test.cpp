/*
 * Checks that positions, rotations and scales combine correctly through a hierarchy of transforms,
 * and that world values kept between reads follow every change above them. Simple cases compare
 * against numbers worked out by hand. The longer chains compare against ComposedMatrix, which
 * multiplies the local matrices independently of the transform's own arithmetic. Each test builds
 * its objects through the engine fixture and sets local poses before reading world ones.
 */
#include <gmock/gmock.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class TransformTest : public testing_support::EngineTest {};

// Compares each component on its own, so eps bounds the error per axis and not the distance
// between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  GameObject* bus = Create("Bus");
  bus->transform().SetLocalPosition({10, 0, 5});
  bus->transform().SetLocalRotation(Euler(0, 90, 0));
  bus->transform().SetLocalScale({2, 2, 2});
  GameObject* door = Create("Door", &bus->transform());
  // The offset is scaled by 2 to (0, 2, 2), turned by the bus to (2, 2, 0), then moved by (10, 0,
  // 5) to give (12, 2, 5).
  door->transform().SetLocalPosition({0, 1, 1});
  // Turning right by 90 degrees sends the bus's forward (+Z) to +X.
  ExpectNear(door->transform().position(), {12, 2, 5});
  ExpectNear(door->transform().forward(), {1, 0, 0});
  // The same turn that sends +Z to +X sends the door's right, +X, to -Z.
  ExpectNear(door->transform().right(), {0, 0, -1});
  // SetPosition takes a world position, so the local one has to be worked back through the bus's
  // move, turn and scale.
  door->transform().SetPosition({0, 0, 0});
  ExpectNear(door->transform().position(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  GameObject* stop = Create("Stop");
  stop->transform().SetLocalPosition({5, 0, 0});
  stop->transform().SetLocalRotation(Euler(0, 180, 0));
  GameObject* passenger = Create("Passenger");
  passenger->transform().SetLocalPosition({6, 0, 0});
  // Passing true keeps the world pose. The passenger is 1 m beyond the stop along +X, and the stop
  // is turned by 180 degrees, so its local position becomes -1 on X.
  passenger->transform().SetParent(&stop->transform(), true);
  ExpectNear(passenger->transform().position(), {6, 0, 0});
  ExpectNear(passenger->transform().localPosition(), {-1, 0, 0});
  // Passing false keeps the local numbers instead, so (-1, 0, 0) is now read as a world position.
  passenger->transform().SetParent(nullptr, false);
  ExpectNear(passenger->transform().position(), {-1, 0, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
  GameObject* gate = Create("Gate");
  for (const char* n : {"P0", "P1", "P2"}) Create(n, &gate->transform());
  Transform* p2 = gate->transform().GetChild(2);
  // The others move back by one without changing their own order: P0, P1, P2 becomes P2, P0, P1.
  p2->SetAsFirstSibling();
  EXPECT_EQ(gate->transform().GetChild(0)->gameObject().name, "P2");
  EXPECT_EQ(gate->transform().GetChild(1)->gameObject().name, "P0");
  EXPECT_EQ(p2->GetSiblingIndex(), 0);
  EXPECT_EQ(gate->transform().Find("P1"), gate->transform().GetChild(2));
  // A path with a slash steps from the named object to its child, so this must find the same
  // object as Find did.
  EXPECT_EQ(FindObject("Gate/P1"), &gate->transform().GetChild(2)->gameObject());
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (Vec3 e :
       {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}, Vec3{30, 200, 100}}) {
    // Angles come back in the range the cases use, 350 and not -10. No case pitches by 90 degrees,
    // where yaw and roll turn about the same axis and can't be told apart. The tolerance is in
    // degrees.
    ExpectNear(ToEuler(Euler(e)), e, 1e-2f);
  }
  // Pitching down by 90 degrees points forward straight down.
  ExpectNear(Euler(90, 0, 0) * kForward, kDown);
}

TEST_F(TransformTest, LookAtAndInterpolation) {
  GameObject* cam = Create("Cam");
  // The argument is a point to look at. Seen from the origin it lies along -Z, and forward has
  // length one whatever the distance.
  cam->transform().LookAt(Vec3{0, 0, -10});
  ExpectNear(cam->transform().forward(), {0, 0, -1});
  Quat half = Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(ToEuler(half).y, 45.0f, 1e-3f);
  // Slerp takes the short way even when the quaternions disagree in sign.
  Quat shortWay = Slerp(Euler(0, 350, 0), Euler(0, 10, 0), 0.5f);
  // 350 and 10 degrees are 20 apart, so halfway along the short way is 0. The long way round would
  // give 180.
  EXPECT_NEAR(Angle(shortWay, kIdentity), 0.0f, 1e-2f);
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 3.0f), {3, 0, 0});
  // The step of 3 is longer than the distance of 1, so the result stops at the target and doesn't
  // overshoot.
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 3.0f), {1, 0, 0});
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

}  // namespace

namespace {

/// The world matrix as composed matrices would give it, for checking the
/// transform's own arithmetic against.
Mat4 ComposedMatrix(const Transform& t) {
  // The product reads from right to left: a point is scaled, then turned, then moved.
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  // Each parent multiplies from the left, up to the root, which has none. The full matrices carry
  // the shear that turned, uneven scales produce, which separate position, rotation and scale
  // values can't express.
  return t.parent() ? ComposedMatrix(*t.parent()) * local : local;
}

// The local poses of a root, its child and its grandchild, with rotations as Euler angles in
// degrees.
struct ChainCase {
  const char* name;
  Vec3 rootPosition, rootEuler, rootScale;
  Vec3 midPosition, midEuler, midScale;
  Vec3 leafPosition, leafEuler, leafScale;
};

class TransformChainTest : public testing_support::EngineTest,
                           public testing::WithParamInterface<ChainCase> {};

// Points, vectors and their inverses through a chain of three agree with the
// composed matrices, non-uniform and mirrored scales included.
TEST_P(TransformChainTest, PointsAndVectorsMatchTheComposedMatrices) {
  const ChainCase& c = GetParam();
  GameObject* root = Create("Root");
  GameObject* mid = Create("Mid", &root->transform());
  GameObject* leaf = Create("Leaf", &mid->transform());
  auto place = [](GameObject* o, const Vec3& p, const Vec3& e, const Vec3& s) {
    o->transform().SetLocalPosition(p);
    o->transform().SetLocalRotation(Euler(e));
    o->transform().SetLocalScale(s);
  };
  place(root, c.rootPosition, c.rootEuler, c.rootScale);
  place(mid, c.midPosition, c.midEuler, c.midScale);
  place(leaf, c.leafPosition, c.leafEuler, c.leafScale);
  const Transform& t = leaf->transform();
  Mat4 m = ComposedMatrix(t);
  // The origin shows the translation alone, and the other two points have mixed signs and sizes so
  // that a swapped axis or a lost sign would show.
  for (const Vec3& x : {Vec3{0, 0, 0}, Vec3{1, -2, 0.5f}, Vec3{-3, 4, 7}}) {
    ExpectNear(t.TransformPoint(x), Vec3(m * Vec4(x, 1.0f)));
    // With a fourth component of 0 the translation drops out, so a vector is only turned and
    // scaled; the point above uses 1 and is moved as well.
    ExpectNear(t.TransformVector(x), Vec3(m * Vec4(x, 0.0f)));
    ExpectNear(t.InverseTransformPoint(x), Vec3(glm::inverse(m) * Vec4(x, 1.0f)));
    // Going there and back only works because no case has a scale of zero, which would leave
    // nothing to invert.
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(x)), x);
  }
  // The fourth column of the matrix is where the leaf's own origin ends up in the world.
  ExpectNear(t.position(), Vec3(m[3]));
  ExpectNear(Vec3(t.localToWorldMatrix()[3]), Vec3(m[3]));
}

// World values are kept once asked for: every kind of change above a leaf
// (its parents' poses, helpers that set them, a new parent, a parent going)
// must reach it, and its pose stamp must say so; a change beside it must not.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  GameObject* root = Create("Root");
  GameObject* other = Create("Other");
  other->transform().SetLocalPosition({-4, 1, 2});
  other->transform().SetLocalRotation(Euler(0, 30, 0));
  GameObject* mid = Create("Mid", &root->transform());
  GameObject* leaf = Create("Leaf", &mid->transform());
  // Shares a parent with the leaf but isn't above it, so moving it must leave the leaf's stamp
  // alone.
  GameObject* sibling = Create("Sibling", &mid->transform());
  mid->transform().SetLocalPosition({1, 2, 3});
  leaf->transform().SetLocalPosition({0.5f, 0, -1});
  Transform& t = leaf->transform();
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes add up: each one works on what the earlier ones left behind, so their order
  // matters. The two changes of parent keep the local pose, which is why the leaf's world pose
  // moves with them.
  const std::vector<Change> changes = {
      {"root moved",
       [&] {
         root->transform().SetLocalPosition({3, 0, 1});
       }},
      {"mid turned", [&] { mid->transform().SetLocalRotation(Euler(10, 40, 0)); }},
      {"root scaled",
       [&] {
         root->transform().SetLocalScale({2, 1, 0.5f});
       }},
      {"root rotated",
       [&] {
         root->transform().Rotate({0, 15, 0});
       }},
      {"mid translated",
       [&] {
         mid->transform().Translate({1, 0, 0});
       }},
      {"leaf placed",
       [&] {
         // The one change made to the leaf itself. It is given in world terms, so the local pose
         // has to be derived from the parents.
         t.SetPositionAndRotation({1, 1, 1}, Euler(0, 0, 20));
       }},
      {"mid to other", [&] { mid->transform().SetParent(&other->transform(), false); }},
      {"mid to the top", [&] { mid->transform().SetParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    (void)t.position(), (void)t.rotation(), (void)t.lossyScale();
    // The reads just before this fill the kept values. Without them nothing would be stored yet,
    // and a change that failed to mark them stale would go unnoticed.
    std::uint32_t before = t.poseStamp();
    sibling->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(t.poseStamp(), before) << c.name;
    c.apply();
    // Only a difference counts; the test doesn't rely on how far the stamp moves or in which
    // direction.
    EXPECT_NE(t.poseStamp(), before) << c.name;
    ExpectNear(t.position(), Vec3(ComposedMatrix(t)[3]));
    // The real part comes first in this constructor, so this is the rotation that turns nothing.
    Quat r{1, 0, 0, 0};
    Vec3 scale{1.0f};
    // Walks from the leaf to the root, putting each parent's rotation on the left as the matrices
    // do. Scales are multiplied per axis without regard to rotation: with the root at (2, 1, 0.5)
    // and the others at 1, the result is (2, 1, 0.5).
    for (const Transform* x = &t; x; x = x->parent()) {
      r = x->localRotation() * r;
      scale *= x->localScale();
    }
    // Turned vectors are compared and not the quaternions, because a quaternion and its negative
    // describe the same rotation.
    ExpectNear(t.rotation() * Vec3(1, 2, 3), glm::normalize(r) * Vec3(1, 2, 3));
    ExpectNear(t.lossyScale(), scale);
  }
}

// The chains get harder in steps: a bare offset, rotations with even scales, rotations with uneven
// scales that shear, and negative scales. The mirrored chain has one negative factor at each of
// its three levels, an odd number, so the whole chain stays mirrored.
INSTANTIATE_TEST_SUITE_P(Chains, TransformChainTest,
                         testing::Values(ChainCase{"Plain",
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {1, 1, 1},
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {1, 1, 1},
                                                   {1, 2, 3},
                                                   {0, 0, 0},
                                                   {1, 1, 1}},
                                         ChainCase{"Turned",
                                                   {10, 0, 5},
                                                   {0, 90, 0},
                                                   {1, 1, 1},
                                                   {0, 1, 2},
                                                   {30, 0, 0},
                                                   {1, 1, 1},
                                                   {0.5f, 0, -1},
                                                   {0, 0, 45},
                                                   {1, 1, 1}},
                                         ChainCase{"Stretched",
                                                   {3, 1, -2},
                                                   {10, 20, 30},
                                                   {2, 0.5f, 3},
                                                   {1, -1, 4},
                                                   {-40, 15, 5},
                                                   {1.5f, 1, 0.25f},
                                                   {0.2f, 0.4f, 0.6f},
                                                   {5, 60, -20},
                                                   {3, 2, 1}},
                                         ChainCase{"Mirrored",
                                                   {0, 2, 0},
                                                   {0, -135, 0},
                                                   {-1, 1, 1},
                                                   {4, 0, 0},
                                                   {0, 0, 90},
                                                   {1, -2, 1},
                                                   {0, 0, 1},
                                                   {90, 0, 0},
                                                   {0.5f, 0.5f, -0.5f}}),
                         [](const testing::TestParamInfo<ChainCase>& p) {
                           // The name becomes part of the test's name, so each must be unique and
                           // use only letters, digits and underscores.
                           return std::string(p.param.name);
                         });

}  // namespace
