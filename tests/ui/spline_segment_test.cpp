/*
 * Checks that a segment reports a move of its point or handles once and then falls quiet.
 */
#include "ui/spline_segment.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class SplineSegmentTest : public testing_support::EngineTest {};

TEST_F(SplineSegmentTest, ReportsAMoveOnceAndClearsEveryFlag) {
  auto* point = Create("Point");
  auto* segment = point->AddComponent<game::SplineSegment>();
  auto* h1 = Create("H1", &point->transform());
  auto* h2 = Create("H2", &point->transform());
  segment->H1 = &h1->transform();
  segment->H2 = &h2->transform();

  // The result is ignored: this call uses up whatever the set-up itself flagged.
  segment->Changed();
  EXPECT_FALSE(segment->Changed()) << "nothing moved since the last call";

  h2->transform().SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(segment->Changed());
  EXPECT_FALSE(segment->Changed());

  // Point and handles all move here, so one call has to clear all their flags; stopping at the
  // first would make the second call true again.
  point->transform().SetRotation(platform::Euler(0, 45, 0));  // turns both handles with it
  EXPECT_TRUE(segment->Changed());
  EXPECT_FALSE(segment->Changed());
}

}  // namespace
