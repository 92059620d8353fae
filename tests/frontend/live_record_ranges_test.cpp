// A record the game writes is one it reads. Each value a live run stores
// (setting slot, Conquest save, ranking row, replay header) is set where the
// game sets it, at the ends of its range: the configuration file, the set-up
// pages, the heroine at a stage's end. The game's own code stores it (the
// settings page's OK, the run start, the tally, stage exit), and the readers
// that refuse damaged records must take it back, in Arcade and in Conquest.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "app/config.h"
#include "ingame/ingame_scene.h"
#include "menu_fixture.h"
#include "play/player.h"
#include "records/record_ranges.h"
#include "records/replay_list.h"
#include "records/result_screen.h"
#include "support/case_names.h"

namespace {

constexpr int CELL_FIRST_LETTER = 0;  // A, code 0
constexpr int CELL_LAST_SIGN = 53;    // code 49
constexpr int CELL_END = 59;

// A run's values, each where the game takes it from.
struct LiveValues {
  uint8_t skipByte = 0;                                  // "game.cfg" byte 116
  std::vector<int> nameCells = {CELL_FIRST_LETTER + 1};  // typed on the grid
  int difficulty = DIFFICULTY_NORMAL;                    // the difficulty page
  int style = STYLE_ORTHODOX;                            // the settings page's rows
  uint8_t slow = 0;
  int control = 0;
  std::vector<int32_t> formations = {1, 2, 4};
  // The heroine at each stage's end; the first stage's carry into the second.
  int lives = 2;
  int rbits = 6;
  int extendIndex = 0;
  int32_t starPoints = 50000;
  int32_t maxChain = 100;
  int32_t bonus = 2000;
  int32_t stars = 10;  // of each kind
  int32_t eventCount = 1;  // hypers used and broken, bosses without hyper, misses
  size_t words = 3;        // recorded in each stage
  // Conquest: the stage the run starts from, as the stage page sets it for a
  // save that reached it (Arcade runs start from stage 1).
  int conquestStage = 1;
};

struct LiveExtreme {
  const char* label;
  void (*set)(LiveValues* values);
};

const LiveExtreme kExtremes[] = {
    {"dialogue skip off", [](LiveValues* v) { v->skipByte = 0; }},
    {"dialogue skip on", [](LiveValues* v) { v->skipByte = 1; }},
    {"dialogue skip byte 2", [](LiveValues* v) { v->skipByte = 2; }},
    {"dialogue skip byte 255", [](LiveValues* v) { v->skipByte = 255; }},
    {"name of the first letter", [](LiveValues* v) { v->nameCells.assign(NAME_LENGTH, CELL_FIRST_LETTER); }},
    {"name of the last sign", [](LiveValues* v) { v->nameCells.assign(NAME_LENGTH, CELL_LAST_SIGN); }},
    {"blank name", [](LiveValues* v) { v->nameCells.clear(); }},
    {"difficulty Easy", [](LiveValues* v) { v->difficulty = DIFFICULTY_EASY; }},
    {"difficulty Super", [](LiveValues* v) { v->difficulty = DIFFICULTY_SUPER; }},
    {"style Maniac", [](LiveValues* v) { v->style = STYLE_MANIAC; }},
    {"auto slow on", [](LiveValues* v) { v->slow = 1; }},
    {"control mode 2", [](LiveValues* v) { v->control = MAX_CONTROL_MODE; }},
    {"lowest formations", [](LiveValues* v) { v->formations = {1, 2, 3}; }},
    {"highest formations", [](LiveValues* v) { v->formations = {29, 30, 31}; }},
    {"one letter unarmed", [](LiveValues* v) { v->formations = {21, 2, 4}; }},
    {"last life", [](LiveValues* v) { v->lives = 0; }},
    {"most lives", [](LiveValues* v) { v->lives = PLAYER_MAX_LIVES; }},
    {"no Rbits", [](LiveValues* v) { v->rbits = 0; }},
    {"twelve Rbits", [](LiveValues* v) { v->rbits = MAX_RBITS; }},
    {"every extend taken", [](LiveValues* v) { v->extendIndex = EXTEND_THRESHOLD_COUNT; }},
    {"stage score 0",
     [](LiveValues* v) {
       v->starPoints = 0;
       v->maxChain = 0;
       v->bonus = 0;
     }},
    {"largest stage score",
     [](LiveValues* v) {
       v->starPoints = MAX_STAGE_SCORE;
       v->maxChain = 0;
       v->bonus = 0;
     }},
    {"longest chain within the largest score",
     [](LiveValues* v) {
       v->starPoints = 0;
       v->maxChain = MAX_STAGE_SCORE / 50;
       v->bonus = 0;
     }},
    {"counts no score holds at their largest",
     [](LiveValues* v) {
       v->stars = INT32_MAX;
       v->eventCount = INT32_MAX;
     }},
    {"the last two stages", [](LiveValues* v) { v->conquestStage = LastStage() - 1; }},
    {"one recorded word", [](LiveValues* v) { v->words = 1; }},
    {"an hour of recorded words", [](LiveValues* v) { v->words = 60 * 60 * 60; }},
};

// Each row prints as its label.
void PrintTo(const LiveExtreme& extreme, std::ostream* out) { *out << extreme.label; }

class LiveRecordRangesTest : public MenuFixture,
                             public ::testing::WithParamInterface<std::tuple<LiveExtreme, int>> {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    std::get<0>(GetParam()).set(&values_);
    mode_ = std::get<1>(GetParam());
  }

  // "game.cfg" holding the skip byte, read as start-up reads it; then the
  // save files as start-up makes them.
  void StartUp() {
    GameConfig config = {};
    SetDefaultConfig(&config);
    config.skipDialogue = values_.skipByte;
    std::vector<uint8_t> bytes(CONFIG_FILE_SIZE);
    EncodeConfig(config, bytes.data());
    WriteFileBytes(SavePath("game.cfg"), bytes);
    LoadOrCreateConfig();
    LoadSaveFiles();
  }

  // A new slot or save named on the grid, the settings page's rows set as
  // the pages set them, stored with OK; then the launch's run start.
  void SetUpOnThePages() {
    ToMainMenu();
    if (mode_ == MODE_CONQUEST) {
      Press(KEY_RIGHT);
      Press(KEY_ACCEPT);
    }
    Press(KEY_ACCEPT);  // Arcade: the difficulty page; Conquest: the first save, new
    ASSERT_EQ(gMenu.state, MENU_DIFFICULTY);
    for (int i = 0; i < values_.difficulty; ++i) Press(KEY_DOWN);
    Press(KEY_ACCEPT);
    if (mode_ == MODE_ARCADE) Press(KEY_ACCEPT);  // the first slot, new
    ASSERT_EQ(gMenu.state, MENU_NAME_ENTRY);
    for (int cell : values_.nameCells) TypeLetter(cell);
    TypeLetter(CELL_END);
    ASSERT_EQ(gMenu.state, MENU_SETTINGS);
    gRunSettings.style = values_.style;
    gRunSettings.slow = values_.slow;
    gRunSettings.control = values_.control;
    for (int i = 0; i < 3; ++i) gRunSettings.formations[i] = values_.formations[static_cast<size_t>(i)];
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.state, MENU_LEAVE);
    if (mode_ == MODE_CONQUEST) gRunSettings.startStage = values_.conquestStage;
    Frames(81);
    ASSERT_EQ(gSceneIndex, SCENE_GAME);
    ASSERT_EQ(gRun.stageIndex, FirstStage());
  }
  int FirstStage() const { return mode_ == MODE_CONQUEST ? values_.conquestStage : 1; }

  // One stage to its end with the heroine's values; the result screen's
  // answers ask for what stage exit then writes.
  void PlayStage(int endReason, bool replayAsked) {
    ResetStageState();
    gReplayInput[gRun.stageIndex].assign(values_.words, 0x0041);
    gPlayer.smallStars = gPlayer.bigStars = gPlayer.burstStars = values_.stars;
    gPlayer.stageScore = values_.starPoints;
    gPlayer.maxChain = values_.maxChain;
    gPlayer.bonusScore = values_.bonus;
    gPlayer.hyperCount = gPlayer.hyperBreaks = values_.eventCount;
    gPlayer.bossesWithoutHyper = gPlayer.misses = values_.eventCount;
    gStage.endReason = endReason;
    TallyStageResult();
    gPlayer.lives = values_.lives;
    gPlayer.rbitCount = values_.rbits;
    gPlayer.extendIndex = values_.extendIndex;
    gConquestSavePending = mode_ == MODE_CONQUEST && endReason != END_GAME_OVER ? 1 : 0;
    gReplaySavePending = replayAsked ? 1 : 0;
    ExitStage();
  }

  LiveValues values_;
  int mode_ = MODE_ARCADE;
};

TEST_P(LiveRecordRangesTest, EveryRecordTheRunStoresIsReadBackAsSound) {
  StartUp();
  SetUpOnThePages();
  PlayStage(END_STAGE_CLEAR, false);
  ASSERT_EQ(gRun.stageIndex, FirstStage() + 1);
  // Arcade: a game over enters the ranking; the replay holds both stages.
  // Conquest: the second stage's replay holds the first one's carry.
  const bool last = gRun.stageIndex == LastStage();
  PlayStage(mode_ == MODE_ARCADE ? END_GAME_OVER : (last ? END_ALL_CLEAR : END_STAGE_CLEAR), true);
  const int rankingRow = gTallyOutcome.rankingRow;

  // Read back as the next start-up and the menus read them.
  ResetSaveData();
  LoadSaveFiles();
  EXPECT_FALSE(HasDamagedSettingSlots());
  EXPECT_FALSE(HasDamagedConquestSaves());
  EXPECT_FALSE(HasDamagedRankingRows());
  if (mode_ == MODE_ARCADE) {
    EXPECT_EQ(gSettingSlots[0].used, 1) << "the slot stored at OK";
    if (rankingRow < RANKING_NOT_PLACED) {
      EXPECT_EQ(gRankings[values_.difficulty][rankingRow].name[0], gRunSettings.name[0]);
    }
  } else {
    EXPECT_EQ(gConquestSaves[0].used, 1) << "the save stored at OK and at each stage exit";
    EXPECT_EQ(gConquestSaves[0].stagesReached, std::min(FirstStage() + 2, LastStage()));
  }
  std::vector<ReplayHeader> headers;
  std::vector<std::wstring> paths;
  ListReplayFiles(&headers, &paths);
  ASSERT_EQ(headers.size(), 1u) << "the replay is listed";
  EXPECT_TRUE(LoadReplayFile(paths[0].c_str()));
}

INSTANTIATE_TEST_SUITE_P(Fields, LiveRecordRangesTest,
                         ::testing::Combine(::testing::ValuesIn(kExtremes),
                                            ::testing::Values(MODE_ARCADE, MODE_CONQUEST)),
                         [](const ::testing::TestParamInfo<std::tuple<LiveExtreme, int>>& info) {
                           return NameFromLabel(std::get<0>(info.param).label) +
                                  (std::get<1>(info.param) == MODE_ARCADE ? "Arcade" : "Conquest");
                         });

}  // namespace
