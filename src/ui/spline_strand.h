#pragma once
// A strand (bunting, a cable) hung along a spline: its pieces are laid along
// the curve through the control points, and laid again whenever a point or one
// of its handles moves.
#include <vector>

#include "platform/core/platform.h"
#include "ui/spline_segment.h"

namespace game {

class SplineStrand : public platform::Behaviour {
 public:
  /// The control points in order; between two points the curve runs from a point through
  /// its H2 and the next point's H1 to the next point (a cubic Bezier).
  std::vector<platform::Ref<SplineSegment>> points;
  /// Laid at equal steps of the curve's parameter, from the first point to the last.
  std::vector<platform::Ref<platform::Transform>> pieces;

  void Update() override;
  /// Times the pieces have been laid.
  int lays() const { return lays_; }
  /// The curve at `u`, 0 at the first point and the number of spans at the last.
  platform::Vec3 At(float u) const;

 private:
  void Lay();
  int lays_ = 0;
};

}  // namespace game
