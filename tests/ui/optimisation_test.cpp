/*
 * Checks that extra scenery is hidden on devices with less than 2000 MB of memory and left showing
 * from 2000 MB up.
 */
#include "ui/optimisation.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class OptimisationTest : public testing_support::EngineTest {};

TEST_F(OptimisationTest, LowMemoryDevicesHideTheExtras) {
  struct Case {
    int memoryMB;
    bool shown;
  };
  for (Case k : {Case{1999, false}, Case{2000, true}, Case{8192, true}}) {
    platform::Engine::Reset();
    platform::Device::OverrideMemoryMB(k.memoryMB);
    auto* trim = Create("Optimisation")->AddComponent<game::optimisation>();
    auto* trees = Create("Trees");
    auto* benches = Create("Benches");
    // The null entry checks that a gap in the list is passed over.
    trim->ExtraThings = {trees, benches, nullptr};
    Step();
    EXPECT_EQ(trim->_deviceMemory, k.memoryMB);
    EXPECT_EQ(trees->activeSelf(), k.shown) << k.memoryMB;
    EXPECT_EQ(benches->activeSelf(), k.shown) << k.memoryMB;
  }
  // Drops the override, so later tests do not inherit the last case's 8192 MB.
  platform::Device::OverrideMemoryMB(std::nullopt);
}

}  // namespace
