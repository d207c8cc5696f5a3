// Still parts merged by material draw the same picture in fewer calls, and a
// part that changes leaves its batch at once.
#include "platform/sdl/static_batches.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/present/render_settings.h"
#include "platform/sdl/frame_renderer.h"
#include "render_fixture.h"

namespace sdl_tests {
namespace {

using platform::Color;
using platform::Vec3;
using platform::sdl::StaticBatches;

// Builds on RenderTest with a camera, a sun and a street. The tests compare pictures drawn with
// batching on against the same view drawn part by part.
class StaticBatchesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function only, so this one has to stop by
    // itself when there is no context.
    if (!offscreen_) return;
    platform::RenderSettings::ambientLight = Color{0.6f, 0.6f, 0.6f};
    platform::Camera* cam = MakeCamera({0.0f, 12.0f, -30.0f});
    cam->transform().LookAt(Vec3{0.0f, 0.0f, 10.0f});
    platform::GameObject* sun = Create("Sun");
    sun->transform().SetLocalRotation(platform::Euler(50.0f, -30.0f, 0.0f));
    sun_ = sun->AddComponent<platform::Light>();
    sun_->type = platform::Light::Type::Directional;
  }
  void TearDown() override {
    // The renderer comes from OffscreenRenderer::Get, not from this fixture, so a test that ends
    // with batching off must not hand that setting on.
    if (offscreen_) scene().SetBatching(true);
    RenderTest::TearDown();
  }
  platform::sdl::SceneRenderer& scene() { return offscreen_->renderer().scene(); }

  /// A street of boxes in three materials over two tiles, one of them mirrored,
  /// and a two-material part.
  void BuildStreet() {
    // Kept in a member so that a test can recolour the houses that share it.
    red_ = std::make_shared<platform::Material>("Red", platform::ShaderKind::Lit,
                                                Color{0.8f, 0.2f, 0.2f});
    auto grey = std::make_shared<platform::Material>("Grey", platform::ShaderKind::Lit,
                                                     Color{0.5f, 0.5f, 0.55f});
    auto blue = std::make_shared<platform::Material>("Blue", platform::ShaderKind::Lit,
                                                     Color{0.2f, 0.3f, 0.8f});
    platform::MeshPtr box = platform::Mesh::Box({2, 3, 2});
    // The houses stand 4 apart from x = -22 to 22. The remainder i % 3 picks both the row (z = 10,
    // 15 or 20) and the material, so house 4 is grey at x = -6, z = 15.
    for (int i = 0; i < 12; ++i) {
      platform::GameObject* go = Create("House" + std::to_string(i));
      go->transform().SetLocalPosition(Vec3{-22.0f + 4.0f * i, 1.5f, 10.0f + (i % 3) * 5.0f});
      go->transform().SetLocalRotation(platform::Euler(0.0f, 15.0f * i, 0.0f));
      go->AddComponent<platform::MeshFilter>()->mesh = box;
      go->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(i % 3 == 0   ? red_
                                                                    : i % 3 == 1 ? grey
                                                                                 : blue);
      // A negative scale on one axis reverses the winding of the triangles. Merging must allow for
      // that, or this house would show its inner faces.
      if (i == 4) go->transform().SetLocalScale(Vec3{-1.0f, 1.0f, 1.0f});
      houses_.push_back(go);
    }
    // One object with two boxes and two materials: it counts as two parts in the totals the tests
    // check.
    auto two = std::make_shared<platform::Mesh>();
    two->Append(*platform::Mesh::Box({4, 1, 4}), platform::Mat4{1.0f}, true);
    two->Append(*platform::Mesh::Box({1, 2, 1}),
                glm::translate(platform::Mat4{1.0f}, Vec3{0.0f, 1.5f, 0.0f}), true);
    platform::GameObject* kiosk = Create("Kiosk");
    kiosk->transform().SetLocalPosition(Vec3{6.0f, 0.5f, 2.0f});
    kiosk->AddComponent<platform::MeshFilter>()->mesh = two;
    kiosk->AddComponent<platform::MeshRenderer>()->SetSharedMaterials({grey, red_});
    MakeShape("Ground", platform::Mesh::Plane(120.0f, 120.0f), {0.35f, 0.4f, 0.3f}, {0, 0, 0});
  }

  // Renders kSettleFrames + 2 frames and returns the last, so that parts standing still have been
  // merged by then. Anything that moves between calls has to hold still through another call to
  // count as settled.
  platform::sdl::Picture Settle() {
    platform::sdl::Picture p;
    for (int i = 0; i <= StaticBatches::kSettleFrames + 1; ++i) p = Render(96, 64);
    return p;
  }

  // The largest gap in any one channel of any pixel, so a single wrong pixel is enough to fail a
  // comparison. `b` must be at least as large as `a`, whose size sets the loops.
  static float MostDifferent(const platform::sdl::Picture& a, const platform::sdl::Picture& b) {
    float worst = 0.0f;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        Color ca = a.At(x, y);
        Color cb = b.At(x, y);
        worst = std::max(
            {worst, std::fabs(ca.r - cb.r), std::fabs(ca.g - cb.g), std::fabs(ca.b - cb.b)});
      }
    }
    return worst;
  }

  // Draws one frame part by part and leaves batching on. The counters of scene() then describe
  // that frame, so read the counts of a merged frame before calling this.
  platform::sdl::Picture Unbatched() {
    scene().SetBatching(false);
    platform::sdl::Picture p = Render(96, 64);
    scene().SetBatching(true);
    return p;
  }

  platform::MaterialPtr red_;
  // Stays null when SetUp skips for want of a context.
  platform::Light* sun_ = nullptr;
  // House i is at index i.
  std::vector<platform::GameObject*> houses_;
};

TEST_F(StaticBatchesTest, MergedPartsDrawTheSamePictureInFewerCalls) {
  BuildStreet();
  platform::sdl::Picture single = Unbatched();
  int singleDraws = scene().drawnObjects();
  platform::sdl::Picture merged = Settle();
  int mergedDraws = scene().drawnObjects();
  EXPECT_LT(MostDifferent(single, merged), 0.02f);
  // The scene has 12 + 2 + 1 = 15 parts, so the bound leaves one to spare.
  EXPECT_GE(singleDraws, 14);
  // Three materials over two tiles give 6 batches and the ground, with a material of its own, a
  // seventh.
  EXPECT_LE(mergedDraws, 8) << "one draw per material and tile";
  int parts = 0;
  for (const StaticBatches::Batch& b : scene().batches().batches()) parts += b.parts;
  EXPECT_EQ(parts, 12 + 2 + 1) << "every house, both halves of the kiosk and the ground";
}

TEST_F(StaticBatchesTest, APartThatMovesLeavesItsBatchForGood) {
  BuildStreet();
  Settle();
  // House 3 goes from z = 10 to z = 4. The next picture is the very first frame after the move,
  // with no settling, so a stale copy left in the batch would show at the old place.
  houses_[3]->transform().SetLocalPosition(houses_[3]->transform().localPosition() +
                                           Vec3{0.0f, 0.0f, -6.0f});
  platform::sdl::Picture moved = Render(96, 64);
  EXPECT_LT(MostDifferent(Unbatched(), moved), 0.02f) << "the house shows where it went";
  platform::sdl::Picture later = Settle();
  // 15 parts less the moved house. It stood still throughout the second Settle and must stay out
  // all the same.
  int parts = 0;
  for (const StaticBatches::Batch& b : scene().batches().batches()) parts += b.parts;
  EXPECT_EQ(parts, 14) << "what moved once is drawn on its own from then on";
  EXPECT_LT(MostDifferent(Unbatched(), later), 0.02f);
}

TEST_F(StaticBatchesTest, HiddenGoneAndRecolouredPartsShowAtOnce) {
  BuildStreet();
  platform::sdl::Picture before = Settle();
  // Hiding, destroying and recolouring all come before one single render. The material is edited
  // in place, so no renderer is given a new one to notice.
  houses_[0]->SetActive(false);
  platform::Destroy(houses_[1]);
  StepFrames(1);
  red_->color = Color{0.1f, 0.9f, 0.1f};
  platform::sdl::Picture after = Render(96, 64);
  // Proves the changes can be seen at all; the next check then proves they are the right ones.
  EXPECT_GT(MostDifferent(before, after), 0.2f);
  EXPECT_LT(MostDifferent(Unbatched(), after), 0.02f);
}

TEST_F(StaticBatchesTest, ACameraDrawsOnlyTheBatchesItCanSee) {
  BuildStreet();
  Settle();
  int facing = scene().drawnObjects();
  platform::Camera* cam = platform::Camera::main();
  // The camera stands at z = -30 and now looks level along -Z, with the whole street behind it.
  // The ground reaches to z = -60, so some of it is still in view.
  cam->transform().LookAt(cam->transform().position() + Vec3{0.0f, 0.0f, -1.0f});
  Render(96, 64);
  EXPECT_GT(facing, 0);
  EXPECT_LT(scene().drawnObjects(), facing) << "only the ground lies behind";
}

// For a given eye, Visible picks one unbroken run of a batch's indices to draw. Each triangle
// outside the run must face away from that eye, or the picture would have a hole. The eyes and the
// mesh's vertices are compared directly, so both are in world space.
TEST_F(StaticBatchesTest, AnEyeSeesNoFaceOfABatchLeftOutOfItsRun) {
  BuildStreet();
  Settle();
  ASSERT_FALSE(scene().batches().batches().empty());
  int leftOut = 0;
  for (const StaticBatches::Batch& b : scene().batches().batches()) {
    const platform::Mesh& mesh = *b.mesh;
    // Eyes all round the street, level with it and above, and among the houses.
    for (float x = -40.0f; x <= 40.0f; x += 8.0f) {
      for (float z = -20.0f; z <= 40.0f; z += 6.0f) {
        for (float y : {1.0f, 20.0f}) {
          Vec3 eye{x, y, z};
          std::uint32_t first = 0, count = 0;
          b.facing.Visible(eye, &first, &count);
          ASSERT_LE(first + count, mesh.indices.size());
          for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            // Inside the run the triangle is drawn, whichever way it faces; only what is left out
            // needs checking.
            if (i >= first && i < first + count) continue;
            ++leftOut;
            const Vec3& p0 = mesh.vertices[mesh.indices[i]];
            // The cross product points out of the front face. A dot product of zero or less with
            // the direction to the eye means the eye is level with the face or behind it; 1e-4
            // absorbs rounding.
            Vec3 front = glm::cross(mesh.vertices[mesh.indices[i + 1]] - p0,
                                    mesh.vertices[mesh.indices[i + 2]] - p0);
            ASSERT_LE(glm::dot(front, eye - p0), 1e-4f)
                << "a face left out that faces the eye at " << x << ", " << y << ", " << z;
          }
        }
      }
    }
  }
  // Without this the test would also pass if every run covered its whole batch.
  EXPECT_GT(leftOut, 0) << "the houses' far sides are left out";
  // The picture is the one every face gives: the part-by-part one.
  platform::sdl::Picture merged = Render(96, 64);
  // Batching stays off from here to the end of the test; TearDown turns it on again.
  scene().SetBatching(false);
  platform::sdl::Picture single = Render(96, 64);
  int differing = 0;
  for (int y = 0; y < merged.height; ++y)
    for (int x = 0; x < merged.width; ++x)
      if (std::fabs(Brightness(merged.At(x, y)) - Brightness(single.At(x, y))) > 0.02f) ++differing;
  // At 96 x 64 this allows fewer than 30 differing pixels out of 6144.
  EXPECT_LT(differing, merged.width * merged.height / 200);
}

// staticShadowRedraws is a running count, so each step compares it with the value taken after
// settling: unchanged for the bus and for a short camera move, one more for a long move, and two
// more once the sun has turned as well.
TEST_F(StaticBatchesTest, TheStillCitysShadowsAreDrawnAgainOnlyWhenTheirAreaMoves) {
  sun_->shadows = platform::Light::Shadows::Soft;
  BuildStreet();
  platform::GameObject* bus =
      MakeShape("Bus", platform::Mesh::Box({2, 2, 5}), Color::white(), {-8.0f, 1.0f, 4.0f});
  Render(96, 64);
  // Moving the bus before settling keeps it out of the still parts. Otherwise its first move in
  // the loop would change the cached shadows and spoil the count.
  bus->transform().SetLocalPosition(bus->transform().localPosition() +
                                    Vec3{-5.0f, 0.0f, 0.0f});  // a mover from the start
  Settle();
  int redraws = scene().staticShadowRedraws();
  for (int i = 0; i < 5; ++i) {
    // The bus drives on: its shadow goes with it while the city's stays cached.
    bus->transform().SetLocalPosition(bus->transform().localPosition() + Vec3{1.0f, 0.0f, 0.0f});
    platform::sdl::Picture p = Render(96, 64);
    ASSERT_TRUE(scene().shadowsOn());
    // This draws an unbatched frame in between, which must not cause a redraw of the cached
    // shadows either.
    EXPECT_LT(MostDifferent(Unbatched(), p), 0.02f) << "frame " << i;
  }
  EXPECT_EQ(scene().staticShadowRedraws(), redraws) << "nothing still moved";

  platform::Camera* cam = platform::Camera::main();
  cam->transform().SetLocalPosition(cam->transform().localPosition() + Vec3{0.0f, 0.0f, 1.0f});
  Render(96, 64);
  EXPECT_EQ(scene().staticShadowRedraws(), redraws) << "a metre stays inside the step";

  cam->transform().SetLocalPosition(cam->transform().localPosition() + Vec3{0.0f, 0.0f, 30.0f});
  platform::sdl::Picture far = Render(96, 64);
  EXPECT_EQ(scene().staticShadowRedraws(), redraws + 1) << "the area moved";
  EXPECT_LT(MostDifferent(Unbatched(), far), 0.02f);

  // The camera stays put, so only the new light direction can account for this redraw.
  sun_->transform().SetLocalRotation(platform::Euler(60.0f, 10.0f, 0.0f));
  platform::sdl::Picture turned = Render(96, 64);
  EXPECT_EQ(scene().staticShadowRedraws(), redraws + 2) << "the sun turned";
  EXPECT_LT(MostDifferent(Unbatched(), turned), 0.02f);
}

}  // namespace
}  // namespace sdl_tests
