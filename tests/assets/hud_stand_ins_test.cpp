// The HUD's stand-in pictures where the HUD draws them (its places are the
// game's own and stay): every score digit shows whole, none of its glyph on
// rows above the screen's top edge, and the life label stands on the line of
// the life icons, left of them, so it reads as their label and not as the
// score's beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/staged_picture.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/paths.h"
#include "play/hud.h"
#include "play/player.h"
#include "support/play_lifetimes.h"

namespace {

const std::string kScoreFolder = ".\\model\\SYSTEM\\スコア表示\\";

// A picture's place on the screen as the HUD drew it (unturned, scaled).
struct Placed {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class HudStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    previousFolder_ = GetWorkingFolder();
    // The generated set as loose folders: the kit reads them as plain files.
    const std::string staged = AssetStagingDir();
    ASSERT_TRUE(SetWorkingFolder(std::wstring(staged.begin(), staged.end())));
    LoadHudImages(STYLE_ORTHODOX);
    gPlayer.totalScore = 1546;
    gPlayer.lives = 3;
    Headless().SetRecording(true);
    Headless().ClearRecorded();
    DrawHud();
    Headless().SetRecording(false);
  }
  void TearDown() override {
    FreeHudImages();
    SetWorkingFolder(previousFolder_);
  }

  // Every place the picture of `handle` was drawn at.
  static std::vector<Placed> PlacesOf(int handle) {
    std::vector<Placed> places;
    const HandleEntry* image = FindHandle(handle, HandleKind::Image);
    if (!image) return places;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind != RecordedDraw::Kind::Sprite || draw.sprite.texture != image->backendId) continue;
      Placed place = {draw.sprite.cornerX[0], draw.sprite.cornerY[0], draw.sprite.cornerX[0],
                      draw.sprite.cornerY[0]};
      for (int i = 1; i < 4; ++i) {
        place.left = std::min(place.left, draw.sprite.cornerX[i]);
        place.top = std::min(place.top, draw.sprite.cornerY[i]);
        place.right = std::max(place.right, draw.sprite.cornerX[i]);
        place.bottom = std::max(place.bottom, draw.sprite.cornerY[i]);
      }
      places.push_back(place);
    }
    return places;
  }

  std::wstring previousFolder_;
};

TEST_F(HudStandInsTest, EveryScoreDigitShowsWholeBelowTheScreensTopEdge) {
  int drawn = 0;
  for (int digit = 0; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    const StagedPicture picture = ReadStagedPicture(kScoreFolder + "score" + std::to_string(digit) + ".bmp");
    ASSERT_GT(picture.height, 0);
    EXPECT_TRUE(picture.InkBetween(0, picture.height - 1));
    for (const Placed& place : PlacesOf(gHudImages.scoreDigits[digit])) {
      ++drawn;
      const int rowsAbove = static_cast<int>(-place.top);
      ASSERT_GT(rowsAbove, 0) << "the score is drawn from above the screen's top edge";
      EXPECT_FALSE(picture.InkBetween(0, rowsAbove - 1)) << "a glyph row lies above the screen";
    }
  }
  EXPECT_EQ(drawn, 9);  // 000001546
}

TEST_F(HudStandInsTest, TheLifeLabelStandsOnTheLineOfTheLifeIconsLeftOfThem) {
  const std::vector<Placed> labels = PlacesOf(gHudImages.lifeLabel);
  const std::vector<Placed> icons = PlacesOf(gHudImages.lifeIcon);
  ASSERT_EQ(labels.size(), 1u);
  ASSERT_EQ(icons.size(), 3u);
  const StagedPicture picture = ReadStagedPicture(kScoreFolder + "life.bmp");
  ASSERT_GT(picture.height, 0);
  const StagedPicture::Box ink = picture.InkBox();
  ASSERT_GE(ink.right, ink.left) << "the label shows nothing";
  const float inkTop = labels[0].top + ink.top, inkBottom = labels[0].top + ink.bottom;
  const float inkRight = labels[0].left + ink.right;
  const float inkMiddle = (inkTop + inkBottom) / 2;
  EXPECT_GT(inkMiddle, icons[0].top);
  EXPECT_LT(inkMiddle, icons[0].bottom);
  EXPECT_LT(inkRight, icons[0].left);
  // Below the line of the score's digits, not beside them.
  const Placed digit = PlacesOf(gHudImages.scoreDigits[0]).at(0);
  const StagedPicture zero = ReadStagedPicture(kScoreFolder + "score0.bmp");
  EXPECT_GT(inkTop, digit.top + zero.InkBox().bottom);
}

}  // namespace
