// The replay pages at the keyboard: the notice when nothing can be listed,
// the file list and its wrap, the recorded stages of a file, the launch that
// reads the file again, and a live run recorded to a file, chosen on the page
// and played back step for step, with the return to the stage list.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ingame/ingame_scene.h"
#include "ingame/run_hash.h"
#include "menu_fixture.h"
#include "play/pause_menu.h"
#include "play/shots.h"
#include "stages/timeline.h"
#include "support/recorded_draws.h"

namespace {

constexpr int kReplayItem = 4;

class ReplayPagesTest : public MenuFixture {
 protected:
  // A header the game could have written: Arcade on Hard, Aggressive, with
  // words in the given stage slots.
  static ReplayHeader Header(std::vector<int> recordedStages, int firstLetter = 0) {
    ReplayHeader header = {};
    header.valid = 1;
    header.version = REPLAY_VERSION;
    for (int i = 0; i < NAME_LENGTH; ++i) header.name[i] = firstLetter + i;
    header.formations[0] = 1;
    header.formations[1] = 2;
    header.formations[2] = 4;
    header.mode = MODE_ARCADE;
    header.difficulty = DIFFICULTY_HARD;
    header.style = STYLE_AGGRESSIVE;
    for (int stage : recordedStages) {
      header.wordCounts[stage] = 3;
      header.stages[stage].startLives = 2;
      header.stages[stage].score = 1000 * stage;
      header.stages[stage].maxChain = 10 * stage;
    }
    return header;
  }

  std::wstring ReplayPath(const std::string& name) const {
    return gSaveDir + L"\\replay\\" + std::wstring(name.begin(), name.end());
  }
  std::string ReplayFile(const std::string& name) const { return folder_.Path() + "/replay/" + name; }

  void WriteReplay(const std::string& name, ReplayHeader header) {
    ReplayInputLists lists;
    for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
      lists[slot].assign(static_cast<size_t>(header.wordCounts[slot]), 0);
    }
    ASSERT_TRUE(WriteReplayRecord(ReplayPath(name).c_str(), &header, lists));
  }

  // Main menu -> replays.
  void ToReplayPage() {
    ToMainMenu();
    ChooseMainItem(kReplayItem);
  }
};

TEST_F(ReplayPagesTest, WithoutAPlayableReplayTheNoticeShowsAndLeavesWithTheErrorSound) {
  // Neither a short file, one with a wrong version nor one whose counts its
  // bytes cannot hold is listed.
  WriteFileBytes(ReplayFile("short.rpl"), std::vector<uint8_t>(100, 0));
  ReplayHeader oldVersion = Header({1});
  oldVersion.version = 1200;
  WriteReplay("old.rpl", oldVersion);
  std::vector<uint8_t> cut = EncodeReplayHeader(Header({1}));
  cut.push_back(0);
  WriteFileBytes(ReplayFile("cut.rpl"), cut);
  ReplayHeader noStage = Header({});
  WriteFileBytes(ReplayFile("empty.rpl"), EncodeReplayHeader(noStage));

  for (int key : {KEY_ACCEPT, KEY_CANCEL}) {
    ToReplayPage();
    EXPECT_TRUE(gMenu.replayHeaders.empty());
    EXPECT_EQ(gMenu.state, MENU_NO_REPLAYS);
    EXPECT_EQ(gBgm.requested, BGM_RECORDS);
    EXPECT_TRUE(Announced("ANNOUNCE_REPLAY_ERROR"));
    Frames(25);
    EXPECT_EQ(gMenu.noReplaySlide, 0) << "the notice band slid in";
    Press(key);
    EXPECT_EQ(gMenu.state, MENU_MAIN);
    EXPECT_TRUE(Played(SE_ERROR));
    EXPECT_EQ(gBgm.requested, BGM_TITLE);
    EXPECT_TRUE(Announced("ANNOUNCE_MENU_REPLAY"));
  }
}

TEST_F(ReplayPagesTest, FilesAreListedByNameAndTheCursorWraps) {
  WriteReplay("zuli2_002.rpl", Header({2}, 2));
  WriteReplay("zuli2_000.rpl", Header({1}, 0));
  WriteReplay("zuli2_001.rpl", Header({1, 3}, 1));
  ToReplayPage();
  ASSERT_EQ(gMenu.state, MENU_REPLAY_FILES);
  ASSERT_EQ(gMenu.replayHeaders.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gMenu.replayHeaders[static_cast<size_t>(i)].name[0], i);
    EXPECT_EQ(gMenu.replayPaths[static_cast<size_t>(i)], ReplayPath("zuli2_00" + std::to_string(i) + ".rpl"));
  }
  EXPECT_TRUE(Announced("ANNOUNCE_REPLAY_SELECT"));
  EXPECT_EQ(gMenu.replayFileCursor, 0);

  Frames(25);
  EXPECT_EQ(gMenu.replayDetailSlide, 0);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.replayFileCursor, 2);
  EXPECT_TRUE(Played(SE_CURSOR));
  EXPECT_EQ(gMenu.replayDetailSlide, SLIDE_START - 2) << "the detail panel slides in again (two frames a press)";
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.replayFileCursor, 0);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_TRUE(Played(SE_CANCEL));
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
}

TEST_F(ReplayPagesTest, AFileOpensItsRecordedStagesWhichDoNotWrap) {
  WriteReplay("zuli2_000.rpl", Header({3}));
  WriteReplay("zuli2_001.rpl", Header({2, 4, 5}));
  ToReplayPage();
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({3}));
  EXPECT_TRUE(Played(SE_DECIDE));
  EXPECT_EQ(gAnnounce.active, 0) << "the bar hides over the stage list";
  Press(KEY_DOWN);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.replayStageCursor, 0);

  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_REPLAY_FILES);
  EXPECT_TRUE(Announced("ANNOUNCE_REPLAY_SELECT"));
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({2, 4, 5}));
  EXPECT_EQ(gMenu.replayStageCursor, 0);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.replayStageCursor, 0) << "no wrap at the top";
  EXPECT_FALSE(Played(SE_CURSOR));
  for (int i = 0; i < 4; ++i) Press(KEY_DOWN);
  EXPECT_EQ(gMenu.replayStageCursor, 2) << "no wrap at the bottom";
}

TEST_F(ReplayPagesTest, AChosenStageLaunchesOnlyWhenTheFileStillHoldsIt) {
  WriteReplay("zuli2_000.rpl", Header({1, 2}));
  ToReplayPage();
  Press(KEY_ACCEPT);
  Press(KEY_DOWN);
  ASSERT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  const ReplayHeader runBefore = gReplayHeader;
  const RunSettings settingsBefore = gRunSettings;

  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: the file is removed
  };
  std::vector<uint8_t> other = EncodeReplayHeader(Header({1}));
  other.resize(other.size() + 6, 0);
  std::vector<uint8_t> huge = EncodeReplayHeader(Header({1, 2}));
  huge[84 + 4 * 2] = 0xFF;
  huge[84 + 4 * 2 + 1] = 0xFF;
  huge[84 + 4 * 2 + 2] = 0xFF;  // stage 2 claims 16 million words
  const Damage damages[] = {
      {"removed", {}},
      {"cut to its first bytes", std::vector<uint8_t>(40, 1)},
      {"replaced by a replay without the chosen stage", other},
      {"word count beyond the file", huge},
  };
  for (const Damage& damage : damages) {
    std::remove(ReplayFile("zuli2_000.rpl").c_str());
    if (!damage.bytes.empty()) WriteFileBytes(ReplayFile("zuli2_000.rpl"), damage.bytes);
    Press(KEY_ACCEPT);
    EXPECT_EQ(gMenu.state, MENU_REPLAY_STAGES) << damage.what;
    EXPECT_TRUE(Played(SE_ERROR)) << damage.what;
    EXPECT_EQ(gRunSettings.playMode, settingsBefore.playMode) << damage.what;
    EXPECT_EQ(gReplayHeader.wordCounts[2], runBefore.wordCounts[2]) << damage.what;
    EXPECT_EQ(gFade.active, 0) << damage.what;
  }

  std::remove(ReplayFile("zuli2_000.rpl").c_str());
  WriteReplay("zuli2_000.rpl", Header({1, 2}));
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  EXPECT_EQ(gMenu.leaveTarget, MENU_TARGET_RUN);
  EXPECT_TRUE(Played(SE_DECIDE));
  EXPECT_EQ(gRunSettings.playMode, PLAY_REPLAY);
  EXPECT_EQ(gRunSettings.startStage, 2);
  EXPECT_EQ(gReplayHeader.wordCounts[2], 3);
  EXPECT_EQ(gReplayHeader.difficulty, DIFFICULTY_HARD);
  EXPECT_FLOAT_EQ(gFade.speed, FADE_SPEED_SLOW);
}

TEST_F(ReplayPagesTest, AfterAPlaybackTheStageListReturnsWithCursorsThatStillFit) {
  WriteReplay("zuli2_000.rpl", Header({1}));
  WriteReplay("zuli2_001.rpl", Header({2, 3}));
  gRunSettings.playMode = PLAY_REPLAY;
  gStage.endReason = END_QUIT;
  gMenu.replayFileCursor = 1;
  gMenu.replayStageCursor = 1;
  EnterMenu(SCENE_GAME);
  EXPECT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  EXPECT_EQ(gMenu.replayFileCursor, 1);
  EXPECT_EQ(gMenu.replayStageCursor, 1);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({2, 3}));
  EXPECT_EQ(gBgm.requested, BGM_RECORDS);

  // The played file went away during the playback: the cursors move onto what is left.
  std::remove(ReplayFile("zuli2_001.rpl").c_str());
  EnterMenu(SCENE_GAME);
  EXPECT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  EXPECT_EQ(gMenu.replayFileCursor, 0);
  EXPECT_EQ(gMenu.replayStageCursor, 0);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({1}));

  std::remove(ReplayFile("zuli2_000.rpl").c_str());
  EnterMenu(SCENE_GAME);
  EXPECT_EQ(gMenu.state, MENU_NO_REPLAYS);
  EXPECT_TRUE(Announced("ANNOUNCE_REPLAY_ERROR"));
  EXPECT_EQ(gBgm.requested, BGM_RECORDS);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
}

// A list that lost its last files during the playback puts the cursors on
// what is now the last file and its last recorded stage, not on the first.
TEST_F(ReplayPagesTest, AfterAPlaybackFromTheEndOfAShrunkListTheCursorsStayAtItsEnd) {
  WriteReplay("zuli2_000.rpl", Header({1}));
  WriteReplay("zuli2_001.rpl", Header({2, 3}));
  WriteReplay("zuli2_002.rpl", Header({1, 2, 4}));
  WriteReplay("zuli2_003.rpl", Header({1, 2, 4, 5}));
  gRunSettings.playMode = PLAY_REPLAY;
  gStage.endReason = END_QUIT;
  gMenu.replayFileCursor = 3;
  gMenu.replayStageCursor = 3;
  std::remove(ReplayFile("zuli2_003.rpl").c_str());
  EnterMenu(SCENE_GAME);
  EXPECT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  EXPECT_EQ(gMenu.replayFileCursor, 2);
  EXPECT_EQ(gMenu.replayStageCursor, 2);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({1, 2, 4}));

  std::remove(ReplayFile("zuli2_002.rpl").c_str());
  EnterMenu(SCENE_GAME);
  EXPECT_EQ(gMenu.replayFileCursor, 1);
  EXPECT_EQ(gMenu.replayStageCursor, 1);
  EXPECT_EQ(gMenu.replayStages, std::vector<int32_t>({2, 3}));
  Press(KEY_ACCEPT);  // the playback starts from what the cursors show
  EXPECT_EQ(gRunSettings.startStage, 3);
  EXPECT_EQ(gReplayHeader.wordCounts[3], 3);
}

TEST_F(ReplayPagesTest, TheListScrollsPastEightFilesAndThePanelShowsTheChosenHeader) {
  WritePicture("model/MENU/slot_item.bmp", 480, 480);
  WritePicture("model/MENU/replay_item.bmp", 510, 480);
  for (int i = 0; i < 9; ++i) {
    ReplayHeader header = Header({1});
    header.mode = i == 1 ? MODE_CONQUEST : MODE_ARCADE;
    WriteReplay("zuli2_00" + std::to_string(i) + ".rpl", header);
  }
  ToReplayPage();
  struct Seen {
    int up = 0, down = 0, rows = 0, conquestCaptions = 0;
  };
  auto read = [&]() {
    const int slot = TextureOfHandle(gMenu.images.slotItem);
    const int sheet = TextureOfHandle(gMenu.images.replayItem);
    Seen seen;
    for (const RecordedDraw& draw : DrawnFrame()) {
      if (draw.kind != RecordedDraw::Kind::Sprite) continue;
      const SpriteDraw& s = draw.sprite;
      if (s.texture == slot && s.srcX == 420.0f) ++(s.srcY == 240.0f ? seen.up : seen.down);
      if (s.texture == sheet && s.srcX == 200.0f && s.srcY == 280.0f && s.cornerX[0] == 35.0f) ++seen.rows;
      if (s.texture == sheet && s.srcX == 360.0f && s.srcY == 20.0f) ++seen.conquestCaptions;
    }
    return seen;
  };
  Frames(25);
  Seen top = read();
  EXPECT_EQ(top.rows, 8);
  EXPECT_EQ(top.up, 0);
  EXPECT_EQ(top.down, 1);
  EXPECT_EQ(top.conquestCaptions, 0);
  Press(KEY_DOWN);
  EXPECT_EQ(read().conquestCaptions, 1) << "the panel follows the cursor";
  for (int i = 0; i < 3; ++i) Press(KEY_DOWN);
  EXPECT_EQ(read().down, 1) << "the fifth file still leaves the last one hidden";
  Press(KEY_DOWN);
  Seen sixth = read();
  EXPECT_EQ(sixth.down, 0) << "from the sixth file on the last one shows";
  EXPECT_EQ(sixth.up, 1);

  // Exactly eight: no arrow at all.
  std::remove(ReplayFile("zuli2_008.rpl").c_str());
  ToReplayPage();
  Frames(25);
  Seen eight = read();
  EXPECT_EQ(eight.rows, 8);
  EXPECT_EQ(eight.up + eight.down, 0);
}

TEST_F(ReplayPagesTest, TheStageListDrawsEachRecordedStagesChainAndScore) {
  WritePicture("model/MENU/replay_item.bmp", 510, 480);
  ReplayHeader header = Header({2, 4});
  header.stages[2].score = 2031;
  header.stages[2].maxChain = 57;
  WriteReplay("zuli2_000.rpl", header);
  ToReplayPage();
  Press(KEY_ACCEPT);
  Frames(25);
  const int sheet = TextureOfHandle(gMenu.images.replayItem);
  std::map<int, std::vector<float>> digits;  // by (x, y) of the units cell: source x of each cell drawn there
  for (const RecordedDraw& draw : DrawnFrame()) {
    const SpriteDraw& s = draw.sprite;
    if (draw.kind != RecordedDraw::Kind::Sprite || s.texture != sheet || s.srcY != 280.0f || s.srcW != 15.0f) continue;
    if (s.srcX >= 160.0f) continue;  // not a digit cell
    digits[static_cast<int>(s.cornerY[0])].push_back(s.cornerX[0] * 1000 + s.srcX);
  }
  // Entry 0 (stage 2) is centred on y 174: chain at y 154, score at y 174.
  EXPECT_EQ(digits[154], std::vector<float>({418 * 1000 + 16 * 7, 406 * 1000 + 16 * 5}));
  EXPECT_EQ(digits[174],
            std::vector<float>({418 * 1000 + 16 * 1, 406 * 1000 + 16 * 3, 394 * 1000, 382 * 1000 + 16 * 2}));
  // Entry 1 (stage 4): chain 40 and score 4000 of the header made by Header().
  EXPECT_EQ(digits[234].size(), 2u);
  EXPECT_EQ(digits[254].size(), 4u);
}

// The "STAGE n" caption of each entry is a part of the menu sheet, not of the
// slot sheet: entry i centred at y 174 + 80i, caption (240, 68 (stage - 1))
// 239 x 67 at (6, y - 36) once the list has slid in.
TEST_F(ReplayPagesTest, TheStageCaptionsComeFromTheMenuSheet) {
  WritePicture("model/MENU/menu_item.bmp", 512, 512);
  WritePicture("model/MENU/slot_item.bmp", 480, 480);
  WritePicture("model/MENU/replay_item.bmp", 510, 480);
  WriteReplay("zuli2_000.rpl", Header({2, 4}));
  ToReplayPage();
  Press(KEY_ACCEPT);
  Frames(25);
  const int menuSheet = TextureOfHandle(gMenu.images.menuItem);
  ASSERT_NE(menuSheet, TextureOfHandle(gMenu.images.slotItem));
  const std::vector<std::vector<float>> captions = StageCaptionsDrawn();
  const std::vector<std::vector<float>> expected = {{1, 240, 68, 6, 138}, {1, 240, 204, 6, 218}};
  EXPECT_EQ(captions, expected);
}

// ---- recorded, chosen, played back ------------------------------------------------

constexpr int kLiveFrames = 400;

class ReplayPlaybackTest : public ReplayPagesTest {
 protected:
  void TearDown() override {
    EmptyFieldObjects(1);
    ResetPauseMenu();
    ReplayPagesTest::TearDown();
  }

  // The keys of live frame `frame`: fire throughout, weaving left and right.
  static std::vector<int> LiveKeys(int frame) {
    std::vector<int> keys = {KEY_ACCEPT};
    if (frame % 90 < 30) keys.push_back(KEY_LEFT);
    else if (frame % 90 >= 60) keys.push_back(KEY_RIGHT);
    if (frame % 50 < 10) keys.push_back(KEY_UP);
    return keys;
  }

  // One hash per game step while the scene plays; `keys` held per frame.
  std::vector<uint64_t> PlaySteps(size_t steps, bool live) {
    std::vector<uint64_t> hashes;
    int lastStep = gStage.stageFrame;
    for (int frame = 0; hashes.size() < steps && frame < 5000; ++frame) {
      HeadlessInput().ReleaseAllKeys();
      if (live) {
        for (int key : LiveKeys(frame)) HeadlessInput().SetKey(key, true);
      }
      Frame();
      if (gSceneIndex != SCENE_GAME || gStage.stageFrame == lastStep) continue;
      lastStep = gStage.stageFrame;
      hashes.push_back(HashRunState());
    }
    HeadlessInput().ReleaseAllKeys();
    return hashes;
  }

  // Pause, move to the exit item and take it; then wait for the menu.
  void QuitFromPause() {
    Press(KEY_PAUSE);
    Frames(25);
    ASSERT_EQ(gPauseMenu.state, PAUSE_OPEN);
    Press(KEY_UP);
    Press(KEY_ACCEPT);
    for (int i = 0; i < 400 && !(gSceneIndex == SCENE_MENU && gSceneInitRequest == 0); ++i) Frame();
    ASSERT_EQ(gSceneIndex, SCENE_MENU);
    Frames(22);
  }
};

TEST_F(ReplayPlaybackTest, ALiveRunWrittenToAFileIsChosenOnThePageAndPlaysBackStepForStep) {
  // A live Arcade run of stage 1, recorded as the game records it.
  gRunSettings = RunSettings{};
  gRunSettings.mode = MODE_ARCADE;
  gRunSettings.playMode = PLAY_LIVE;
  gRunSettings.difficulty = DIFFICULTY_NORMAL;
  gRunSettings.startStage = 1;
  gRunSettings.style = STYLE_ORTHODOX;
  gRunSettings.formations[0] = 1;
  gRunSettings.formations[1] = 2;
  gRunSettings.formations[2] = 4;
  for (int32_t& letter : gRunSettings.name) letter = 7;
  EmptyFieldObjects(1);
  PrepareRunStart();
  gSceneIndex = SCENE_GAME;
  gPrevSceneIndex = SCENE_MENU;
  gSceneInitRequest = 1;
  const std::vector<uint64_t> live = PlaySteps(kLiveFrames, true);
  ASSERT_EQ(live.size(), static_cast<size_t>(kLiveFrames));
  ASSERT_EQ(gReplayInput[1].size(), live.size()) << "one recorded word per game step";
  ASSERT_GT(std::set<uint64_t>(live.begin(), live.end()).size(), live.size() / 2) << "the run moved on";
  ASSERT_GT(gPlayerShots.Count(), 0u) << "the heroine fired";
  gReplayHeader.wordCounts[1] = static_cast<int32_t>(gReplayInput[1].size());
  wchar_t path[REPLAY_PATH_CAPACITY];
  ASSERT_EQ(FindFreeReplayName(path), 0);
  ASSERT_TRUE(WriteReplayFile(path, &gReplayHeader));
  QuitFromPause();
  ASSERT_EQ(gMenu.state, MENU_TITLE) << "a quit live run returns to the title";

  // Title -> main menu -> replays -> the file -> stage 1.
  Press(KEY_ACCEPT);
  Frames(21);
  ChooseMainItem(kReplayItem);
  ASSERT_EQ(gMenu.state, MENU_REPLAY_FILES);
  ASSERT_EQ(gMenu.replayHeaders.size(), 1u);
  EXPECT_EQ(gMenu.replayHeaders[0].name[0], 7);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.replayStages, std::vector<int32_t>({1}));
  gReplayInput[1].clear();  // the playback must take its words from the file
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_LEAVE);
  for (int i = 0; i < 100 && gSceneIndex == SCENE_MENU; ++i) Frame();
  ASSERT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gRun.playMode, PLAY_REPLAY);

  const std::vector<uint64_t> replayed = PlaySteps(live.size(), false);
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t step = 0; step < live.size(); ++step) {
    ASSERT_EQ(replayed[step], live[step]) << "the playback departs from the live run at game step " << step;
  }
  EXPECT_EQ(gRun.stageIndex, 1);

  // Quitting the playback comes back to the same file and stage.
  QuitFromPause();
  EXPECT_EQ(gMenu.state, MENU_REPLAY_STAGES);
  EXPECT_EQ(gMenu.replayFileCursor, 0);
  EXPECT_EQ(gMenu.replayStageCursor, 0);
  EXPECT_EQ(gBgm.requested, BGM_RECORDS);
}

}  // namespace
