/*
 * Checks that choosing a graphics level swaps the whole current profile, and that a level outside
 * the range is pulled to the nearest valid one. The level is static state shared by the tests, so
 * the fixture resets it after each of them.
 */
#include "platform/present/graphics_quality.h"

#include <gtest/gtest.h>

namespace {

using platform::GraphicsProfile;
using platform::GraphicsQuality;

class GraphicsQualityTest : public ::testing::Test {
 protected:
  void TearDown() override { GraphicsQuality::Reset(); }
};

TEST_F(GraphicsQualityTest, EachLevelSetsItsShadowsDistanceScaleAndSamples) {
  struct Case {
    // The level number is also the index into names(). The numbers do not run in order of quality:
    // 0 is High, and Ultra sits last at 3.
    int level;
    const char* name;
    bool shadows;
    int shadowMapSize;
    float drawDistance;
    float renderScale;
    int msaaSamples;
  };
  const Case cases[] = {
      {0, "High", true, 2048, 0.0f, 1.0f, 0},
      {1, "Medium", true, 1024, 220.0f, 1.0f, 0},
      {2, "Low", false, 1024, 140.0f, 0.75f, 0},
      {3, "Ultra", true, 4096, 0.0f, 1.0f, 4},
  };
  ASSERT_EQ(GraphicsQuality::levelCount(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GraphicsQuality::names()[static_cast<std::size_t>(c.level)], c.name);
    GraphicsQuality::SetLevel(c.level);
    EXPECT_EQ(GraphicsQuality::level(), c.level);
    const GraphicsProfile& p = GraphicsQuality::current();
    EXPECT_EQ(p.shadows, c.shadows);
    EXPECT_EQ(p.shadowMapSize, c.shadowMapSize);
    EXPECT_FLOAT_EQ(p.drawDistance, c.drawDistance);
    EXPECT_FLOAT_EQ(p.renderScale, c.renderScale);
    EXPECT_EQ(p.msaaSamples, c.msaaSamples);
  }
}

TEST_F(GraphicsQualityTest, AFreshStartDrawsTheFullLookAndDamagedLevelsClamp) {
  GraphicsQuality::Reset();
  EXPECT_EQ(GraphicsQuality::level(), 0);
  // A default-constructed profile serves as the reference, so the defaults of the struct and the
  // look after a reset have to stay in step.
  const GraphicsProfile full{};
  EXPECT_TRUE(GraphicsQuality::current().shadows);
  EXPECT_EQ(GraphicsQuality::current().shadowMapSize, full.shadowMapSize);
  EXPECT_FLOAT_EQ(GraphicsQuality::current().renderScale, 1.0f);
  EXPECT_FLOAT_EQ(GraphicsQuality::current().drawDistance, 0.0f) << "no distance limit";

  GraphicsQuality::SetLevel(-3);
  EXPECT_EQ(GraphicsQuality::level(), 0);
  // With four levels, 99 becomes 3 and the -3 above becomes 0.
  GraphicsQuality::SetLevel(99);
  EXPECT_EQ(GraphicsQuality::level(), GraphicsQuality::levelCount() - 1);
  // Comparing with ProfileOf shows that the clamped level also picked the profile, not just the
  // number.
  EXPECT_EQ(GraphicsQuality::current().msaaSamples,
            GraphicsQuality::ProfileOf(GraphicsQuality::levelCount() - 1).msaaSamples);
}

}  // namespace
