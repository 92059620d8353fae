// Stage 5's mid-boss: the head's entrance, trail volleys and rushes, then
// its raging form's rushes from the field's edges. Only the head acts: the
// segments and the tip hang on it, posed by the framework, and go with the
// field clear of its first defeat.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_common.h"
#include "weapons/bullet_trails.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr float kTwoPi = MATH_TWO_PI_F;

// First form states.
constexpr int kEntrance = 0;
constexpr int kVolleys = 100;
constexpr int kRush = 200;

// Raging form states: a rush from each edge, and the drift after its crash.
constexpr int kDeparture = 0;
constexpr int kFromTop = 100;
constexpr int kFromBottom = 110;
constexpr int kFromLeft = 120;
constexpr int kFromRight = 130;
constexpr int kAfterCrash = 100;  // added to a rush state

constexpr int kTrailKind = 900;
constexpr int kRingPattern = 990;
constexpr int kCounterRingPattern = 995;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// (age mod period) / period as a turn.
float Turn(int age, int period) { return static_cast<float>(age % period) / static_cast<float>(period) * kTwoPi; }

void Fire(int pattern, const Point& at, float angle, const Enemy* owner) {
  Stage5FireBulletPattern(pattern, &at, angle, 0.0f, owner);
}

void RushZone(const Enemy* head) {
  const HitShape shape = {0.0f, 0.0f, 120.0f};
  SpawnHitZone(&head->pos, &shape, head->angle, &head->id, 0);
}

void RushStreak(const Enemy* head) { SpawnEffect(EFFECT_RUSH, 7, head->baseAngle, &head->pos, 0, -1); }

// A homing fighter let loose at the point, kept inside the field.
void LetLooseFighter(float x, float y) {
  Enemy* fighter = SpawnStage5Enemy(S5_FIGHTER);
  if (fighter == nullptr) return;
  if (x > 250.0f) x = 240.0f;
  if (x < -250.0f) x = -240.0f;
  if (y > 300.0f) y = 290.0f;
  if (y < -300.0f) y = -290.0f;
  fighter->pos = {x, y};
  fighter->code = S5_HOMING_FIGHTER;
  fighter->baseAngle = 0.0f;
  fighter->angle = 0.0f;
  fighter->side = 0;
  fighter->alpha = 0.0f;
  fighter->hittable = 0;
}

// A fighter somewhere within `reach` of the head either way (x drawn first).
void LetLooseFighterNear(const Enemy* head, int reach) {
  const float x = head->pos.x + Rf(2 * reach) - static_cast<float>(reach);
  const float y = head->pos.y + Rf(2 * reach) - static_cast<float>(reach);
  LetLooseFighter(x, y);
}

// ---- first form ----------------------------------------------------------------------

// It sways down while it grows, its sway narrowing, then fades in.
void Entrance(Enemy* head) {
  head->scale += 0.002f;
  if (head->scale >= 1.0f) {
    head->alpha += 0.01f;
    head->scale = 1.0f;
  }
  if (head->scale < 1.0f) head->pos.y += 0.75f;
  head->pos.x = std::sin(Turn(head->age, 200)) * (1.0f - head->scale) * 300.0f;
  if (head->alpha >= 1.0f) {
    ChangeState(head, kVolleys);
    head->hittable = 1;
    head->armoured = 1;
    head->subState = 0;
  }
}

const int kRingSize[DIFFICULTY_COUNT] = {10, 10, 12, 16};

void SendSatelliteRing(const Enemy* head) {
  const int n = kRingSize[StageDifficulty()];
  for (int i = 0; i < n; ++i) {
    Enemy* satellite = SpawnStage5Enemy(S5_GUNNER);
    if (satellite == nullptr) continue;
    satellite->code = S5_SATELLITE;
    satellite->pos = {0.0f, 0.0f};
    satellite->baseAngle = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    satellite->angle = 0.0f;
    satellite->speed = 200.0f;  // the ring's radius
    satellite->linkId = head->id;
    satellite->hittable = 0;
    satellite->alpha = 0.0f;
    satellite->state = 100;
    satellite->armoured = 1;
  }
}

// A leg sideways toward the centre and a little up or down, and a new ring.
void StartCycle(Enemy* head) {
  const float step = Rf(100) + 20.0f;
  const float tx = head->pos.x > 0.0f ? head->pos.x - step : head->pos.x + step;
  const float ty = -100.0f - Rf(50);
  SetLegTarget(head, {tx, ty}, 200);
  SendSatelliteRing(head);
}

// Super and Hard fire four trails, Normal and Easy two.
void TrailVolley(const Enemy* head) {
  const float a = AimAtHeroine(head);
  Point p;
  p.x = head->pos.x + Rf(160) - 80.0f;
  p.y = head->pos.y + Rf(80) - 40.0f;
  if (StageDifficulty() >= DIFFICULTY_HARD) {
    for (float offset : {-0.95f, 0.95f, -1.65f, 1.65f}) SpawnBulletTrail(kTrailKind, &p, a + offset, head);
  } else {
    for (float offset : {-1.0f, 1.0f}) SpawnBulletTrail(kTrailKind, &p, a + offset, head);
  }
  SpawnEffect(EFFECT_BLAST_LARGE, 7, 0.0f, &p, 0, 2);
  PlaySe(SE_LASER);
}

// Cycles of 240 frames; every third ends in a rush (the first after two).
void Volleys(Enemy* head) {
  const int frame = head->stateFrame;
  if (frame == 100) gChainTimerRunning = 1;
  if (frame == 1) {
    StartCycle(head);
    return;
  }
  if (frame <= 200) MoveAlongLeg(head);
  head->pos.x += std::sin(Turn(head->age, 300));
  head->pos.y += 2.0f * std::cos(Turn(head->age, 100));
  const int difficulty = StageDifficulty();
  const int period = difficulty == DIFFICULTY_SUPER || difficulty == DIFFICULTY_NORMAL ? 100 : 120;
  if (frame % period == 40) TrailVolley(head);
  if (frame >= 240) {
    head->stateFrame = 0;
    head->subState += 1;
    if (head->subState % 3 == 2) ChangeState(head, kRush);
  }
}

const int kRushFighterPeriod[DIFFICULTY_COUNT] = {20, 16, 12, 10};

// Up or down to y -200, then a swoop sideways that drops fighters.
void Rush(Enemy* head) {
  const int frame = head->stateFrame;
  if (frame == 1) SetLegTarget(head, {head->pos.x, -200.0f}, 100);
  if (frame <= 100) MoveAlongLeg(head);
  if (frame == 100) {
    const float step = Rf(150) + 20.0f;
    const float tx = head->pos.x > 0.0f ? head->pos.x - step : head->pos.x + step;
    head->speed = (tx - head->pos.x) / 200.0f;
  }
  if (frame >= 100 && frame < 300) {
    head->pos.x += head->speed;
    head->pos.y += 10.0f * std::cos(static_cast<float>(frame - 100) / 200.0f * kPi);
    RushStreak(head);
    RushZone(head);
  }
  if (frame > 100 && frame < 300 && frame % kRushFighterPeriod[StageDifficulty()] == 0) {
    const float x = head->pos.x + Rf(160) - 130.0f;
    const float y = Rf(500) - 250.0f;
    LetLooseFighter(x, y);
    return;
  }
  if (frame == 300) {
    ChangeState(head, kVolleys);
    DropArmour(head);
  }
}

// ---- raging form ---------------------------------------------------------------------

// It dips, then climbs away faster and faster while it shrinks and fades.
void Departure(Enemy* head) {
  if (head->stateFrame < 100) return;
  if (head->stateFrame == 100) head->speed = 10.0f;
  head->speed -= 0.2f;
  head->scale -= 0.005f;
  head->alpha = head->scale;
  head->pos.y += head->speed;
  if (head->pos.y < -400.0f) {
    ChangeState(head, kFromTop);
    head->subState = 0;
    head->hittable = 1;
    head->armoured = 0;
    head->alpha = 1.0f;
  }
}

void Caution(float x, float y) {
  const Point at = {x, y};
  SpawnEffect(EFFECT_CAUTION, 7, 0.0f, &at, 0, -1);
}

// Five signs in a wedge on the line it will cross: the edge, then 96 to
// either side, then 48 to either side a step further in.
void CautionAcross(float line, float inner, float across) {
  Caution(across, line);
  Caution(across + 96.0f, line);
  Caution(across - 96.0f, line);
  Caution(across + 48.0f, inner);
  Caution(across - 48.0f, inner);
}

void CautionAlong(float line, float inner, float along) {
  Caution(line, along);
  Caution(line, along + 96.0f);
  Caution(line, along - 96.0f);
  Caution(inner, along + 48.0f);
  Caution(inner, along - 48.0f);
}

// Off the field level with the heroine, the signs showing where it will come.
void PlaceForRush(Enemy* head) {
  switch (head->state) {
    case kFromTop:
      head->pos = {gPlayer.x, -500.0f};
      head->baseAngle = kPi / 2.0f;
      CautionAcross(-276.0f, -228.0f, head->pos.x);
      break;
    case kFromBottom:
      head->pos = {gPlayer.x, 500.0f};
      head->baseAngle = -kPi / 2.0f;
      CautionAcross(276.0f, 228.0f, head->pos.x);
      break;
    case kFromLeft:
      head->pos = {-450.0f, gPlayer.y};
      head->baseAngle = 0.0f;
      CautionAlong(-226.0f, -178.0f, head->pos.y);
      break;
    default:
      head->pos = {450.0f, gPlayer.y};
      head->baseAngle = kPi;
      CautionAlong(226.0f, 178.0f, head->pos.y);
      break;
  }
  head->speed = 0.0f;
  head->scale = 1.0f;
  head->auxValue = 0.0f;
}

bool HasCrossed(const Enemy* head) {
  switch (head->state) {
    case kFromTop: return head->pos.y >= 250.0f;
    case kFromBottom: return head->pos.y <= -250.0f;
    case kFromLeft: return head->pos.x >= 240.0f;
    default: return head->pos.x <= -240.0f;
  }
}

// Debris thrown out in a fan on the far side of the crash (by the rush's state).
Point DebrisPoint(const Enemy* head, int rush, float b) {
  const float x = head->pos.x;
  const float y = head->pos.y;
  switch (rush) {
    case kFromTop: return {x + 180.0f * std::cos(b), y + 40.0f * std::sin(b)};
    case kFromBottom: return {x + 180.0f * std::cos(b), y - 40.0f * std::sin(b)};
    case kFromLeft: return {x + 40.0f * std::sin(b) - 20.0f, y + 180.0f * std::cos(b)};
    default: return {x - 40.0f * std::sin(b) + 20.0f, y + 180.0f * std::cos(b)};
  }
}

// Every crash costs a tenth of its hit points; it never dies of one.
void Crash(Enemy* head) {
  const int rush = head->state;
  head->speed = 0.0f;
  ChangeState(head, rush + kAfterCrash);
  head->auxValue = 1.0f;
  head->hp -= head->maxHp / 10;
  if (head->hp < 0) head->hp = 1;
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
  for (int i = -8; i <= 8; ++i) {
    const float b = static_cast<float>(i) / 12.0f * kPi + kPi / 2.0f;
    const Point at = DebrisPoint(head, rush, b);
    SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &at, 0, std::abs(i) >= 6 ? 1 : 0);
  }
  PlaySe(SE_S5_BOING);
}

void RushFromEdge(Enemy* head) {
  if (head->stateFrame == 1) PlaceForRush(head);
  if (head->stateFrame < 100) return;
  head->speed += 0.25f;
  MoveAlongLeg(head);
  RushStreak(head);
  RushZone(head);
  if (HasCrossed(head)) Crash(head);
}

// Easy alternates right and left; the others come from one of the next two
// sides in the order top, bottom, left, right (past the right comes the bottom).
int NextRush(int crashedState) {
  if (StageDifficulty() == DIFFICULTY_EASY) return crashedState == kFromRight + kAfterCrash ? kFromLeft : kFromRight;
  int m = (crashedState - 100) / 10 + 1 + RandomInt(30) % 2;
  if (m > 13) m -= 3;
  return 10 * m;
}

void DriftAfterCrash(Enemy* head) {
  if (head->stateFrame >= 50) head->speed += 0.25f;
  MoveAlongLeg(head);
  head->auxValue -= 0.01f;
  if (head->auxValue < 0.0f) head->auxValue = 0.0f;
  if (head->stateFrame == 100) gChainTimerRunning = 1;
  if (head->stateFrame == 150) {
    head->state = NextRush(head->state);
    head->stateFrame = 0;
    head->subState += 1;
  }
}

// Rings spinning one way on even rushes and the other on odd ones; Super adds a counter-ring.
void FireRings(const Enemy* head) {
  const int frame = head->stateFrame;
  if (frame < 120) return;
  const float s = head->subState % 2 == 0 ? 1.0f : -1.0f;
  const float r = Turn(head->age, 100);
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER:
      if (frame % 3 == 0) {
        Fire(kRingPattern, head->pos, s * r, head);
        Fire(kCounterRingPattern, head->pos, -s * r, head);
      }
      break;
    case DIFFICULTY_HARD:
      if (frame % 2 == 0) Fire(kRingPattern, head->pos, s * r, head);
      break;
    case DIFFICULTY_NORMAL:
      if (frame % 3 == 0) Fire(kRingPattern, head->pos, s * r, head);
      break;
    default:
      if (frame % 4 == 0) Fire(kRingPattern, head->pos, s * r, head);
      break;
  }
}

const int kRagingFighterPeriod[DIFFICULTY_COUNT] = {6, 5, 4, 4};

void RagingAttack(const Enemy* head) {
  FireRings(head);
  const int frame = head->stateFrame;
  const int difficulty = StageDifficulty();
  if (frame < 110 || frame % kRagingFighterPeriod[difficulty] != 0) return;
  LetLooseFighterNear(head, difficulty >= DIFFICULTY_HARD ? 180 : 150);
}

}  // namespace

bool UpdateStage5MidBoss(Enemy* head) {
  switch (head->state) {
    case kEntrance: Entrance(head); break;
    case kVolleys: Volleys(head); break;
    case kRush: Rush(head); break;
    default: break;
  }
  return true;
}

bool UpdateStage5RagingMidBoss(Enemy* head) {
  const int state = head->state;
  if (state == kDeparture) {
    Departure(head);
  } else if (state >= kFromTop && state <= kFromRight) {
    RushFromEdge(head);
  } else if (state >= kFromTop + kAfterCrash && state <= kFromRight + kAfterCrash) {
    DriftAfterCrash(head);
  }
  if (head->state >= kFromTop && head->state <= kFromRight) RagingAttack(head);
  return true;
}
