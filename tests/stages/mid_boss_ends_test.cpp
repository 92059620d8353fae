// The section changes at a mid-boss's end, stage by stage: every run value
// the change resets is given a value other than its reset one first, so
// that a reset left out shows; the values the change leaves alone are
// checked to keep theirs.
#include "play/run_state.h"
#include "stages/stage2/stage2.h"
#include "stages/stage3/stage3.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "support/stage_fixture.h"

namespace {

constexpr int kKept = -1;  // the change leaves the value as it was

struct MidBossEnd {
  int stage;
  int section;    // the mid-boss's section
  int next;       // the section the change enters
  int interval;   // the chain interval after it (kKept: 2 stays)
  int linkLevel;  // the link damage level after it (kKept: 3 stays)
  bool clearsEnemies;
  int hittable;  // the heroine's hittable switch after it (kKept: 1 stays)
};

class MidBossEndTest : public StageTest, public ::testing::WithParamInterface<MidBossEnd> {
 protected:
  void TearDown() override {
    StageTest::TearDown();
    gRun.stageIndex = 0;
  }
};

void PrintTo(const MidBossEnd& end, std::ostream* out) { *out << "stage " << end.stage; }
std::string EndName(const ::testing::TestParamInfo<MidBossEnd>& info) {
  return "Stage" + std::to_string(info.param.stage);
}

TEST_P(MidBossEndTest, TheKillResetsEveryRunValueTheChangeOwns) {
  const MidBossEnd& c = GetParam();
  StartStageOn(c.stage, DIFFICULTY_NORMAL);
  EnterSection(c.section, 700);
  // A wave enemy the mid-boss outlived, and every value the change may reset away from its reset value.
  AppendEnemy(MakeEnemyRecord(NextEnemyId(), 1, 1, 1));
  gStage.bossKilled = 1;
  gStage.bossFormBroken = 1;
  gStage.bossLinkActive = 1;
  gStage.chainTimerRunning = 1;
  gStage.chainInterval = 2;
  gStage.linkDamageLevel = 3;
  gStage.linkDamageFactor = gLinkDamageFactors[3];
  gStage.playerHittable = 1;
  gPlayer.hyper = 1;
  Tick();
  EXPECT_EQ(gStage.stageSection, c.next);
  EXPECT_EQ(gStage.sectionFrame, 1) << "the change set 0, then the step counted";
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossFormBroken, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.chainInterval, c.interval == kKept ? 2 : c.interval);
  EXPECT_EQ(gStage.linkDamageLevel, c.linkLevel == kKept ? 3 : c.linkLevel);
  EXPECT_FLOAT_EQ(gStage.linkDamageFactor, gLinkDamageFactors[c.linkLevel == kKept ? 3 : c.linkLevel]);
  EXPECT_EQ(gStage.playerHittable, c.hittable == kKept ? 1 : c.hittable);
  EXPECT_EQ(gPlayer.hyper, 0) << "the hyper ends";
  EXPECT_EQ(gEnemies.empty(), c.clearsEnemies);
}

// Stage 2's tree and stage 3's hat: the field cleared, the chain back to
// one, the link damage reset. Stage 4's core: bullets and zones cleared but
// the enemies kept, the heroine unhittable; the chain interval and the link
// damage stay. Stage 5's head: the field cleared, the chain back to one.
INSTANTIATE_TEST_SUITE_P(Stages, MidBossEndTest,
                         ::testing::Values(MidBossEnd{2, SECTION_SUB_BOSS, 4, 1, 0, true, kKept},
                                           MidBossEnd{3, SECTION_SUB_BOSS, 7, 1, 0, true, kKept},
                                           MidBossEnd{4, 9, 11, kKept, kKept, false, 0},
                                           MidBossEnd{5, 7, 9, 1, kKept, true, kKept}),
                         EndName);

}  // namespace
