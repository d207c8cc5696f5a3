/*
 * Update polls the control points and calls Lay when one reports a change. Lay spreads the pieces
 * over the curve's parameter range, taking both position and direction from At, which picks the
 * span and evaluates its Bezier.
 */
#include "ui/spline_strand.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

platform::Vec3 Where(const platform::Ref<platform::Transform>& t, const platform::Vec3& fallback) {
  return t ? t->position() : fallback;
}

platform::Vec3 Bezier(const platform::Vec3& p0, const platform::Vec3& c0, const platform::Vec3& c1,
                      const platform::Vec3& p1, float t) {
  const float s = 1.0f - t;
  return s * s * s * p0 + 3.0f * s * s * t * c0 + 3.0f * s * t * t * c1 + t * t * t * p1;
}

}  // namespace

void SplineStrand::Update() {
  // Every point is asked, so each one's flags are cleared.
  bool changed = false;
  for (const auto& point : points) {
    if (SplineSegment* p = point.get()) changed = p->Changed() || changed;
  }
  if (changed) Lay();
}

platform::Vec3 SplineStrand::At(float u) const {
  const int spans = static_cast<int>(points.size()) - 1;
  if (spans < 1)
    return points.empty() || !points[0] ? transform().position()
                                        : points[0]->transform().position();
  const float clamped = std::clamp(u, 0.0f, static_cast<float>(spans));
  // The last point belongs to the final span: with three points, u = 2 gives span 1 and a local
  // parameter of 1, so span + 1 stays within the list.
  const int span = std::min(static_cast<int>(std::floor(clamped)), spans - 1);
  const SplineSegment* from = points[static_cast<std::size_t>(span)].get();
  const SplineSegment* to = points[static_cast<std::size_t>(span) + 1].get();
  if (!from || !to) return transform().position();
  const platform::Vec3 p0 = from->transform().position();
  const platform::Vec3 p1 = to->transform().position();
  // A missing handle falls back to its own point, which still leaves a valid curve.
  return Bezier(p0, Where(from->H2, p0), Where(to->H1, p1), p1, clamped - static_cast<float>(span));
}

void SplineStrand::Lay() {
  const float spans = static_cast<float>(points.size()) - 1.0f;
  const std::size_t n = pieces.size();
  if (spans < 1.0f || n == 0) return;
  constexpr float kStep = 0.01f;
  for (std::size_t i = 0; i < n; ++i) {
    platform::Transform* piece = pieces[i].get();
    if (!piece) continue;
    // Five pieces over two spans get u = 0, 0.5, 1, 1.5 and 2; a single piece sits at the start,
    // avoiding a division by zero.
    const float u = n == 1 ? 0.0f : spans * static_cast<float>(i) / static_cast<float>(n - 1);
    const platform::Vec3 at = At(u);
    // Each piece hangs in line with the strand where it is.
    platform::Vec3 along = At(std::min(u + kStep, spans)) - At(std::max(u - kStep, 0.0f));
    // Dropping the height difference keeps pieces level where the strand slopes.
    along.y = 0.0f;
    piece->SetPosition(at);
    // With no horizontal direction left there is nothing to normalize, so the piece keeps its
    // rotation.
    if (glm::length(along) > 1e-5f)
      piece->SetRotation(platform::LookRotation(glm::normalize(along)));
  }
  ++lays_;
}

}  // namespace game
