#pragma once
// Where components live: in slabs, one free list per size, so that the
// behaviours of one type made one after another sit side by side in memory
// and the per-frame walks over them run through memory in order instead of
// hopping between objects, transforms and strings. Big components, and every
// component under the address sanitizer (so it still sees a use after free),
// come from the ordinary heap.
#include <cstddef>

namespace platform {

class ComponentPool {
 public:
  /// Sizes above this come from the ordinary heap.
  static constexpr std::size_t kLargest = 1024;

  [[nodiscard]] static void* Allocate(std::size_t size);
  static void Release(void* memory, std::size_t size) noexcept;
  /// Bytes the slabs hold, used or free (for the benchmarks' memory figures).
  [[nodiscard]] static std::size_t reservedBytes();
  /// False under the address sanitizer, where every component comes from the heap.
  [[nodiscard]] static bool pooled();
};

}  // namespace platform
