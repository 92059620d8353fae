/*
 * Checks wildcard matching and path splitting on names in an archive's charset, then listings made
 * through gFileAccessTable. A path of the form .\model\... reaches into model.dat, which the
 * routing fixture packs, while other folders are searched on disk. List runs findFirst and
 * findNext to the end, then requires one more findNext to fail and findClose to succeed. Archives
 * are forgotten before each repack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_search.h"
#include "archive_routing_fixture.h"
#include "platform/plain_find.h"

namespace {

TEST(ArchiveWildcard, MatchesWithoutBacktracking) {
  ArchiveContext context;
  ClearArchiveContext(&context);
  // Shift-JIS is set so that lead bytes are recognized. A match returns 0.
  context.charset = CHARSET_SHIFT_JIS;
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // A star takes the name up to the first occurrence of the next pattern character and never
  // backtracks. So with A.B.X against *.X, the star stops at the first dot, B.X is left to face X,
  // and the match fails.
  const Case cases[] = {
      {"MODEL.X", "*.X", true},
      {"A.B.X", "*.X", false},  // the first dot is taken, no backtracking
      {"ABC", "?BC", true},
      {"BC", "?BC", false},
      {"ABC", "ABC", true},
      {"ABCD", "ABC", false},
      {"ABC", "ABCD", false},
      {"ANYTHING", "*", true},
      {".", "*", true},
      {"ABC", "A**", true},
      {"ABC", "ABC*", false},  // the name ends before the pattern
      {"", "", true},
      {"\x83\x5C"
       "A",
       "\x83\x5C?", true},  // a two-byte character compares whole
      {"\x83\x5D"
       "A",
       "\x83\x5C?", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchArchiveWildcard(c.name, c.pattern, &context) == 0, c.matches) << c.name << " vs " << c.pattern;
  }
  std::string name, directory;
  // The split happens at the last separator of either kind, and the directory part does not
  // include that separator.
  SplitArchivePath("MENU\\letter/*.BMP", &context, &name, &directory);
  EXPECT_EQ(directory, "MENU\\letter");
  EXPECT_EQ(name, "*.BMP");
  SplitArchivePath(
      "\x83\x5C"
      "X",
      &context, &name, &directory);
  EXPECT_EQ(name,
            "\x83\x5C"
            "X")
      << "a trail byte 0x5C is not a separator";
  EXPECT_EQ(directory, "");
}

class ArchiveSearchTest : public ArchiveRoutingTest {
 protected:
  // Names are collected in the order the search returns them. The optional infos are filled in the
  // same order.
  std::vector<std::wstring> List(const std::wstring& pattern, std::vector<FileFindInfo>* infos = nullptr) {
    std::vector<std::wstring> names;
    FileFindInfo info;
    RoutedHandle search = gFileAccessTable.findFirst(pattern.c_str(), &info);
    // A findFirst that finds nothing returns -1, and the listing is then empty.
    if (search == -1) return names;
    do {
      names.push_back(info.name);
      if (infos) infos->push_back(info);
    } while (gFileAccessTable.findNext(search, &info) == 0);
    EXPECT_EQ(gFileAccessTable.findNext(search, &info), -1);
    EXPECT_EQ(gFileAccessTable.findClose(search), 0);
    return names;
  }
};

TEST_F(ArchiveSearchTest, ArchiveFoldersListLikeFolders) {
  folder_.WriteFile("src/model.x", std::vector<uint8_t>(10, 1));
  folder_.WriteFile("src/a.b.x", std::vector<uint8_t>(3, 1));
  folder_.WriteFile("src/MENU/Pointer.bmp", std::vector<uint8_t>(77, 1));
  folder_.WriteFile("src/MENU/ソ表.bmp", std::vector<uint8_t>(5, 1));
  folder_.MakeFolder("src/MENU/letter");
  for (int version : {0, 4, 6}) {
    SCOPED_TRACE("version " + std::to_string(version));
    // Forgetting the open archives makes the repacked model.dat open afresh, not from the one
    // opened for the previous version.
    ForgetArchives();
    Pack("src", "model.dat", version);
    // The archive root lists "." but no "..", while a folder inside lists both. Names keep the
    // case they were packed with, and here they come back in case-insensitive name order. The
    // empty letter folder is still listed.
    EXPECT_EQ(List(L".\\model\\*"), (std::vector<std::wstring>{L".", L"a.b.x", L"MENU", L"model.x"}));
    std::vector<FileFindInfo> infos;
    EXPECT_EQ(List(L".\\model\\menu\\*", &infos),
              (std::vector<std::wstring>{L".", L"..", L"letter", L"Pointer.bmp", L"ソ表.bmp"}));
    ASSERT_EQ(infos.size(), 5u);
    EXPECT_EQ(infos[1].isDirectory, 1);
    EXPECT_EQ(infos[2].isDirectory, 1);
    EXPECT_EQ(infos[3].isDirectory, 0);
    EXPECT_EQ(infos[3].size, 77u);
    EXPECT_GT(infos[3].lastWriteTime.year, 2000);
    EXPECT_EQ(infos[0].lastWriteTime.year, 0) << "pseudo entries have zero dates";
    // A.B.X fails *.X because the star stops at its first dot.
    EXPECT_EQ(List(L".\\model\\*.x"), (std::vector<std::wstring>{L"model.x"})) << "A.B.X has no match";
    EXPECT_EQ(List(L".\\model\\MENU\\?OINTER.BMP"), (std::vector<std::wstring>{L"Pointer.bmp"}));
    EXPECT_TRUE(List(L".\\model\\nothing\\*").empty());
    EXPECT_TRUE(List(L".\\model\\*.none").empty());
  }
}

// From version 4 on an archive names the code page of its entry names, and a
// listing reads them in it: a Korean and a Chinese folder, whose bytes code
// page 932 would read as other characters. Versions 0 to 3 name none: their
// names are written and listed in code page 932, whatever the packer was asked.
TEST_F(ArchiveSearchTest, AListingReadsTheNamesInTheCodePageTheArchiveNames) {
  struct Case {
    std::string source;
    uint32_t codePage;
    std::vector<int> versions;
    std::wstring folder;
    std::wstring file;
  };
  const Case cases[] = {
      {"src_949", 949, {4, 5, 6}, L"그림", L"죂.bmp"},  // 그림 is B1 D7 B8 B2, 죂 A1 61 in code page 949
      {"src_936", 936, {4, 6}, L"图片", L"脸.bmp"},
      {"src_932", 949, {0, 3}, L"ソ表", L"ソ.bmp"},  // code page 949 writes ソ too, as AB BD
  };
  folder_.WriteFile("src_949/그림/죂.bmp", std::vector<uint8_t>(3, 1));
  folder_.WriteFile("src_936/图片/脸.bmp", std::vector<uint8_t>(3, 1));
  folder_.WriteFile("src_932/ソ表/ソ.bmp", std::vector<uint8_t>(3, 1));
  for (const Case& c : cases) {
    for (int version : c.versions) {
      SCOPED_TRACE(c.source + ", version " + std::to_string(version));
      ForgetArchives();
      Pack(c.source, "model.dat", version, PACK_PLAIN, c.codePage);
      EXPECT_EQ(List(L".\\model\\*"), (std::vector<std::wstring>{L".", c.folder}));
      EXPECT_EQ(List(L".\\model\\" + c.folder + L"\\*"), (std::vector<std::wstring>{L".", L"..", c.file}));
    }
  }
}

// The file-system order is not fixed, so the names are sorted before comparing. *.txt also matches
// two.TXT. A handle of -1, or one never issued, makes findNext and findClose fail with -1.
TEST_F(ArchiveSearchTest, PlainFoldersAreSearchedInTheFileSystem) {
  folder_.WriteText("plain/One.txt", "1");
  folder_.WriteText("plain/two.TXT", "22");
  folder_.WriteText("plain/three.dat", "333");
  std::vector<std::wstring> names = List(L".\\plain\\*.txt");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"One.txt", L"two.TXT"}));
  EXPECT_TRUE(List(L".\\missing\\*").empty());
  EXPECT_EQ(gFileAccessTable.findNext(-1, nullptr), -1);
  EXPECT_EQ(gFileAccessTable.findClose(0x12345), -1);
}

}  // namespace
