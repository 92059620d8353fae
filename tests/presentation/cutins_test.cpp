#include <cmath>
#include <vector>

#include "presentation_fixture.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"

namespace {

struct CutinCase {
  int id;
  int lastFrame;
  std::vector<const char*> pictures;
  int randomDraws;  // strobe frames over the whole run
};

// Random draws: one per frame f in 0..last with (f / 4) even ((f / 2) for
// cut-in 3): 25 x 4 = 100 over 0..199, 31 x 4 + 2 = 126 over 0..249,
// 38 x 2 = 76 over 0..149; cut-in 7 has no strobe.
const CutinCase kCutins[] = {
    {CUTIN_STAGE1_BOSS, 199, {"01syura00", "01syura01", "01syura02", "01heart"}, 100},
    {CUTIN_STAGE2_BOSS, 249, {"02kyou00", "02kyou01", "02kyou02", "02kyou03"}, 126},
    {CUTIN_STAGE3_BOSS, 249, {"03krila00", "03krila01", "03krila02", "03krila03"}, 126},
    {CUTIN_STAGE4_BOSS, 149, {"04yuki00", "04yuki01", "04yuki02"}, 76},
    {CUTIN_STAGE4_MIDBOSS, 199, {"04waru00", "04waru01"}, 100},
    {CUTIN_FINAL_FIRST, 199, {"05sb00", "05sb01", "05sb02", "05sb03"}, 100},
    {CUTIN_FINAL_THIRD, 199, {"05zuli00", "05zuli01", "05zuli02", "05zuli03", "05zuli04"}, 100},
    {CUTIN_FINAL_SECOND, 549, {"05gather00", "05gather01", "05gather02", "05gather03", "05gather04"}, 0},
};

class CutinsTest : public PresentationTest {
 protected:
  // Pictures of distinct widths, so a draw tells which picture it was.
  void WriteCutinPictures(const CutinCase& cutin) {
    for (size_t i = 0; i < cutin.pictures.size(); ++i) {
      WritePicture(std::string("model/CUT/") + cutin.pictures[i] + ".bmp", 10 + 2 * static_cast<int>(i));
    }
  }
  // Calls UpdateCutins as the in-game scene does while play is frozen;
  // returns the number of frames it stayed frozen.
  static int RunWhileFrozen(int limit) {
    int frames = 0;
    while (gCutinRunning == 1 && frames < limit) {
      UpdateCutins();
      ++frames;
    }
    return frames;
  }
};

TEST_F(CutinsTest, EachCutinFreezesPlayForItsLengthAndReleasesItsPictures) {
  for (const CutinCase& cutin : kCutins) {
    WriteCutinPictures(cutin);
    int texturesBefore = Headless().LiveTextures();
    StartCutin(cutin.id);
    EXPECT_EQ(gCutinActive[cutin.id], 1);
    EXPECT_EQ(gCutinRunning, 1);
    EXPECT_EQ(Headless().LiveTextures(), texturesBefore + static_cast<int>(cutin.pictures.size()))
        << "cut-in " << cutin.id << " loads its pictures at the start";
    // Updates starting with f = 0 .. last + 1; the last one ends it.
    EXPECT_EQ(RunWhileFrozen(1000), cutin.lastFrame + 2) << "cut-in " << cutin.id;
    EXPECT_EQ(gCutinActive[cutin.id], 0);
    EXPECT_EQ(gCutinRunning, 0);
    EXPECT_EQ(Headless().LiveTextures(), texturesBefore) << "cut-in " << cutin.id;
  }
}

TEST_F(CutinsTest, TwoCutinsKeepPlayFrozenUntilTheLongerEnds) {
  StartCutin(CUTIN_STAGE4_BOSS);  // 151 updates
  StartCutin(CUTIN_STAGE1_BOSS);  // 201 updates
  for (int frame = 0; frame < 151; ++frame) UpdateCutins();
  EXPECT_EQ(gCutinActive[CUTIN_STAGE4_BOSS], 0);
  EXPECT_EQ(gCutinActive[CUTIN_STAGE1_BOSS], 1);
  EXPECT_EQ(gCutinRunning, 1);
  EXPECT_EQ(RunWhileFrozen(1000), 50);
  EXPECT_EQ(gCutinActive[CUTIN_STAGE1_BOSS], 0);
}

TEST_F(CutinsTest, FreeingAtStageExitAndRestartingReleaseEveryPicture) {
  const CutinCase& cutin = kCutins[CUTIN_FINAL_FIRST];
  WriteCutinPictures(cutin);
  int texturesBefore = Headless().LiveTextures();
  StartCutin(cutin.id);
  for (int frame = 0; frame < 120; ++frame) UpdateCutins();
  StartCutin(cutin.id);  // a second start while it runs
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore + 4) << "the first pictures are not leaked";
  FindCutin(cutin.id)->free();
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore);
}

TEST_F(CutinsTest, EachCutinDrawsItsRandomNumbersOnItsStrobeFramesOnly) {
  for (const CutinCase& cutin : kCutins) {
    SeedRandom(77);
    StartCutin(cutin.id);
    RunWhileFrozen(1000);
    int next = RandomInt(1000000);
    SeedRandom(77);
    for (int draw = 0; draw < cutin.randomDraws; ++draw) RandomInt(1);
    EXPECT_EQ(next, RandomInt(1000000)) << "cut-in " << cutin.id;
  }
}

TEST_F(CutinsTest, StrobeOffsetsFollowTheGeneratorInFrameOrder) {
  // Cut-in 3 draws a new offset for its strobe picture (the second, 12 px
  // wide) on frames f with (f / 2) even and keeps it in between.
  const CutinCase& cutin = kCutins[CUTIN_STAGE4_BOSS];
  WriteCutinPictures(cutin);
  SeedRandom(5);
  std::vector<int> reference;
  for (int i = 0; i < cutin.randomDraws; ++i) reference.push_back(RandomInt(100) - 50);
  SeedRandom(5);
  StartCutin(cutin.id);
  Headless().SetRecording(true);
  int drawn = 0;
  int expectedOffset = 0;
  for (int f = 0; f <= cutin.lastFrame; ++f) {
    if ((f / 2) % 2 == 0) expectedOffset = reference[drawn++];
    Headless().ClearRecorded();
    UpdateCutins();
    FindCutin(cutin.id)->draw();
    bool found = false;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind != RecordedDraw::Kind::Sprite || std::fabs(draw.sprite.srcW) != 12.0f) continue;
      EXPECT_FLOAT_EQ(SpriteCentreY(draw), 250.0f + expectedOffset) << "update starting with f = " << f;
      // The draw sees f + 1: mirrored (a negative source width) while (f + 1) / 2 is even.
      EXPECT_EQ(draw.sprite.srcW < 0, ((f + 1) / 2) % 2 == 0) << "drawn with f = " << f + 1;
      found = true;
    }
    // Once the band is fully open (half height 65) no offset clips it away.
    if (f >= 13 && f < 140) {
      EXPECT_TRUE(found) << f;
    }
  }
}

TEST_F(CutinsTest, TheSameSeedReplaysTheSameCutinFrames) {
  auto recordRun = [this](int seed) {
    SeedRandom(seed);
    StartCutin(CUTIN_STAGE1_BOSS);
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    while (gCutinRunning) {
      UpdateCutins();
      if (gCutinActive[CUTIN_STAGE1_BOSS]) FindCutin(CUTIN_STAGE1_BOSS)->draw();
    }
    std::vector<float> corners;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind != RecordedDraw::Kind::Sprite) continue;
      corners.insert(corners.end(), draw.sprite.cornerX, draw.sprite.cornerX + 4);
      corners.insert(corners.end(), draw.sprite.cornerY, draw.sprite.cornerY + 4);
    }
    Headless().SetRecording(false);
    return corners;
  };
  WriteCutinPictures(kCutins[CUTIN_STAGE1_BOSS]);
  std::vector<float> first = recordRun(3);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, recordRun(3));
  EXPECT_NE(first, recordRun(4));
}

TEST_F(CutinsTest, FinalAttackAppearsOnItsFrameAtItsPlace) {
  struct WordCase {
    int id;
    int frame;
    float y;
  };
  for (WordCase c : {WordCase{CUTIN_STAGE1_BOSS, 20, -110}, WordCase{CUTIN_STAGE2_BOSS, 100, -160},
                     WordCase{CUTIN_STAGE3_BOSS, 100, -160}, WordCase{CUTIN_STAGE4_MIDBOSS, 20, -110}}) {
    gWordLetters.clear();
    StartCutin(c.id);
    for (int f = 0; f < c.frame; ++f) UpdateCutins();
    EXPECT_TRUE(gWordLetters.empty()) << c.id;
    UpdateCutins();
    ASSERT_EQ(gWordLetters.size(), 12u) << c.id;
    EXPECT_EQ(gWordLetters[0].y, c.y);
    EXPECT_EQ(gWordLetters[0].picture, 5) << "F of FINAL ATTACK!";
    RunWhileFrozen(1000);
  }
}

TEST_F(CutinsTest, BandsOpenAndCloseAtTheirRates) {
  // Cut-in 0's band: half height min(10 f, 100), less 10 (f - 190) after 190.
  StartCutin(CUTIN_STAGE1_BOSS);
  Headless().SetRecording(true);
  struct Case {
    int f;
    int half;
  };
  int f = 0;
  for (Case c : {Case{0, 0}, Case{5, 50}, Case{150, 100}, Case{195, 50}, Case{200, 0}}) {
    while (f < c.f) {
      UpdateCutins();
      ++f;
    }
    Headless().ClearRecorded();
    FindCutin(CUTIN_STAGE1_BOSS)->draw();
    const RecordedDraw& band = Headless().Recorded().at(0);
    ASSERT_EQ(band.kind, RecordedDraw::Kind::Shape);
    EXPECT_EQ(band.shape.y1, 300 - c.half) << c.f;
    EXPECT_EQ(band.shape.y2, 300 + c.half) << c.f;
    EXPECT_EQ(band.shape.x1, 150);
    EXPECT_EQ(band.shape.x2, 650);
  }
}

}  // namespace
