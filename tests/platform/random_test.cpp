#include <gtest/gtest.h>

#include <vector>

#include "platform/kit.h"

// The reference values come from the generator's published definition, worked
// out independently of this code: MT19937 seeded by the 1998 routine from
// x = seed, and 0..n taken as the upper 32 bits of draw * (n + 1).
TEST(RandomTest, FirstDrawsAfterSeedZeroMatchTheReference) {
  SeedRandom(0);
  const std::vector<int> expected = {11, 85, 51, 65, 66, 24, 28, 81, 5, 70};
  std::vector<int> drawn;
  for (size_t i = 0; i < expected.size(); ++i) drawn.push_back(RandomInt(99));
  EXPECT_EQ(drawn, expected);
}

TEST(RandomTest, ReseedRestartsTheSequenceAndEveryNTakesOneDraw) {
  SeedRandom(0);
  std::vector<int> first;
  for (int n : {0, 1, 7, 359, 99}) first.push_back(RandomInt(n));
  // n = 0 still consumed a draw: the fifth value is the fifth RandomInt(99).
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[4], 66);
  SeedRandom(0);
  std::vector<int> again;
  for (int n : {0, 1, 7, 359, 99}) again.push_back(RandomInt(n));
  EXPECT_EQ(first, again);
}

TEST(RandomTest, DrawsStayInRangeAndReachBothEnds) {
  SeedRandom(12345);
  bool sawZero = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = RandomInt(3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    sawZero |= v == 0;
    sawTop |= v == 3;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawTop);
}
