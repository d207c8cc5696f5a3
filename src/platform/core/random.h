#pragma once
// The one seeded random generator of a run. Integer ranges include both ends.
#include <cstdint>

namespace platform {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static std::uint64_t seed();
  /// A whole number from `minInclusive` to `maxInclusive`, both included;
  /// the ends may come in either order.
  static int Range(int minInclusive, int maxInclusive);
  /// A number from `min` to `max`, both included.
  static float Range(float min, float max);
  /// A number from 0 to 1, both included.
  static float value();
  /// True with probability `p`.
  static bool Chance(float p);
};

}  // namespace platform
