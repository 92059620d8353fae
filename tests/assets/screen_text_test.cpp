// The screen check of the stand-in labels, tried on frames laid out by hand
// from the real stand-in pictures: labels that run into each other, a label
// past the bar under it, a label cut by its part, text that does not stand
// out, and the overlaps the drawing rules ask for.
#include <gtest/gtest.h>

#include "assets/screen_text.h"

namespace {

using screen_text::ScreenTextCheck;

const char kConfigItems[] = ".\\model\\MENU\\config_item.bmp";
const char kFormNames[] = ".\\model\\MENU\\form_name.bmp";
const char kPadButtons[] = ".\\model\\MENU\\pad_button.bmp";

class ScreenTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadManifest(files_, error)) << error;
  }
  void TearDown() override {
    for (int texture : textures_) Headless().DestroyTexture(texture);
    Headless().DestroyFont(font_);
  }

  // A texture of the picture whose see-through pixels were of `key`.
  int Texture(const char* path, uint32_t key = 0x209090) {
    ImagePixels pixels;
    pixels.width = pixels.height = 1;
    pixels.rgba = {uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key), 0};
    pixels.source = Utf8ToWide(path);
    textures_.push_back(Headless().CreateTexture(pixels));
    return textures_.back();
  }

  // The part (sx, sy) w x h of a picture drawn at (x, y), scale 1.
  void Part(int texture, float x, float y, float sx, float sy, float w, float h, int alpha = 255, int bright = 255) {
    RecordedDraw d;
    d.kind = RecordedDraw::Kind::Sprite;
    d.target = 1;
    d.sprite.texture = texture;
    d.sprite.srcX = sx;
    d.sprite.srcY = sy;
    d.sprite.srcW = w;
    d.sprite.srcH = h;
    const float cx[4] = {x, x + w, x + w, x}, cy[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i) {
      d.sprite.cornerX[i] = cx[i];
      d.sprite.cornerY[i] = cy[i];
    }
    d.state.blendMode = alpha == 255 ? BLEND_NONE : BLEND_ALPHA;
    d.state.blendValue = alpha;
    d.state.brightR = d.state.brightG = d.state.brightB = bright;
    frame_.push_back(d);
  }

  void Bar(int x1, int y1, int x2, int y2, uint32_t colour, int alpha = 255) {
    RecordedDraw d;
    d.kind = RecordedDraw::Kind::Shape;
    d.target = 1;
    d.shape = {ShapeKind::FilledRect, x1, y1, x2, y2, colour, 1};
    d.state.blendMode = alpha == 255 ? BLEND_NONE : BLEND_ALPHA;
    d.state.blendValue = alpha;
    frame_.push_back(d);
  }

  void Text(int x, int y, const std::wstring& text, uint32_t colour) {
    RecordedDraw d;
    d.kind = RecordedDraw::Kind::Text;
    d.target = 1;
    d.text = text;
    d.font = font_;
    d.shape.x1 = x;
    d.shape.y1 = y;
    d.shape.color = colour;
    frame_.push_back(d);
  }

  std::vector<std::string> Problems() { return ScreenTextCheck(files_).Problems(frame_); }

  std::string Joined() {
    std::string all;
    for (const std::string& problem : Problems()) all += problem + "\n";
    return all;
  }

  std::vector<AssetEntry> files_;
  std::vector<RecordedDraw> frame_;
  std::vector<int> textures_;
  int font_ = Headless().CreateFont(L"MS Gothic", 16, 4, 3, -1, false);
};

// A configuration row as the page draws it (bar y 136 to 164, label at
// y 134) reads clean; on a bar 6 px lower the label's card pokes out above.
TEST_F(ScreenTextTest, ALabelMustLieWithinTheBarUnderIt) {
  const int items = Texture(kConfigItems);
  Bar(0, 136, 800, 164, 0xFBDD7C);
  Part(items, 50, 134, 0, 0, 255, 31);
  EXPECT_EQ(Joined(), "");

  frame_.clear();
  Bar(0, 142, 800, 170, 0xFBDD7C);
  Part(items, 50, 134, 0, 0, 255, 31);
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 1u) << Joined();
  EXPECT_EQ(problems[0], "MENU\\config_item.bmp \"SCREEN\" at (50, 137)-(305, 163) sticks out of the bar under it at "
                         "(0, 142)-(800, 170)");
}

// Formation names 130 px apart keep clear of each other (their cards are
// 108 px wide from 20 px in); 100 px apart the second covers the first.
TEST_F(ScreenTextTest, LabelsThatRunIntoEachOtherFailUnlessTheyKeepApart) {
  const int names = Texture(kFormNames);
  const struct {
    int gap;
    size_t problems;
  } cases[] = {{130, 0}, {108, 0}, {100, 1}, {0, 1}};
  for (const auto& c : cases) {
    frame_.clear();
    Part(names, 330, 162, 0, 0, 159, 31);            // FRONT
    Part(names, 330.0f + c.gap, 162, 0, 32, 159, 31);  // RIA
    EXPECT_EQ(Problems().size(), c.problems) << "names " << c.gap << " px apart:\n" << Joined();
  }
  frame_.clear();
  Part(names, 330, 162, 0, 0, 159, 31);
  Part(names, 430, 162, 0, 32, 159, 31);
  EXPECT_EQ(Joined(), "MENU\\form_name.bmp \"RIA\" at (450, 164)-(558, 188) overlaps MENU\\form_name.bmp \"FRONT\" at "
                      "(350, 164)-(458, 188)\n");
}

// Cut at 150 of its 255 px, the word (x 66 to 188 of the cell) runs past the part.
TEST_F(ScreenTextTest, ALabelCutByThePartDrawnFails) {
  Part(Texture(kConfigItems), 50, 134, 0, 0, 150, 31);
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 1u) << Joined();
  EXPECT_NE(problems[0].find("\"SCREEN\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("its label is cut by the part drawn"), std::string::npos) << problems[0];
}

// White text reads on black (21:1) but not on a light grey (200, 200, 200):
// (1 + 0.05) / (0.578 + 0.05) = 1.67.
TEST_F(ScreenTextTest, TextTooCloseToItsGroundFails) {
  Bar(0, 100, 800, 140, 0x000000);
  Text(100, 110, L"Select a file", 0xFFFFFF);
  EXPECT_EQ(Joined(), "");
  frame_.clear();
  Bar(0, 100, 800, 140, 0xC8C8C8);
  Text(100, 110, L"Select a file", 0xFFFFFF);
  EXPECT_EQ(Joined(), "text \"Select a file\" at (100, 110)-(204, 126): its label does not stand out (contrast 1.67)\n");
}

// A value the page dims to 96 of 255 on a dark row still reads; at half
// brightness as well as at 96 it no longer does.
TEST_F(ScreenTextTest, ADimmedValueIsAskedLessContrastButStillSome) {
  const int items = Texture(kConfigItems);
  Bar(0, 346, 800, 374, 0x000000, 64);
  Part(items, 415, 345, 380, 64, 79, 31, 96);  // ON, not chosen
  EXPECT_EQ(Joined(), "");
  frame_.clear();
  Bar(0, 346, 800, 374, 0x000000, 64);
  Part(items, 415, 345, 380, 64, 79, 31, 96, 128);
  const std::vector<std::string> problems = Problems();
  ASSERT_EQ(problems.size(), 1u) << Joined();
  EXPECT_NE(problems[0].find("does not stand out"), std::string::npos) << problems[0];
}

// The announce bar's accept and cancel icons are drawn staggered across its
// 24-px strip (the table allows it); a curtain laid over a page puts the
// page's labels behind, out of the reach of the page on top.
TEST_F(ScreenTextTest, OverlapsTheDrawingRulesAskForPass) {
  const int pads = Texture(kPadButtons, 0x000000);  // loaded before the game's key was set
  Bar(0, 509, 800, 533, 0x000000, 128);
  Part(pads, 728, 511, 8, 16, 48, 32);
  Part(pads, 754, 495, 72, 16, 48, 32);
  EXPECT_EQ(Joined(), "");

  const int names = Texture(kFormNames);
  for (const bool curtain : {true, false}) {
    frame_.clear();
    Part(names, 330, 162, 0, 0, 159, 31);
    if (curtain) Bar(0, 150, 800, 450, 0x000000, 127);
    Part(names, 400, 162, 0, 32, 159, 31);
    EXPECT_EQ(Problems().size(), curtain ? 0u : 1u) << (curtain ? "behind a curtain" : "on one page") << "\n"
                                                    << Joined();
  }
}

// Without its key the icon sheet shows every cell whole: the two icons'
// boxes then run into each other.
TEST_F(ScreenTextTest, APictureShownWithoutItsKeyShowsItsWholePart) {
  const int pads = Texture(kPadButtons, 0xFF00FF);  // nothing of the sheet is see-through
  Part(pads, 728, 511, 8, 16, 48, 32);
  Part(pads, 754, 495, 72, 16, 48, 32);
  EXPECT_NE(Joined().find("\"B2\" (ink 24,24,40 on 0,0,0) at (754, 495)-(800, 527) overlaps MENU\\pad_button.bmp \"B1\""),
            std::string::npos)
      << Joined();
}

}  // namespace
