// Stage 5's wave sections: fighters and gunners dropping in from the top,
// orbiting squadrons, carriers ringed with satellites, heavy craft, ships
// climbing up from below behind their caution signs, and the rain of
// bumpers. The waves are the same on every difficulty; the enemies' own
// behaviours carry the difficulty. Within a frame the events run in the
// order written, which fixes the ids and the order of the random draws.
#include <initializer_list>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/words.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr Point kOffField = {-1000.0f, -1000.0f};

// ---- placements ------------------------------------------------------------------

Enemy* Place(int code, Point at) {
  Enemy* e = SpawnStage5Enemy(code);
  if (e != nullptr) e->pos = at;
  return e;
}

// A fighter (100) or gunner (150) of a scattered wave: the even ones from the
// left half, swaying one way, the odd ones from the right, swaying the other.
// The draws are x, then (gunners only) the height, then the speed.
void ScatteredDiver(int code, int k) {
  const bool even = k % 2 == 0;
  const float spread = static_cast<float>(RandomInt(240));
  const float x = even ? -spread : spread;
  float y = -350.0f;
  if (code == S5_GUNNER) y = -300.0f - static_cast<float>(RandomInt(100));
  const float speed = static_cast<float>(RandomInt(20)) / 5.0f + 12.0f;
  Enemy* e = Place(code, {x, y});
  if (e == nullptr) return;
  e->baseAngle = kPi / 2.0f;
  e->angle = e->baseAngle;
  e->speed = speed;
  e->auxValue = 1.0f;
  e->side = even ? 1 : 0;
}

// One of a squadron circling a centre far off the field at radius 350; its
// age staggers the squadron's animation.
struct Orbit {
  int code;       // spawned as
  int orbitCode;  // re-coded to
  float heading;  // the orbit angle at the start
  float turn;     // radians per frame
  Point centre;
};

void Orbiting(const Orbit& o, int k) {
  Enemy* e = Place(o.code, kOffField);
  if (e == nullptr) return;
  e->code = o.orbitCode;
  e->state = 0;
  e->baseAngle = o.heading;
  e->angle = 0.0f;
  e->speed = 350.0f;
  e->auxValue = o.turn;
  e->pivot = o.centre;
  e->age = 10 * k;
}

constexpr Orbit kLeftFighters = {S5_FIGHTER, S5_ORBITING_FIGHTER, 0.0f, -0.1f, {100.0f, 100.0f}};
constexpr Orbit kRightFighters = {S5_FIGHTER, S5_ORBITING_FIGHTER, -kPi, 0.1f, {-100.0f, 100.0f}};
constexpr Orbit kLowFighters = {S5_FIGHTER, S5_ORBITING_FIGHTER, kPi / 2.0f, -0.1f, {-100.0f, 100.0f}};
constexpr Orbit kRightGunners = {S5_GUNNER, S5_ORBITING_GUNNER, -kPi, 0.1f, {-100.0f, 100.0f}};

// A carrier with eight satellites on a ring around it, which fade in later.
struct SatelliteGroup {
  int frame;
  Point at;
  float speed;
  float sway;
  uint8_t side;
};

void Carrier(const SatelliteGroup& g) {
  Enemy* carrier = Place(S5_CARRIER, g.at);
  if (carrier == nullptr) return;
  carrier->speed = g.speed;
  carrier->auxValue = g.sway;
  carrier->side = g.side;
  carrier->angle = 0.0f;
  carrier->armoured = 1;
  const int carrierId = carrier->id;
  for (int j = 0; j < 8; ++j) {
    Enemy* satellite = Place(S5_CARRIER_SATELLITE, {0.0f, 0.0f});
    if (satellite == nullptr) continue;
    satellite->baseAngle = MATH_TWO_PI_F * static_cast<float>(j) / 8.0f;
    satellite->angle = 0.0f;
    satellite->speed = 100.0f;
    satellite->linkId = carrierId;
  }
}

void HeavyCraft(Point at, float heading, float speed) {
  Enemy* craft = Place(S5_HEAVY_CRAFT, at);
  if (craft == nullptr) return;
  craft->baseAngle = heading;
  craft->angle = heading;
  craft->speed = speed;
}

void CautionSigns(std::initializer_list<Point> places) {
  for (const Point& at : places) SpawnEffect(EFFECT_CAUTION, 7, 0.0f, &at, 0, -1);
}

// The ship's head is placed below the field; the rest of it follows the head.
void Ship(float x) {
  if (Enemy* head = Place(S5_SHIP, {x, 460.0f})) head->speed = 1.0f;
  PlaySe(SE_S5_SHIP);
}

void RightShip() {
  CautionSigns({{220, 276}, {316, 276}, {124, 276}, {268, 228}, {172, 228}});
  Ship(220.0f);
}

void LeftShip() {
  CautionSigns({{-220, 276}, {-124, 276}, {-316, 276}, {-172, 228}, {-268, 228}});
  Ship(-220.0f);
}

// The n-th bumper; the draws are x, then the heading. The even ones drift
// down to the right, the odd ones down to the left.
void Bumper(int n) {
  const float x = static_cast<float>(RandomInt(400) - 200);
  Enemy* bumper = Place(S5_BUMPER, {x, -350.0f});
  const bool even = n % 2 == 0;
  const float tilt = static_cast<float>(RandomInt(10)) * 0.025f;
  if (bumper == nullptr) return;
  bumper->speed = 2.0f;
  bumper->code = S5_BUMPER + n % 4;
  bumper->armoured = 1;
  bumper->baseAngle = even ? kPi / 3.0f - tilt : 2.0f * kPi / 3.0f + tilt;
  bumper->side = even ? 1 : 0;
}

// The run index k when t = start + step * k for k below count, else -1.
int RunIndex(int t, int start, int step, int count) {
  if (t < start || (t - start) % step != 0) return -1;
  const int k = (t - start) / step;
  return k < count ? k : -1;
}

// ---- section 2's list -------------------------------------------------------------

constexpr SatelliteGroup kFirstGroups[] = {
    {300, {120, -350}, 10, 2, 0},   {500, {-120, -350}, 10, -2, 0}, {800, {-50, -350}, 9, 2, 0},
    {1500, {-160, -350}, 10, 2, 1}, {2300, {120, -350}, 9, 2, 0},   {2400, {-120, -350}, 9, -2, 1},
};

void FirstWaveSquadrons(int t) {
  int k = RunIndex(t, 1200, 20, 20);
  if (k >= 0) Orbiting(kLeftFighters, k);
  k = RunIndex(t, 1900, 20, 20);
  if (k >= 0) Orbiting(kRightFighters, k);
}

// ---- section 4's list -------------------------------------------------------------

// Two craft from the top right, heading down to the left.
void CraftPairFromTheRight() {
  HeavyCraft({200.0f, -350.0f}, 3.0f * kPi / 4.0f, 10.0f);
  HeavyCraft({300.0f, -250.0f}, 3.0f * kPi / 4.0f, 10.0f);
}

// The mid-boss is next: the chain timer stops and the warning shows.
void EndMixedWaves() {
  SetStageSection(7);
  gStage.chainTimerRunning = 0;
  const Point centre = {0.0f, 0.0f};
  SpawnWord(&centre, WORD_WARNING);
}

// The bumpers are over: the boss is on its way, to the event music, as the
// camera comes down onto the earth.
void EndBumpers() {
  gStage.bossLinkActive = 1;
  SetStageSection(SECTION_BOSS_TALK);
  gStage.chainTimerRunning = 0;
  EndHyper(&gPlayer);
  ClearField(CLEAR_ALL);
  gStage5Background.phase = 300;
  RequestMusic(BGM_STAGE5_EVENT, 0);
}

}  // namespace

void RunStage5FirstWaves() {
  const int t = gStage.sectionFrame;
  int k = RunIndex(t, 100, 20, 30);
  if (k >= 0) ScatteredDiver(S5_FIGHTER, k);
  FirstWaveSquadrons(t);
  for (const SatelliteGroup& g : kFirstGroups) {
    if (t == g.frame) Carrier(g);
  }
  if (t == 600) RightShip();
  k = RunIndex(t, 3000, 25, 30);
  if (k >= 0) ScatteredDiver(S5_GUNNER, k);
  if (t >= 3000 && gEnemies.empty()) SetStageSection(3);
}

// Two craft first; once both are gone (from frame 200 on) the three of
// frame 500 come at once.
void RunStage5HeavyCraft() {
  if (gStage.sectionFrame == 100) {
    HeavyCraft({-140.0f, -350.0f}, kPi / 2.0f, 12.0f);
    HeavyCraft({140.0f, -350.0f}, kPi / 2.0f, 12.0f);
  }
  if (gStage.sectionFrame >= 200 && gStage.sectionFrame <= 400 && gEnemies.empty()) gStage.sectionFrame = 500;
  if (gStage.sectionFrame == 500) {
    HeavyCraft({0.0f, -420.0f}, kPi / 2.0f, 14.0f);
    HeavyCraft({160.0f, -380.0f}, kPi / 2.0f, 14.0f);
    HeavyCraft({-160.0f, -380.0f}, kPi / 2.0f, 14.0f);
  }
  if (gStage.sectionFrame >= 600 && gEnemies.empty()) SetStageSection(4);
}

void RunStage5MixedWaves() {
  const int t = gStage.sectionFrame;
  int k = RunIndex(t, 100, 20, 30);
  if (k >= 0) ScatteredDiver(S5_FIGHTER, k);
  if (t == 100) LeftShip();
  k = RunIndex(t, 600, 20, 20);
  if (k >= 0) Orbiting(kRightGunners, k);
  if (t == 1000) CraftPairFromTheRight();
  if (t == 1300) CautionSigns({{220, 228}, {268, 276}, {172, 276}});
  k = RunIndex(t, 1400, 20, 20);
  if (k >= 0) Orbiting(kLowFighters, k);
  k = RunIndex(t, 2000, 20, 20);
  if (k >= 0) Orbiting(kLeftFighters, k);
  if (t == 1700) HeavyCraft({-80.0f, -350.0f}, kPi / 2.0f, 10.0f);
  if (t == 1800) HeavyCraft({120.0f, -350.0f}, kPi / 2.0f, 10.0f);
  if (t == 2400) CraftPairFromTheRight();
  k = RunIndex(t, 2700, 25, 30);
  if (k >= 0) ScatteredDiver(S5_GUNNER, k);
  if (t >= 3200 && gEnemies.empty()) EndMixedWaves();
}

// The second ship's sound request meets the gate its first one closed, so
// only one plays.
void RunStage5Bumpers() {
  const int t = gStage.sectionFrame;
  if (t == 500) gStage.chainTimerRunning = 1;
  if (t == 100) {
    RightShip();
    LeftShip();
  }
  const int n = RunIndex(t, 300, 20, 150);
  if (n >= 0) Bumper(n);
  Stage5CollideBumpers();
  if (t >= 4000 || (t >= 3500 && gEnemies.empty())) EndBumpers();
}
