/*
 * Checks the mesh builders and how meshes are joined. One parameterised test runs over all the
 * listed shapes and compares triangle winding, normals and bounds; the later tests cover Append
 * with its matrix, sub meshes and bounds, and the world bounds of a renderer. Append has to keep
 * the bounds right as a mesh grows, so those tests compare them with a full recalculation or with
 * sizes worked out by hand.
 */
#include "platform/present/mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/present/renderer.h"
#include "support/engine_fixture.h"

namespace {

using platform::Mesh;
using platform::MeshPtr;
using platform::Vec3;

struct ShapeCase {
  const char* name;
  // A function rather than a finished mesh, so the shape is built when its test runs and not while
  // the parameter list is set up.
  std::function<MeshPtr()> build;
  Vec3 size;    // expected bounds
  bool closed;  // a solid whose normals all point away from its centre
};

class MeshShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, TrianglesFaceTheirNormalsAndFillTheBounds) {
  const ShapeCase& k = GetParam();
  MeshPtr m = k.build();
  ASSERT_FALSE(m->vertices.empty());
  ASSERT_EQ(m->normals.size(), m->vertices.size());
  ASSERT_EQ(m->uv.size(), m->vertices.size());
  // Three indices make a triangle; the loop below reads i + 1 and i + 2 and relies on this.
  ASSERT_EQ(m->indices.size() % 3, 0u);
  ASSERT_GT(m->triangleCount(), 0u);
  for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << k.name;

  Vec3 centre = m->bounds().center;
  for (std::size_t i = 0; i < m->indices.size(); i += 3) {
    std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
    // The range is checked before the indices are used, and ASSERT leaves the test at once, so a
    // bad index is reported instead of read.
    ASSERT_LT(std::max({a, b, c}), m->vertices.size()) << k.name;
    // The cross product of two edges points to the side from which the winding is seen as front.
    Vec3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
    Vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
    // A positive dot product means that winding and normals agree. The strict comparison also
    // rejects triangles without area, whose cross product is zero.
    ASSERT_GT(glm::dot(face, n), 0.0f) << k.name << ": triangle " << i / 3 << " is wound backwards";
    if (k.closed) {
      Vec3 mid = (m->vertices[a] + m->vertices[b] + m->vertices[c]) / 3.0f;
      // In a convex solid the outward face normal points away from the centre. Winding and normals
      // could both be flipped and still pass the check above; this one catches that. The small
      // negative limit allows for rounding. Open shapes such as the plane have no inside, so they
      // skip it.
      ASSERT_GT(glm::dot(glm::normalize(face), mid - centre), -1e-4f)
          << k.name << ": triangle " << i / 3 << " faces inwards";
    }
  }
  EXPECT_NEAR(m->bounds().size.x, k.size.x, 1e-3f) << k.name;
  EXPECT_NEAR(m->bounds().size.y, k.size.y, 1e-3f) << k.name;
  EXPECT_NEAR(m->bounds().size.z, k.size.z, 1e-3f) << k.name;
}

// The expected sizes follow from the arguments: a cylinder of radius 0.5 and height 2 is 1 by 2 by
// 1, and the capsule's height of 3 includes its round ends. The round shapes use 16 or 12
// segments, multiples of four, so a ring that starts on an axis has vertices on both axes and
// reaches its full diameter. Other counts could fall short of the size given here.
INSTANTIATE_TEST_SUITE_P(
    Builders, MeshShapeTest,
    testing::Values(
        ShapeCase{"box",
                  [] {
                    return Mesh::Box({2, 3, 4});
                  },
                  {2, 3, 4},
                  true},
        ShapeCase{"plane", [] { return Mesh::Plane(10, 6, 4); }, {10, 0, 6}, false},
        ShapeCase{"quad", [] { return Mesh::Quad(2, 1); }, {2, 1, 0}, false},
        ShapeCase{"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
        ShapeCase{"sphere", [] { return Mesh::Sphere(1.0f, 16, 8); }, {2, 2, 2}, true},
        ShapeCase{"capsule", [] { return Mesh::Capsule(0.5f, 3, 16, 4); }, {1, 3, 1}, true},
        ShapeCase{"cone", [] { return Mesh::Cone(1.0f, 2, 12); }, {2, 2, 2}, true},
        ShapeCase{"wedge",
                  [] {
                    return Mesh::Wedge({2, 1, 3});
                  },
                  {2, 1, 3},
                  true},
        ShapeCase{"rounded box",
                  [] {
                    return Mesh::RoundedBox({2, 1, 4}, 0.2f, 3);
                  },
                  {2, 1, 4},
                  true}),
    [](const testing::TestParamInfo<ShapeCase>& shape) {
      std::string n = shape.param.name;
      // GoogleTest does not accept spaces in parameter names, so "rounded box" becomes
      // "rounded_box".
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(MeshTest, FlatFacesPointWhereTheyShould) {
  EXPECT_EQ(Mesh::Plane()->normals.front(), platform::kUp);
  EXPECT_EQ(Mesh::Quad()->normals.front(), platform::kBack);  // seen by a camera looking along +Z
}

TEST(MeshTest, AppendCarriesGeometryThroughTheMatrixAndCanStartASubMesh) {
  Mesh bus;
  bus.Append(*Mesh::Box({2, 1, 6}));
  // The matrix applies right to left: the box is turned about its own centre first and then lifted
  // by 1. In the other order the turn would swing it sideways.
  platform::Mat4 up = glm::translate(platform::Mat4{1.0f}, Vec3{0, 1, 0}) *
                      glm::mat4_cast(platform::AngleAxis(90.0f, platform::kForward));
  bus.Append(*Mesh::Box({1, 1, 1}), up, true);
  ASSERT_EQ(bus.subMeshCount(), 2);
  // A box has 6 faces of 2 triangles, which makes 36 indices; the second sub mesh starts right
  // after them.
  EXPECT_EQ(bus.GetSubMesh(0).indexCount, 36u);
  EXPECT_EQ(bus.GetSubMesh(1).indexStart, 36u);
  // The lifted unit box reaches from 0.5 to 1.5, above the first box, whose top is at 0.5.
  EXPECT_NEAR(bus.bounds().max().y, 1.5f, 1e-5f);
  // The second box's +X face now faces wherever the turn took +X.
  Vec3 turned = glm::mat3(up) * platform::kRight;
  // The first box takes 24 vertices, 4 for each of 6 faces, so entry 24 is the first normal of the
  // second box.
  EXPECT_NEAR(glm::distance(bus.normals[24], turned), 0.0f, 1e-5f);
  // This confirms that the turn really carries the X axis onto the Y axis; otherwise the check
  // above could pass with a normal that was never turned.
  EXPECT_NEAR(std::fabs(turned.y), 1.0f, 1e-5f);
}

// A mesh grown part by part (as the rims and the city's blocks are) keeps bounds that hold
// every vertex, also when vertices were added by hand between the parts, and whatever side
// the new parts stand on.
TEST(MeshTest, BoundsHoldEveryVertexAsPartsAreAppended) {
  const auto moved = [](const Vec3& by) { return glm::translate(platform::Mat4{1.0f}, by); };
  Mesh grown;
  const auto expectFull = [&grown](const char* step) {
    // The recalculation runs on a copy, so it cannot repair the bounds of the mesh under test and
    // hide a mistake in them.
    Mesh fresh = grown;
    fresh.RecalculateBounds();
    EXPECT_EQ(grown.bounds().min(), fresh.bounds().min()) << step;
    EXPECT_EQ(grown.bounds().max(), fresh.bounds().max()) << step;
  };
  // The first part stands clear of the origin. If the empty mesh counted as a point at zero, the
  // bounds would wrongly stretch from 0 to 5.5 in x.
  grown.Append(*Mesh::Box({1, 1, 1}), moved({5, 0, 0}));
  expectFull("first part");
  grown.Append(*Mesh::Box({1, 1, 1}), moved({-5, 2, 0}));
  expectFull("a part on the other side");
  grown.vertices.push_back(Vec3{0, 0, 40});  // out past every part, bounds not yet redone
  grown.Append(*Mesh::Box({1, 1, 1}), moved({0, -3, 0}));
  expectFull("after a vertex added by hand");
  EXPECT_FLOAT_EQ(grown.bounds().max().z, 40.0f);
  // An empty mesh has no extent, so it must leave the bounds as they are.
  grown.Append(Mesh{});
  expectFull("an empty part");
  Mesh copy = grown;
  copy.Append(*Mesh::Box({2, 2, 2}), moved({0, 0, -9}));
  // A box 2 deep centred at -9 reaches back to -10.
  EXPECT_FLOAT_EQ(copy.bounds().min().z, -10.0f);
  EXPECT_FLOAT_EQ(grown.bounds().min().z, -0.5f);  // the copy grew alone
}

class RendererBoundsTest : public testing_support::EngineTest {};

TEST_F(RendererBoundsTest, BoundsFollowTheObjectInTheWorld) {
  auto* go = Create("Shelter");
  go->AddComponent<platform::MeshFilter>()->mesh = Mesh::Box({2, 2, 2});
  auto* renderer = go->AddComponent<platform::MeshRenderer>();
  go->transform().SetPosition({10, 0, 0});
  go->transform().SetLocalScale(Vec3{2.0f});
  auto b = renderer->bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
  // The mesh is 2 wide and the scale is 2, so the world size is 4; the centre follows the object's
  // position.
  EXPECT_NEAR(b.size.x, 4.0f, 1e-5f);
  EXPECT_TRUE(renderer->isVisible());
  go->SetActive(false);
  EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
