// The packed stand-in archives beside the game: every file of the manifest
// opens through the game's file routing, from the archive of its folder, and
// reads back exactly as generated (Japanese names included).
#include <gtest/gtest.h>

#include <memory>

#include "archive/archive_routing_fixture.h"
#include "assets/asset_manifest.h"

namespace {

class StandInArchives : public ArchiveRoutingTest {
 protected:
  void SetUp() override {
    ArchiveRoutingTest::SetUp();
    // Work where the game runs: its folder holds only the archives.
    scope_.reset();
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(GameDir());
  }
};

std::vector<unsigned char> ReadRouted(const std::wstring& path, bool& opened) {
  std::vector<unsigned char> bytes;
  RoutedHandle handle = OpenRoutedFile(path.c_str(), 0, 0, 0);
  opened = handle != 0;
  if (!opened) return bytes;
  unsigned char buffer[65536];
  for (size_t got; (got = ReadRoutedFile(buffer, 1, sizeof buffer, handle)) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  CloseRoutedFile(handle);
  return bytes;
}

TEST_F(StandInArchives, EveryManifestFileReadsBackFromItsArchive) {
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  int checked = 0;
  for (const AssetEntry& file : files) {
    bool opened = false;
    std::vector<unsigned char> packed = ReadRouted(Utf8ToWide(file.path), opened);
    ASSERT_TRUE(opened) << file.path;
    std::vector<unsigned char> staged = ReadWholeFile(StagedFile(file.path));
    ASSERT_FALSE(staged.empty()) << file.path;
    EXPECT_TRUE(packed == staged) << file.path << ": " << packed.size() << " bytes read, " << staged.size()
                                  << " generated";
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(files.size()));
}

// The game forms some paths in another case than the files carry.
TEST_F(StandInArchives, LookupsIgnoreAsciiCase) {
  bool opened = false;
  std::vector<unsigned char> bytes = ReadRouted(L".\\MODEL\\menu\\LOGO.BMP", opened);
  EXPECT_TRUE(opened);
  EXPECT_EQ(bytes, ReadWholeFile(StagedFile(".\\model\\MENU\\logo.bmp")));
}

}  // namespace
