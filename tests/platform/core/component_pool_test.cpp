#include "platform/core/component_pool.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <set>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class ComponentPoolTest : public testing_support::EngineTest {};

struct Small : Behaviour {
  std::uint64_t mark = 0;
  void Update() override { ++mark; }
};

struct Large : Behaviour {
  std::uint64_t marks[40] = {};
};

struct Huge : Behaviour {
  char bytes[ComponentPool::kLargest + 64] = {};
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Behaviours of one kind made one after another sit side by side, even with
// their objects, transforms and other kinds made in between.
TEST_F(ComponentPoolTest, OneKindMadeInARowSitsSideBySide) {
  if (!ComponentPool::pooled()) GTEST_SKIP() << "every component is on the heap here";
  std::vector<Small*> smalls;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = Create("O" + std::to_string(i));
    o->AddComponent<Large>();
    smalls.push_back(o->AddComponent<Small>());
  }
  int adjacent = 0;
  const std::uintptr_t slot = (sizeof(Small) + 15) / 16 * 16;
  for (std::size_t i = 1; i < smalls.size(); ++i) {
    if (Address(smalls[i]) - Address(smalls[i - 1]) == slot) ++adjacent;
  }
  // Only where a slab ends does the run break.
  EXPECT_GE(adjacent, 190);
}

// Freed components make room for new ones; every live component keeps its own
// memory, whatever its size.
TEST_F(ComponentPoolTest, FreedSlotsAreTakenAgainAndNeverShared) {
  std::vector<GameObject*> objects;
  std::set<std::uintptr_t> first;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = Create("O");
    auto* s = o->AddComponent<Small>();
    s->mark = static_cast<std::uint64_t>(i);
    first.insert(Address(s));
    o->AddComponent<Huge>()->bytes[0] = 'h';
    objects.push_back(o);
  }
  for (std::size_t i = 0; i < objects.size(); i += 2) Destroy(objects[i]);
  Step();  // the memory goes at the end of the frame
  std::vector<Small*> again;
  for (int i = 0; i < 150; ++i) {
    auto* s = Create("New")->AddComponent<Small>();
    s->mark = 1000u + static_cast<std::uint64_t>(i);
    again.push_back(s);
  }
  std::set<std::uintptr_t> live;
  for (std::size_t i = 1; i < objects.size(); i += 2) {
    auto* s = objects[i]->GetComponent<Small>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mark, i + 1) << "its own value, and one Update since";
    EXPECT_EQ(objects[i]->GetComponent<Huge>()->bytes[0], 'h');
    live.insert(Address(s));
  }
  int reused = 0;
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i]->mark, 1000u + i);
    EXPECT_TRUE(live.insert(Address(again[i])).second) << "two live components share memory";
    if (first.count(Address(again[i]))) ++reused;
  }
  if (ComponentPool::pooled()) {
    EXPECT_EQ(reused, 150);
  }
  StepFrames(2);
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]->mark, 1000u + i + 2u);
}

}  // namespace
