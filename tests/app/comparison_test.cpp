/*
 * Checks Compare and IsComparison against a truth table of operators, then against words that are
 * not operators, using integers, floats and strings.
 */
#include "app/comparison.h"

#include <gtest/gtest.h>

#include <string>

namespace game::app {
namespace {

TEST(ComparisonTest, EveryOperatorComparesAsWritten) {
  struct Case {
    const char* op;
    bool less;     // 1 OP 2
    bool equal;    // 2 OP 2
    bool greater;  // 3 OP 2
  };
  const Case cases[] = {
      {"==", false, true, false}, {"!=", true, false, true}, {"<", true, false, false},
      {"<=", true, true, false},  {">", false, false, true}, {">=", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_TRUE(IsComparison(c.op));
    EXPECT_EQ(Compare(1, c.op, 2), c.less);
    EXPECT_EQ(Compare(2, c.op, 2), c.equal);
    EXPECT_EQ(Compare(3, c.op, 2), c.greater);
    EXPECT_EQ(Compare(0.5f, c.op, 0.5f), c.equal);
  }
}

TEST(ComparisonTest, OtherWordsAreNoComparisonAndNeverHold) {
  // The trailing space in "== " shows that words are matched exactly, without trimming. The
  // operands below are equal, so an unknown word treated as equality would be caught.
  for (const char* op : {"", "=", "=<", "<>", "contains", "== "}) {
    SCOPED_TRACE(op);
    EXPECT_FALSE(IsComparison(op));
    EXPECT_FALSE(Compare(2, op, 2));
    EXPECT_FALSE(Compare(std::string("a"), op, std::string("a")));
  }
}

}  // namespace
}  // namespace game::app
