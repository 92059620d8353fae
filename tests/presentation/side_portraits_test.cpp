/*
 * Drives the two side-portrait records in gSidePortraits through UpdateSidePortraits and
 * DrawSidePortraits, and checks what each frame leaves behind. SetUpPortrait puts a record into
 * the fading-in state with both its pictures loaded. The tests then step frames and read back the
 * state, alpha, visibility and the fixture's live-texture count. Some tests instead turn on draw
 * recording and read each sprite's centre, blend and clip. A record must be set up before the
 * updates or draws that are meant to change it.
 */
#include "presentation_fixture.h"

namespace {

class SidePortraitsTest : public PresentationTest {
 protected:
  // What a timeline writes when a boss fight begins.
  void SetUpPortrait(int side, int width) {
    SidePortrait& portrait = gSidePortraits[side];
    portrait.alpha = 0.0f;
    portrait.spare0 = 0;
    portrait.spare1 = 0;
    portrait.state = PORTRAIT_FADE_IN;
    // Both pictures are loaded at the same width, and they are the only textures this record adds,
    // which is why the fade-out test can expect the live count to return to its starting value.
    portrait.picture = LoadPicture("side" + std::to_string(side) + "a.bmp", width);
    portrait.picture2 = LoadPicture("side" + std::to_string(side) + "b.bmp", width);
    portrait.visible = 1;
  }
};

TEST_F(SidePortraitsTest, FadeInTakesTwentyFramesThenHolds) {
  SetUpPortrait(SIDE_PORTRAIT_LEFT, 16);
  SetUpPortrait(SIDE_PORTRAIT_RIGHT, 16);
  // After nineteen updates the record is still short of full alpha. The twentieth update reaches
  // exactly 1.0 and switches the record to shown.
  for (int frame = 1; frame <= 19; ++frame) UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[0].state, PORTRAIT_FADE_IN);
  EXPECT_LT(gSidePortraits[0].alpha, 1.0f);
  UpdateSidePortraits();
  for (const SidePortrait& portrait : gSidePortraits) {
    EXPECT_EQ(portrait.state, PORTRAIT_SHOWN);
    EXPECT_EQ(portrait.alpha, 1.0f);
  }
  // Five hundred more frames show that a shown record holds: nothing times it out or hides it.
  for (int frame = 0; frame < 500; ++frame) UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[1].state, PORTRAIT_SHOWN);
  EXPECT_EQ(gSidePortraits[1].visible, 1);
}

TEST_F(SidePortraitsTest, FadeOutTakesTwentyFramesHidesAndReleasesBothPictures) {
  int texturesBefore = Headless().LiveTextures();
  SetUpPortrait(SIDE_PORTRAIT_RIGHT, 16);
  for (int frame = 0; frame < 20; ++frame) UpdateSidePortraits();
  gSidePortraits[1].state = PORTRAIT_FADE_OUT;
  for (int frame = 1; frame <= 19; ++frame) UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[1].visible, 1);
  UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[1].visible, 0);
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore);
  // Once the record hides, both handles read -1, not just the textures behind them freed.
  EXPECT_EQ(gSidePortraits[1].picture, -1);
  EXPECT_EQ(gSidePortraits[1].picture2, -1);
}

TEST_F(SidePortraitsTest, FadeOutDuringTheFadeInStartsFromTheCurrentAlpha) {
  SetUpPortrait(SIDE_PORTRAIT_LEFT, 16);
  for (int frame = 0; frame < 6; ++frame) UpdateSidePortraits();
  gSidePortraits[0].state = PORTRAIT_FADE_OUT;
  // Six steps of 0.05 up and six down leave a rest in single precision, so
  // the seventh step down hides it (from full alpha it would take twenty).
  for (int frame = 1; frame <= 6; ++frame) UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[0].visible, 1);
  UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[0].visible, 0);
}

TEST_F(SidePortraitsTest, HiddenRecordsAreLeftAlone) {
  gSidePortraits[0].state = PORTRAIT_FADE_OUT;
  gSidePortraits[0].alpha = 0.5f;
  gSidePortraits[0].picture = 12345;  // not a picture: must not be released
  UpdateSidePortraits();
  EXPECT_EQ(gSidePortraits[0].alpha, 0.5f);
  EXPECT_EQ(gSidePortraits[0].picture, 12345);
  Headless().SetRecording(true);
  DrawSidePortraits();
  for (const RecordedDraw& draw : Headless().Recorded()) EXPECT_NE(draw.kind, RecordedDraw::Kind::Sprite);
}

TEST_F(SidePortraitsTest, PortraitsSlideOutwardAndStayAtMostHalfOpaque) {
  struct Case {
    float alpha;
    float leftX, rightX;
    int strength;
  };
  // Each row mirrors about x 400, since 75+725, 50+750 and 63+737 all make 800. Full alpha sits 25
  // pixels further in than zero alpha. The blend strength is 128 times alpha, so 0.5 gives 64 and
  // a portrait is at most half opaque.
  const Case cases[] = {{1.0f, 75, 725, 128}, {0.0f, 50, 750, 0}, {0.5f, 63, 737, 64}};
  SetUpPortrait(SIDE_PORTRAIT_LEFT, 20);
  SetUpPortrait(SIDE_PORTRAIT_RIGHT, 20);
  for (const Case& c : cases) {
    gSidePortraits[0].alpha = gSidePortraits[1].alpha = c.alpha;
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    DrawSidePortraits();
    const auto& draws = Headless().Recorded();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), c.leftX) << c.alpha;
    EXPECT_FLOAT_EQ(SpriteCentreX(draws[1]), c.rightX) << c.alpha;
    for (const RecordedDraw& draw : draws) {
      EXPECT_FLOAT_EQ(SpriteCentreY(draw), 350.0f);
      EXPECT_EQ(draw.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(draw.state.blendValue, c.strength) << c.alpha;
      EXPECT_TRUE(draw.state.clipOn);
    }
    // The left portrait is clipped to 0..150 and the right one to 650..800, so sliding never
    // carries either portrait toward the middle of the screen.
    EXPECT_EQ(draws[0].state.clipX1, 0);
    EXPECT_EQ(draws[0].state.clipX2, 150);
    EXPECT_EQ(draws[1].state.clipX1, 650);
    EXPECT_EQ(draws[1].state.clipX2, 800);
  }
}

}  // namespace
