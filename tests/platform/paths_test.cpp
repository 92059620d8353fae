#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>

#include <fstream>
#include <string>

#include "platform/paths.h"
#include "support/temp_folder.h"

namespace {

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Puts a folder's last change years back (at `second` past 2001-09-09), so
// that its listing is kept.
void Settle(const std::string& folder, int second = 0) {
  timespec times[2];
  times[0].tv_sec = 1000000000 + second;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

class PathsTest : public ::testing::Test {
 protected:
  std::wstring Game(const std::string& relative) const { return temp_.WidePath() + L"\\" + Wide(relative); }
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  std::string Real(const std::string& relative) const { return temp_.Path() + "/" + relative; }

  TempFolder temp_;
};

TEST_F(PathsTest, NamesMatchWithoutRegardToCaseListedOrKept) {
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Pic.BMP"));
  Settle(Real("Data"));
  Settle(temp_.Path());
  for (int round = 0; round < 2; ++round) {  // listed, then from the kept listing
    EXPECT_EQ(MapGamePath(Game("data\\pic.bmp")), Real("Data/Pic.BMP"));
    EXPECT_EQ(MapGamePath(Game("DATA\\PIC.bmp")), Real("Data/Pic.BMP"));
    EXPECT_EQ(MapGamePath(Game("data\\none.bmp")), Real("data/none.bmp")) << "no match: the path as given";
  }
}

// A kept listing never hides what changed in the folder since: a file added
// (even within the same clock tick as the listing), a file removed, or the
// folder replaced by another of the same name and time.
TEST_F(PathsTest, AKeptListingFollowsTheFolder) {
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Old.bmp"));
  Settle(Real("Data"));
  Settle(temp_.Path());
  EXPECT_EQ(MapGamePath(Game("data\\old.bmp")), Real("Data/Old.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("data/new.bmp")) << "not there yet";

  Touch(Real("Data/New.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("Data/New.bmp")) << "added";
  Touch(Real("Data/Newer.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\newer.bmp")), Real("Data/Newer.bmp")) << "added right after a listing";

  ASSERT_EQ(std::remove(Real("Data/Old.bmp").c_str()), 0);
  Settle(Real("Data"), 1);
  EXPECT_EQ(MapGamePath(Game("data\\old.bmp")), Real("data/old.bmp")) << "removed";

  ASSERT_EQ(std::rename(Real("Data").c_str(), Real("Gone").c_str()), 0);
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Other.bmp"));
  Settle(Real("Data"), 1);
  Settle(temp_.Path());
  EXPECT_EQ(MapGamePath(Game("data\\other.bmp")), Real("Data/Other.bmp")) << "another folder, same time";
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("data/new.bmp"));
}

}  // namespace
