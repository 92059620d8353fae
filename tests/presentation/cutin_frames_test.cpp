// Every boss cut-in frame by frame against the numbers of its table: which
// pictures each draw shows (inside which band, mirrored when), the band's
// size and fill, and the update on which its word, sound and white-out come.
// A picture that shows one frame early or a sound one frame late fails here.
//
// Frame numbers are the f of the table: a draw shows the f it sees (0 on the
// frame the cut-in starts, up to last + 1); a word, sound or effect comes on
// the update that starts with f.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "play/effects.h"
#include "presentation_fixture.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "support/case_names.h"

namespace {

constexpr int kNoFill = -1;
constexpr int kNoBand = -1;

// A band: centred on `centre` + `centreStep` f, half size
// min(rate (f - openFrame), maxHalf), less closeRate (f - closeFrame) once f
// is past closeFrame; across the field (x 150..650) or the full height.
struct Band {
  bool vertical;
  int centre;
  int centreStep;
  int openFrame;
  int rate;
  int maxHalf;
  int closeFrame;
  int closeRate;
  int fill;  // 0xRRGGBB, or kNoFill
};

// A picture drawn once by every draw with f in from..to, clipped to a band
// (or drawn with the clip reset). A strobe picture is mirrored while
// (f / strobe) is even, and the updates that start with such an f draw its
// turn anew from the generator.
struct Shown {
  const char* picture;
  int from;
  int to;
  int band;
  int strobe;  // 0: never mirrored
};

enum class CueKind { Sound, Word, WhiteOut };

// What one update brings: a sound effect by id, the FINAL ATTACK! word at
// (0, wordY), or the white-out effect.
struct Cue {
  CueKind kind;
  int frame;
  int sound;
  float wordY;
};
Cue SoundAt(int frame, int sound) { return {CueKind::Sound, frame, sound, 0.0f}; }
Cue WordAt(int frame, float y) { return {CueKind::Word, frame, 0, y}; }
Cue WhiteOutAt(int frame) { return {CueKind::WhiteOut, frame, 0, 0.0f}; }

// How the table draws a picture at one f (its first draw there).
struct Look {
  const char* picture;
  int frame;
  int blendMode;
  int blendValue;
};

// What a strobe's random draw moves: its angle (RandomInt(36) / 36 turns,
// the picture at (400, 300)) or its offset (RandomInt(100) - 50) across its
// band from the band's centre line.
enum class StrobeTurn { None, Angle, Offset };

struct CutinFrames {
  const char* what;
  int id;
  int lastFrame;
  StrobeTurn turn;
  std::vector<Band> bands;
  std::vector<Shown> shown;
  std::vector<Cue> cues;
  std::vector<Look> looks;
};

void PrintTo(const CutinFrames& cutin, std::ostream* out) { *out << cutin.what; }

// Cut-in 5's sweep trails: the updates starting with even f from 102 (the
// first push) to 138 (the sweeps reach 0 on the 40th update after f 100,
// 140, and push no more) push one trail per sweep at alpha 1; it fades 0.05
// on that update and every later one and goes at 0, so it shows on the 19
// draws after its push.
std::vector<Shown> SweepTrails() {
  std::vector<Shown> trails;
  for (int push = 102; push <= 138; push += 2) {
    trails.push_back({"05sb01", push + 1, push + 19, 0, 0});
    trails.push_back({"05sb02", push + 1, push + 19, 0, 0});
  }
  return trails;
}

std::vector<Shown> WithTrails(std::vector<Shown> shown) {
  std::vector<Shown> trails = SweepTrails();
  shown.insert(shown.end(), trails.begin(), trails.end());
  return shown;
}

constexpr int kBlack = 0x000000;

// Cut-in 7's picture k is raised on the updates starting with f = 100k + 1
// to 100k + 100 and lowered after, 0.025 a frame: first drawn at f = 100k + 2,
// full well before its lowering starts, back to 0 on the 40th lowering
// (f = 100k + 140), so last seen at f = 100k + 140. (In floats that lowering
// leaves about 4e-7, drawn once more at opacity 0, which shows nothing.)
const CutinFrames kCutinFrames[] = {
    {"stage 1 boss",
     CUTIN_STAGE1_BOSS,
     199,
     StrobeTurn::Angle,
     {{false, 300, 0, 0, 10, 100, 190, 10, 0xFFC600}},
     {{"01syura02", 0, 200, 0, 4},
      {"01syura00", 0, 50, 0, 0},
      {"01syura01", 51, 200, 0, 0},
      {"01heart", 51, 150, 0, 0}},
     {WordAt(20, -110.0f), SoundAt(50, 26)},
     // The heart fades 0.01 a frame on the updates from f 51: gone after 100.
     {{"01heart", 51, BLEND_ALPHA, 255}, {"01heart", 150, BLEND_ALPHA, 2}}},
    {"stage 2 boss",
     CUTIN_STAGE2_BOSS,
     249,
     StrobeTurn::Offset,
     {{true, 290, 0, 0, 8, 80, 130, 4, 0x5D649B}, {false, 110, 1, 120, 8, 80, 230, 4, 0x5D649B}},
     {{"02kyou03", 0, 149, 0, 4},
      {"02kyou00", 0, 149, 0, 0},
      {"02kyou03", 120, 250, 1, 4},
      {"02kyou01", 120, 250, 1, 0},
      {"02kyou02", 120, 250, 1, 0}},
     {WordAt(100, -160.0f), SoundAt(120, 29)},
     {}},
    {"stage 3 boss",
     CUTIN_STAGE3_BOSS,
     249,
     StrobeTurn::Angle,
     {{false, 300, 0, 0, 12, 120, 230, 6, kBlack}, {true, 490, 0, 150, 8, 80, 230, 4, kBlack}},
     {{"03krila02", 0, 250, 0, 4},
      {"03krila00", 0, 250, 0, 0},
      {"03krila01", 151, 250, 1, 0},
      {"03krila03", 141, 250, kNoBand, 0}},
     {WordAt(100, -160.0f), SoundAt(140, 33)},
     // The glow's strength is 255 less the brightness, which rises 0.02 a
     // frame on the updates after f 150.
     {{"03krila03", 141, BLEND_ADD, 255}, {"03krila03", 151, BLEND_ADD, 255}, {"03krila03", 152, BLEND_ADD, 250}}},
    {"stage 4 boss",
     CUTIN_STAGE4_BOSS,
     149,
     StrobeTurn::Offset,
     {{false, 250, 0, 0, 5, 65, 140, 6, kBlack}},
     {{"04yuki00", 0, 150, 0, 0}, {"04yuki01", 0, 150, 0, 2}, {"04yuki02", 75, 150, kNoBand, 0}},
     {SoundAt(75, 40)},
     {{"04yuki01", 0, BLEND_ADD, 255},
      {"04yuki02", 75, BLEND_ALPHA, 255},
      {"04yuki02", 125, BLEND_ALPHA, 255},
      {"04yuki02", 126, BLEND_ALPHA, 245},
      {"04yuki02", 149, BLEND_ALPHA, 15}}},
    {"stage 4 mid boss",
     CUTIN_STAGE4_MIDBOSS,
     199,
     StrobeTurn::Offset,
     {{false, 300, 0, 0, 10, 100, 190, 10, 0xFF9B55}},
     {{"04waru01", 0, 200, 0, 4}, {"04waru00", 0, 200, 0, 0}},
     {WordAt(20, -110.0f)},
     {}},
    {"final form first",
     CUTIN_FINAL_FIRST,
     199,
     StrobeTurn::Angle,
     {{false, 300, 0, 0, 14, 140, 190, 14, kBlack}},
     WithTrails(
         {{"05sb03", 0, 200, 0, 4}, {"05sb01", 101, 200, 0, 0}, {"05sb02", 101, 200, 0, 0}, {"05sb00", 0, 200, 0, 0}}),
     {SoundAt(199, 51), WhiteOutAt(199)},
     {{"05sb01", 103, BLEND_ALPHA, 242}}},
    {"final form third",
     CUTIN_FINAL_THIRD,
     199,
     StrobeTurn::Angle,
     {{false, 300, 0, 0, 14, 140, 190, 14, kNoFill}},
     {{"05zuli03", 0, 200, 0, 4},
      {"05zuli00", 0, 200, 0, 0},
      {"05zuli01", 0, 200, 0, 0},
      {"05zuli02", 0, 200, 0, 0},
      {"05zuli04", 0, 200, 0, 0}},
     {SoundAt(150, 8), WhiteOutAt(199)},
     // The glow rises 0.1 a frame on the updates after f 120; its strength is half of it times 255.
     {{"05zuli04", 121, BLEND_ADD, 0}, {"05zuli04", 122, BLEND_ADD, 12}}},
    {"final form second",
     CUTIN_FINAL_SECOND,
     549,
     StrobeTurn::None,
     {},
     {{"05gather00", 2, 140, kNoBand, 0},
      {"05gather01", 102, 240, kNoBand, 0},
      {"05gather02", 202, 340, kNoBand, 0},
      {"05gather03", 302, 440, kNoBand, 0},
      {"05gather04", 402, 540, kNoBand, 0}},
     {},
     {{"05gather00", 2, BLEND_ALPHA, 6},
      {"05gather00", 50, BLEND_ALPHA, 255},
      {"05gather00", 140, BLEND_ALPHA, 6},
      {"05gather04", 402, BLEND_ALPHA, 6}}},
};

struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

Rect BandAt(const Band& band, int f) {
  int half = std::min(band.rate * (f - band.openFrame), band.maxHalf);
  if (f > band.closeFrame) half -= band.closeRate * (f - band.closeFrame);
  const int centre = band.centre + band.centreStep * f;
  if (band.vertical) return {centre - half, 0, centre + half, 600};
  return {150, centre - half, 650, centre + half};
}

// "…/model/CUT/01syura00.bmp" -> "01syura00".
std::string PictureName(const std::wstring& source) {
  std::string name(source.begin(), source.end());
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Shows(const RecordedDraw& draw) { return draw.state.blendMode != BLEND_ALPHA || draw.state.blendValue != 0; }

struct FilledRect {
  Rect rect;
  uint32_t colour;
};

// The strobe's turn as the draw of f sees it: 0 until the first update, then
// the value of the last update that drew one.
int StrobeValueAt(const std::vector<int>& draws, int period, int f) {
  int drawn = 0;
  for (int update = 0; update < f; ++update) drawn += (update / period) % 2 == 0 ? 1 : 0;
  return drawn == 0 ? 0 : draws.at(drawn - 1);
}

class CutinFramesTest : public PresentationTest, public ::testing::WithParamInterface<CutinFrames> {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    savedVolume_ = gConfig.seVolume;
    std::copy(gSeHandles, gSeHandles + SE_COUNT, savedSe_);
    gConfig.seVolume = 5;
    for (int id = 0; id < SE_COUNT; ++id) gSeHandles[id] = 1000 + id;  // any handle: plays nothing, shuts the gate
    gEffects.Clear();
  }
  void TearDown() override {
    gConfig.seVolume = savedVolume_;
    std::copy(savedSe_, savedSe_ + SE_COUNT, gSeHandles);
    OpenSeGates();
    gEffects.Clear();
    PresentationTest::TearDown();
  }

  // Each picture gets its own width; a draw is named by the file it came from.
  void WritePictures(const CutinFrames& cutin) {
    std::map<std::string, int> widths;
    for (const Shown& shown : cutin.shown) widths.emplace(shown.picture, 10 + 2 * static_cast<int>(widths.size()));
    for (const auto& picture : widths) WritePicture("model/CUT/" + picture.first + ".bmp", picture.second);
  }

  // The generator's values in the order the strobe takes them, from `seed`.
  void TakeStrobeDraws(const CutinFrames& cutin, int seed) {
    SeedRandom(seed);
    strobeDraws_.clear();
    for (int f = 0; f <= cutin.lastFrame + 1; ++f) {
      if (cutin.turn == StrobeTurn::Angle) strobeDraws_.push_back(RandomInt(36));
      if (cutin.turn == StrobeTurn::Offset) strobeDraws_.push_back(RandomInt(100) - 50);
    }
    SeedRandom(seed);
  }

  // One draw of a picture at f against the span of the table it belongs to.
  void CheckPictureDraw(const CutinFrames& cutin, int f, const Shown& span, const RecordedDraw& draw) const {
    const std::string& name = span.picture;
    if (span.band == kNoBand) {
      EXPECT_FALSE(draw.state.clipOn) << name << " at f " << f << " is drawn after the clip reset";
    } else {
      const Rect clip = {draw.state.clipX1, draw.state.clipY1, draw.state.clipX2, draw.state.clipY2};
      EXPECT_TRUE(draw.state.clipOn) << name << " at f " << f;
      EXPECT_EQ(clip, BandAt(cutin.bands[span.band], f)) << name << " is clipped to its band at f " << f;
    }
    EXPECT_EQ(draw.sprite.srcW < 0, span.strobe != 0 && (f / span.strobe) % 2 == 0) << name << " mirrored at f " << f;
    if (span.strobe == 0) return;
    const int value = StrobeValueAt(strobeDraws_, span.strobe, f);
    if (cutin.turn == StrobeTurn::Angle) {
      const double turn = std::remainder(SpriteTopEdgeAngle(draw) - value / 36.0 * 2.0 * M_PI, 2.0 * M_PI);
      EXPECT_NEAR(turn, 0.0, 1e-3) << name << "'s turn at f " << f << " is draw " << value;
    } else if (cutin.turn == StrobeTurn::Offset) {
      const Band& band = cutin.bands[span.band];
      const float centre = static_cast<float>(band.centre + band.centreStep * f + value);
      EXPECT_FLOAT_EQ(band.vertical ? SpriteCentreX(draw) : SpriteCentreY(draw), centre)
          << name << "'s offset at f " << f;
    }
  }

  // A band that shows at f is filled once, with its fill, over its rectangle.
  static void CheckBands(const CutinFrames& cutin, int f, const std::vector<FilledRect>& filled) {
    for (size_t b = 0; b < cutin.bands.size(); ++b) {
      const Band& band = cutin.bands[b];
      bool open = false;
      for (const Shown& shown : cutin.shown) {
        open |= shown.band == static_cast<int>(b) && f >= shown.from && f <= shown.to;
      }
      const Rect rect = BandAt(band, f);
      int fills = 0;
      for (const FilledRect& fill : filled) {
        fills += band.fill != kNoFill && fill.rect == rect && fill.colour == static_cast<uint32_t>(band.fill) ? 1 : 0;
      }
      EXPECT_EQ(fills, open && band.fill != kNoFill ? 1 : 0) << "band " << b << " " << rect << " at f " << f;
    }
  }

  // The draw of f: each picture as often as the spans covering f say, each
  // draw as its span says, the looks of f, the bands.
  void CheckDraw(const CutinFrames& cutin, int f) const {
    Headless().ClearRecorded();
    FindCutin(cutin.id)->draw();
    std::map<std::string, int> drawn;
    std::vector<FilledRect> filled;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind == RecordedDraw::Kind::Shape && draw.shape.kind == ShapeKind::FilledRect) {
        filled.push_back({{draw.shape.x1, draw.shape.y1, draw.shape.x2, draw.shape.y2}, draw.shape.color});
      }
      // An alpha-blended draw at opacity 0 shows nothing: it is not counted.
      if (draw.kind != RecordedDraw::Kind::Sprite || !Shows(draw)) continue;
      const std::string name = PictureName(Headless().TextureSource(draw.sprite.texture));
      const int nth = drawn[name]++;
      if (nth == 0) CheckLooks(cutin, f, name, draw);
      // The spans of this picture that cover f, in the table's order, meet its draws in order.
      int seen = 0;
      for (const Shown& shown : cutin.shown) {
        if (name == shown.picture && f >= shown.from && f <= shown.to && seen++ == nth) {
          CheckPictureDraw(cutin, f, shown, draw);
        }
      }
    }
    std::map<std::string, int> expected;
    for (const Shown& shown : cutin.shown) {
      expected[shown.picture] += f >= shown.from && f <= shown.to ? 1 : 0;
    }
    for (const auto& picture : expected) {
      EXPECT_EQ(drawn[picture.first], picture.second) << picture.first << " draws at f " << f;
    }
    for (const Look& look : cutin.looks) {
      if (look.frame == f) {
        EXPECT_GT(drawn[look.picture], 0) << look.picture << " is drawn at f " << f;
      }
    }
    CheckBands(cutin, f, filled);
  }

  static void CheckLooks(const CutinFrames& cutin, int f, const std::string& name, const RecordedDraw& draw) {
    for (const Look& look : cutin.looks) {
      if (look.frame != f || name != look.picture) continue;
      EXPECT_EQ(draw.state.blendMode, look.blendMode) << name << " at f " << f;
      EXPECT_EQ(draw.state.blendValue, look.blendValue) << name << " at f " << f;
    }
  }

  // The update that starts with f: the sounds, word and white-out it brought.
  static void CheckUpdate(const CutinFrames& cutin, int f) {
    OpenSeGates();
    gWordLetters.clear();
    gEffects.Clear();
    UpdateCutins();
    std::vector<int> sounds;
    for (int id = 0; id < SE_COUNT; ++id) {
      if (gSeReady[id] == 0) sounds.push_back(id);
    }
    std::vector<int> expectedSounds;
    const Cue* word = nullptr;
    size_t whiteOuts = 0;
    for (const Cue& cue : cutin.cues) {
      if (cue.frame != f) continue;
      if (cue.kind == CueKind::Sound) expectedSounds.push_back(cue.sound);
      if (cue.kind == CueKind::Word) word = &cue;
      if (cue.kind == CueKind::WhiteOut) ++whiteOuts;
    }
    EXPECT_EQ(sounds, expectedSounds) << "sounds of the update starting with f " << f;
    EXPECT_EQ(gWordLetters.size(), word ? 12u : 0u) << "FINAL ATTACK! on the update starting with f " << f;
    if (word && !gWordLetters.empty()) {
      EXPECT_EQ(gWordLetters[0].x, 0.0f);
      EXPECT_EQ(gWordLetters[0].y, word->wordY);
    }
    EXPECT_EQ(gEffects.Count(), whiteOuts) << "white-out on the update starting with f " << f;
    for (size_t i = 0; i < gEffects.Count(); ++i) {
      EXPECT_EQ(gEffects[i].type, EFFECT_WHITE_OUT);
      EXPECT_EQ(gEffects[i].variant, 7);
      EXPECT_EQ(gEffects[i].pos.x, 0.0f);
      EXPECT_EQ(gEffects[i].pos.y, 0.0f);
    }
  }

 private:
  uint8_t savedVolume_ = 0;
  int32_t savedSe_[SE_COUNT] = {};
  std::vector<int> strobeDraws_;
};

TEST_P(CutinFramesTest, EachPictureSoundWordAndBandComesOnItsFrame) {
  const CutinFrames& cutin = GetParam();
  WritePictures(cutin);
  TakeStrobeDraws(cutin, 11);
  Headless().SetRecording(true);
  StartCutin(cutin.id);
  CheckDraw(cutin, 0);  // the frame it started in
  for (int f = 0; f <= cutin.lastFrame; ++f) {
    CheckUpdate(cutin, f);
    ASSERT_EQ(gCutinActive[cutin.id], 1) << "still running after the update starting with f " << f;
    CheckDraw(cutin, f + 1);
    if (HasFailure()) return;  // one frame's story is enough
  }
  CheckUpdate(cutin, cutin.lastFrame + 1);
  EXPECT_EQ(gCutinActive[cutin.id], 0) << "ends on the update starting with f " << cutin.lastFrame + 1;
}

INSTANTIATE_TEST_SUITE_P(EveryCutin, CutinFramesTest, ::testing::ValuesIn(kCutinFrames),
                         [](const ::testing::TestParamInfo<CutinFrames>& info) {
                           return NameFromLabel(info.param.what);
                         });

}  // namespace
