/*
 * Builds a row of poles with a sagging strand of flags between them. Each pole top gets a
 * SplineSegment with two handles, and the segments go into the strand's `points` in walking order,
 * so the curve runs from pole to pole. The flags are created without a place of their own and
 * listed in `pieces`, for the strand to lay along that curve.
 */
#include "scenes/village_bunting.h"

#include <string>

#include "platform/core/platform.h"
#include "scenes/scene_kit.h"
#include "ui/spline_segment.h"
#include "ui/spline_strand.h"

namespace game::scenes {

using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

constexpr float kPoleHeight = 5.5f;
constexpr int kFlagsPerSpan = 12;
// The handles sit a third of a span out from the pole and this far down: about 1.2 m of sag.
constexpr float kHandleDrop = 1.6f;

// `at` is in the same space as the pole's top, not an offset from `point`.
Transform* Handle(const std::string& name, Transform* point, const Vec3& at) {
  GameObject* handle = platform::CreateGameObject(name, point);
  handle->transform().SetPosition(at);
  return &handle->transform();
}

}  // namespace

GameObject* BuildVillageBunting(Transform* village, const Vec3& start, const Vec3& direction,
                                int poles, float span) {
  GameObject* root = platform::CreateGameObject("Bunting", village);
  auto* strand = root->AddComponent<SplineStrand>();
  // Only the level part of `direction` counts, so it must not point straight up or down: a zero
  // vector cannot be normalised. The poles all stand at the height of `start`.
  const Vec3 along = glm::normalize(Vec3{direction.x, 0.0f, direction.z});
  const platform::MaterialPtr wood = CachedMaterial(Hex(0x6b4a2f));
  for (int i = 0; i < poles; ++i) {
    const Vec3 foot = start + along * (span * static_cast<float>(i));
    MakeCylinder("Pole" + std::to_string(i), &root->transform(),
                 foot + Vec3{0.0f, kPoleHeight * 0.5f, 0.0f}, 0.08f, kPoleHeight, wood);
    GameObject* point = platform::CreateGameObject("Point" + std::to_string(i), &root->transform());
    const Vec3 top = foot + Vec3{0.0f, kPoleHeight - 0.1f, 0.0f};
    point->transform().SetPosition(top);
    auto* segment = point->AddComponent<SplineSegment>();
    // Both handles lie below the top, so the strand peaks at the pole. On a cubic Bézier the
    // middle takes three quarters of the handles' drop: 0.75 x 1.6 = 1.2 m.
    const Vec3 out = along * (span / 3.0f) - Vec3{0.0f, kHandleDrop, 0.0f};
    segment->H1 = Handle("H1", &point->transform(),
                         top - along * (span / 3.0f) - Vec3{0.0f, kHandleDrop, 0.0f});
    segment->H2 = Handle("H2", &point->transform(), top + out);
    strand->points.emplace_back(segment);
  }
  const unsigned colours[] = {0xd63a3a, 0xf2c230, 0x2f6fd6};
  // One more than the spans need, for the flag that closes the far end: 4 poles make 3 spans and
  // 12 x 3 + 1 = 37 flags. With no poles the count is negative and the loop adds none.
  const int flags = kFlagsPerSpan * (poles - 1) + 1;
  for (int k = 0; k < flags; ++k) {
    // Each flag hangs below the strand; the strand lays its centre on the curve.
    GameObject* flag = platform::CreateGameObject("Flag" + std::to_string(k), &root->transform());
    // The cloth is 0.4 tall and centred 0.22 down, so its top edge hangs 0.02 below the curve.
    MakeBox("Cloth", &flag->transform(), Vec3{0.0f, -0.22f, 0.0f}, Vec3{0.02f, 0.4f, 0.32f},
            CachedMaterial(Hex(colours[k % 3])));
    strand->pieces.emplace_back(&flag->transform());
  }
  return root;
}

}  // namespace game::scenes
