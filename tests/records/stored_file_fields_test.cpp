// The files a stage's end writes, read back byte by byte: the system data of
// the trophy step, the rankings of a run's end, the Conquest progress and the
// replays of stage exit. Each flow runs as the game runs it (the run start,
// the tally, the result screen answered with the keys, stage exit) with
// values that differ from each other and from the defaults, on a fixed
// clock, and every field is checked at its offset with literal values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/input.h"
#include "ingame/ingame_scene.h"
#include "platform/code_page.h"
#include "records_fixture.h"
#include "support/stored_fields.h"

namespace {

// Q U E N M A R in the letter codes of the name grid.
constexpr int64_t kName[NAME_LENGTH] = {16, 20, 4, 13, 12, 0, 17};

// Thursday, 7 March 2024, 14:05:09 local time.
std::tm FixedMoment() {
  std::tm when = {};
  when.tm_year = 124;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_wday = 4;
  when.tm_yday = 66;
  return when;
}

std::vector<uint8_t> NameBytes() {
  return Le32s({kName[0], kName[1], kName[2], kName[3], kName[4], kName[5], kName[6]});
}

void Put(std::vector<uint8_t>* file, size_t offset, const std::vector<uint8_t>& bytes) {
  if (file->size() < offset + bytes.size()) file->resize(offset + bytes.size(), 0);
  std::memcpy(file->data() + offset, bytes.data(), bytes.size());
}

void PutStage(std::vector<uint8_t>* file, size_t offset, std::initializer_list<int64_t> values13, uint8_t cleared) {
  Put(file, offset, Le32s(values13));
  Put(file, offset + 52, {cleared, 0, 0, 0});
}

class StoredFileFieldsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    HeadlessInput().FixLocalTime(FixedMoment());
    gConfig.skipDialogue = 1;
  }

  // Ten Conquest saves: number 1 used and used last, number 4 (the one
  // played) used, Maniac on Super, stages 1 and 2 cleared and a stale result in slots 4
  // and 5; the others empty.
  void PrepareConquestFile() {
    std::vector<uint8_t> file(10 * 636, 0);
    const size_t one = 636;
    Put(&file, one, {1, 0, 0, 0});
    Put(&file, one + 4, Le32s({1, 1300}));
    Put(&file, one + 12, {1, 0, 0, 0});
    Put(&file, one + 16, Le32s({1, 2, 3, 50, 50, 50, 50}));
    Put(&file, one + 44, Le32(1));
    Put(&file, one + 52, Le32s({0, 1, 2, 4, 0, 1}));
    for (size_t slot = 0; slot < 10; ++slot) PutStage(&file, one + 76 + 56 * slot, {2, 6}, 0);
    const size_t four = 4 * 636;
    Put(&file, four, {1, 0, 0, 0});
    Put(&file, four + 4, Le32s({1, 1300}));
    Put(&file, four + 16, NameBytes());
    Put(&file, four + 44, Le32(4));
    Put(&file, four + 48, {1, 0, 0, 0});
    Put(&file, four + 52, Le32s({2, 8, 12, 5, 3, 3}));
    const size_t stages = four + 76;
    PutStage(&file, stages + 56 * 0, {2, 6}, 0);
    PutStage(&file, stages + 56 * 1, {2, 6, 0, 0, 111111, 222, 333, 44, 5, 6, 1, 2, 3}, 1);
    PutStage(&file, stages + 56 * 2, {3, 8, 2, 111111, 123456, 321, 400, 50, 6, 2, 0, 1, 0}, 1);
    PutStage(&file, stages + 56 * 3, {4, 9, 3, 123456}, 0);
    PutStage(&file, stages + 56 * 4, {5, 10, 4, 0, 777, 7, 7, 7, 7, 7, 7, 7, 7}, 1);
    PutStage(&file, stages + 56 * 5, {2, 6, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 1);
    for (size_t slot = 6; slot < 10; ++slot) PutStage(&file, stages + 56 * slot, {2, 6}, 0);
    WriteBytes(FilePath("game.cnq"), file);
  }

  // The run settings as the menu hands them to the run start.
  void StartRun(int mode, int difficulty, int stage, int style, std::initializer_list<int32_t> formations) {
    gRunSettings = RunSettings{};
    gRunSettings.mode = mode;
    gRunSettings.playMode = PLAY_LIVE;
    gRunSettings.difficulty = difficulty;
    gRunSettings.conquestSave = 4;
    for (int i = 0; i < NAME_LENGTH; ++i) gRunSettings.name[i] = static_cast<int32_t>(kName[i]);
    gRunSettings.startStage = stage;
    gRunSettings.style = style;
    gRunSettings.slow = 1;
    gRunSettings.control = 2;
    std::copy(formations.begin(), formations.end(), gRunSettings.formations);
    PrepareRunStart();
    ResetStageState();
  }

  // What the heroine brought to the stage's end, and the words recorded on the way.
  void EndStage(int endReason, std::vector<uint16_t> words, int small, int big, int burst, int points, int chain,
                int bonus, int hypers, int bossesWithoutHyper, int misses, int hypersBroken) {
    gReplayInput[gStageIndex] = std::move(words);
    HeroineTally(small, big, burst, points, chain, bonus);
    gPlayer.hyperCount = hypers;
    gPlayer.bossesWithoutHyper = bossesWithoutHyper;
    gPlayer.misses = misses;
    gPlayer.hyperBreaks = hypersBroken;
    gEndReason = endReason;
    TallyStageResult();
  }

  // Steps the result screen as the in-game scene does until it closes,
  // answering every question yes with the keys: left, then accept.
  void AnswerResultScreenYes() {
    for (int frame = 0; frame < 1000 && gResultScreen.active; ++frame) {
      gPlayUiInput = InputStates{};
      const int state = gResultScreen.state;
      const bool asks = state == RESULT_ASK_PROGRESS || state == RESULT_ASK_REPLAY;
      if (frame % 2 == 0 && asks) gPlayUiInput[gResultScreen.yesNo == 0 ? INPUT_ACCEPT : INPUT_LEFT] = KEY_PRESSED;
      if (frame % 2 == 0 && !asks) gPlayUiInput[INPUT_ACCEPT] = KEY_PRESSED;
      UpdateResultScreen();
    }
    gPlayUiInput = InputStates{};
    ASSERT_EQ(gResultScreen.active, 0);
  }

  void LeaveStage(int lives, int rbits, int extendIndex) {
    gPlayer.lives = lives;
    gPlayer.rbitCount = rbits;
    gPlayer.extendIndex = extendIndex;
    ExitStage();
  }

  // The text trailer after the header and `words` words, read back from code page 932.
  static std::wstring Trailer(const std::vector<uint8_t>& file, size_t words) {
    const size_t start = 688 + 2 * words;
    std::wstring text;
    if (file.size() > start) {
      EXPECT_TRUE(CodePageToWide(std::string(file.begin() + start, file.end()), 932, &text));
    }
    return text;
  }
};

constexpr wchar_t kTrailerEnd[] =
    L"\r\n---------------------------------------------------------------------------\r\n"
    L"※注意　：このファイルを保存し直すとデータが破損する場合があります。\r\n"
    L"　　　　　テキストエディタ等による編集は行わないでください。\r\n";

// A live Arcade run on Super, Maniac: stage 1 cleared, a game over in stage 2, the
// replay saved from the stage list. Stage 1: 65000 (50000 + 50 x 100 +
// 10000); stage 2: 30000 (25000 + 50 x 60 + 2000); the total 95000 ranks
// second on Super, behind the default 100000.
TEST_F(StoredFileFieldsTest, AnArcadeRunsEndWritesItsRankingRowAndItsReplayFieldByField) {
  LoadSaveFiles();
  StartRun(MODE_ARCADE, DIFFICULTY_SUPER, 1, STYLE_MANIAC, {7, 10, 3});
  EndStage(END_STAGE_CLEAR, {0x0040, 0x0041, 0x2000}, 61, 30, 10, 50000, 100, 10000, 2, 1, 1, 0);
  AnswerResultScreenYes();
  LeaveStage(4, 11, 5);
  ASSERT_EQ(gStageIndex, 2);
  ResetStageState();
  EndStage(END_GAME_OVER, {0x0008, 0x0100, 0x8001, 0x1234}, 20, 0, 0, 25000, 60, 2000, 0, 0, 3, 1);
  AnswerResultScreenYes();
  LeaveStage(0, 3, 5);

  const std::vector<uint8_t> rankings = ReadBytes(FilePath("game.rkg"));
  ASSERT_EQ(rankings.size(), 1936u);
  const std::vector<uint8_t> noName = Le32s({13, 14, 50, 13, 0, 12, 4});
  const size_t super = 3 * 11 * 44;
  ExpectFields(rankings, {
                             {"Super row 0 name", super, noName},
                             {"Super row 0 score", super + 28, Le32(100000)},
                             {"Super row 0 formations", super + 32, Le32s({1, 2, 4})},
                             {"Super row 1 name", super + 44, NameBytes()},
                             {"Super row 1 score", super + 44 + 28, Le32(95000)},
                             {"Super row 1 formations", super + 44 + 32, Le32s({7, 10, 3})},
                             {"Super row 2 name", super + 88, noName},
                             {"Super row 2 score", super + 88 + 28, Le32(90000)},
                             {"Super row 10 score", super + 440 + 28, Le32(10000)},
                             {"Hard row 1 score", 2 * 11 * 44 + 44 + 28, Le32(90000)},
                             {"Hard row 10 score", 2 * 11 * 44 + 440 + 28, Le32(0)},
                         });

  const std::vector<uint8_t> replay = ReadBytes(Folder() + "/replay/zuli2_000.rpl");
  std::vector<StoredField> fields = {
      {"valid", 0, Le32(1)},
      {"version", 4, Le32(1300)},
      {"name", 8, NameBytes()},
      {"year", 36, Le32(2024)},
      {"month", 40, Le32(3)},
      {"day", 44, Le32(7)},
      {"formations", 48, Le32s({7, 10, 3})},
      {"mode", 60, Le32(1)},
      {"difficulty", 64, Le32(3)},
      {"control", 68, Le32(2)},
      {"slow and padding", 72, {1, 0, 0, 0}},
      {"style", 76, Le32(4)},
      {"dialogue skip and padding", 80, {1, 0, 0, 0}},
      {"word counts", 84, Le32s({0, 3, 4, 0, 0, 0, 0, 0, 0, 0})},
      {"total score", 684, Le32(95000)},
      {"words of stages 1 and 2",
       688,
       {0x40, 0x00, 0x41, 0x00, 0x00, 0x20, 0x08, 0x00, 0x00, 0x01, 0x01, 0x80, 0x34, 0x12}},
  };
  for (const auto& slot :
       {StageRecordFields("slot 0", 124, {2, 6}, 0),
        StageRecordFields("slot 1", 124 + 56, {2, 6, 0, 0, 65000, 100, 61, 30, 10, 2, 1, 1, 0}, 1),
        StageRecordFields("slot 2", 124 + 112, {4, 11, 5, 65000, 30000, 60, 20, 0, 0, 0, 0, 3, 1}, 0),
        StageRecordFields("slot 3", 124 + 168, {2, 6}, 0), StageRecordFields("slot 9", 124 + 504, {2, 6}, 0)}) {
    fields.insert(fields.end(), slot.begin(), slot.end());
  }
  ExpectFields(replay, fields, "replay ");
  EXPECT_EQ(Trailer(replay, 7), std::wstring(L"-FILE INFO.\r\n"
                                             L"■Version:\tSkyvelle - Vortane!! 1.4\r\n"
                                             L"■Time:\t\tThu Mar  7 14:05:09 2024\r\n"
                                             L"\r\n"
                                             L"-GAME INFO.\r\n"
                                             L"■GameMode:\tアーケード\r\n"
                                             L"■GameMode:\tスーパー\r\n"
                                             L"■Style:\tマニアック\r\n"
                                             L"■FormationA:\tツインカノン\r\n"
                                             L"■FormationB:\tウォール\r\n"
                                             L"■FormationC:\tオービット\r\n"
                                             L"■TotalScore:\t     95000 point\r\n"
                                             L"―Stage1:\tScore     65000 point\t  100 chain\r\n"
                                             L"―Stage2:\tScore     30000 point\t   60 chain\r\n") +
                                    kTrailerEnd);
}

// A live Conquest run of save 4 on Super clears stage 3 without a hit: 286000
// points (250000 + 50 x 120 + 30000), 14 R-points (2 x (200 / 100 + 30000 /
// 10000 + 250000 / 100000)) and the no-hit trophy of stage 3 (11) on Super.
// Both prompts are answered yes.
TEST_F(StoredFileFieldsTest, AConquestStageClearWritesTheSystemDataTheProgressAndTheStageReplayFieldByField) {
  WriteBytes(FilePath("game.sys"), SystemFileWithEveryField(1));
  PrepareConquestFile();
  LoadSaveFiles();
  StartRun(MODE_CONQUEST, DIFFICULTY_SUPER, 3, STYLE_MANIAC, {8, 12, 5});
  EndStage(END_STAGE_CLEAR, {0x0001, 0x0002, 0x0004, 0x0100, 0x4000}, 150, 40, 10, 250000, 120, 30000, 3, 2, 0, 0);
  AnswerResultScreenYes();
  LeaveStage(5, 11, 6);

  const std::vector<uint8_t> system = ReadBytes(FilePath("game.sys"));
  ASSERT_EQ(system.size(), 500u);
  ExpectFields(system, SystemFileFields(SystemOwnedPattern(), {9 * 4 + 1, 11 * 4 + 3, 20 * 4 + 3, 35 * 4 + 0}, 4335, 1),
               "system data ");

  const std::vector<uint8_t> saves = ReadBytes(FilePath("game.cnq"));
  ASSERT_EQ(saves.size(), 6360u);
  const size_t four = 4 * 636;
  std::vector<StoredField> fields = {
      {"save 1 last used", 636 + 12, {0, 0, 0, 0}},
      {"save 1 name", 636 + 16, Le32s({1, 2, 3, 50, 50, 50, 50})},
      {"used and padding", four, {1, 0, 0, 0}},
      {"valid", four + 4, Le32(1)},
      {"version", four + 8, Le32(1300)},
      {"last used and padding", four + 12, {1, 0, 0, 0}},
      {"name", four + 16, NameBytes()},
      {"style", four + 44, Le32(4)},
      {"slow and padding", four + 48, {1, 0, 0, 0}},
      {"control", four + 52, Le32(2)},
      {"formations", four + 56, Le32s({8, 12, 5})},
      {"difficulty", four + 68, Le32(3)},
      {"stages reached", four + 72, Le32(4)},
  };
  const size_t stages = four + 76;
  for (const auto& slot :
       {StageRecordFields("slot 0", stages, {2, 6}, 0),
        StageRecordFields("slot 1", stages + 56, {2, 6, 0, 0, 111111, 222, 333, 44, 5, 6, 1, 2, 3}, 1),
        StageRecordFields("slot 2", stages + 112, {3, 8, 2, 111111, 123456, 321, 400, 50, 6, 2, 0, 1, 0}, 1),
        StageRecordFields("slot 3", stages + 168, {4, 9, 3, 123456, 286000, 120, 150, 40, 10, 3, 2, 0, 0}, 1),
        StageRecordFields("slot 4", stages + 224, {5, 11, 6, 286000, 0, 0, 0, 0, 0, 7, 7, 7, 7}, 0),
        StageRecordFields("slot 5", stages + 280, {2, 6, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 0),
        StageRecordFields("slot 9", stages + 504, {2, 6}, 0)}) {
    fields.insert(fields.end(), slot.begin(), slot.end());
  }
  ExpectFields(saves, fields, "Conquest save ");

  // The stage replay holds stage 3's words only; the other slots keep their records.
  const std::vector<uint8_t> replay = ReadBytes(Folder() + "/replay/zuli2_000.rpl");
  std::vector<StoredField> replayFields = {
      {"year", 36, Le32(2024)},
      {"month", 40, Le32(3)},
      {"day", 44, Le32(7)},
      {"formations", 48, Le32s({8, 12, 5})},
      {"mode", 60, Le32(2)},
      {"difficulty", 64, Le32(3)},
      {"word counts", 84, Le32s({0, 0, 0, 5, 0, 0, 0, 0, 0, 0})},
      {"total score", 684, Le32(286000)},
      {"words of stage 3", 688, {0x01, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x40}},
  };
  for (const auto& slot :
       {StageRecordFields("slot 2", 124 + 112, {3, 8, 2, 111111, 123456, 321, 400, 50, 6, 2, 0, 1, 0}, 1),
        StageRecordFields("slot 3", 124 + 168, {4, 9, 3, 123456, 286000, 120, 150, 40, 10, 3, 2, 0, 0}, 1),
        StageRecordFields("slot 4", 124 + 224, {5, 10, 4, 0, 777, 7, 7, 7, 7, 7, 7, 7, 7}, 1)}) {
    replayFields.insert(replayFields.end(), slot.begin(), slot.end());
  }
  ExpectFields(replay, replayFields, "stage replay ");
  const std::wstring trailer = Trailer(replay, 5);
  EXPECT_NE(trailer.find(L"■Time:\t\tThu Mar  7 14:05:09 2024\r\n\r\n-GAME INFO.\r\n■GameMode:\t攻略モード\r\n"
                         L"■GameMode:\tスーパー\r\n■Style:\tマニアック\r\n"),
            std::wstring::npos)
      << trailer;
  EXPECT_NE(trailer.find(L"■TotalScore:\t    286000 point\r\n―Stage3:\tScore    286000 point\t  120 chain\r\n\r\n---"),
            std::wstring::npos)
      << trailer;
}

}  // namespace
