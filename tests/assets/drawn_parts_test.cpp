// The check that ties the stand-in sheets to the drawing code: a part drawn
// from a picture must lie in one cell the manifest names, and the cells of a
// sheet must not overlap under different labels. Here the check itself is
// tried on the real manifest, with parts worked out by hand from the drawing
// rules, and with a cell moved out from under them.
#include <gtest/gtest.h>

#include "assets/drawn_parts.h"

namespace {

class DrawnPartsCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadManifest(files_, error)) << error;
  }
  AssetEntry& Picture(const std::string& path) {
    for (AssetEntry& file : files_) {
      if (file.path == path) return file;
    }
    ADD_FAILURE() << "no " << path;
    return files_.front();
  }
  std::vector<AssetEntry> files_;
};

const char kMenuItems[] = ".\\model\\MENU\\menu_item.bmp";
const char kFont[] = ".\\model\\QMRINPUT\\newfont.bmp";

TEST_F(DrawnPartsCheck, NoTwoCellsOfAPictureOverlapUnderDifferentLabels) {
  for (const AssetEntry& file : files_) {
    if (file.kind != "pic") continue;
    for (const std::string& problem : OverlappingCells(file)) ADD_FAILURE() << problem;
  }
}

// Main menu item 1 is cut at (0, 40) 199 x 39, the replay stage 3 caption at
// (240, 136) 239 x 67; the key names' 'A' (code 65: index 33, column 10 of 23,
// row 1) at (220, 26) 11 x 26 and '~' (index 94: column 2, row 4) at (44, 104).
TEST_F(DrawnPartsCheck, PartsTheCodeCutsLieInTheirCells) {
  DrawnParts parts;
  parts.Add(kMenuItems, {0, 40, 199, 39});
  parts.Add(kMenuItems, {240, 136, 239, 67});
  parts.Add(kFont, {220, 26, 11, 26});
  parts.Add(kFont, {44, 104, 11, 26});
  parts.Add(kFont, {484, 0, 11, 26});  // the 23rd cell of a row, cut by the sheet's edge
  EXPECT_TRUE(PartsOutsideTheirCells(files_, parts).empty());
}

TEST_F(DrawnPartsCheck, AMovedCellFailsWithThePictureAndTheRectangle) {
  DrawnParts parts;
  parts.Add(kMenuItems, {0, 40, 199, 39});
  for (ManifestRow& row : Picture(kMenuItems).details) {
    if (row.fields[0] == "grid" && row.fields[1] == "0" && row.fields[2] == "0") row.fields[2] = "6";
  }
  const std::vector<std::string> problems = PartsOutsideTheirCells(files_, parts);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("menu_item.bmp (0, 40) 199 x 39"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("in no one cell"), std::string::npos) << problems[0];
}

// With 22 characters a row, nothing lies under the 23rd cell's place.
TEST_F(DrawnPartsCheck, AFontLaidOutWithTheWrongRowLengthFails) {
  DrawnParts parts;
  parts.Add(kFont, {484, 0, 11, 26});
  Picture(kFont).args[4] = "22 26 11 22";
  EXPECT_EQ(PartsOutsideTheirCells(files_, parts).size(), 1u);
}

TEST_F(DrawnPartsCheck, APartPastTheSheetsEdgeFails) {
  DrawnParts parts;
  parts.Add(kMenuItems, {400, 480, 120, 40});
  const std::vector<std::string> problems = PartsOutsideTheirCells(files_, parts);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("outside the 512 x 512 sheet"), std::string::npos) << problems[0];
}

TEST(DrawnPartsMirror, OnlySymmetricSymbolsReadTheSameMirrored) {
  EXPECT_TRUE(ReadsTheSameMirrored("X"));
  EXPECT_TRUE(ReadsTheSameMirrored("++"));
  EXPECT_TRUE(ReadsTheSameMirrored("!!"));
  EXPECT_FALSE(ReadsTheSameMirrored("HIT"));
  EXPECT_FALSE(ReadsTheSameMirrored("Z"));
  EXPECT_FALSE(ReadsTheSameMirrored("AH"));
}

}  // namespace
