// Stage 1's draw entry: each kind of enemy from its picture set, at the
// enemy's screen point.
#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "stages/stage1/stage1.h"

namespace {

// The walking cycle 0, 1, 2, 1 every eight frames.
int WalkFrame(const Enemy* e) {
  // Age 0-7 gives 0, 8-15 gives 1, 16-23 gives 2 and 24-31 gives 3, which is shown as 1. That
  // makes a 32-frame walk cycle.
  const int f = (e->age / 8) % 4;
  return f == 3 ? 1 : f;
}

// On for two frames, off for two.
bool BlinkOn(const Enemy* e) { return (e->age / 2) % 2 == 0; }

// The set index is the enemy type row, which matches the set numbers in the stage's picture list.
void Draw(int set, int picture, int x, int y, double scale, double angle, int mirror) {
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

// Alpha 0.0 to 1.0 becomes 0 to 255 for the blend mode.
int AlphaValue(const Enemy* e) { return static_cast<int>(e->alpha * 255.0f); }

void DrawChicken(const Enemy* e, int x, int y) {
  const int f = WalkFrame(e);
  // When the angle is at or beyond +π or -π, the chicken uses walk pictures 3-5. At -π or below
  // they are mirrored. Any angle in between uses pictures 0-2.
  if (e->angle >= MATH_PI_F) {
    Draw(S1_ROW_CHICKEN, f + 3, x, y, 1.0, 0.0, 0);
  } else if (e->angle <= -MATH_PI_F) {
    Draw(S1_ROW_CHICKEN, f + 3, x, y, 1.0, 0.0, 1);
  } else {
    Draw(S1_ROW_CHICKEN, f, x, y, 1.0, 0.0, 0);
  }
}

void DrawBigChicken(const Enemy* e, int x, int y) {
  // State 0 (falling in) uses picture 3 and state 1 (just landed) uses picture 4. Every later
  // state walks on pictures 0-2.
  const int picture = e->state == 0 ? 3 : (e->state == 1 ? 4 : WalkFrame(e));
  Draw(S1_ROW_BIG_CHICKEN, picture, x, y, 1.0, 0.0, 0);
}

// Flapping: pictures 1, 0, 2, 0 of the chick's own colour set.
void DrawChick(const Enemy* e, int x, int y) {
  static const int kFlap[4] = {1, 0, 2, 0};
  SetBlendMode(BLEND_ALPHA, AlphaValue(e));
  // The set is the chick's own type row, so each colour row from 11 to 14 flaps with its own
  // pictures over a 32-frame cycle of stateFrame, at half size and turned by its angle.
  Draw(e->type, kFlap[(e->stateFrame / 8) % 4], x, y, 0.5, static_cast<double>(e->angle), 0);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawFaded(const Enemy* e, int set, int picture, int x, int y, double scale) {
  SetBlendMode(BLEND_ALPHA, AlphaValue(e));
  Draw(set, picture, x, y, scale, 0.0, 0);
  SetBlendMode(BLEND_NONE, 255);
}

// The lamp: the signal's picture for its state, then its glow added on top.
void DrawSignal(const Enemy* e, int x, int y) {
  // State 20 shows lamp 1, state 30 (firing) shows lamp 2, and every other state shows lamp 0. The
  // glow for lamp k is picture k + 3, mirrored by side like the lamp.
  const int k = e->state == 20 ? 1 : (e->state == 30 ? 2 : 0);
  Draw(S1_ROW_SIGNAL, k, x, y, 1.0, 0.0, e->side);
  // The additive glow alternates between strengths 128 and 192 every two frames.
  SetBlendMode(BLEND_ADD, BlinkOn(e) ? 128 : 192);
  Draw(S1_ROW_SIGNAL, k + 3, x, y, 1.0, 0.0, e->side);
  SetBlendMode(BLEND_NONE, 255);
}

// Blocks and discs blink a larger outline under their picture.
void DrawBlock(const Enemy* e, int x, int y) {
  if (BlinkOn(e)) Draw(S1_ROW_BLOCK_FIRST, 4, x, y, 1.25, 0.0, 0);
  // Rows 24-27 all draw from the first block's set: row 24 uses picture 0 and row 27 uses picture
  // 3. Picture 4 of that set is the outline.
  Draw(S1_ROW_BLOCK_FIRST, e->type - S1_ROW_BLOCK_FIRST, x, y, 1.0, 0.0, 0);
}

void DrawDisc(const Enemy* e, int x, int y) {
  if (BlinkOn(e)) Draw(S1_ROW_DISC, 4, x, y, 1.25, 0.0, 0);
  // Four pictures a quarter-second apart loop every 16 frames and turn with the disc. The outline
  // stays unturned.
  Draw(S1_ROW_DISC, (e->age / 4) % 4, x, y, 1.0, static_cast<double>(e->angle), 0);
}

}  // namespace

void Stage1DrawEnemy(Enemy* enemy) {
  int x = 0;
  int y = 0;
  FieldToScreen(&enemy->pos, &x, &y, 1);
  const int row = enemy->type;
  if (row >= S1_ROW_CHICK_FIRST && row <= S1_ROW_CHICK_LAST) {
    DrawChick(enemy, x, y);
  } else if (row >= S1_ROW_BLOCK_FIRST && row <= S1_ROW_BLOCK_LAST) {
    DrawBlock(enemy, x, y);
  } else {
    switch (row) {
      case S1_ROW_BOSS: DrawStage1Boss(enemy, x, y); break;
      case S1_ROW_CHICKEN: DrawChicken(enemy, x, y); break;
      case S1_ROW_BIG_CHICKEN: DrawBigChicken(enemy, x, y); break;
      // The body's state picks its picture. The shadow has no set of its own and draws picture 2
      // of the body set.
      case S1_ROW_GIANT_BODY: DrawFaded(enemy, S1_ROW_GIANT_BODY, enemy->state, x, y, 0.75); break;
      case S1_ROW_GIANT_SHADOW: DrawFaded(enemy, S1_ROW_GIANT_BODY, 2, x, y, 0.75); break;
      case S1_ROW_ENGINE:
      // Engine and cars share the engine set and walk cycle, mirrored by side.
      case S1_ROW_CAR: Draw(S1_ROW_ENGINE, WalkFrame(enemy), x, y, 0.65, 0.0, enemy->side); break;
      case S1_ROW_RAIL: DrawFaded(enemy, S1_ROW_RAIL, 0, x, y, 0.5); break;
      case S1_ROW_SIGNAL: DrawSignal(enemy, x, y); break;
      case S1_ROW_DISC: DrawDisc(enemy, x, y); break;
      default: break;
    }
  }
}

namespace {

// The boss heads left (mirrored) in the legs of these states, and shows its
// attack pictures after the moving part of a leg.
struct BossLook {
  // Boss form code and state that this look applies to.
  int code;
  int state;
  // When true, a stateFrame past 200 switches to attack pictures 6-8; otherwise pictures 3-5 are
  // used.
  bool attackAfterMove;
  int mirror;
};
const BossLook kBossLooks[] = {
    {S1_BOSS, 100, true, 1},        {S1_BOSS, 110, true, 0},        {S1_BOSS_SECOND, 100, true, 1},
    {S1_BOSS_SECOND, 130, true, 1}, {S1_BOSS_SECOND, 110, true, 0}, {S1_BOSS_SECOND, 120, true, 0},
    {S1_BOSS_THIRD, 100, false, 1}, {S1_BOSS_THIRD, 110, false, 0},
};

}  // namespace

void DrawStage1Boss(const Enemy* boss, int x, int y) {
  const int f = WalkFrame(boss);
  int picture = f;
  int mirror = 0;
  // In the third form's state 95 the picture steps through 6, 7 and 8 every five frames, then
  // holds at 8. For example, stateFrame 0-4 shows 6, 5-9 shows 7, and 10 or more shows 8.
  if (boss->code == S1_BOSS_THIRD && boss->state == 95) {
    picture = 6 + (boss->stateFrame / 5 < 2 ? boss->stateFrame / 5 : 2);
  }
  // There is no break, but each code-and-state pair appears once, so at most one look applies. For
  // example, S1_BOSS in state 100 at stateFrame 250 with walk frame 2 draws picture 8, mirrored.
  for (const BossLook& look : kBossLooks) {
    if (look.code != boss->code || look.state != boss->state) continue;
    picture = f + (look.attackAfterMove && boss->stateFrame > 200 ? 6 : 3);
    mirror = look.mirror;
  }
  Draw(S1_ROW_BOSS, picture, x, y, 0.75, 0.0, mirror);
}
