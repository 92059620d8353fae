// The record of failed loads stays bounded.
#include <gtest/gtest.h>

#include <string>

#include "load_log_fixture.h"

namespace {

TEST_F(LoadLogTest, OnlyTheFirstPathsAreKept) {
  for (size_t i = 0; i < FAILED_KIT_LOAD_LIMIT + 5; ++i) {
    LoadImageFile(Path("missing" + std::to_string(i) + ".bmp").c_str(), 0);
  }
  ASSERT_EQ(FailedKitLoads().size(), FAILED_KIT_LOAD_LIMIT);
  EXPECT_EQ(FailedKitLoads().front(), Path("missing0.bmp"));
  EXPECT_EQ(FailedKitLoads().back(), Path("missing" + std::to_string(FAILED_KIT_LOAD_LIMIT - 1) + ".bmp"));
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
  EXPECT_EQ(FailedKitLoads().size(), FAILED_KIT_LOAD_LIMIT);
}

}  // namespace
