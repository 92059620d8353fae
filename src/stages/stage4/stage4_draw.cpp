// Stage 4's draw entry: each kind of enemy from its picture set at the
// enemy's screen point, the frame chosen by its age and state. The mid-boss
// is drawn piece by piece from one set, mirrored for its right half; wrecked
// parts are drawn dark. Blend and brightness changes are undone before
// returning. The boss and what it sends are drawn by stage4_draw_boss.cpp.
#include "stages/stage4/stage4_draw.h"

#include <cmath>

#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "stages/stage4/stage4.h"

namespace {

// The full turn used by PeriodSine.
constexpr double kTwoPi = 6.283185307179586;

// Dims only wrecked parts. Every caller ends with FullBrightness, so the dimming does not carry
// over to the next enemy drawn.
void DarkWhenWrecked(const Enemy* e) {
  if (e->state == S4_WRECKED) SetDrawBrightness(128, 128, 128);
}

void FullBrightness() { SetDrawBrightness(255, 255, 255); }

// The piece at (-dx, dy) as drawn, then its mirror image at (dx, dy).
void DrawPair(const Enemy* e, float dx, float dy, int picture, double scale) {
  // The same picture twice: unmirrored on the left at -dx, mirrored (flag 1) on the right at +dx.
  DrawStage4Piece(e, -dx, dy, S4_ROW_MIDBOSS, picture, scale, 0.0, 0);
  DrawStage4Piece(e, dx, dy, S4_ROW_MIDBOSS, picture, scale, 0.0, 1);
}

// ---- the waves -------------------------------------------------------------------

void DrawLaserGunship(const Enemy* e) {
  // age / 10 through PingPong4 shows pictures 0, 1, 2, 1, each held for 10 frames, a 40-frame
  // cycle.
  int picture = PingPong4(e->age / 10);
  // In state 200 it shows picture 3 for state frames 0 to 50, then alternates pictures 4 and 5
  // every 4 frames.
  if (e->state == 200) picture = e->stateFrame <= 50 ? 3 : 4 + (e->age / 4) % 2;
  DrawStage4Picture(e, S4_ROW_LASER_GUNSHIP, picture, 0.75, 0.0, 0);
}

// A bob of `amplitude` screen pixels over 50 frames.
int Bob(const Enemy* e, double amplitude) { return -static_cast<int>(-amplitude * PeriodSine(e->age, 50)); }

// A picture at the enemy moved down by `bob` screen pixels.
void DrawBobbing(const Enemy* e, int set, int picture, int bob, double angle, int mirror) {
  int x = 0;
  int y = 0;
  // The bob is added after conversion, so it is in screen pixels. DrawStage4Piece instead adds its
  // offsets in field units before converting.
  FieldToScreen(&e->pos, &x, &y, 1);
  DrawImageRotated(x, y + bob, 1.0, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

// The hull bobs over its tracks.
void DrawCarrier(const Enemy* e) {
  // Only the hull (picture 0) bobs, by 2 pixels. The tracks (pictures 1 and 2, alternating every 4
  // frames) stay put. Both are mirrored by side.
  DrawBobbing(e, S4_ROW_CARRIER, 0, Bob(e, 2.0), 0.0, e->side);
  DrawStage4Picture(e, S4_ROW_CARRIER, 1 + (e->age / 4) % 2, 1.0, 0.0, e->side);
}

void DrawTurret(const Enemy* e) {
  DarkWhenWrecked(e);
  // The turret uses picture 3 of the carrier's set and bobs 3 pixels, turned by its own angle.
  DrawBobbing(e, S4_ROW_CARRIER, 3, Bob(e, 3.0), static_cast<double>(e->angle), 0);
  FullBrightness();
}

void DrawMidBossDart(const Enemy* e) {
  // State 0 is drawn dim. From state 100 on, a blinking underlay (picture 3) is drawn first, under
  // the three-picture cycle.
  if (e->state == 0) SetDrawBrightness(128, 128, 128);
  const double angle = static_cast<double>(e->angle);
  if (e->state >= 100 && BlinkOn(e)) DrawStage4Picture(e, S4_ROW_MIDBOSS_DART, 3, 0.75, angle, 0);
  DrawStage4Picture(e, S4_ROW_MIDBOSS_DART, (e->age / 2) % 3, 0.75, angle, 0);
  FullBrightness();
}

void DrawJet(const Enemy* e) {
  const double angle = static_cast<double>(e->angle);
  DrawStage4Picture(e, S4_ROW_JET, 0, 1.0, angle, 0);
  // Picture 0 is the body, and pictures 1 to 3 cycle over it every 2 frames.
  DrawStage4Picture(e, S4_ROW_JET, 1 + (e->age / 2) % 3, 1.0, angle, 0);
}

// The rotors sit at fixed points of the hull, turned with it.
void DrawGunship(const Enemy* e) {
  struct Rotor {
    float u;
    float v;
    double scale;
    int mirror;
  };
  // Offsets in the hull's own frame, rotated by its angle as (u cos - v sin, u sin + v cos). For
  // example, at a quarter turn (52, -70) becomes (70, 52).
  const Rotor kRotors[4] = {
      {52.0f, -70.0f, 1.0, 0}, {52.0f, 70.0f, 1.0, 1}, {-92.0f, -36.0f, 0.7, 0}, {-92.0f, 36.0f, 0.7, 1}};
  const double angle = static_cast<double>(e->angle);
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  // Picture 1 pulses by 5 % over 100 frames beneath the hull (picture 0).
  DrawStage4Picture(e, S4_ROW_GUNSHIP, 1, 1.0 + 0.05 * PeriodSine(e->age, 100), angle, 0);
  DrawStage4Picture(e, S4_ROW_GUNSHIP, 0, 1.0, angle, 0);
  const int blade = 2 + (e->age / 2) % 3;
  for (const Rotor& r : kRotors) {
    DrawStage4Piece(e, r.u * c - r.v * s, r.u * s + r.v * c, S4_ROW_GUNSHIP, blade, r.scale, angle, r.mirror);
  }
}

void DrawGunshipGun(const Enemy* e) {
  DarkWhenWrecked(e);
  DrawStage4Picture(e, S4_ROW_GUNSHIP, 5, 1.0, static_cast<double>(e->angle), 0);
  FullBrightness();
}

// ---- the mid-boss ----------------------------------------------------------------

void DrawMidBossCore(const Enemy* e) {
  // Every offset is multiplied by the enemy's scale, so the assembled core grows and shrinks as
  // one piece.
  const float s = e->scale;
  const double scale = static_cast<double>(s);
  DarkWhenWrecked(e);
  DrawPair(e, 77.0f * s, -100.0f * s, 0, scale);
  DrawPair(e, 125.0f * s, 182.0f * s, 1, scale);
  DrawPair(e, 112.0f * s, 350.0f * s, 8 + (e->age / 2) % 4, scale);
  FullBrightness();
  // The wreck overlay is drawn after brightness is restored, so it is not dimmed. Its offset (128,
  // -128) is not scaled, and it pulses by 2.5 % over 50 frames.
  if (e->state == S4_WRECKED) {
    DrawStage4Piece(e, 128.0f, -128.0f, S4_ROW_MIDBOSS, 20, 1.0 + 0.025 * PeriodSine(e->age, 50), 0.0, 0);
  }
}

void DrawMidBossPod(const Enemy* e) {
  DarkWhenWrecked(e);
  // The pod pulses by 2.5 % over 200 frames, and the right pod is mirrored.
  const double scale = static_cast<double>(e->scale) * (1.0 + 0.025 * PeriodSine(e->age, 200));
  DrawStage4Picture(e, S4_ROW_MIDBOSS, 2, scale, 0.0, e->type == S4_ROW_MIDBOSS_RIGHT_POD ? 1 : 0);
  FullBrightness();
}

// The lower parts and the guns breathe by 2 % over 150 frames.
double Breath(const Enemy* e) { return 1.0 + 0.02 * PeriodSine(e->age, 150); }

void DrawMidBossLowerPart(const Enemy* e) {
  const int mirror = e->type == S4_ROW_MIDBOSS_LOWER_RIGHT ? 1 : 0;
  // One breathing scale serves both the size and the offsets, so the exhaust piece stays attached
  // as it breathes.
  const float sb = e->scale * static_cast<float>(Breath(e));
  const double scale = static_cast<double>(sb);
  DarkWhenWrecked(e);
  DrawStage4Picture(e, S4_ROW_MIDBOSS, 3, scale, 0.0, mirror);
  // The exhaust sits 10 out to the part's own side, 150 below it, and cycles pictures 4 to 7 every
  // 2 frames.
  DrawStage4Piece(e, (mirror ? 10.0f : -10.0f) * sb, 150.0f * sb, S4_ROW_MIDBOSS, 4 + (e->age / 2) % 4, scale, 0.0,
                  mirror);
  FullBrightness();
}

// The outer guns (rows 97, 99) and the inner guns (98, 100); the right-hand ones mirrored.
void DrawMidBossGun(const Enemy* e) {
  const bool inner = e->type == S4_ROW_MIDBOSS_LEFT_INNER_GUN || e->type == S4_ROW_MIDBOSS_RIGHT_INNER_GUN;
  const int mirror = e->type == S4_ROW_MIDBOSS_RIGHT_OUTER_GUN || e->type == S4_ROW_MIDBOSS_RIGHT_INNER_GUN ? 1 : 0;
  const float sb = e->scale * static_cast<float>(Breath(e));
  const double scale = static_cast<double>(sb);
  DarkWhenWrecked(e);
  // Inner barrels cycle pictures 15 to 17 and outer barrels 12 to 14. The housing (19 or 18) is
  // drawn over the barrel afterwards.
  const int barrel = (inner ? 15 : 12) + (e->age / 2) % 3;
  // The barrel sits 6 toward the centre (+6 on the left, -6 on the right) and 94 or 80 above, both
  // scaled by the breathing scale.
  DrawStage4Piece(e, (mirror ? -6.0f : 6.0f) * sb, (inner ? -94.0f : -80.0f) * sb, S4_ROW_MIDBOSS, barrel, scale, 0.0,
                  mirror);
  DrawStage4Picture(e, S4_ROW_MIDBOSS, inner ? 19 : 18, scale, 0.0, mirror);
  FullBrightness();
}

void DrawFlyOverPair(const Enemy* e, float dx, float dy, int picture, double scale) {
  DrawStage4Piece(e, -dx, dy, S4_ROW_FLY_OVER, picture, scale, 0.0, 0);
  DrawStage4Piece(e, dx, dy, S4_ROW_FLY_OVER, picture, scale, 0.0, 1);
}

// The silhouette brightens with its alpha as it comes near.
void DrawFlyOver(const Enemy* e) {
  // For example, an alpha of 0.5 gives 127, so the silhouette darkens with its alpha.
  const int light = AlphaParam(e->alpha, 255.0f);
  const float s = e->scale;
  const double scale = static_cast<double>(s);
  SetDrawBrightness(light, light, light);
  // Drawn back to front: the top pair, then the body (picture 0), then the two side pairs over it.
  DrawFlyOverPair(e, 84.0f * s, -124.0f * s, 7 + (e->age / 2) % 4, scale);
  DrawStage4Picture(e, S4_ROW_FLY_OVER, 0, scale, 0.0, 0);
  DrawFlyOverPair(e, 128.0f * s, 42.0f * s, 1 + (e->age / 2) % 3, scale);
  DrawFlyOverPair(e, 192.0f * s, 32.0f * s, 4 + (e->age / 2) % 3, scale);
  FullBrightness();
}

// Handles the remaining rows. Any type not listed here draws nothing.
void DrawWave(const Enemy* e) {
  switch (e->type) {
    case S4_ROW_DIVER: DrawStage4Picture(e, S4_ROW_DIVER, PingPong4(e->age / 10), 0.75, 0.0, 0); break;
    case S4_ROW_SIDE_CROSSER:
      DrawStage4Picture(e, S4_ROW_SIDE_CROSSER, PingPong4(e->age / 10), 0.75, 0.0, e->side);
      break;
    case S4_ROW_LASER_GUNSHIP: DrawLaserGunship(e); break;
    case S4_ROW_CARRIER: DrawCarrier(e); break;
    case S4_ROW_TURRET: DrawTurret(e); break;
    case S4_ROW_SWOOPER: DrawStage4Picture(e, S4_ROW_SWOOPER, (e->age / 2) % 3, 1.0, 0.0, e->side); break;
    case S4_ROW_FALLING_BOMB: DrawStage4Picture(e, S4_ROW_FALLING_BOMB, (e->age / 2) % 3, 1.0, 0.0, 0); break;
    case S4_ROW_MIDBOSS_DART: DrawMidBossDart(e); break;
    case S4_ROW_JET: DrawJet(e); break;
    case S4_ROW_GUNSHIP: DrawGunship(e); break;
    case S4_ROW_GUNSHIP_GUN: DrawGunshipGun(e); break;
    default: break;
  }
}

}  // namespace

// t = 0 gives 0, and t = 12 with period 50 gives sin(0.24 turn), about 0.998. Because of t %
// period the value repeats every period frames.
double PeriodSine(int t, int period) {
  return std::sin(static_cast<double>(t % period) / static_cast<double>(period) * kTwoPi);
}

// Offsets are in field units and are added before conversion. set indexes gEnemyImages, and
// picture indexes within that set.
void DrawStage4Piece(const Enemy* e, float dx, float dy, int set, int picture, double scale, double angle, int mirror) {
  const Point at = {e->pos.x + dx, e->pos.y + dy};
  int x = 0;
  int y = 0;
  FieldToScreen(&at, &x, &y, 1);
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

// The mid-boss's root, the figure's anchor and the rows nothing draws are invisible.
void Stage4DrawEnemy(Enemy* enemy) {
  // The boss, its minions and the figure go to their own draw functions. Every other row falls
  // through to DrawWave.
  switch (enemy->type) {
    case S4_ROW_MIDBOSS_CORE: DrawMidBossCore(enemy); break;
    case S4_ROW_MIDBOSS_LEFT_POD:
    case S4_ROW_MIDBOSS_RIGHT_POD: DrawMidBossPod(enemy); break;
    case S4_ROW_MIDBOSS_LOWER_LEFT:
    case S4_ROW_MIDBOSS_LOWER_RIGHT: DrawMidBossLowerPart(enemy); break;
    case S4_ROW_MIDBOSS_LEFT_OUTER_GUN:
    case S4_ROW_MIDBOSS_LEFT_INNER_GUN:
    case S4_ROW_MIDBOSS_RIGHT_OUTER_GUN:
    case S4_ROW_MIDBOSS_RIGHT_INNER_GUN: DrawMidBossGun(enemy); break;
    case S4_ROW_FLY_OVER: DrawFlyOver(enemy); break;
    case S4_ROW_BOSS: DrawStage4Boss(enemy); break;
    case S4_ROW_DICE:
    case S4_ROW_BIG_DICE:
    case S4_ROW_BOSS_DART:
    case S4_ROW_CARD:
    case S4_ROW_ROULETTE:
    case S4_ROW_ROULETTE_BALL:
    case S4_ROW_TRUMP: DrawStage4Minion(enemy); break;
    case S4_ROW_FIGURE_BODY:
    case S4_ROW_FIGURE_HEAD:
    case S4_ROW_FIGURE_ARM:
    case S4_ROW_HAMMER:
    case S4_ROW_SHIELD: DrawStage4Figure(enemy); break;
    default: DrawWave(enemy); break;
  }
}
