/*
 * Pins the ordering rules of the generic Pool container on int values: insertion at the back and
 * the front, and Sweep. Sweep visits each record in order, lets the callback change it in place
 * and keeps it only when the callback returns true. Records pushed to the back during a sweep are
 * visited in that same sweep, while front pushes only land once it ends, and Clear inside a sweep
 * stops it. RemoveIf and EraseAt close the gaps without reordering the rest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/pool.h"

namespace {

std::vector<int> Contents(const Pool<int>& pool) { return std::vector<int>(pool.begin(), pool.end()); }

Pool<int> PoolOf(std::initializer_list<int> values) {
  Pool<int> pool;
  for (int v : values) pool.PushBack(v);
  return pool;
}

TEST(PoolTest, BackAndFrontInsertionKeepTheirOrder) {
  Pool<int> pool;
  pool.PushBack(1);
  pool.PushBack(2);
  pool.PushFront(0);
  pool.PushFront(-1);
  EXPECT_EQ(Contents(pool), (std::vector<int>{-1, 0, 1, 2}));
}

TEST(PoolTest, SweepRemovesDeclinedRecordsAndKeepsTheOrderOfTheRest) {
  Pool<int> pool = PoolOf({1, 2, 3, 4, 5, 6});
  std::vector<int> visited;
  pool.Sweep([&](int& v) {
    visited.push_back(v);
    v *= 10;
    return v % 20 != 0;  // drops the even ones
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Contents(pool), (std::vector<int>{10, 30, 50}));
}

TEST(PoolTest, RecordsAppendedDuringASweepAreVisitedBySameSweep) {
  Pool<int> pool = PoolOf({1, 2});
  std::vector<int> visited;
  pool.Sweep([&](int& v) {
    visited.push_back(v);
    // 3 is appended while 1 is visited, so the sweep reaches it; 2 is declined, which leaves 1 and
    // 3.
    if (v == 1) pool.PushBack(3);
    return v != 2;
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Contents(pool), (std::vector<int>{1, 3}));
}

TEST(PoolTest, FrontInsertionsDuringASweepLandInFrontAfterIt) {
  Pool<int> pool = PoolOf({1, 2, 3});
  std::vector<int> visited;
  pool.Sweep([&](int& v) {
    visited.push_back(v);
    if (v == 2) {
      pool.PushFront(20);
      pool.PushFront(21);
    }
    return v != 3;
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Contents(pool), (std::vector<int>{21, 20, 1, 2}));
}

TEST(PoolTest, ClearDuringASweepStopsItAndKeepsOnlyLaterAppends) {
  Pool<int> pool = PoolOf({1, 2, 3});
  std::vector<int> visited;
  pool.Sweep([&](int& v) {
    visited.push_back(v);
    if (v == 2) {
      // After Clear the sweep visits nothing more, so 3 is never seen and 1 and 2 are gone, while
      // the 7 pushed afterwards survives.
      pool.Clear();
      pool.PushBack(7);
    }
    return true;
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
  EXPECT_EQ(Contents(pool), (std::vector<int>{7}));
}

TEST(PoolTest, RemoveIfAndEraseAtCloseTheGaps) {
  Pool<int> pool = PoolOf({5, 6, 7, 8});
  pool.RemoveIf([](const int& v) { return v == 6; });
  EXPECT_EQ(Contents(pool), (std::vector<int>{5, 7, 8}));
  pool.EraseAt(1);
  EXPECT_EQ(Contents(pool), (std::vector<int>{5, 8}));
  EXPECT_EQ(pool.Count(), 2u);
}

}  // namespace
