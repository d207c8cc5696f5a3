/*
 * Checks a pool that hands out copies of a template and grows when none is free. An object counts
 * as free while it is inactive, so GetObject, ReturnObject and ClearPool work together through the
 * active flag. The tests follow the size of the objects list to tell a reused copy from a new one.
 */
#include "ui/object_pool.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using platform::GameObject;

class ObjectPoolTest : public testing_support::EngineTest {
 protected:
  // With templateActive false, copies start inactive and so still count as free after being handed
  // out.
  game::ObjectPool* MakePool(bool templateActive = true) {
    auto* pool = Create("CoinPool")->AddComponent<game::ObjectPool>();
    pool->templateObject = platform::Template{"Coin", [templateActive](GameObject& root) {
                                                root.name = "Coin";
                                                root.SetActive(templateActive);
                                              }};
    return pool;
  }
};

TEST_F(ObjectPoolTest, MakesOnlyWhenAllAreOutAndHandsBackAReturnedOne) {
  game::ObjectPool* pool = MakePool();
  GameObject* first = pool->GetObject();
  GameObject* second = pool->GetObject();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  GameObject* third = pool->GetObject();
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(pool->objects.size(), 3u);

  // Returning the first of three makes it the one free copy, so the next request reuses it and the
  // size stays 3.
  pool->ReturnObject(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool->GetObject(), first);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(pool->objects.size(), 3u);

  pool->ClearPool();
  for (const auto& o : pool->objects) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(pool->objects.size(), 3u) << "the pool never shrinks";
}

TEST_F(ObjectPoolTest, NewCopiesKeepTheTemplatesStateAndGoneOrForeignObjectsAreSkipped) {
  game::ObjectPool* pool = MakePool(false);
  GameObject* made = pool->GetObject();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->activeSelf()) << "a new copy has the template's own state";
  EXPECT_EQ(pool->GetObject(), made) << "an inactive pool object is free";

  // The destroyed copy keeps its entry, so its replacement brings the list to 2.
  platform::DestroyImmediate(made);
  GameObject* next = pool->GetObject();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(pool->objects.size(), 2u);
  pool->ClearPool();  // the destroyed one is passed over

  // An object from outside is switched off but not adopted.
  GameObject* stranger = Create("Stranger");
  pool->ReturnObject(stranger);
  EXPECT_FALSE(stranger->activeSelf());
  EXPECT_EQ(pool->objects.size(), 2u);
}

}  // namespace
