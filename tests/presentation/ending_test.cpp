// The ending: its states frame by frame, the skip, the wait for the music,
// the Maniac unlock kept in the system data, what it draws and how it frees
// itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/save_folder.h"
#include "app/sound.h"
#include "platform/kit_handles.h"
#include "play/formations.h"
#include "play/run_state.h"
#include "presentation/ending.h"
#include "presentation_fixture.h"
#include "records/save_files.h"
#include "stages/stage1/stage1_sounds.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/play_lifetimes.h"
#include "support/recorded_draws.h"

namespace {

// The test reads this single byte of the written file, and also compares the whole file against
// EncodeSystemData, so a wrong offset fails here even when the encoding matches.
constexpr size_t kManiacByte = 497;  // maniacUnlocked in "game.sys"

// Each test starts from a reset program with the save folder set to the temporary folder and the
// UI input cleared. It also gets the ending's pictures and waves on disk and the award sound
// loaded. TearDown undoes these steps so nothing carries into the next test.
class EndingTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // ResetProgram runs after the base SetUp, which installs the headless backends and the
    // temporary working folder. The relative paths loaded below resolve against that folder.
    ResetProgram();
    gSaveDir = folder_.WidePath();
    gPlayUiInput = InputStates{};
    WriteEndingFiles();
    LoadMusicAndAward();
  }

  void TearDown() override {
    // Tests that freed the ending themselves, or let it free itself after its fade, leave
    // gEndingActive at 0. In that case the ending is not freed again here.
    if (gEndingActive) FreeEnding();
    FreeMusic();
    DeleteHandle(gSeHandles[SE_AWARD]);
    // The slot goes back to -1 so the next test's LoadMusicAndAward fills an empty slot and
    // AwardPlays counts only that test's plays.
    gSeHandles[SE_AWARD] = -1;
    // StartEnding and Frame change the music request and handle, so the whole music state is put
    // back to fixed starting values.
    gBgm = BgmState{0, 0, 0, BGM_FADE_FULL, -1};
    ResetFade();
    gPlayUiInput = InputStates{};
    gSaveDir.clear();
    PresentationTest::TearDown();
  }

  // Pictures of distinct widths; the ending music and the award sound as
  // tiny waves that play until the test ends them.
  void WriteEndingFiles() {
    // The logo is 30 pixels wide; the early-roll draw test expects it drawn at 30 * 0.75 = 22.5
    // pixels.
    WritePicture("model/MENU/logo.bmp", 30);
    // The staff sheets at full size: parts are cut from them.
    WritePicture("model/ENDING/staff00.bmp", 32);
    // The end card's source rectangle (256, 400, 256 x 50) and the notice's source row 450 both
    // end inside these 500 rows, at row 450 and row 500.
    WriteFileBytes(folder_.Path() + "/model/ENDING/staff00.bmp", MakeBmp(512, 500, 24, 0x808080, 0x808080));
    WriteFileBytes(folder_.Path() + "/model/ENDING/staff01.bmp", MakeBmp(512, 340, 24, 0x808080, 0x808080));
    // Each chara picture gets its own width (40, 42, 44, ...), so chara04 is 48 wide.
    for (int k = 0; k < ENDING_CHARA_COUNT; ++k) {
      WritePicture("model/ENDING/chara0" + std::to_string(k) + ".bmp", 40 + 2 * k);
    }
    // Twelve bytes: the RIFF tag, a size field of 4 and the WAVE tag, with no chunks after it. The
    // headless sound backend plays it until FinishMusic ends it.
    const std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The shell creates both sound folders; a non-zero status stops SetUp before any file is
    // written.
    ASSERT_EQ(std::system(("mkdir -p '" + folder_.Path() + "/bgm' '" + folder_.Path() + "/se'").c_str()), 0);
    // StartEnding's music request loads this file; WithoutAnyMusicTheRollEndDoesNotWait deletes it
    // to leave the ending with no music handle.
    WriteFileBytes(folder_.Path() + "/bgm/tw014_short.wav", wave);
    WriteFileBytes(folder_.Path() + "/se/award.wav", wave);
  }

  void LoadMusicAndAward() {
    // The ending only plays the award sound and never loads it, so the fixture loads it into its
    // slot the way the game would.
    gSeHandles[SE_AWARD] = LoadSoundFile(L".\\se\\award.wav", 1);
    ASSERT_NE(gSeHandles[SE_AWARD], -1);
    gSeReady[SE_AWARD] = 1;
  }

  // Maps a game handle through the handle table to the headless backend's record of that sound. It
  // returns nullptr when the handle is not a live sound handle.
  static const HeadlessAudio::Sound* SoundOf(int handle) {
    HandleEntry* entry = FindHandle(handle, HandleKind::Sound);
    return entry ? HeadlessSound().Find(entry->backendId) : nullptr;
  }
  // The count is cumulative for the sound's lifetime, so tests that run several cases compare
  // differences.
  static int AwardPlays() { return SoundOf(gSeHandles[SE_AWARD])->playCount; }
  // Marks the current music's backend sound as finished, which is what the roll end waits for. The
  // assertion means it may only be called once the ending music has a handle, about 200 frames
  // into the roll.
  static void FinishMusic() {
    HandleEntry* entry = FindHandle(gBgm.handle, HandleKind::Sound);
    ASSERT_NE(entry, nullptr);
    HeadlessSound().FinishSound(entry->backendId);
  }

  // One frame as the scene loop runs it during the ending.
  static void Frame() {
    // The order matters: a fade started inside UpdateEnding is advanced in the same frame, and the
    // ending sees the fade done only in a later UpdateEnding.
    UpdateEnding();
    StepFade();
    UpdateBgm();
    OpenSeGates();
  }
  // Steps until the next step is the given one of the state (or `limit` frames).
  static void RunUntil(int32_t state, int32_t frame, int limit = 20000) {
    // The check runs before each step, so on return the given frame of the state is the one about
    // to be stepped. The loop also stops if the ending frees itself.
    for (int i = 0; i < limit && gEndingActive; ++i) {
      if (gEnding.state == state && gEnding.stateFrames == frame) return;
      Frame();
    }
    // FAIL only returns from this helper; the calling test goes on with whatever state was
    // reached.
    FAIL() << "never reached state " << state << " frame " << frame;
  }
  // UpdateEnding turns a press it takes into KEY_HELD, so one press acts once even across several
  // updates.
  static void PressAccept() { gPlayUiInput[INPUT_ACCEPT] = KEY_PRESSED; }
  static void ReleaseAccept() { gPlayUiInput[INPUT_ACCEPT] = KEY_IDLE; }

  // Rows 2, 3 and 4 are the three style clears the Maniac unlock looks at. A mark on any
  // difficulty in each row is enough, so the three need not share a difficulty.
  static void EarnStyleClears(int orthodox, int aggressive, int defensive) {
    gSystemData.trophyEarned[2][orthodox] = 1;
    gSystemData.trophyEarned[3][aggressive] = 1;
    gSystemData.trophyEarned[4][defensive] = 1;
  }
  // The result is empty when no game.sys exists, which the unlock test uses to show that nothing
  // was written.
  std::vector<uint8_t> SystemFile() const { return ReadFileBytes(folder_.Path() + "/game.sys"); }

  // Recorded draws carry textures, not handles, so expectations go through this lookup.
  static int Texture(int handle) { return TextureOfHandle(handle); }
};

// ---- states by frame ---------------------------------------------------------

TEST_F(EndingTest, StartLoadsEightPicturesStopsTheMusicAndWhitensOverTwentyFrames) {
  // The count is taken before the start so only the ending's own loads are measured: the logo, the
  // two staff sheets and the chara pictures make eight.
  const int texturesBefore = Headless().LiveTextures();
  // The stage music is marked as playing so the test can see StartEnding ask for silence.
  gBgm.requested = gBgm.current = BGM_STAGE1;
  StartEnding();
  EXPECT_EQ(gEndingActive, 1);
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore + 8);
  EXPECT_NE(gEnding.logoPicture, -1);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gEnding.state, ENDING_FADE_IN);
  EXPECT_EQ(gEnding.showUnlockMessage, 0);
  StartDrawRecording();
  DrawEnding();
  EXPECT_TRUE(Headless().Recorded().empty()) << "nothing drawn while the field whitens";
  int frames = 0;
  // Only UpdateEnding is stepped here. The twentieth step enters the roll with its counter at 1
  // and the cover fully white, and asks for the ending music played once (loop 0).
  while (gEnding.state == ENDING_FADE_IN && frames < 100) {
    UpdateEnding();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(gEnding.state, ENDING_ROLL);
  EXPECT_EQ(gEnding.stateFrames, 1);
  EXPECT_FLOAT_EQ(gEnding.whiteAlpha, 1.0f);
  EXPECT_EQ(gBgm.requested, BGM_ENDING);
  EXPECT_EQ(gBgm.loop, 0);
}

struct RollMoment {
  // Each value is read before this frame is stepped. For example, after roll frame 1 the cover has
  // fallen by 0.005 to 0.995 and the logo has risen by 0.0025.
  int32_t frame;  // the roll frame about to be stepped
  float white, logo;
  float pages[ENDING_PAGE_COUNT];
};

// Strip 0 starts at y 700 and strip 7 at y 2320, and both rise 0.225 pixels a frame. At frame
// 4000, strip 0 is at 700 - 0.225 * 3999 = -199.775. The pages get a looser tolerance than the
// cover and logo.
TEST_F(EndingTest, TheRollMovesCoverLogoPagesAndStripsByItsFrame) {
  // Values after the roll frames before `frame` have run.
  const RollMoment moments[] = {
      {2, 0.995f, 0.0025f, {0, 0, 0, 0}},     {201, 0.0f, 0.5f, {0, 0, 0, 0}},
      {401, 0.0f, 1.0f, {0, 0, 0, 0}},        {700, 0.0f, 0.5f, {0, 0, 0, 0}},
      {1001, 0.0f, 0.0f, {1.0f, 0, 0, 0}},    {2951, 0.0f, 0.0f, {0.5f, 0, 0, 0}},
      {4000, 0.0f, 0.0f, {0.0f, 1.0f, 0, 0}}, {9601, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
  };
  StartEnding();
  for (const RollMoment& m : moments) {
    RunUntil(ENDING_ROLL, m.frame);
    EXPECT_NEAR(gEnding.whiteAlpha, m.white, 1e-3) << m.frame;
    EXPECT_NEAR(gEnding.logoAlpha, m.logo, 1e-3) << m.frame;
    for (int k = 0; k < ENDING_PAGE_COUNT; ++k)
      EXPECT_NEAR(gEnding.pages[k].alpha, m.pages[k], 6e-3) << m.frame << " page " << k;
    EXPECT_NEAR(gEnding.strips[0].y, 700.0f - 0.225f * (m.frame - 1), 0.25f) << m.frame;
    EXPECT_NEAR(gEnding.strips[7].y, 2320.0f - 0.225f * (m.frame - 1), 0.25f) << m.frame;
  }
}

TEST_F(EndingTest, TheRollWhitensThenWaitsForTheMusicBeforeTheFinalPicture) {
  StartEnding();
  // Two hundred frames let the stage music's fade finish so the ending music gets a handle and
  // starts playing.
  for (int i = 0; i < 200; ++i) Frame();
  ASSERT_NE(gBgm.handle, -1) << "the ending music starts once the stage music has faded";
  ASSERT_EQ(SoundOf(gBgm.handle)->playing, true);
  RunUntil(ENDING_ROLL, 9601);
  int whiten = 0;
  while (gEnding.state == ENDING_ROLL && whiten < 400) {
    Frame();
    ++whiten;
  }
  // The closing whiten runs at 0.005 a frame, so 1 / 0.005 gives about 200 steps before the roll
  // end.
  EXPECT_NEAR(whiten, 200, 1);
  EXPECT_EQ(gEnding.state, ENDING_ROLL_END);
  // Entering the roll end runs its first step at once, so the cover is already falling again at
  // 0.995.
  EXPECT_FLOAT_EQ(gEnding.whiteAlpha, 0.995f) << "the roll's end ran in the same step";
  for (int i = 0; i < 1000; ++i) Frame();
  EXPECT_EQ(gEnding.state, ENDING_ROLL_END) << "still waiting for the music";
  EXPECT_FLOAT_EQ(gEnding.whiteAlpha, 0.0f);
  FinishMusic();
  Frame();
  EXPECT_EQ(gEnding.state, ENDING_FINAL);
  EXPECT_EQ(gEnding.stateFrames, 1);
  // Finishing the music lets the next frame enter the final picture and run its first step,
  // raising it by 0.005.
  EXPECT_FLOAT_EQ(gEnding.finalAlpha, 0.005f) << "the final picture's first step ran at once";
  int final = 1;
  while (gEnding.state == ENDING_FINAL && final < 1000) {
    Frame();
    ++final;
  }
  EXPECT_EQ(final, 502) << "frames 0 to 501 of the final picture";
  EXPECT_FLOAT_EQ(gEnding.finalAlpha, 1.0f);
  EXPECT_EQ(gEnding.state, ENDING_FADE_OUT);
  EXPECT_EQ(AwardPlays(), 0);
  EXPECT_EQ(gFade.active, 1);
  EXPECT_EQ(gFade.type, FADE_OUT);
  // A fade speed of 0.0125 takes 1 / 0.0125 = 80 frames. Without an unlock no award sound plays
  // and the fade starts straight away.
  EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
}

TEST_F(EndingTest, MusicShorterThanTheRollLeavesTheRollEndInTheStepThatEnteredIt) {
  StartEnding();
  // The music is finished before the roll ends, so the roll end finds nothing to wait for and
  // passes on in the step that entered it.
  for (int i = 0; i < 200; ++i) Frame();
  FinishMusic();
  RunUntil(ENDING_ROLL, 9601);
  while (gEnding.state == ENDING_ROLL) Frame();
  EXPECT_EQ(gEnding.state, ENDING_FINAL);
  EXPECT_EQ(gEnding.stateFrames, 1);
  EXPECT_FLOAT_EQ(gEnding.finalAlpha, 0.005f);
}

TEST_F(EndingTest, WithoutAnyMusicTheRollEndDoesNotWait) {
  // With the music file gone no music handle is ever made, and the roll end must not wait for it.
  std::remove((folder_.Path() + "/bgm/tw014_short.wav").c_str());
  StartEnding();
  RunUntil(ENDING_ROLL, 9601);
  while (gEnding.state == ENDING_ROLL) Frame();
  EXPECT_EQ(gBgm.handle, -1);
  EXPECT_EQ(gEnding.state, ENDING_FINAL);
}

// ---- skip, notice and release ----------------------------------------------------

struct SkipCase {
  const char* name;
  bool unlock;
  // This is the state expected right after the step that took the accept.
  int32_t stateAfter;
  int awardPlays;
  uint8_t fadeStarted;
};

// In both cases the accept clears the white cover. With the unlock, the notice opens and plays the
// award once with no fade yet; without it, the fade-out starts at once.
TEST_F(EndingTest, AcceptOnTheFirstRollFrameRemovesTheCoverAndSkips) {
  const SkipCase cases[] = {
      {"no unlock", false, ENDING_FADE_OUT, 0, 1},
      {"unlock", true, ENDING_MESSAGE, 1, 0},
  };
  for (const SkipCase& c : cases) {
    // The cases share one fixture, so the system data and the fade are reset, and the ending is
    // freed at the end of each case.
    SetSystemDataDefaults(&gSystemData);
    if (c.unlock) EarnStyleClears(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_SUPER);
    ResetFade();
    const int playsBefore = AwardPlays();
    StartEnding();
    RunUntil(ENDING_ROLL, 1);
    PressAccept();
    Frame();
    ReleaseAccept();
    EXPECT_EQ(gEnding.state, c.stateAfter) << c.name;
    EXPECT_FLOAT_EQ(gEnding.whiteAlpha, 0.0f) << c.name;
    EXPECT_EQ(AwardPlays() - playsBefore, c.awardPlays) << c.name;
    EXPECT_EQ(gFade.active, c.fadeStarted) << c.name;
    FreeEnding();
  }
}

TEST_F(EndingTest, TheNoticeOpensWaitsForAcceptAndClosesDuringTheFadeOut) {
  EarnStyleClears(DIFFICULTY_HARD, DIFFICULTY_HARD, DIFFICULTY_HARD);
  StartEnding();
  RunUntil(ENDING_ROLL, 10);
  PressAccept();
  Frame();
  ReleaseAccept();
  ASSERT_EQ(gEnding.state, ENDING_MESSAGE);
  // The notice opens at 0.1 a frame, so five frames give 0.5.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NEAR(gEnding.messageAlpha, 0.5f, 1e-5);
  for (int i = 0; i < 500; ++i) Frame();
  EXPECT_EQ(gEnding.state, ENDING_MESSAGE) << "the notice stays until accept";
  EXPECT_FLOAT_EQ(gEnding.messageAlpha, 1.0f);
  EXPECT_EQ(gFade.active, 0);
  PressAccept();
  Frame();
  ReleaseAccept();
  EXPECT_EQ(gEnding.state, ENDING_FADE_OUT);
  EXPECT_EQ(gFade.active, 1);
  // While the fade-out runs the notice closes at 0.05 a frame, so ten frames bring it from 1.0 to
  // 0.5.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(gEnding.messageAlpha, 0.5f, 1e-5);
}

TEST_F(EndingTest, OnePressActsOnceWhenTheSceneStepsThreeTimesAFrame) {
  EarnStyleClears(DIFFICULTY_EASY, DIFFICULTY_EASY, DIFFICULTY_EASY);
  StartEnding();
  RunUntil(ENDING_ROLL, 300);
  PressAccept();
  // Three updates in one frame with one press: the first reaches the notice and takes the press.
  // The other two see the key only held, so the notice is not dismissed.
  for (int call = 0; call < 3; ++call) UpdateEnding();
  EXPECT_EQ(gEnding.state, ENDING_MESSAGE) << "the notice is not passed in the frame that reached it";
  EXPECT_EQ(gPlayUiInput[INPUT_ACCEPT], KEY_HELD) << "the press is taken, the key still down";
  EXPECT_EQ(gFade.active, 0);
}

TEST_F(EndingTest, TheEndingFreesItselfWhenTheFadeIsDoneAndStaysFreed) {
  const int texturesBefore = Headless().LiveTextures();
  StartEnding();
  RunUntil(ENDING_ROLL, 1);
  PressAccept();
  Frame();
  ReleaseAccept();
  int frames = 0;
  while (gEndingActive && frames < 200) {
    Frame();
    ++frames;
  }
  // Eighty fade frames plus one step to see the fade done. That step frees the pictures, sets
  // their handles to -1 and leaves the music request at silence.
  EXPECT_NEAR(frames, 81, 1) << "the 80-frame fade, then the step that sees it done";
  EXPECT_EQ(gEndingActive, 0);
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore);
  EXPECT_EQ(gEnding.logoPicture, -1);
  EXPECT_EQ(gEnding.charaPictures[4], -1);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  // Copied so the next lines can show that a freed ending neither steps on an update nor changes
  // textures on a second FreeEnding.
  const Ending after = gEnding;
  gBgm.requested = BGM_TITLE;
  UpdateEnding();
  FreeEnding();
  EXPECT_EQ(gEnding.state, after.state) << "a freed ending does not step";
  EXPECT_EQ(Headless().LiveTextures(), texturesBefore);
}

// Missing files leave their handles at -1, and the ending carries on without them.
TEST_F(EndingTest, APictureThatFailsToLoadIsLeftOutAndTheEndingRunsOn) {
  std::remove((folder_.Path() + "/model/ENDING/chara04.bmp").c_str());
  std::remove((folder_.Path() + "/model/ENDING/staff01.bmp").c_str());
  StartEnding();
  EXPECT_EQ(gEnding.charaPictures[4], -1);
  EXPECT_EQ(gEnding.staffPictures[1], -1);
  RunUntil(ENDING_ROLL, 200);
  FinishMusic();
  RunUntil(ENDING_FINAL, 10);
  StartDrawRecording();
  DrawEnding();
  int drawn = 0;
  for (const RecordedDraw& draw : RecordedOfKind(RecordedDraw::Kind::Sprite)) {
    if (draw.sprite.texture == Texture(gEnding.logoPicture)) ++drawn;
    if (draw.sprite.texture == Texture(gEnding.staffPictures[0])) ++drawn;
  }
  // Draws are matched by texture. Five of the eight strips come from the first sheet, and the
  // other three belong to the missing second sheet.
  EXPECT_EQ(drawn, 1 + 5 + 1) << "the logo, the first sheet's five strips and the end card";
  EXPECT_EQ(gEnding.state, ENDING_FINAL);
}

// ---- the Maniac unlock ------------------------------------------------------------

struct UnlockCase {
  const char* name;
  int orthodox, aggressive, defensive;  // difficulty earned, -1 none
  // This is the unlock state before the ending starts; a second all clear gives no notice and
  // writes nothing.
  uint8_t alreadyUnlocked;
  uint8_t expectNotice;
};

TEST_F(EndingTest, TheThirdStyleClearUnlocksManiacOnceAndWritesTheSystemData) {
  const UnlockCase cases[] = {
      {"all three on one difficulty", DIFFICULTY_NORMAL, DIFFICULTY_NORMAL, DIFFICULTY_NORMAL, 0, 1},
      {"each on another difficulty", DIFFICULTY_EASY, DIFFICULTY_HARD, DIFFICULTY_SUPER, 0, 1},
      {"Defensive missing", DIFFICULTY_EASY, DIFFICULTY_EASY, -1, 0, 0},
      {"Orthodox missing", -1, DIFFICULTY_EASY, DIFFICULTY_EASY, 0, 0},
      {"a later all clear", DIFFICULTY_EASY, DIFFICULTY_EASY, DIFFICULTY_EASY, 1, 0},
  };
  for (const UnlockCase& c : cases) {
    // The file is removed before each case so an empty read shows that nothing was written.
    std::remove((folder_.Path() + "/game.sys").c_str());
    SetSystemDataDefaults(&gSystemData);
    if (c.orthodox >= 0) gSystemData.trophyEarned[2][c.orthodox] = 1;
    if (c.aggressive >= 0) gSystemData.trophyEarned[3][c.aggressive] = 1;
    if (c.defensive >= 0) gSystemData.trophyEarned[4][c.defensive] = 1;
    gSystemData.trophyEarned[5][DIFFICULTY_EASY] = 1;  // a Maniac clear counts for nothing here
    gSystemData.maniacUnlocked = c.alreadyUnlocked;
    StartEnding();
    EXPECT_EQ(gEnding.showUnlockMessage, c.expectNotice) << c.name;
    // The unlock is recorded in memory whenever the notice is shown and is never cleared once set.
    EXPECT_EQ(gSystemData.maniacUnlocked, c.alreadyUnlocked | c.expectNotice) << c.name;
    const std::vector<uint8_t> file = SystemFile();
    if (c.expectNotice) {
      ASSERT_EQ(file.size(), SYSTEM_DATA_BYTES) << c.name;
      EXPECT_EQ(file[kManiacByte], 1) << c.name;
      EXPECT_EQ(file, EncodeSystemData(gSystemData)) << c.name;
    } else {
      EXPECT_TRUE(file.empty()) << c.name << ": nothing to write";
    }
    FreeEnding();
  }
}

TEST_F(EndingTest, AFailedWriteKeepsTheOldFileAndTheUnlockInMemory) {
  // A prior save with a known value gives a file to compare against after the failed write.
  gSystemData.rPoints = 4321;
  SaveSystemData();
  const std::vector<uint8_t> before = SystemFile();
  ASSERT_EQ(before.size(), SYSTEM_DATA_BYTES);
  EarnStyleClears(DIFFICULTY_EASY, DIFFICULTY_EASY, DIFFICULTY_EASY);
  {
    FullDisk full;
    ASSERT_TRUE(full.Active());
    // FullDisk makes writes fail only while it is in scope, so the file is read back after the
    // block with writes working again.
    StartEnding();
  }
  EXPECT_EQ(SystemFile(), before);
  EXPECT_EQ(gSystemData.maniacUnlocked, 1);
  EXPECT_EQ(gEnding.showUnlockMessage, 1) << "the notice shows all the same";
}

// ---- drawing ------------------------------------------------------------------------

std::vector<RecordedDraw> Shapes() { return RecordedOfKind(RecordedDraw::Kind::Shape); }
// Each call makes a new list from the recording.
std::vector<RecordedDraw> Sprites() { return RecordedOfKind(RecordedDraw::Kind::Sprite); }

// The rectangle's corners and colour are checked; `what` names the rectangle in failure messages.
void ExpectRect(const RecordedDraw& draw, int x1, int y1, int x2, int y2, uint32_t color, const char* what) {
  EXPECT_EQ(draw.shape.x1, x1) << what;
  EXPECT_EQ(draw.shape.y1, y1) << what;
  EXPECT_EQ(draw.shape.x2, x2) << what;
  EXPECT_EQ(draw.shape.y2, y2) << what;
  EXPECT_EQ(draw.shape.color, color) << what;
}

// At roll frame 101 the logo alpha is 100 * 0.0025 = 0.25, so its blend value is 0.25 * 192 = 48.
// The backdrop comes first with no blending, and the white cover is drawn over the two bars.
TEST_F(EndingTest, EarlyRollFramesDrawBackdropLogoStripsBarsAndTheCoverOverAll) {
  StartEnding();
  RunUntil(ENDING_ROLL, 101);
  StartDrawRecording();
  DrawEnding();
  const std::vector<RecordedDraw>& all = Headless().Recorded();
  ASSERT_FALSE(all.empty());
  ExpectRect(all.front(), 150, 0, 650, 600, 0xFFDCA5, "backdrop first");
  EXPECT_EQ(all.front().state.blendMode, BLEND_NONE);
  std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 9u) << "no page yet: logo and eight strips";
  EXPECT_EQ(sprites[0].sprite.texture, Texture(gEnding.logoPicture));
  EXPECT_EQ(sprites[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(sprites[0].state.blendValue, static_cast<int>(gEnding.logoAlpha * 192));
  EXPECT_FLOAT_EQ(SpriteCentreX(sprites[0]), 400.0f);
  EXPECT_FLOAT_EQ(sprites[0].sprite.cornerX[1] - sprites[0].sprite.cornerX[0], 30 * 0.75f);
  for (int i = 0; i < ENDING_STRIP_COUNT; ++i) {
    const StaffRollStrip& strip = gEnding.strips[i];
    const RecordedDraw& draw = sprites[1 + i];
    EXPECT_EQ(draw.sprite.texture, Texture(gEnding.staffPictures[strip.sheet])) << i;
    EXPECT_FLOAT_EQ(draw.sprite.cornerX[0], 400.0f) << i;
    // Strip positions are truncated to whole pixels. The source size is one less than the strip's
    // width and height.
    EXPECT_FLOAT_EQ(draw.sprite.cornerY[0], static_cast<float>(static_cast<int>(strip.y))) << i;
    EXPECT_FLOAT_EQ(draw.sprite.srcX, static_cast<float>(strip.srcX)) << i;
    EXPECT_FLOAT_EQ(draw.sprite.srcY, static_cast<float>(strip.srcY)) << i;
    EXPECT_FLOAT_EQ(draw.sprite.srcW, static_cast<float>(strip.width - 1)) << i;
    EXPECT_FLOAT_EQ(draw.sprite.srcH, static_cast<float>(strip.height - 1)) << i;
    EXPECT_TRUE(draw.sprite.useColorKey) << i;
    EXPECT_EQ(draw.state.blendMode, BLEND_NONE) << i;
  }
  std::vector<RecordedDraw> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 4u);
  ExpectRect(shapes[1], 150, 0, 650, 100, 0x101010, "top bar");
  ExpectRect(shapes[2], 150, 500, 650, 600, 0x101010, "bottom bar");
  ExpectRect(shapes[3], 0, 0, 800, 600, 0xFFFFFF, "cover over the bars");
  EXPECT_EQ(shapes[3].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(shapes[3].state.blendValue, static_cast<int>(gEnding.whiteAlpha * 255));
}

// By frame 901 the first page is drawn first, centred at (400, 300). The cover moves under the
// bars, and the bars end the frame unblended.
TEST_F(EndingTest, LaterRollFramesDrawThePageAndTheCoverUnderTheBars) {
  StartEnding();
  RunUntil(ENDING_ROLL, 901);
  StartDrawRecording();
  DrawEnding();
  std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 10u);
  EXPECT_EQ(sprites[0].sprite.texture, Texture(gEnding.charaPictures[0]));
  EXPECT_EQ(sprites[0].state.blendValue, static_cast<int>(gEnding.pages[0].alpha * 255));
  EXPECT_FLOAT_EQ(SpriteCentreX(sprites[0]), 400.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(sprites[0]), 300.0f);
  std::vector<RecordedDraw> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 4u);
  ExpectRect(shapes[1], 0, 0, 800, 600, 0xFFFFFF, "cover under the bars");
  ExpectRect(shapes[3], 150, 500, 650, 600, 0x101010, "bars last");
  EXPECT_EQ(Headless().Recorded().back().state.blendMode, BLEND_NONE);
}

// The end card is cut from the first sheet at (256, 400), 256 x 50, and drawn at (272, 275). The
// notice uses the same column one row band lower, at 450.
TEST_F(EndingTest, TheFinalPictureTheEndCardAndTheNoticeBandDrawAtTheirPlaces) {
  EarnStyleClears(DIFFICULTY_EASY, DIFFICULTY_EASY, DIFFICULTY_EASY);
  StartEnding();
  RunUntil(ENDING_ROLL, 200);
  FinishMusic();
  RunUntil(ENDING_FINAL, 100);
  StartDrawRecording();
  DrawEnding();
  std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_GE(sprites.size(), 2u);
  const RecordedDraw& finalPicture = sprites[sprites.size() - 2];
  const RecordedDraw& card = sprites.back();
  EXPECT_EQ(finalPicture.sprite.texture, Texture(gEnding.charaPictures[4]));
  EXPECT_EQ(finalPicture.state.blendMode, BLEND_NONE);
  EXPECT_EQ(card.sprite.texture, Texture(gEnding.staffPictures[0]));
  EXPECT_FLOAT_EQ(card.sprite.cornerX[0], 272.0f);
  EXPECT_FLOAT_EQ(card.sprite.cornerY[0], 275.0f);
  EXPECT_FLOAT_EQ(card.sprite.srcX, 256.0f);
  EXPECT_FLOAT_EQ(card.sprite.srcY, 400.0f);
  EXPECT_FLOAT_EQ(card.sprite.srcW, 255.0f);
  EXPECT_FLOAT_EQ(card.sprite.srcH, 49.0f);
  EXPECT_EQ(card.state.blendValue, static_cast<int>(gEnding.finalAlpha * 255));
  std::vector<RecordedDraw> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 4u) << "backdrop, final white, two bars: no roll cover any more";
  ExpectRect(shapes[1], 0, 0, 800, 600, 0xFFFFFF, "final white");

  RunUntil(ENDING_FINAL, 501);
  Frame();
  ASSERT_EQ(gEnding.state, ENDING_MESSAGE);
  for (int i = 0; i < 3; ++i) Frame();
  StartDrawRecording();
  DrawEnding();
  shapes = Shapes();
  ASSERT_EQ(shapes.size(), 8u);
  // The band's half-height is messageAlpha * 50. With h = 10 the band spans 290 to 310 and the
  // inner band 295 to 305, with one-pixel black lines at 290 and 309.
  const int h = static_cast<int>(gEnding.messageAlpha * 50);
  ASSERT_GT(h, 6);
  ExpectRect(shapes[2], 0, 300 - h, 800, 300 + h, 0xFBDD7C, "band");
  ExpectRect(shapes[3], 0, 305 - h, 800, 295 + h, 0xF7C063, "inner band");
  ExpectRect(shapes[4], 0, 300 - h, 800, 301 - h, 0x000000, "upper line");
  ExpectRect(shapes[5], 0, 299 + h, 800, 300 + h, 0x000000, "lower line");
  const RecordedDraw notice = Sprites().back();  // a copy: Sprites() returns a new list
  EXPECT_FLOAT_EQ(notice.sprite.srcY, 450.0f);
  EXPECT_FLOAT_EQ(notice.sprite.cornerX[0], 272.0f);
  EXPECT_EQ(notice.state.blendValue, static_cast<int>(gEnding.messageAlpha * 255));
}

// At h = 5 the inner band would span 305 - 5 = 300 to 295 + 5 = 300, which is empty, so it is left
// out and only the band and its two lines are drawn.
TEST_F(EndingTest, ANarrowNoticeBandHasNoInnerBand) {
  EarnStyleClears(DIFFICULTY_EASY, DIFFICULTY_EASY, DIFFICULTY_EASY);
  StartEnding();
  RunUntil(ENDING_ROLL, 1);
  PressAccept();
  Frame();
  ReleaseAccept();
  Frame();  // 0.1: h = 5
  StartDrawRecording();
  DrawEnding();
  std::vector<RecordedDraw> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 7u) << "backdrop, final white, band, two lines, two bars";
  ExpectRect(shapes[2], 0, 295, 800, 305, 0xFBDD7C, "band");
  ExpectRect(shapes[3], 0, 295, 800, 296, 0x000000, "upper line");
}

}  // namespace
