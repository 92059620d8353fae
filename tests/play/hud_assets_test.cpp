// Every picture the HUD, the pause menu, the Rbits and the formation pages
// load is in the stand-in asset set, so a game started by hand with it shows
// them all: loaded from the build's staged (unpacked) stand-in files.
#include <sys/stat.h>

#include "archive/archive_test_support.h"
#include "assets/asset_manifest.h"
#include "formations_fixture.h"

namespace {

TEST_F(FormationsTest, TheStandInSetHoldsEveryHudRbitAndFormationPicture) {
  struct stat info = {};
  if (stat(AssetStagingDir().c_str(), &info) != 0) GTEST_SKIP() << "no staged stand-in assets in this build";
  archive_test::WorkingFolderScope scope(AssetStagingDir());
  for (int style = STYLE_ORTHODOX; style <= STYLE_MANIAC; ++style) {
    LoadHudImages(style);
    const int32_t* handles = reinterpret_cast<const int32_t*>(&gHudImages);
    for (size_t i = 0; i < sizeof(HudImages) / sizeof(int32_t); ++i) {
      EXPECT_NE(handles[i], -1) << "style " << style << ", picture " << i << " of the HUD set";
    }
    FreeHudImages();
  }
  std::vector<int> rbits;
  LoadRbitImages(&rbits);
  ASSERT_EQ(rbits.size(), 9u);
  for (int handle : rbits) EXPECT_NE(handle, -1);
  FreeRbitImages(&rbits);
  for (int id = 0; id < FORMATION_ROW_COUNT; ++id) {
    if (!gFormations[id].defined) continue;
    int form = -1;
    int caption = -1;
    EXPECT_TRUE(LoadFormationPictures(id, &form, &caption)) << id;
    DeleteHandle(form);
    DeleteHandle(caption);
  }
}

}  // namespace
