#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/new_file.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace {

int RefuseWith(int error) {
  errno = error;
  return -1;
}
int NoHardLinks(const char*, const char*) { return RefuseWith(EPERM); }
int NoExclusiveRename(const char*, const char*) { return RefuseWith(EINVAL); }

class NewFileTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetFileNamingOps(); }

  std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }
  std::wstring GamePathOf(const std::string& name) const {
    return folder_.WidePath() + L"\\" + std::wstring(name.begin(), name.end());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder_.Path().c_str());
    while (const dirent* entry = dir ? readdir(dir) : nullptr) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
};

// The file systems a documents folder may sit on: every way of naming a new
// file exclusively, the exclusive rename missing, hard links missing, both.
struct NamingCase {
  const char* label;
  bool renameWorks;
  bool linkWorks;
};
const NamingCase kNamingCases[] = {
    {"local disk", true, true},
    {"no exclusive rename", false, true},
    {"no hard links", true, false},
    {"neither (FUSE)", false, false},
};

TEST_F(NewFileTest, NewFileIsWrittenOnceAndNeverReplacesAnotherOnAnyFileSystem) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> other = {9, 9};
  for (const NamingCase& c : kNamingCases) {
    SCOPED_TRACE(c.label);
    ResetFileNamingOps();
    if (!c.renameWorks) gFileNamingOps.renameNoReplace = NoExclusiveRename;
    if (!c.linkWorks) gFileNamingOps.link = NoHardLinks;
    const std::string name = std::string("new_") + c.label[0] + c.label[3] + ".rpl";
    ASSERT_TRUE(WriteNewFile(GamePathOf(name), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadFileBytes(PathOf(name)), bytes);
    errno = 0;
    EXPECT_FALSE(WriteNewFile(GamePathOf(name), other.data(), other.size()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadFileBytes(PathOf(name)), bytes);
  }
  // Four files and no temporary file left behind.
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(NewFileTest, FullDiskFailsWithItsReasonAndLeavesNoFile) {
  const std::vector<uint8_t> bytes(4096, 7);
  WriteFileBytes(PathOf("game.sys"), {1, 2, 3});
  FullDisk full;
  ASSERT_TRUE(full.Active());
  errno = 0;
  EXPECT_FALSE(WriteNewFile(GamePathOf("zuli2_000.rpl"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EFBIG);
  errno = 0;
  EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("game.sys"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(Names(), std::vector<std::string>{"game.sys"});
  EXPECT_EQ(ReadFileBytes(PathOf("game.sys")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(NewFileTest, StaleTemporaryFilesOfTheWriterAreRemovedAndNothingElse) {
  for (const char* name : {"game.cfg.tmp-Ab3x9Z", "zuli2_004.rpl.tmp-000000", "game.cfg", "zuli2_004.rpl",
                           "notes.tmp-12345", "notes.tmp-1234567", "notes.tmp-12_456", "game.sys.tmp-"}) {
    WriteFileBytes(PathOf(name), {1});
  }
  ASSERT_EQ(mkdir(PathOf("pictures.tmp-abcdef").c_str(), 0755), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder_.WidePath()), 2);
  const std::vector<std::string> kept = {"game.cfg",          "game.sys.tmp-",    "notes.tmp-12345",
                                         "notes.tmp-1234567", "notes.tmp-12_456", "pictures.tmp-abcdef",
                                         "zuli2_004.rpl"};
  EXPECT_EQ(Names(), kept);
}

}  // namespace
