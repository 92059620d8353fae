// Stage 2's wave sections: crows from the sides and from below, runs of
// butterflies, rings of falling flowerpots with a tree in them, and the
// mid-boss section in between with its pairs of swaying pots.
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/stage2/stage2.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;

// ---- placements ----------------------------------------------------------------

Enemy* Place(int code, Point at) {
  // Spawns through the stage's own spawn function and moves the record to its start point; a
  // failed spawn returns null with no position set, so every caller checks before touching the
  // record.
  Enemy* e = SpawnStage2Enemy(code);
  if (e != nullptr) e->pos = at;
  return e;
}

void FallingPot(int code, Point at) {
  if (Enemy* pot = Place(code, at)) {
    // Every falling pot starts with state frame 100 and speed 0.75, which is also the tree's speed
    // in a ring, so a ring and its tree fall together.
    pot->stateFrame = 100;
    pot->speed = 0.75f;
  }
}

// Ten unshootable pots on a circle of radius 80 around (cx, -300), the first
// at its top, with an unarmoured tree at the top point, all falling together.
void PotRing(float cx) {
  // Tracing the angles: i = 5 gives a + π/2 = 3π/2, the top point (cx, -380); i = 0 gives π/2, the
  // bottom point (cx, -220); i from 4 down to 1 places a mirrored pair at π/2 ± a, so the ring
  // holds 1 + 8 + 1 = 10 pots.
  for (int i = 5; i >= 0; --i) {
    const double a = static_cast<double>(i) * 3.14159265358979 / 5.0;
    const double half = 3.14159265358979 / 2.0;
    FallingPot(S2_POT, {cx + 80.0f * static_cast<float>(std::cos(a + half)),
                        -300.0f + 80.0f * static_cast<float>(std::sin(a + half))});
    if (i >= 1 && i <= 4) {
      FallingPot(S2_POT, {cx + 80.0f * static_cast<float>(std::cos(half - a)),
                          -300.0f + 80.0f * static_cast<float>(std::sin(half - a))});
    }
    if (i == 3) {
      // The tree goes at (cx, -380), the same point as the top pot, and is spawned partway through
      // the loop, after the pots of i = 5, 4 and 3.
      if (Enemy* tree = Place(S2_TREE, {cx, -380.0f})) {
        tree->speed = 0.75f;
        tree->armoured = 0;
      }
    }
  }
}

void ShootablePots(int first, int last, bool skipMiddle) {
  for (int j = first; j <= last; ++j) {
    // With skipMiddle, j from -2 to 2 is skipped: (-6, 6, true) gives eight pots at x = ±120,
    // ±160, ±200, ±240; (-2, 2, false) gives five at x = -80 .. 80.
    if (skipMiddle && j > -3 && j < 3) continue;
    FallingPot(S2_POT_SHOOTABLE, {40.0f * static_cast<float>(j), -300.0f});
  }
}

void CautionTriangle(Point a, Point b, Point c) {
  // One caution effect at each corner, shown 50 or 100 frames before the crows that come out
  // there.
  for (const Point& at : {a, b, c}) SpawnEffect(EFFECT_CAUTION, 7, 0.0f, &at, 0, -1);
}

void CrowFromSide(Point at, float heading) {
  if (Enemy* crow = Place(S2_CROW, at)) {
    // Spawned as a plain crow and then re-coded, so the record carries the side-crow behaviour;
    // base angle and angle both start at the heading.
    crow->code = S2_CROW_FROM_SIDE;
    crow->baseAngle = crow->angle = heading;
  }
}

void CrowFromBelow(Point at) {
  if (Enemy* crow = Place(S2_CROW, at)) {
    crow->code = S2_CROW_FROM_BELOW;
    crow->speed = 8.0f;
    // At speed 8, heading toward negative y, up from a start at y 450.
    crow->baseAngle = crow->angle = -kPi / 2.0f;
  }
}

void CirclingCrow(Point at, float heading, uint8_t side) {
  if (Enemy* crow = Place(S2_CROW, at)) {
    // Keeps the plain crow code; only the base angle and side are set, mirrored by the callers
    // (1.2 from the left, π - 1.2 from the right).
    crow->baseAngle = heading;
    crow->side = side;
  }
}

// Butterfly k of a run: the four colours take turns.
void Butterfly(int k, Point at, uint8_t side) {
  // The colour is chosen by k % 4 added to the first butterfly code, e.g. k = 5 gives S2_BUTTERFLY
  // + 1.
  if (Enemy* b = Place(S2_BUTTERFLY + k % 4, at)) {
    b->speed = 8.0f;
    b->side = side;
  }
}

void AngledButterfly(int k, Point at, float angle, uint8_t side) {
  if (Enemy* b = Place(S2_BUTTERFLY + k % 4, at)) {
    b->speed = 8.0f;
    b->side = side;
    b->angle = angle;
  }
}

// A butterfly entering about (x, y) with a random offset of up to 40 (x drawn first).
void ScatteredButterfly(int k, float x, float y, uint8_t side) {
  const float dx = static_cast<float>(RandomInt(40));
  const float dy = static_cast<float>(RandomInt(40));
  Butterfly(k, {x + dx, y + dy}, side);
}

// The run index k when t = start + step * k for k below count, else -1.
int RunIndex(int t, int start, int step, int count) {
  // Example with start 100, step 50, count 12: t = 100 gives 0, t = 650 gives 11, t = 700 gives -1
  // (k would be 12) and t = 125 gives -1.
  if (t < start || (t - start) % step != 0) return -1;
  const int k = (t - start) / step;
  return k < count ? k : -1;
}

// ---- the side crows, shared by both wave sections ---------------------------------

struct SideCrow {
  Point at;
  float heading;
};
const float kLeftward = -kPi;
// Entries at x 300 head leftward (-π), those at x -300 head rightward (0), so each crow crosses
// the field from the side it starts on.
const SideCrow kSideCrows[12] = {
    {{300, -200}, kLeftward}, {{300, -260}, kLeftward}, {{-300, -200}, 0.0f},     {{-300, -260}, 0.0f},
    {{300, -220}, kLeftward}, {{-300, -160}, 0.0f},     {{300, -180}, kLeftward}, {{-300, -250}, 0.0f},
    {{300, -170}, kLeftward}, {{-300, -120}, 0.0f},     {{300, -150}, kLeftward}, {{-300, -200}, 0.0f},
};

void SideCrows(int t, int start) {
  // Twelve crows 50 frames apart: section 2 starts them at 100 (the last at 650), section 4 at
  // 2400.
  const int k = RunIndex(t, start, 50, 12);
  if (k >= 0) CrowFromSide(kSideCrows[k].at, kSideCrows[k].heading);
}

void CrowsFromBelow(int t, int start, float sign) {
  static const float kX[4] = {170.0f, 210.0f, 130.0f, 150.0f};
  const int k = RunIndex(t, start, 25, 4);
  // Four crows 25 frames apart from y 450; sign puts the run on the right (+1) or the left (-1).
  if (k >= 0) CrowFromBelow({sign * kX[k], 450.0f});
}

// ---- section 2 ------------------------------------------------------------------

void FirstWaveRings(int t) {
  if (t == 500 || t == 1500) PotRing(-180.0f);
  if (t == 1000) PotRing(180.0f);
  if (t == 2000) PotRing(0.0f);
  if (t == 2700) {
    PotRing(-180.0f);
    PotRing(180.0f);
  }
}

void EndFirstWaves() {
  // The timeline dispatches SECTION_SUB_BOSS to RunStage2MidBossSection; the field is cleared and
  // the chain timer stopped before the warning word shows at the centre.
  SetStageSection(SECTION_SUB_BOSS);
  ClearField(CLEAR_ALL);
  gChainTimerRunning = 0;
  const Point centre = {0.0f, 0.0f};
  SpawnWord(&centre, WORD_WARNING);
}

// ---- section 13 -----------------------------------------------------------------

// By difficulty (Easy .. Super): pot pair period, sway period, sway and half spacing.
struct PotPairs {
  int period;
  int swayPeriod;
  float sway;
  float halfSpacing;
};
const PotPairs kPotPairs[4] = {
    {40, 600, 75.0f, 180.0f}, {40, 600, 100.0f, 150.0f}, {30, 600, 125.0f, 150.0f}, {30, 400, 125.0f, 150.0f}};

void DropPotPair(int t) {
  // Rows are indexed by StageDifficulty(), so it must lie in 0..3.
  const PotPairs& pairs = kPotPairs[StageDifficulty()];
  if (t % pairs.period != 0) return;
  // Example on Easy at t = 160: phase = 2π · 160 / 600 ≈ 1.676 rad, sin ≈ 0.995, centre ≈ 74.6, so
  // the pair lands at x ≈ -105.4 and 254.6.
  const double phase = 6.283185307179586 * static_cast<double>(t % pairs.swayPeriod) / pairs.swayPeriod;
  const float centre = pairs.sway * static_cast<float>(std::sin(phase));
  for (int i = -1; i <= 1; i += 2) {
    // i takes only -1 and 1, one pot on each side of the swaying centre.
    if (Enemy* pot = Place(S2_POT_AT_FRONT, {centre + static_cast<float>(i) * pairs.halfSpacing, -300.0f})) {
      pot->angle = kPi;
      pot->stateFrame = 100;
    }
  }
}

void SummonMidBoss() {
  Place(S2_MID_BOSS, {0.0f, -650.0f});
  // The boss link, chain interval 2 and a fresh link damage count last until EndMidBoss puts them
  // back.
  gBossLinkActive = 1;
  gChainInterval = 2;
  ResetLinkDamage();
}

void EndMidBoss() {
  // Undoes SummonMidBoss's settings, clears the field and ends the heroine's hyper before section
  // 4 starts.
  gBossFormBroken = 0;
  gBossKilled = 0;
  gChainInterval = 1;
  gChainTimerRunning = 0;
  ResetLinkDamage();
  ClearField(CLEAR_ALL);
  EndHyper(&gPlayer);
  gBossLinkActive = 0;
  SetStageSection(4);
}

// ---- section 4 ------------------------------------------------------------------

void SecondWaveRings(int t) {
  // These three frames drop one centred ring with eight shootable pots outside its middle; the
  // next list drops two rings at ±200 with five shootable pots between them.
  if (t == 400 || t == 1600 || t == 2800) {
    PotRing(0.0f);
    ShootablePots(-6, 6, true);
  }
  if (t == 1000 || t == 2200 || t == 3400 || t == 3700) {
    PotRing(-200.0f);
    PotRing(200.0f);
    ShootablePots(-2, 2, false);
  }
}

void CirclingCrows(int t) {
  // Each caution triangle comes 100 frames before its six crows, spaced 25 frames apart.
  if (t == 900) CautionTriangle({-178, 225}, {-226, 177}, {-226, 273});
  if (RunIndex(t, 1000, 25, 6) >= 0) CirclingCrow({-300, 160}, 1.2f, 0);
  if (t == 1700) CautionTriangle({178, 225}, {226, 177}, {226, 273});
  if (RunIndex(t, 1800, 25, 6) >= 0) CirclingCrow({300, 160}, kPi - 1.2f, 1);
}

void LateButterflies(int t) {
  int k = RunIndex(t, 3000, 30, 12);
  if (k >= 0) Butterfly(k, {250, -350}, 0);
  k = RunIndex(t, 3200, 30, 12);
  if (k >= 0) Butterfly(k, {-250, -350}, 1);
  k = RunIndex(t, 3400, 30, 12);
  if (k >= 0) {
    AngledButterfly(k, {-540, -250}, -0.5f, 0);
    AngledButterfly(k, {540, -250}, -kPi + 0.5f, 1);
  }
  k = RunIndex(t, 3700, 30, 12);
  if (k >= 0) ScatteredButterfly(k, 330.0f, -470.0f, 0);
  k = RunIndex(t, 3715, 30, 16);
  if (k >= 0) ScatteredButterfly(k, -370.0f, -470.0f, 1);
}

void CloseSecondWaves() {
  ClearField(CLEAR_ALL);
  // Runs at frame 4200, leaving 100 frames before EnterBoss.
  HoldTheFight();
}

// The boss comes down while the first conversation runs.
void EnterBoss() {
  // SECTION_BOSS_TALK runs StartBossFight, which waits past frame 250 and for the conversation
  // started here to end.
  SetStageSection(SECTION_BOSS_TALK);
  EndHyper(&gPlayer);
  if (Enemy* boss = Place(S2_BOSS, {0.0f, -400.0f})) {
    // The code and state are set again after spawning, so the boss always begins as S2_BOSS in
    // state 0.
    boss->code = S2_BOSS;
    boss->state = 0;
  }
  StartStoryConversation(L"stage021.txt");
}

}  // namespace

void RunStage2FirstWaves() {
  const int t = gSectionFrame;
  SideCrows(t, 100);
  FirstWaveRings(t);
  int k = RunIndex(t, 900, 20, 12);
  if (k >= 0) Butterfly(k, {400, -400}, 0);
  k = RunIndex(t, 1400, 20, 12);
  if (k >= 0) Butterfly(k, {-400, -400}, 1);
  // The triangles at 1850 and 2350 are on the same side as the crows-from-below runs that follow
  // 50 frames later.
  if (t == 1850) CautionTriangle({180, 228}, {132, 276}, {228, 276});
  CrowsFromBelow(t, 1900, 1.0f);
  if (t == 2350) CautionTriangle({-180, 228}, {-132, 276}, {-228, 276});
  CrowsFromBelow(t, 2400, -1.0f);
  k = RunIndex(t, 2700, 20, 16);
  if (k >= 0) AngledButterfly(k, {350, -300}, -kPi + 0.25f, 1);
  k = RunIndex(t, 3000, 20, 16);
  if (k >= 0) AngledButterfly(k, {-350, -300}, -0.25f, 0);
  // Every frame from 3500 on calls EndFirstWaves; it switches the section, so the next frame no
  // longer comes here.
  if (t >= 3500) EndFirstWaves();
}

void RunStage2MidBossSection() {
  const int t = gSectionFrame;
  if (t == 100) SummonMidBoss();
  if (t == 300) gChainTimerRunning = 1;
  // Pot pairs fall from frame 0 on, before the mid-boss appears at 100, until it is defeated.
  DropPotPair(t);
  if (CheckBossDefeat()) EndMidBoss();
}

void RunStage2SecondWaves() {
  const int t = gSectionFrame;
  if (t == 200) gChainTimerRunning = 1;
  SecondWaveRings(t);
  int k = RunIndex(t, 200, 30, 16);
  if (k >= 0) ScatteredButterfly(k, 330.0f, -470.0f, 0);
  k = RunIndex(t, 215, 30, 16);
  if (k >= 0) ScatteredButterfly(k, -370.0f, -470.0f, 1);
  CirclingCrows(t);
  SideCrows(t, 2400);
  LateButterflies(t);
  if (t == 4200) CloseSecondWaves();
  // Runs again on each frame from 4300 on for as long as the section stays 4; EnterBoss changes it
  // to SECTION_BOSS_TALK.
  if (t >= 4300) EnterBoss();
}
