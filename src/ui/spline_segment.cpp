#include "ui/spline_segment.h"

namespace game {

// Compares the current world pose with the stored one, then overwrites it, so a change is reported
// once. A different transform in the same pose still counts, and an empty handle compares as the
// default pose.
bool SplineSegment::Moved(Pose& last, const platform::Transform* t) {
  Pose now;
  now.seen = true;
  now.who = t;
  if (t) {
    now.position = t->position();
    now.rotation = t->rotation();
    now.scale = t->lossyScale();
  }
  bool moved = !last.seen || last.who != now.who || last.position != now.position ||
               last.rotation != now.rotation || last.scale != now.scale;
  last = now;
  return moved;
}

bool SplineSegment::Changed() {
  // Every flag is cleared, so no short-circuit.
  bool point = Moved(point_, &transform());
  bool first = Moved(h1_, H1.get());
  bool second = Moved(h2_, H2.get());
  return point || first || second;
}

}  // namespace game
