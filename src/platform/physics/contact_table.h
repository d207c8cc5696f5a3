#pragma once
// The collider pairs that touch, step to step. Each step's touches are
// compared with the step before: new pairs enter, lasting pairs stay, missing
// pairs exit. Pairs are keyed and ordered by their colliders' creation, so
// events come in the same order on every run.
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collision.h"

namespace platform {

class Collider;

/// Two colliders by creation index, the older first.
struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  auto operator<=>(const PairKey&) const = default;
};

/// A pair that touched after the last step.
struct ContactPair {
  Collider* a = nullptr;  // the older collider
  Collider* b = nullptr;
  bool trigger = false;
  // Whether each side has been told of the Enter (only those hear Stay and Exit).
  bool enteredA = false;
  bool enteredB = false;
  Vec3 relativeVelocity{0.0f};  // b relative to a
};

/// One pair's contact in this step, as `a` sees it.
struct Touch {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
};

/// What a step changed, each list in pair order.
struct ContactEvents {
  std::vector<ContactPair> exits;
  std::vector<Touch> enters;
  std::vector<Touch> stays;
};

class ContactTable {
 public:
  [[nodiscard]] bool Touching(const PairKey& key) const { return touching_.contains(key); }
  /// Null once the pair went (a callback may end pairs while events go out).
  [[nodiscard]] ContactPair* Find(const PairKey& key);
  [[nodiscard]] std::size_t size() const { return touching_.size(); }

  /// Makes the step's touches the table and returns the differences. A pair
  /// may come in several parts (one per compound child): their contacts join.
  ContactEvents Update(std::vector<Touch> found);
  /// Removes and returns the pairs `pred` picks, in pair order.
  std::vector<ContactPair> TakeIf(const std::function<bool(const ContactPair&)>& pred);

 private:
  std::map<PairKey, ContactPair> touching_;
};

}  // namespace platform
