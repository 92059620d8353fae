// The record of failed loads stays bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load_log_fixture.h"
#include "platform/kit3d.h"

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

// A model refused leaves its path among the failed loads and, with the
// reason, in a record of models that is emptied as the game takes it to tell
// (each is told once) and stays bounded like the other.
TEST_F(LoadLogTest, ModelsLeaveTheirReasonUntilTakenAndStayBounded) {
  for (size_t i = 0; i < FAILED_KIT_LOAD_LIMIT + 5; ++i) {
    EXPECT_EQ(LoadModelFile(Path("missing" + std::to_string(i) + ".x").c_str()), -1);
  }
  EXPECT_EQ(FailedKitLoads().size(), FAILED_KIT_LOAD_LIMIT);
  std::vector<FailedModelLoad> taken = TakeFailedModelLoads();
  ASSERT_EQ(taken.size(), FAILED_KIT_LOAD_LIMIT);
  EXPECT_EQ(taken.front().path, Path("missing0.x"));
  EXPECT_EQ(taken.front().reason, "no model reader in this program");
  EXPECT_TRUE(TakeFailedModelLoads().empty()) << "each is taken once";
  LoadModelFile(Path("again.x").c_str());
  taken = TakeFailedModelLoads();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].path, Path("again.x"));
  LoadModelFile(Path("cleared.x").c_str());
  ClearFailedKitLoads();
  EXPECT_TRUE(TakeFailedModelLoads().empty()) << "a clear empties both records";
}

}  // namespace
