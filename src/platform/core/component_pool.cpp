#include "platform/core/component_pool.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // every slot is aligned to this
constexpr std::size_t kClasses = ComponentPool::kLargest / kGrain;
constexpr std::size_t kFirstSlab = 4096;     // a scene with few of a kind stays small
constexpr std::size_t kLargestSlab = 65536;  // slabs double up to this

struct FreeSlot {
  FreeSlot* next;
};

/// The slots of one size: a free list over slabs that are never given back
/// (a scene switch frees them and the next scene takes them again).
struct SizeClass {
  FreeSlot* free = nullptr;
  std::size_t nextSlab = kFirstSlab;
  std::vector<std::unique_ptr<std::byte[]>> slabs;

  void Grow(std::size_t slot) {
    std::size_t bytes = std::max(nextSlab, slot);
    nextSlab = std::min(nextSlab * 2, kLargestSlab);
    // new[] of bytes is aligned for any fundamental type, so for kGrain.
    slabs.push_back(std::make_unique<std::byte[]>(bytes));
    std::byte* base = slabs.back().get();
    // Linked back to front, so slots are handed out in address order.
    for (std::size_t n = bytes / slot; n-- > 0;) {
      auto* s = reinterpret_cast<FreeSlot*>(base + n * slot);
      s->next = free;
      free = s;
    }
  }
};

struct Pools {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
};

/// Never destroyed: components of the engine's own static state go at exit.
Pools& Shared() {
  static Pools* pools = new Pools();
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / kGrain; }

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  Pools& pools = Shared();
  std::lock_guard<std::mutex> lock(pools.mutex);
  std::size_t c = ClassOf(size);
  SizeClass& sc = pools.classes[c];
  if (!sc.free) sc.Grow((c + 1) * kGrain);
  FreeSlot* slot = sc.free;
  sc.free = slot->next;
  return slot;
}

void ComponentPool::Release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(memory);
    return;
  }
  Pools& pools = Shared();
  std::lock_guard<std::mutex> lock(pools.mutex);
  SizeClass& sc = pools.classes[ClassOf(size)];
  auto* slot = static_cast<FreeSlot*>(memory);
  slot->next = sc.free;
  sc.free = slot;
}

bool ComponentPool::pooled() { return kPooled; }

std::size_t ComponentPool::reservedBytes() {
  Pools& pools = Shared();
  std::lock_guard<std::mutex> lock(pools.mutex);
  std::size_t total = 0;
  for (const SizeClass& sc : pools.classes) {
    std::size_t bytes = kFirstSlab;
    for (std::size_t i = 0; i < sc.slabs.size(); ++i) {
      total += bytes;
      bytes = std::min(bytes * 2, kLargestSlab);
    }
  }
  return total;
}

}  // namespace platform
