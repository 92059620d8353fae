// Stage 3's mid-boss: a magician's top hat that fades in out of smoke and
// then cycles for as long as it lives: it drifts, its two white gloves circle
// it throwing cards, it rises and bobs while the gloves throw more, and it
// lets a flock of pigeons out. The gloves are never hittable; the cards
// bounce once off the field's edge.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_boss.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"

namespace {

constexpr float kPi = MATH_PI_F;

// Hat states.
constexpr int kEntry = 0;
constexpr int kDrift = 100;
constexpr int kGlovesTurnBack = 110;  // the gloves circle clockwise ...
constexpr int kGlovesTurnOn = 111;    // ... or the other way
constexpr int kRise = 200;
constexpr int kBob = 210;
constexpr int kPigeons = 300;

// Card states.
constexpr int kCardAppearing = 0;
constexpr int kCardFlying = 10;
constexpr int kCardBounced = 20;

constexpr float kGloveReach = 160.0f;
constexpr float kGloveDrop = 40.0f;  // the gloves hang this far below the hat's centre

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

void Fire(int pattern, const Point& at, float angle, const Enemy* owner) {
  Stage3FireBulletPattern(pattern, &at, angle, 0.0f, owner);
}

void TurnedEffect(int type, const Point& at, float angle) { SpawnEffect(type, 7, angle, &at, 0, -1); }

// ---- hat ---------------------------------------------------------------------------

// From frame 200 it fades in inside a cloud of smoke that grows as it clears.
void FadeIn(Enemy* hat) {
  const int frame = hat->stateFrame;
  if (frame >= 200) hat->alpha += 0.01f;
  if (frame >= 200 && frame <= 270 && (frame - 200) % 3 == 0) {
    const int s = 2 * frame - 300;
    const float x = hat->pos.x + Rf(s) - static_cast<float>(s / 2);
    const float y = hat->pos.y + Rf(s) - static_cast<float>(s / 2);
    Stage3Effect(EFFECT_SMOKE, {x, y});
  }
  if (frame == 300) {
    ChangeState(hat, kGlovesTurnBack);
    hat->hittable = 1;
    hat->alpha = 1.0f;
  }
}

// Turn rates of the pigeons' curves go with their spread, so the flock opens like a fan.
void ReleasePigeon(const Point& from, float heading, float turn) {
  Enemy* pigeon = SpawnStage3Enemy(S3_HAT_PIGEON);
  if (pigeon == nullptr) return;
  pigeon->pos = from;
  pigeon->angle = kPi / 2.0f;
  pigeon->hittable = 1;
  pigeon->baseAngle = heading;
  pigeon->speed = turn;
}

// By difficulty (Easy .. Super): the fan's half width and its step (Easy
// sends four mirrored pairs instead).
const int kFlockHalf[DIFFICULTY_COUNT] = {0, 4, 5, 6};
const float kFlockStep[DIFFICULTY_COUNT] = {0.0f, 0.1f, 0.125f, 0.1f};
constexpr float kFlockTurn = 0.0035f;

void ReleaseFlock(const Enemy* hat) {
  const Point from = hat->pos;
  const int difficulty = StageDifficulty();
  if (difficulty == DIFFICULTY_EASY) {
    for (int k = 0; k <= 3; ++k) {
      const float spread = 0.1f * static_cast<float>(k) + 0.1f;
      const float turn = kFlockTurn * static_cast<float>(k);
      ReleasePigeon(from, kPi / 2.0f + spread, turn);
      ReleasePigeon(from, kPi / 2.0f - spread, -turn);
    }
    return;
  }
  const int n = kFlockHalf[difficulty];
  for (int i = -n; i <= n; ++i) {
    if (i == 0) continue;
    const float fi = static_cast<float>(i);
    ReleasePigeon(from, kPi / 2.0f + kFlockStep[difficulty] * fi, kFlockTurn * fi);
  }
}

// The flock out, then the next drift; the first time round the armour goes.
void LetPigeonsOut(Enemy* hat) {
  if (hat->stateFrame == 50) ReleaseFlock(hat);
  if (hat->stateFrame != 100) return;
  ChangeState(hat, kDrift);
  if (hat->armoured == 1) {
    PlaySe(SE_PATTERN_CHANGE);
    hat->armoured = 0;
  }
  RaiseLinkDamageLevel();
}

// ---- gloves ------------------------------------------------------------------------

bool HatStateKeepsGloveCircling(int state) {
  return state == kDrift || state == kGlovesTurnBack || state == kGlovesTurnOn || state == kRise || state == kBob;
}

float RestingOrbit(const Enemy* glove) { return glove->side == 0 ? -kPi : 0.0f; }

int SilkEffect(const Enemy* glove) { return glove->side == 0 ? EFFECT_SILKHAND : EFFECT_SILKHAND_B; }

void ThrowCard(const Enemy* glove, float heading) {
  const Point from = glove->pos;
  Enemy* card = SpawnStage3Enemy(S3_CARD);
  if (card == nullptr) return;
  card->pos = from;
  card->baseAngle = card->angle = heading;
  card->hittable = 0;
}

// By difficulty (Easy .. Super): the first frame and the period of the cards
// thrown while circling (to frame 250), and the gloves' own shots (0: none).
const int kCircleCardFrom[DIFFICULTY_COUNT] = {100, 100, 75, 50};
const int kCircleCardPeriod[DIFFICULTY_COUNT] = {10, 6, 5, 4};
const int kGloveShotPeriod[DIFFICULTY_COUNT] = {0, 0, 20, 12};

// Both gloves turn the same way, speeding up until frame 200 and then easing off.
void CircleHat(Enemy* glove, const Enemy* hat) {
  const int frame = hat->stateFrame;
  const int difficulty = StageDifficulty();
  if (frame == 1) glove->speed = 0.01f;
  if (frame < 200) {
    glove->speed += 0.001f;
  } else {
    glove->speed *= 0.95f;
  }
  glove->angle += hat->state == kGlovesTurnBack ? -glove->speed : glove->speed;
  glove->pos = {hat->pos.x + kGloveReach * std::cos(glove->angle),
                hat->pos.y + kGloveReach * std::sin(glove->angle) + kGloveDrop};
  TurnedEffect(SilkEffect(glove), glove->pos, glove->angle);
  const int shot = kGloveShotPeriod[difficulty];
  if (shot != 0 && frame >= 50 && frame <= 250 && frame % shot == 0) Fire(900, glove->pos, kPi / 2.0f, glove);
  const int period = kCircleCardPeriod[difficulty];
  if (frame >= kCircleCardFrom[difficulty] && frame <= 250 && frame % period == 0) ThrowCard(glove, glove->angle);
}

// By difficulty (Easy .. Super): the period of the cards thrown while the hat bobs.
const int kBobCardPeriod[DIFFICULTY_COUNT] = {20, 15, 10, 10};

bool ThrowsCardWhileBobbing(int frame) {
  const int period = kBobCardPeriod[StageDifficulty()];
  if (frame < 10 || frame > 290) return false;
  if (StageDifficulty() == DIFFICULTY_EASY) return frame % period == 10;
  return frame % period == 0;
}

// The gloves hold their place beside the hat, aim at the heroine and, while
// it bobs, throw cards in a loose spread.
void HoldBesideHat(Enemy* glove, const Enemy* hat) {
  const int frame = hat->stateFrame;
  glove->pos = {hat->pos.x + kGloveReach * std::cos(glove->angle),
                hat->pos.y + kGloveReach * std::sin(glove->angle) + kGloveDrop};
  if (frame % 2 == 0) TurnedEffect(SilkEffect(glove), glove->pos, glove->angle);
  const int shot = kGloveShotPeriod[StageDifficulty()];
  if (shot != 0 && frame >= 10 && frame <= 290 && frame % shot == 0) {
    Fire(900, glove->pos, AngleToPlayer(&glove->pos), glove);
  }
  if (hat->state == kBob && ThrowsCardWhileBobbing(frame)) {
    const float heading = Rf(20) / 40.0f + glove->angle - 0.25f;
    ThrowCard(glove, heading);
  }
}

// ---- cards -------------------------------------------------------------------------

// The fastest a bounced card flies, by difficulty (Easy .. Super; 0: no limit).
const float kCardTopSpeed[DIFFICULTY_COUNT] = {4.0f, 5.0f, 6.0f, 0.0f};

// Each edge is tested on its own, so a card at a corner bounces twice.
void BounceOffEdge(Enemy* card, bool past, float heading) {
  if (!past) return;
  const float turned = heading + Rf(20) / 40.0f - 0.25f;
  card->baseAngle = turned;
  ChangeState(card, kCardBounced);
  card->speed = 0.0f;
  card->angle = turned;
  Fire(960, card->pos, turned, card);
}

void CardZone(const Enemy* card) {
  const HitShape circle = {0.0f, 0.0f, 10.0f};
  SpawnHitZone(&card->pos, &circle, card->angle, &card->id, 1);
}

}  // namespace

// ---- spawns ------------------------------------------------------------------------

int SpawnStage3MidBoss() {
  Enemy hat = MakeEnemyRecord(ENEMY_ID_BOSS, S3_ROW_MID_BOSS, S3_MID_BOSS, 1);
  hat.alpha = 0.0f;
  hat.hittable = 0;
  hat.hitFlash = 101;
  hat.armoured = 1;
  return AppendEnemy(hat);
}

int SpawnGlove() {
  Enemy glove = MakeEnemyRecord(NextEnemyId(), S3_ROW_GLOVE, S3_GLOVE, 1);
  glove.pos = {-1000.0f, -1000.0f};
  glove.hittable = 0;
  return AppendEnemy(glove);
}

int SpawnCard() {
  Enemy card = MakeEnemyRecord(NextEnemyId(), S3_ROW_CARD, S3_CARD, 1);
  card.scale = 2.0f;
  card.alpha = 0.0f;
  return AppendEnemy(card);
}

// ---- behaviours --------------------------------------------------------------------

bool UpdateMidBossHat(Enemy* hat) {
  const int frame = hat->stateFrame;
  switch (hat->state) {
    case kEntry: FadeIn(hat); break;
    case kDrift:
      if (frame == 1) SetLegTarget(hat, {Rf(100) - 50.0f, -50.0f}, 100);
      MoveAlongLeg(hat);
      if (frame == 100) ChangeState(hat, kGlovesTurnBack + RandomInt(10) % 2);
      break;
    case kGlovesTurnBack:
    case kGlovesTurnOn:
      if (frame == 200) gChainTimerRunning = 1;
      if (frame == 400) ChangeState(hat, kRise);
      break;
    case kRise:
      if (frame == 1) SetLegTarget(hat, {0.0f, -250.0f}, 100);
      MoveAlongLeg(hat);
      if (frame == 100) {
        ChangeState(hat, kBob);
        hat->baseAngle = kPi / 2.0f;
        hat->speed = 0.0f;
      }
      break;
    case kBob:
      hat->speed = 4.5f * static_cast<float>(std::sin(MATH_TWO_PI_F * static_cast<float>(frame) / 300.0f));
      hat->pos.y += hat->speed;
      if (frame == 300) ChangeState(hat, kPigeons);
      break;
    case kPigeons: LetPigeonsOut(hat); break;
    default: break;
  }
  return true;
}

// The gloves slide in from the sides while the hat appears and keep to it
// afterwards; without the hat they go.
bool UpdateGlove(Enemy* glove) {
  const Enemy* hat = FindEnemyById(ENEMY_ID_BOSS);
  if (hat == nullptr) return false;
  const int state = hat->state;
  if (state == kEntry) {
    glove->angle = RestingOrbit(glove);
    const float d = std::max(500.0f - 2.0f * static_cast<float>(hat->stateFrame), kGloveReach);
    glove->pos = {hat->pos.x + (glove->side == 0 ? -d : d), hat->pos.y + kGloveDrop};
    return true;
  }
  if (!HatStateKeepsGloveCircling(state)) return true;
  if (hat->stateFrame == 1) glove->angle = RestingOrbit(glove);
  if (state == kGlovesTurnBack || state == kGlovesTurnOn) {
    CircleHat(glove, hat);
  } else if (state == kRise || state == kBob) {
    HoldBesideHat(glove, hat);
  } else {
    glove->pos = {hat->pos.x + kGloveReach * std::cos(glove->angle),
                  hat->pos.y + kGloveReach * std::sin(glove->angle) + kGloveDrop};
  }
  return true;
}

bool UpdateCard(Enemy* card) {
  if (card->state == kCardAppearing) {
    card->alpha += 0.1f;
    card->scale -= 0.1f;
    if (card->alpha >= 1.0f) {
      ChangeState(card, kCardFlying);
      card->hittable = 1;
      card->speed = 0.0f;
      card->alpha = 1.0f;
      card->scale = 1.0f;
    }
    return true;
  }
  card->speed += 0.1f;
  if (card->state == kCardFlying) {
    MoveAlongLeg(card);
    BounceOffEdge(card, card->pos.y < -300.0f, kPi / 2.0f);
    BounceOffEdge(card, card->pos.y > 300.0f, -kPi / 2.0f);
    BounceOffEdge(card, card->pos.x < -250.0f, 0.0f);
    BounceOffEdge(card, card->pos.x > 250.0f, -kPi);
  } else {
    const float top = kCardTopSpeed[StageDifficulty()];
    if (top > 0.0f && card->speed > top) card->speed = top;
    MoveAlongLeg(card);
    if (!IsOnField(&card->pos, 0.0f)) return false;
  }
  CardZone(card);
  return true;
}

// By difficulty (Easy .. Super): the period of its shots to either side.
const int kPigeonShotPeriod[DIFFICULTY_COUNT] = {20, 18, 16, 12};

// It flies a curve, firing to its right every period and to its left halfway.
bool UpdateHatPigeon(Enemy* pigeon) {
  const int period = kPigeonShotPeriod[StageDifficulty()];
  const int frame = pigeon->stateFrame;
  if (frame % period == 0) {
    Fire(970, pigeon->pos, pigeon->baseAngle + kPi / 2.0f, pigeon);
  } else if (frame % (period / 2) == 0) {
    Fire(970, pigeon->pos, pigeon->baseAngle - kPi / 2.0f, pigeon);
  }
  pigeon->baseAngle += pigeon->speed;
  pigeon->angle = pigeon->baseAngle;
  pigeon->pos.x += 3.0f * std::cos(pigeon->baseAngle);
  pigeon->pos.y += 3.0f * std::sin(pigeon->baseAngle);
  PlaySeWithCooldown(SE_S3_WINGS, 30);
  return IsOnField(&pigeon->pos, 0.0f);
}
