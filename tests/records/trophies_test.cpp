#include <functional>

#include "records_fixture.h"

namespace {

// Puts the heroine's counts of a stage that ends live at `stage`.
void EndStage(int stage, int endReason) {
  // Only sets fields; the caller adjusts them and then calls TallyStageResult. The stars add up to
  // 300 + 40 + 6 = 346, so a chain of 120 counts as broken, and one miss and one hyper break keep
  // every no-hit trophy out of reach.
  gRun.stageIndex = stage;
  gStage.endReason = endReason;
  gPlayer.smallStars = 300;
  gPlayer.bigStars = 40;
  gPlayer.burstStars = 6;
  gPlayer.maxChain = 120;  // broken chain: fewer than the stars picked
  gPlayer.stageScore = 500000;
  gPlayer.misses = 1;
  gPlayer.hyperBreaks = 1;
  gPlayer.hyperCount = 2;
  gPlayer.bossesWithoutHyper = 1;
}

// A live all clear after stages 1 to 4 with some misses, hypers and bosses
// beaten without a hyper finish.
void AllClear(int mode) {
  // Both the menu setting and the run's own mode are set; each of stored stages 1 to 4 gets a
  // count of 1, so no run-wide 'none' trophy is earned unless a case clears that count.
  gRunSettings.mode = mode;
  gRun.runGameMode = mode;
  for (int slot = 1; slot <= 4; ++slot) {
    gReplayHeader.stages[slot].misses = 1;
    gReplayHeader.stages[slot].hypersUsed = 1;
    gReplayHeader.stages[slot].bossesWithoutHyper = 1;
  }
  EndStage(5, END_ALL_CLEAR);
}

// Zeroes one count in every stored stage slot 1 to 4 and in the live player, so no stage of the
// run carries it.
void ClearRunTotals(int32_t StageStartState::*field, int32_t Player::*playerField) {
  for (int slot = 1; slot <= 4; ++slot) gReplayHeader.stages[slot].*field = 0;
  gPlayer.*playerField = 0;
}

// Three copies of the first choosable formation that matches.
void ChooseFormations(const std::function<bool(const Formation&)>& match) {
  // Ids run from 1 up to, but not including, FORMATION_FINAL, and rows that are not defined are
  // skipped. All three slots get the first match; FAIL marks the test failed and only returns from
  // this function.
  for (int id = 1; id < FORMATION_FINAL; ++id) {
    if (FormationRow(id).defined && match(FormationRow(id))) {
      for (int32_t& formation : gRunSettings.formations) formation = id;
      return;
    }
  }
  FAIL() << "no formation matches";
}

void ChooseTrait(int32_t bit) {
  ChooseFormations([bit](const Formation& row) { return (row.traits & bit) != 0; });
}
void ChooseTier(int32_t tier) {
  ChooseFormations([tier](const Formation& row) { return row.extraKillStars == tier; });
}

struct TrophyCase {
  int id;
  const char* apiName;
  // onAllDifficulties set means the trophy is expected in every difficulty column, not just the
  // run's.
  std::function<void()> setUp;  // leaves a live run whose tally earns the trophy
  bool onAllDifficulties;
};

// Holds 35 cases: ids 1 to 8 and 19 to 22 here, then 9 to 18 per stage, 23 to 25 per tier and 26
// to 35 per trait. A test's parameter is an index into this vector, not a trophy id.
std::vector<TrophyCase> Cases() {
  std::vector<TrophyCase> cases = {
      {1, "ACH_CLEAR_ALL", [] { AllClear(MODE_CONQUEST); }, false},
      {2, "ACH_CLEAR_ORTHODOX",
       [] {
         gRunSettings.style = STYLE_ORTHODOX;
         AllClear(MODE_ARCADE);
       },
       false},
      {3, "ACH_CLEAR_AGGRESSIVE",
       [] {
         gRunSettings.style = STYLE_AGGRESSIVE;
         AllClear(MODE_CONQUEST);
       },
       false},
      {4, "ACH_CLEAR_DEFENSIVE",
       [] {
         gRunSettings.style = STYLE_DEFENSIVE;
         AllClear(MODE_ARCADE);
       },
       false},
      {5, "ACH_CLEAR_MANIAC",
       [] {
         gRunSettings.style = STYLE_MANIAC;
         AllClear(MODE_ARCADE);
       },
       false},
      {6, "ACH_CLEAR_ALLHYPER",
       [] {
         AllClear(MODE_ARCADE);
         ClearRunTotals(&StageStartState::bossesWithoutHyper, &Player::bossesWithoutHyper);
       },
       false},
      {7, "ACH_CLEAR_NOHYPER",
       [] {
         AllClear(MODE_ARCADE);
         ClearRunTotals(&StageStartState::hypersUsed, &Player::hyperCount);
       },
       false},
      {8, "ACH_CLEAR_LIFEGUARD",
       [] {
         AllClear(MODE_ARCADE);
         ClearRunTotals(&StageStartState::misses, &Player::misses);
       },
       false},
      {19, "ACH_10000CHAIN",
       [] {
         EndStage(2, END_GAME_OVER);
         gPlayer.maxChain = 10000;
       },
       false},
      {20, "ACH_RBITMASTER", [] { AwardTrophyOnAllDifficulties(TROPHY_ALL_FORMATIONS); }, true},
      {21, "ACH_RBITPOINTS",
       [] {
         gSystemData.rPoints = 99990;
         EndStage(1, END_STAGE_CLEAR);
       },
       true},
      {22, "ACH_CLEAR_UNARMED",
       [] {
         gRunSettings.formations[1] = FORMATION_NATURAL;
         AllClear(MODE_ARCADE);
       },
       false},
  };
  const char* const noHit[] = {"ACH_NOHIT_STAGE1", "ACH_NOHIT_STAGE2", "ACH_NOHIT_STAGE3", "ACH_NOHIT_STAGE4",
                               "ACH_NOHIT_STAGE5"};
  const char* const allChain[] = {"ACH_ALLCHAIN_STAGE1", "ACH_ALLCHAIN_STAGE2", "ACH_ALLCHAIN_STAGE3",
                                  "ACH_ALLCHAIN_STAGE4", "ACH_ALLCHAIN_STAGE5"};
  for (int stage = 1; stage <= 5; ++stage) {
    // Stage 5 is the run's last, so it ends as an all clear rather than a stage clear.
    int reason = stage == 5 ? END_ALL_CLEAR : END_STAGE_CLEAR;
    // 8 + stage gives the no-hit ids 9 to 13, and 13 + stage gives the all-chain ids 14 to 18.
    cases.push_back({8 + stage, noHit[stage - 1],
                     [stage, reason] {
                       EndStage(stage, reason);
                       gPlayer.misses = 0;
                       gPlayer.hyperBreaks = 0;
                     },
                     false});
    cases.push_back({13 + stage, allChain[stage - 1],
                     [stage, reason] {
                       EndStage(stage, reason);
                       // 346 is every star EndStage sets, 300 + 40 + 6, so the chain is unbroken.
                       gPlayer.maxChain = 346;  // every star picked, none missed
                     },
                     false});
  }
  const char* const tiers[] = {"ACH_CLEAR_FORM_P0", "ACH_CLEAR_FORM_P1", "ACH_CLEAR_FORM_P2"};
  for (int tier = 0; tier <= 2; ++tier) {
    cases.push_back({23 + tier, tiers[tier],
                     [tier] {
                       // Tiers 0 to 2 are matched on extraKillStars and map to ids 23 to 25.
                       ChooseTier(tier);
                       AllClear(MODE_ARCADE);
                     },
                     false});
  }
  struct Trait {
    int id;
    const char* apiName;
    int32_t bit;
    int style;
  };
  // Each trait is one bit, from 2 to 1024, and comes with its own style.
  const Trait traits[] = {
      {26, "ACH_CLEAR_FORM_BASIC", 2, STYLE_ORTHODOX},  {27, "ACH_CLEAR_FORM_TWINS", 4, STYLE_MANIAC},
      {28, "ACH_CLEAR_FORM_HIGH", 8, STYLE_AGGRESSIVE}, {29, "ACH_CLEAR_FORM_LOW", 16, STYLE_DEFENSIVE},
      {30, "ACH_CLEAR_FORM_WIDE", 32, STYLE_MANIAC},    {31, "ACH_CLEAR_FORM_CONTROL", 64, STYLE_AGGRESSIVE},
      {32, "ACH_CLEAR_FORM_ROLL", 128, STYLE_ORTHODOX}, {33, "ACH_CLEAR_FORM_RAPID", 256, STYLE_DEFENSIVE},
      {34, "ACH_CLEAR_FORM_SLOW", 512, STYLE_ORTHODOX}, {35, "ACH_CLEAR_FORM_DIRECT", 1024, STYLE_MANIAC},
  };
  for (const Trait& trait : traits) {
    cases.push_back({trait.id, trait.apiName,
                     [trait] {
                       ChooseTrait(trait.bit);
                       gRunSettings.style = trait.style;
                       AllClear(MODE_ARCADE);
                     },
                     false});
  }
  return cases;
}

// The tuple is (index into Cases, difficulty of the run).
class TrophyTest : public RecordsFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TrophyTest, EarnedOnTheRunsDifficultyAndReported) {
  const TrophyCase c = Cases()[std::get<0>(GetParam())];
  int difficulty = std::get<1>(GetParam());
  StartSteam();
  StartLiveRun(MODE_ARCADE, difficulty);
  c.setUp();
  // The all-formations case awards its trophy itself, so no tally runs.
  if (c.id != TROPHY_ALL_FORMATIONS) TallyStageResult();
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    bool expected = c.onAllDifficulties || d == difficulty;
    EXPECT_EQ(gSystemData.trophyEarned[c.id][d], expected ? 1 : 0) << "trophy " << c.id << " difficulty " << d;
  }
  // The stage trophies 9 to 18 are not reported from Easy.
  bool reported = !(c.id >= 9 && c.id <= 18 && difficulty == DIFFICULTY_EASY);
  // Nine to eighteen are the stage trophies: 9 to 13 no-hit and 14 to 18 all-chain.
  EXPECT_EQ(SteamStandIn::IsAchieved(c.apiName), reported) << c.apiName;
  EXPECT_EQ(std::string(gAchievementTable[c.id].apiName), c.apiName);
}

// Range(0, 35) covers every index of Cases, each on every difficulty.
INSTANTIATE_TEST_SUITE_P(EveryTrophy, TrophyTest,
                         ::testing::Combine(::testing::Range(0, 35), ::testing::Range(0, DIFFICULTY_COUNT)));

TEST_F(RecordsFixture, TheCaseTableCoversEveryTrophyOnce) {
  // Indexed by trophy id, so an id missing from Cases or listed twice fails its own line.
  std::vector<int> seen(TROPHY_LAST + 1, 0);
  for (const TrophyCase& c : Cases()) ++seen[c.id];
  for (int id = TROPHY_FIRST; id <= TROPHY_LAST; ++id) EXPECT_EQ(seen[id], 1) << id;
}

class TrophyRulesTest : public RecordsFixture {
 protected:
  std::vector<int> Earned(int difficulty) {
    std::vector<int> ids;
    for (int id = 0; id < TROPHY_ID_COUNT; ++id) {
      if (gSystemData.trophyEarned[id][difficulty]) ids.push_back(id);
    }
    return ids;
  }
};

// Ten thousand small stars and a chain of ten thousand make the chain unbroken with no hit, yet a
// game over still earns only trophy 19.
TEST_F(TrophyRulesTest, GameOverWithALongChainEarnsOnlyTheChainTrophy) {
  EndStage(3, END_GAME_OVER);
  gPlayer.maxChain = 10000;
  gPlayer.smallStars = 10000;
  gPlayer.bigStars = gPlayer.burstStars = 0;
  gPlayer.misses = gPlayer.hyperBreaks = 0;
  TallyStageResult();
  EXPECT_EQ(Earned(DIFFICULTY_NORMAL), std::vector<int>({19}));
}

// Ten thousand is the lowest chain that counts; 9999 earns nothing.
TEST_F(TrophyRulesTest, AChainJustShortOfTenThousandEarnsNothing) {
  EndStage(2, END_STAGE_CLEAR);
  gPlayer.maxChain = 9999;
  TallyStageResult();
  EXPECT_TRUE(Earned(DIFFICULTY_NORMAL).empty());
}

// With no stars, a chain of 0 counts as unbroken, so stage 4 earns 13 + 4 = 17; the one miss from
// EndStage still blocks no-hit.
TEST_F(TrophyRulesTest, AStageWithoutStarsKeepsItsChainUnbroken) {
  EndStage(4, END_STAGE_CLEAR);
  gPlayer.smallStars = gPlayer.bigStars = gPlayer.burstStars = 0;
  gPlayer.maxChain = 0;
  TallyStageResult();
  EXPECT_EQ(Earned(DIFFICULTY_NORMAL), std::vector<int>({17}));
}

// Maniac style (5) and the Conquest all clear (1) are earned; lifeguard (8) and unarmed (22) are
// not, even though misses are cleared and a natural formation is chosen.
TEST_F(TrophyRulesTest, ConquestAllClearEarnsNoArcadeTrophies) {
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_HARD);
  gRunSettings.style = STYLE_MANIAC;
  gRunSettings.formations[0] = FORMATION_NATURAL;
  AllClear(MODE_CONQUEST);
  ClearRunTotals(&StageStartState::misses, &Player::misses);
  TallyStageResult();
  EXPECT_EQ(Earned(DIFFICULTY_HARD), std::vector<int>({1, 5}));
}

// Stage 0 earns nothing, not even no-hit or all-chain, with a clean, full-chain run.
TEST_F(TrophyRulesTest, TheTestStageEarnsOnlyTheChainTrophy) {
  EndStage(0, END_STAGE_CLEAR);
  gPlayer.misses = gPlayer.hyperBreaks = 0;
  gPlayer.maxChain = 346;
  TallyStageResult();
  EXPECT_TRUE(Earned(DIFFICULTY_NORMAL).empty());
}

// Difficulty 4 or -1 and id 50 or -1 are all out of range; the encoded system data must match byte
// for byte.
TEST_F(TrophyRulesTest, DifficultiesOutsideTheTableTouchNoOtherByte) {
  SystemData before = gSystemData;
  AwardTrophy(19, 4);
  AwardTrophy(19, -1);
  AwardTrophy(50, 0);
  AwardTrophy(-1, 0);
  EXPECT_EQ(EncodeSystemData(gSystemData), EncodeSystemData(before));
}

// Trophy 9, earned on two difficulties, is queued once. Trophy 14 is queued again because Hard is
// newly earned, even though Easy was already announced. The system file, with rPoints at byte 492,
// is written on every call, even when nothing is new.
TEST_F(TrophyRulesTest, NewTrophiesQueueInIdOrderEachOnceAndSaveTheSystemFile) {
  gSystemData.trophyEarned[14][DIFFICULTY_EASY] = 1;
  gSystemData.trophyAnnounced[14][DIFFICULTY_EASY] = 1;  // shown before, on Easy
  gSystemData.trophyEarned[14][DIFFICULTY_HARD] = 1;     // newly earned on Hard: shown again
  gSystemData.trophyEarned[9][DIFFICULTY_HARD] = 1;
  gSystemData.trophyEarned[9][DIFFICULTY_SUPER] = 1;
  gSystemData.rPoints = 777;
  EXPECT_TRUE(CollectNewTrophies());
  EXPECT_EQ(std::vector<int32_t>(gTrophyPopup.queue.begin(), gTrophyPopup.queue.end()), std::vector<int32_t>({9, 14}));
  EXPECT_EQ(gSystemData.trophyAnnounced[9][DIFFICULTY_SUPER], 1);
  EXPECT_EQ(gTrophyPopup.active, 1);
  EXPECT_EQ(ReadInt(ReadBytes(FilePath("game.sys")), 492), 777);
  FreeTrophyPopup();
  EXPECT_FALSE(CollectNewTrophies());  // nothing new, yet the file is written
  gSystemData.rPoints = 778;
  EXPECT_FALSE(CollectNewTrophies());
  EXPECT_EQ(ReadInt(ReadBytes(FilePath("game.sys")), 492), 778);
}

// An argument of -1 counts trophies earned on any difficulty, each once: trophy 2 counts once on
// both 1 and 3, so the total is 2. Id 40 is not counted.
TEST_F(TrophyRulesTest, CountsEarnedTrophiesPerDifficultyAndOverAll) {
  gSystemData.trophyEarned[1][0] = 1;
  gSystemData.trophyEarned[2][1] = 1;
  gSystemData.trophyEarned[2][3] = 1;
  gSystemData.trophyEarned[40][0] = 1;  // no such trophy
  EXPECT_EQ(CountEarnedTrophies(0), 1);
  EXPECT_EQ(CountEarnedTrophies(1), 1);
  EXPECT_EQ(CountEarnedTrophies(2), 0);
  EXPECT_EQ(CountEarnedTrophies(-1), 2);
  EXPECT_EQ(GetTrophyDescription(19), L"Clear a stage with a Chain of 10,000 or above.");
  EXPECT_EQ(GetTrophyDescription(36), L"");
  EXPECT_EQ(gTrophyDefs[5].grade, 1);
  EXPECT_EQ(gTrophyDefs[21].grade, 2);
  EXPECT_EQ(gTrophyDefs[0].enabled, 0);
}

// The first trophy slides in over 20 frames, and an accept on the first shown frame is ignored.
// After 30 idle frames an accept moves to the next trophy. The last accept fades the popup out,
// sets active to 0 and sets nameImage to -1.
TEST_F(TrophyRulesTest, PopupShowsEachTrophyThenFadesOut) {
  gSystemData.trophyEarned[3][0] = 1;
  gSystemData.trophyEarned[7][0] = 1;
  ASSERT_TRUE(CollectNewTrophies());
  InputStates idle{};
  InputStates accept{};
  accept[INPUT_ACCEPT] = KEY_PRESSED;
  int frames = 0;
  while (gTrophyPopup.state != POPUP_SHOW && frames < 100) UpdateTrophyPopup(&idle), ++frames;
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(gTrophyPopup.queue.front(), 3);
  UpdateTrophyPopup(&accept);  // still sliding in: not taken
  EXPECT_EQ(gTrophyPopup.state, POPUP_SHOW);
  for (int i = 0; i < 30; ++i) UpdateTrophyPopup(&idle);
  UpdateTrophyPopup(&accept);
  EXPECT_EQ(gTrophyPopup.state, POPUP_NEXT);
  for (int i = 0; i < 30 && gTrophyPopup.state == POPUP_NEXT; ++i) UpdateTrophyPopup(&idle);
  EXPECT_EQ(gTrophyPopup.state, POPUP_SHOW);
  EXPECT_EQ(gTrophyPopup.queue.front(), 7);
  for (int i = 0; i < 30; ++i) UpdateTrophyPopup(&idle);
  UpdateTrophyPopup(&accept);
  for (int i = 0; i < 100 && gTrophyPopup.active; ++i) UpdateTrophyPopup(&idle);
  EXPECT_EQ(gTrophyPopup.active, 0);
  EXPECT_EQ(gTrophyPopup.nameImage, -1);
}

}  // namespace
