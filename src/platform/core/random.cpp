/*
 * Draws its random numbers from one process-wide 64-bit Mersenne Twister, so results depend on the
 * seed and on the order of calls; one extra draw shifts what follows. Until InitState is called
 * the seed is 0.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {
struct RandomState {
  std::uint64_t seed = 0;
  std::mt19937_64 engine{0};
};
RandomState& State() {
  static RandomState state;
  return state;
}

// Our own mapping from raw bits, so runs repeat across standard libraries.
double Unit() {  // [0, 1]
  // The top 53 bits fit a double exactly, and dividing by 2^53 - 1 lets the largest draw give
  // exactly 1.
  return static_cast<double>(State().engine() >> 11) / static_cast<double>((1ULL << 53) - 1);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  State().seed = seed;
  State().engine.seed(seed);
}

std::uint64_t Random::seed() { return State().seed; }

int Random::Range(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) -
                                         static_cast<std::int64_t>(minInclusive) + 1);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  // For 1 to 6 the span is 6, the top four 64-bit values are redrawn, and a draw of 10 gives 1 +
  // 10 % 6 = 5.
  std::uint64_t draw = 0;
  do {
    draw = State().engine();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) { return static_cast<float>(min + (max - min) * Unit()); }

float Random::value() { return static_cast<float>(Unit()); }

bool Random::Chance(float p) { return Unit() < p; }

}  // namespace platform
