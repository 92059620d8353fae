/*
 * Tests how PoseEnemyChildren places enemy parts relative to their parents in the shared gEnemies
 * list. A parent names its parts in childIds, and each part names its parentId and a partMode:
 * rigid, offset, free or a motion-curve index. Posing starts at a given index and works down the
 * chain, so a grandchild uses its parent's new pose. Curve parts read dx and angle from
 * gPartMotionCurves at curveTime, which each pose advances. The last test runs the test stage's
 * spawned enemy through UpdateEnemies.
 */
#include <cmath>
#include <vector>

#include "play_core_fixture.h"

namespace {

class EnemyPartsTest : public PlayCoreTest {
 protected:
  void SetUp() override { PlayCoreTest::SetUp(); }

  static Enemy Root(int id, Point pos, float angle) {
    Enemy e = MakeEnemyRecord(id, 3, 1, 1);
    e.pos = pos;
    e.angle = angle;
    return e;
  }

  // The pivot defaults to zero and the angle starts at 0, so a part's offsets are turned only by
  // what its mode takes from the parent.
  static Enemy Part(int id, int parentId, int mode, Point mount, Point pivot = {0, 0}) {
    Enemy e = MakeEnemyRecord(id, 3, 2, 1);
    e.parentId = parentId;
    e.partMode = mode;
    e.mount = mount;
    e.pivot = pivot;
    e.angle = 0.0f;
    return e;
  }

  // Poses the part of a root at the origin facing angle 0 once per frame.
  static std::vector<float> CurveDx(int curve, int frames) {
    gEnemies.clear();
    Enemy root = Root(101, {0, 0}, 0.0f);
    root.childIds[0] = 102;
    AppendEnemy(root);
    AppendEnemy(Part(102, 101, curve, {0, 0}));
    std::vector<float> dx;
    for (int i = 0; i < frames; ++i) {
      // dx[i] is read at curve time i, and curveTime ends at the frame count, wrapped for looping
      // curves.
      PoseEnemyChildren(0, -1);
      dx.push_back(gEnemies[1].pos.x);
    }
    return dx;
  }
};

// With no offsets, a rigid part copies its parent's position and scale, and copies the parent's
// angle into both angle and baseAngle.
TEST_F(EnemyPartsTest, ARigidPartWithoutOffsetsSitsOnItsParent) {
  Enemy root = Root(101, {40, -30}, 1.0f);
  root.scale = 1.5f;
  root.childIds[2] = 102;
  AppendEnemy(root);
  AppendEnemy(Part(102, 101, PART_RIGID, {0, 0}));
  PoseEnemyChildren(0, -1);
  const Enemy& part = gEnemies[1];
  EXPECT_FLOAT_EQ(part.pos.x, 40.0f);
  EXPECT_FLOAT_EQ(part.pos.y, -30.0f);
  EXPECT_FLOAT_EQ(part.angle, 1.0f);
  EXPECT_FLOAT_EQ(part.baseAngle, 1.0f);
  EXPECT_FLOAT_EQ(part.scale, 1.5f);
}

TEST_F(EnemyPartsTest, MountAndPivotTurnWithTheParentOrWithThePart) {
  Enemy root = Root(101, {0, 0}, MATH_PI_F / 2);  // facing down: (x, y) turns to (-y, x)
  root.childIds[0] = 102;
  root.childIds[1] = 103;
  root.scale = 2.0f;
  AppendEnemy(root);
  AppendEnemy(Part(102, 101, PART_RIGID, {10, 0}, {0, 5}));
  Enemy hinge = Part(103, 101, PART_OFFSET, {10, 0}, {5, 0});
  hinge.angle = 0.0f;  // the behaviour's own angle turns the pivot
  AppendEnemy(hinge);
  PoseEnemyChildren(0, -1);
  // rigid: mount (10, 0) * 2 turned -> (0, 20); pivot (0, 5) * 2 turned -> (-10, 0)
  EXPECT_NEAR(gEnemies[1].pos.x, 10.0f, 1e-4);
  EXPECT_NEAR(gEnemies[1].pos.y, 20.0f, 1e-4);
  // offset: mount turned by the parent (0, 20), pivot by its own angle 0 -> (10, 0)
  EXPECT_NEAR(gEnemies[2].pos.x, -10.0f, 1e-4);
  EXPECT_NEAR(gEnemies[2].pos.y, 20.0f, 1e-4);
  EXPECT_FLOAT_EQ(gEnemies[2].angle, 0.0f);
}

// The root is moved after both parts are appended; the arm is posed from (7, 9) before the
// grandchild, which lands at 9 - 100 - 50.
TEST_F(EnemyPartsTest, AChainIsPosedTopDownFromTheNewPositions) {
  Enemy root = Root(101, {0, 0}, 0.0f);
  root.childIds[0] = 102;
  Enemy arm = Part(102, 101, PART_RIGID, {0, -100});
  arm.childIds[0] = 103;
  AppendEnemy(root);
  AppendEnemy(arm);
  AppendEnemy(Part(103, 102, PART_RIGID, {0, -50}));
  gEnemies[0].pos = {7, 9};
  PoseEnemyChildren(0, -1);
  EXPECT_FLOAT_EQ(gEnemies[2].pos.x, 7.0f);
  EXPECT_FLOAT_EQ(gEnemies[2].pos.y, 9.0f - 150.0f);
}

// The part names 101 as parent but is absent from the root's childIds, so posing never reaches it.
TEST_F(EnemyPartsTest, APartItsParentDoesNotListKeepsItsLastPose) {
  Enemy root = Root(101, {0, 0}, 0.0f);
  AppendEnemy(root);
  Enemy loose = Part(102, 101, PART_RIGID, {0, -100});
  loose.pos = {55, 66};
  AppendEnemy(loose);
  PoseEnemyChildren(0, -1);
  EXPECT_EQ(gEnemies[1].pos.x, 55.0f);
  EXPECT_EQ(gEnemies[1].pos.y, 66.0f);
}

// PART_FREE is skipped even though the parent lists the part: position and angle keep their set
// values.
TEST_F(EnemyPartsTest, AFreePartIsNeverMoved) {
  Enemy root = Root(101, {0, 0}, 1.0f);
  root.childIds[0] = 102;
  AppendEnemy(root);
  Enemy free = Part(102, 101, PART_FREE, {0, -100});
  free.pos = {3, 4};
  free.angle = 9.0f;
  AppendEnemy(free);
  PoseEnemyChildren(0, -1);
  EXPECT_EQ(gEnemies[1].pos.x, 3.0f);
  EXPECT_EQ(gEnemies[1].angle, 9.0f);
}

TEST_F(EnemyPartsTest, ALoopingCurveWrapsAfterItsDurationAndAOneShotCurveHolds) {
  // Curve 8 slides dx out to 20 at frame 50 and back; it loops over 100 frames.
  const std::vector<float> loop = CurveDx(8, 203);
  EXPECT_FLOAT_EQ(loop[0], 0.0f);
  EXPECT_FLOAT_EQ(loop[35], 15.0f);
  EXPECT_FLOAT_EQ(loop[50], 20.0f);           // the first of the two keys at 0.5
  EXPECT_NEAR(loop[51], 15.0f - 0.3f, 1e-4);  // continues from the second (15)
  EXPECT_FLOAT_EQ(loop[100], 0.0f);
  EXPECT_FLOAT_EQ(loop[101], loop[1]);  // after 100 the time is 101 - 100 = 1
  EXPECT_FLOAT_EQ(loop[150], 20.0f);
  // 203 frames on a 100-frame loop wrap twice and leave time 3.
  EXPECT_EQ(gEnemies[1].curveTime, 3);
  // Curve 10 goes from -80 to 0 over 50 frames and stays.
  const std::vector<float> once = CurveDx(10, 80);
  EXPECT_FLOAT_EQ(once[0], -80.0f);
  EXPECT_FLOAT_EQ(once[25], -40.0f);
  EXPECT_FLOAT_EQ(once[50], 0.0f);
  EXPECT_FLOAT_EQ(once[79], 0.0f);
  // The one-shot curve keeps counting time to 80 while its dx holds at the final 0.
  EXPECT_EQ(gEnemies[1].curveTime, 80);
}

TEST_F(EnemyPartsTest, CurveAnglesAddToTheParentsAndStayWithinPi) {
  Enemy root = Root(101, {0, 0}, 3.0f);
  root.childIds[0] = 102;
  AppendEnemy(root);
  Enemy wing = Part(102, 101, 3, {0, 0});
  wing.curveTime = 50;  // curve 3 peaks at +0.75
  AppendEnemy(wing);
  PoseEnemyChildren(0, -1);
  // 3.0 + 0.75 = 3.75 exceeds pi, so 2 pi is taken off, giving about -2.533.
  EXPECT_NEAR(gEnemies[1].angle, 3.75f - MATH_TWO_PI_F, 1e-5);
  EXPECT_FLOAT_EQ(gEnemies[1].baseAngle, gEnemies[1].angle);
}

TEST_F(EnemyPartsTest, TheCurveTableHoldsTenCurves) {
  const int durations[] = {0, 0, 0, 100, 100, 100, 100, 100, 100, 100, 50, 100, 500};
  const int loops[] = {0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1};
  // Curves 0 to 2 are the only ones with no keys, and their duration is 0.
  for (int c = 0; c < PART_CURVE_COUNT; ++c) {
    EXPECT_EQ(gPartMotionCurves[c].duration, durations[c]) << c;
    EXPECT_EQ(gPartMotionCurves[c].loop, loops[c]) << c;
    EXPECT_EQ(gPartMotionCurves[c].keyCount == 0, c < 3) << c;
  }
}

TEST_F(EnemyPartsTest, TheTestStagesArmsFollowTheirCurvesEveryFrame) {
  StartStage();
  const int first = TestStageSpawnEnemy(100);
  gEnemies[first].pos = {0, -200};
  UpdateEnemies();
  // P2 hangs 100 above P1 on curve 3, P4 50 above P2 on P2's curve.
  const Enemy& p1 = gEnemies[first];
  const Enemy& p2 = gEnemies[first + 1];
  const Enemy& p4 = gEnemies[first + 3];
  EXPECT_EQ(p2.parentId, p1.id);
  EXPECT_EQ(p4.parentId, p2.id);
  // P1 faces down (pi/2): its mount (0, -100) points to +x.
  EXPECT_NEAR(p2.pos.x, p1.pos.x + 100.0f, 1e-3);
  EXPECT_NEAR(p2.pos.y, p1.pos.y, 1e-3);
  // One UpdateEnemies call advanced the curve once, so parts are posed once per update.
  EXPECT_EQ(p2.curveTime, 1);
  EXPECT_NEAR(p4.pos.x, p2.pos.x + 50.0f, 1e-3);
}

}  // namespace
