// Stage 5's draw entry: each kind of enemy from its picture set at the
// enemy's screen point, with the frame chosen by its age, state and kind.
// The ship is lit by the city below it, white while the city shines and
// turning orange as it fades. Blend and brightness changes are undone
// before returning.
#include <cmath>
#include <iterator>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// 0, 1, 2, 3, 2, 1 over n.
int PingPong6(int n) {
  const int f = n % 6;
  return f <= 3 ? f : 6 - f;
}

bool Blink2(const Enemy* e) { return (e->age / 2) % 2 == 0; }
bool Blink4(const Enemy* e) { return (e->age / 4) % 2 == 0; }

// sin of the fraction (t mod period) / period of a full turn.
double SinOfTurn(int t, int period) {
  return std::sin(kTwoPi * static_cast<double>(t % period) / static_cast<double>(period));
}

int Strength(float fraction, float full) { return static_cast<int>(full * fraction); }

void Opaque() { SetBlendMode(BLEND_NONE, 255); }
void Unlit() { SetDrawBrightness(255, 255, 255); }
void Dimmed() { SetDrawBrightness(128, 128, 128); }

void CityTint() {
  const float c = gStage5Background.cityAlpha;
  SetDrawBrightness(255, 128 + static_cast<int>(127.0f * c), 64 + static_cast<int>(191.0f * c));
}

// A fighter fading in is drawn dark under a growing glow.
void DrawFighter(const Enemy* e, int x, int y) {
  const int f = PingPong6(e->age / 8) + 4 * ((e->age / 12) % 3);
  const float a = e->alpha;
  if (a >= 1.0f) {
    DrawStage5Picture(S5_ROW_FIGHTER, f, x, y, 0.65, 0.0, 0);
    return;
  }
  const int b = 127 + static_cast<int>(128.0f * a);
  SetDrawBrightness(b, b, b);
  SetBlendMode(BLEND_ALPHA, Strength(a, 255.0f));
  DrawStage5Picture(S5_ROW_FIGHTER, f, x, y, 0.65, 0.0, 0);
  Unlit();
  SetBlendMode(BLEND_ALPHA, Strength(1.0f - a, 255.0f));
  DrawStage5Picture(S5_ROW_FIGHTER, 12, x, y, static_cast<double>(2.0f - a) * 0.65, 0.0, 0);
  Opaque();
}

void DrawCarrierSatellite(const Enemy* e, int x, int y) {
  SetBlendMode(BLEND_ALPHA, Strength(e->alpha, 255.0f));
  DrawStage5Picture(S5_ROW_CARRIER_SATELLITE, (e->age / 8) % 6, x, y, 1.0, 0.0, 0);
  Opaque();
}

// A rock in a flickering shadow, its face and its glowing rim.
void DrawBumper(const Enemy* e, int x, int y) {
  const int c = e->code % 4;
  const double a = static_cast<double>(e->angle);
  SetBlendMode(BLEND_ALPHA, Blink2(e) ? 144 : 72);
  DrawStage5Picture(S5_ROW_BUMPER, 8, x, y, 1.25, a, 0);
  Opaque();
  DrawStage5Picture(S5_ROW_BUMPER, 2 * c, x, y, 1.0, a, 0);
  SetBlendMode(BLEND_ADD, Blink4(e) ? 144 : 96);
  DrawStage5Picture(S5_ROW_BUMPER, 2 * c + 1, x, y, 1.0, a, 0);
  Opaque();
}

// Three flickering flames at the given offsets, added onto the picture below.
void DrawFlames(const Enemy* e, int x, int y, const int (&offsets)[3][2], double scale) {
  SetBlendMode(BLEND_ADD, 255);
  for (const auto& at : offsets) {
    DrawStage5Picture(S5_ROW_SHIP_TAIL, (e->age / 2) % 2 + 1, x + at[0], y + at[1], scale, 0.0, 0);
  }
  Opaque();
}

// Once a piece ahead of it is shot, a piece lets its booster slide down from
// under it (`step` frames a pixel, up to `reach`); the flames light once it is out.
void DrawBreakingBooster(const Enemy* e, int x, int y, int step, int reach, const int (&flames)[3][2]) {
  if (e->state < 200) return;
  const bool wreck = e->state == S5_SHIP_WRECK;
  int j = e->stateFrame / step;
  if (j >= reach) {
    j = reach;
    if (!wreck) DrawFlames(e, x, y, flames, 1.0);
  }
  if (!wreck) DrawStage5Picture(S5_ROW_SHIP_TAIL, 0, x, y + j, 0.75, 0.0, 0);
}

// The nose lights up as the head breaks off; on Super it is always lit.
int ShipNoseLight(const Enemy* head) {
  if (gRun.difficulty == DIFFICULTY_SUPER) return 4;
  if (head->state != 200 || head->stateFrame <= 250) return 1;
  const int light = (head->stateFrame - 250) / 10 + 1;
  return light < 4 ? light : 4;
}

void DrawShipHead(const Enemy* e, int x, int y) {
  static const int kFlames[3][2] = {{0, 248}, {48, 232}, {-48, 232}};
  CityTint();
  DrawBreakingBooster(e, x, y, 2, 120, kFlames);
  DrawStage5Picture(S5_ROW_SHIP_HEAD, 0, x, y, 1.0, 0.0, 0);
  DrawStage5Picture(S5_ROW_SHIP_HEAD, ShipNoseLight(e), x, y + 65, 1.0, 0.0, 0);
  Unlit();
}

// Its lights run 0, 1, 2, hold 3, then 4, 5 over three hundred frames.
int SegmentLights(const Enemy* e) {
  const int n = (e->age / 20) % 15;
  if (n < 3) return n;
  return n <= 12 ? 3 : n - 9;
}

void DrawShipSegment(const Enemy* e, int x, int y) {
  static const int kFlames[3][2] = {{0, 168}, {48, 152}, {-48, 152}};
  CityTint();
  DrawBreakingBooster(e, x, y, 5, 40, kFlames);
  if (e->state == S5_SHIP_WRECK) Dimmed();
  DrawStage5Picture(S5_ROW_SHIP_SEGMENT, SegmentLights(e), x, y, 1.0, static_cast<double>(e->angle), 0);
  Unlit();
}

void DrawShipTail(const Enemy* e, int x, int y) {
  static const int kFlames[3][2] = {{0, 172}, {62, 152}, {-62, 152}};
  CityTint();
  if (e->state == S5_SHIP_WRECK) {
    Dimmed();
  } else {
    SetBlendMode(BLEND_ADD, 255);
    for (const auto& at : kFlames) {
      DrawStage5Picture(S5_ROW_SHIP_TAIL, (e->age / 2) % 2 + 1, x + at[0], y + at[1], 1.5, 0.0, 0);
    }
    Opaque();
  }
  DrawStage5Picture(S5_ROW_SHIP_TAIL, 0, x, y, 1.0, static_cast<double>(e->angle), 0);
  Unlit();
}

// A marble, dark while it grows, under a slowly pulsing glow.
void DrawOrbiter(const Enemy* e, int x, int y) {
  const double s = static_cast<double>(e->scale);
  const int f = (e->age / 6) % 8;
  if (e->scale < 1.0f) Dimmed();
  DrawStage5Picture(e->type, f, x, y, 0.75 * s, 0.0, 0);
  SetBlendMode(BLEND_ADD, static_cast<int>(255.0 * (0.25 + 0.25 * SinOfTurn(e->age, 100))));
  DrawStage5Picture(e->type, f, x, y, s, 0.0, 0);
  Opaque();
  Unlit();
}

// Stakes and launchers share the candy pictures, four per variant.
void DrawCandy(const Enemy* e, int x, int y, double glowScale, double bodyScale, double angle) {
  const int k = e->subState;
  const double s = static_cast<double>(e->scale);
  if (Blink2(e)) DrawStage5Picture(S5_ROW_STAKE, 4 * k + 3, x, y, glowScale * s, angle, 0);
  DrawStage5Picture(S5_ROW_STAKE, 4 * k + (e->age / 6) % 3, x, y, bodyScale * s, angle, 0);
}

// An idle block is invisible; one lighting up glows at a fixed size.
void DrawBlock(const Enemy* e, int x, int y) {
  const int v = e->code == S5_BLOCK ? 0 : 1;
  if (e->state < 100) {
    SetBlendMode(BLEND_ADD, Strength(e->alpha, 255.0f));
    DrawStage5Picture(S5_ROW_BLOCK, v, x, y, 0.575, 0.0, 0);
    Opaque();
  } else if (e->state == 200) {
    const double s = static_cast<double>(e->scale);
    if (e->hittable == 1 && Blink2(e)) DrawStage5Picture(S5_ROW_BLOCK, v + 2, x, y, 0.575 * s, 0.0, 0);
    DrawStage5Picture(S5_ROW_BLOCK, v, x, y, 0.575 * s, 0.0, 0);
  }
}

// The marble colour of a mine's halo, by its variant.
int MineHaloSet(int variant) {
  static const int kSets[] = {144, 145, 147, 146, 147};
  if (variant < 0 || variant >= static_cast<int>(std::size(kSets))) return -1;
  return kSets[variant];
}

void DrawMine(const Enemy* e, int x, int y) {
  const int k = e->subState;
  const double s = static_cast<double>(e->scale);
  const double a = static_cast<double>(e->angle);
  const bool on = Blink2(e);
  const double pulse = on ? 1.0 : 0.85;
  SetBlendMode(BLEND_ALPHA, Strength(e->alpha, on ? 192.0f : 144.0f));
  DrawStage5Picture(S5_ROW_MINE, 2 * k + 1, x, y, s, a, 0);
  SetBlendMode(BLEND_ADD, Strength(e->alpha, 96.0f));
  DrawStage5Picture(S5_ROW_MINE, 2 * k, x, y, 1.5 * pulse * s, a, 0);
  const int j = (e->age / 10) % 8;
  SetBlendMode(BLEND_ADD, Strength(e->alpha, 144.0f));
  DrawStage5Picture(MineHaloSet(k), e->side == 1 ? 7 - j : j, x, y, 1.75 * pulse * s, a, 0);
  Opaque();
}

void DrawRow(const Enemy* e, int x, int y) {
  const double a = static_cast<double>(e->angle);
  switch (e->type) {
    case S5_ROW_FIGHTER: DrawFighter(e, x, y); break;
    case S5_ROW_GUNNER: DrawStage5Picture(S5_ROW_GUNNER, PingPong6(e->age / 8), x, y, 0.65, 0.0, 0); break;
    case S5_ROW_CARRIER:
      DrawStage5Picture(S5_ROW_CARRIER, (e->age / 8) % 6, x, y, 1.0, 0.1 * SinOfTurn(e->age, 100), 0);
      break;
    case S5_ROW_CARRIER_SATELLITE: DrawCarrierSatellite(e, x, y); break;
    case S5_ROW_MID_BOSS: DrawStage5MidBossHead(e, x, y); break;
    case S5_ROW_BUMPER: DrawBumper(e, x, y); break;
    case S5_ROW_HEAVY_CRAFT: DrawStage5Picture(S5_ROW_HEAVY_CRAFT, 0, x, y, 1.0, a, 0); break;
    case S5_ROW_SIDE_GUN:
      DrawStage5Picture(S5_ROW_HEAVY_CRAFT, (e->age / 8) % 6 + 1, x, y, 1.0, a - kHalfPi, e->side == 1 ? 1 : 0);
      break;
    case S5_ROW_SHIP_HEAD: DrawShipHead(e, x, y); break;
    case S5_ROW_SHIP_SEGMENT: DrawShipSegment(e, x, y); break;
    case S5_ROW_SHIP_TAIL: DrawShipTail(e, x, y); break;
    case S5_ROW_BOSS: DrawStage5Boss(e, x, y); break;
    case S5_ROW_STAKE: DrawCandy(e, x, y, 0.75, 0.5, a); break;
    case S5_ROW_LAUNCHER: DrawCandy(e, x, y, 1.0, 0.75, 0.0); break;
    case S5_ROW_BLOCK: DrawBlock(e, x, y); break;
    case S5_ROW_MINE: DrawMine(e, x, y); break;
    default:
      if (e->type >= S5_ROW_ORBITER_FIRST && e->type <= S5_ROW_ORBITER_LAST) DrawOrbiter(e, x, y);
      break;  // the mid-boss's chain, the sweeper and the mine carrier are invisible
  }
}

}  // namespace

void DrawStage5Picture(int set, int picture, int x, int y, double scale, double angle, int mirror) {
  if (set < 0 || set >= static_cast<int>(gEnemyImages.size())) return;
  DrawImageRotated(x, y, scale, angle, PictureAt(gEnemyImages[static_cast<size_t>(set)], picture), 1, mirror);
}

void Stage5DrawEnemy(Enemy* enemy) {
  int x = 0;
  int y = 0;
  FieldToScreen(&enemy->pos, &x, &y, 1);
  DrawRow(enemy, x, y);
}
