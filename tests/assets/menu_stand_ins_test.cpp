// The title's and the name entry's stand-in pictures where the menu draws
// them (their places are the game's own and stay): the title's three labels,
// drawn on one row, each stand on rows of their own and clear of the figure
// beside them; every character a name can hold stands inside the name box
// drawn under it, the box the cursor bobs down included, and every grid
// letter and digit in the middle of its grid box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "assets/drawn_parts.h"
#include "assets/staged_picture.h"
#include "frontend/menu.h"
#include "platform/paths.h"
#include "records/save_files.h"
#include "support/play_lifetimes.h"
#include "support/recorded_draws.h"

namespace {

const std::string kText = ".\\model\\MENU\\text.bmp";
const std::string kFigure = ".\\model\\MENU\\zuli.bmp";
const std::string kSlotItems = ".\\model\\MENU\\slot_item.bmp";
const std::string kLetterFolder = ".\\model\\MENU\\letter\\";
// The parts of "slot_item.bmp" a letter is drawn over.
const PartRect kNameBox = {420, 32, 31, 31};
const PartRect kGridBox = {160, 80, 63, 63};

bool IsLetterOrDigit(const std::string& picture) {
  const std::string name = picture.substr(kLetterFolder.size(), 3);
  return name == "ltr" || name == "num";
}

// A box on the screen, right and bottom exclusive.
struct ScreenBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Inside(const ScreenBox& o) const {
    return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
  }
  // Rows that touch count as shared: two rings of dark run into one.
  bool SharesRowsWith(const ScreenBox& o) const { return top <= o.bottom && o.top <= bottom; }
  bool Touches(const ScreenBox& o) const { return SharesRowsWith(o) && left <= o.right && o.left <= right; }
};

std::string Describe(const ScreenBox& b) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(b.left) + ", " + n(b.top) + ")-(" + n(b.right) + ", " + n(b.bottom) + ")";
}

// One upright draw of a stand-in picture: the part drawn and where its
// visible pixels (all but the colour key) landed.
struct Drawn {
  std::string picture;  // the game path it was loaded from
  PartRect part;
  ScreenBox ink;  // empty when the part shows nothing
};

class MenuStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ResetMenu();
    previousFolder_ = GetWorkingFolder();
    // The generated set as loose folders: the kit reads them as plain files.
    ASSERT_TRUE(SetWorkingFolder(Utf8ToWide(AssetStagingDir())));
    LoadMenuImages();
  }
  void TearDown() override {
    DeleteAllImages();
    ResetMenu();
    SetWorkingFolder(previousFolder_);
  }

  // The sprites one call draws, in order.
  std::vector<Drawn> DrawnBy(void (*draw)()) {
    StartDrawRecording();
    draw();
    Headless().SetRecording(false);
    std::vector<Drawn> drawn;
    for (const RecordedDraw& d : Headless().Recorded()) {
      if (d.kind != RecordedDraw::Kind::Sprite) continue;
      const SpriteDraw& s = d.sprite;
      Drawn one;
      one.picture = WideToUtf8(Headless().TextureSource(s.texture));
      one.part = {static_cast<int>(std::lround(s.srcX)), static_cast<int>(std::lround(s.srcY)),
                  static_cast<int>(std::lround(s.srcW)), static_cast<int>(std::lround(s.srcH))};
      const StagedPicture& picture = Picture(one.picture);
      const StagedPicture::Box ink = picture.InkBox(one.part.x, one.part.y, one.part.w, one.part.h);
      if (ink.right >= ink.left && s.srcW > 0 && s.srcH > 0) {
        const float sx = (s.cornerX[1] - s.cornerX[0]) / s.srcW, sy = (s.cornerY[3] - s.cornerY[0]) / s.srcH;
        one.ink = {s.cornerX[0] + (ink.left - s.srcX) * sx, s.cornerY[0] + (ink.top - s.srcY) * sy,
                   s.cornerX[0] + (ink.right + 1 - s.srcX) * sx, s.cornerY[0] + (ink.bottom + 1 - s.srcY) * sy};
      }
      drawn.push_back(one);
    }
    return drawn;
  }

  static std::vector<Drawn> Of(const std::vector<Drawn>& drawn, const std::string& picture) {
    std::vector<Drawn> out;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(out),
                 [&picture](const Drawn& d) { return d.picture == picture; });
    return out;
  }

 private:
  const StagedPicture& Picture(const std::string& gamePath) {
    auto it = pictures_.find(gamePath);
    if (it == pictures_.end()) it = pictures_.emplace(gamePath, ReadStagedPicture(gamePath)).first;
    return it->second;
  }

  std::map<std::string, StagedPicture> pictures_;
  std::wstring previousFolder_;
};

TEST_F(MenuStandInsTest, TheTitlesLabelsStandOnRowsOfTheirOwnClearOfTheFigure) {
  gMenu.state = MENU_TITLE;
  gMenu.titleAlpha = 1.0f;
  const std::vector<Drawn> drawn = DrawnBy(DrawMenuScene);
  const std::vector<Drawn> labels = Of(drawn, kText);
  const std::vector<Drawn> figure = Of(drawn, kFigure);
  ASSERT_EQ(labels.size(), 3u);
  ASSERT_EQ(figure.size(), 1u);
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE("label at y " + std::to_string(labels[i].part.y) + " of the sheet");
    ASSERT_FALSE(labels[i].ink.Empty()) << "the label shows nothing";
    EXPECT_FALSE(labels[i].ink.Touches(figure[0].ink))
        << Describe(labels[i].ink) << " touches the figure at " << Describe(figure[0].ink);
    for (size_t k = i + 1; k < labels.size(); ++k) {
      EXPECT_FALSE(labels[i].ink.SharesRowsWith(labels[k].ink))
          << Describe(labels[i].ink) << " and " << Describe(labels[k].ink) << " run together on one row";
    }
  }
}

// Every code a name can hold, seven at a time, with the cursor at each box
// in turn and past the last, on a frame where the cursor's box bobs down.
TEST_F(MenuStandInsTest, EveryLetterStandsInTheBoxDrawnUnderIt) {
  gRunSettings.mode = MODE_ARCADE;
  gSettingSlots.assign(1, SettingSlot{});
  gMenu.slotCursor = 0;
  gMenu.state = MENU_NAME_ENTRY;
  gMenu.nameAlpha = 1.0f;
  gMenu.frameCount = 0;
  FillLetterGrid(&gMenu.letterGrid);
  int nameLetters = 0, gridLetters = 0;
  for (int first = 0; first < LETTER_BLANK; first += NAME_LENGTH) {
    for (int i = 0; i < NAME_LENGTH; ++i) gSettingSlots[0].name[i] = (first + i) % LETTER_BLANK;
    for (int cursor = 0; cursor <= NAME_LENGTH; ++cursor) {
      gMenu.namePosition = cursor;
      const Drawn* box = nullptr;
      const std::vector<Drawn> drawn = DrawnBy(DrawNameEntryPage);
      for (const Drawn& d : drawn) {
        if (d.picture == kSlotItems) box = &d;
        if (d.picture.rfind(kLetterFolder, 0) != 0) continue;
        ASSERT_TRUE(box && !d.ink.Empty()) << d.picture;
        const bool inName = box->part.Inside(kNameBox);
        ASSERT_TRUE(inName || box->part.Inside(kGridBox)) << d.picture << " over no box";
        EXPECT_TRUE(d.ink.Inside(box->ink))
            << d.picture << " at " << Describe(d.ink) << " sticks out of its " << (inName ? "name" : "grid")
            << " box at " << Describe(box->ink) << " (the cursor at name box " << cursor << ")";
        if (inName) {
          ++nameLetters;
          continue;
        }
        ++gridLetters;
        // Signs such as '.' and '-' stand where they stand in a line of text.
        if (!IsLetterOrDigit(d.picture)) continue;
        const float dx = (d.ink.left + d.ink.right - box->ink.left - box->ink.right) / 2;
        const float dy = (d.ink.top + d.ink.bottom - box->ink.top - box->ink.bottom) / 2;
        EXPECT_LE(std::max(std::fabs(dx), std::fabs(dy)), 2.0f)
            << d.picture << " at " << Describe(d.ink) << " stands off the middle of its grid box at "
            << Describe(box->ink);
      }
    }
  }
  EXPECT_EQ(nameLetters, 8 * (NAME_LENGTH + 1) * NAME_LENGTH);
  EXPECT_GT(gridLetters, 0);
}

}  // namespace
