// The figure of stage 4's last boss form: an invisible anchor that runs the
// attack cycle (shields, then hammers and homing missiles), a body, a head
// and two arms hung on it, and the hammers and shields it throws. The arms
// slide out of the field while the hammers fly, so the hammers seem to be
// theirs. When the boss dies the anchor sinks and fades, taking its parts.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr double kPiD = 3.141592653589793;

// Anchor states.
constexpr int kRising = 0;
constexpr int kShields = 100;
constexpr int kHammers = 200;      // Hard, Normal, Easy
constexpr int kTopHammers = 300;   // Super
constexpr int kSideHammers = 400;  // Super
constexpr int kSinking = 900;

// Hammer states.
constexpr int kSwingingIn = 0;
constexpr int kFalling = 100;
constexpr int kStruck = 200;
constexpr int kBackingOut = 300;

// Shield states.
constexpr int kDropping = 0;
constexpr int kGuarding = 100;
constexpr int kFallingAway = 200;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// These are the three hammer-throwing states; while the anchor is in any of them the arms
// withdraw.
bool IsAttackState(int state) { return state == kHammers || state == kTopHammers || state == kSideHammers; }

// ---- the anchor ----------------------------------------------------------------------

// By difficulty (Easy .. Super): frames between shields.
const int kShieldPeriod[DIFFICULTY_COUNT] = {80, 60, 50, 40};

void ThrowShield() {
  // For a non-negative draw the remainder 0..12 picks one of thirteen columns, 40 apart from -240
  // to 240; a draw of 57 gives 57 % 13 = 5 and x = -40.
  const float x = static_cast<float>(RandomInt(130) % 13 - 6) * 40.0f;
  Enemy* shield = SpawnStage4Enemy(S4_SHIELD);
  if (shield == nullptr) return;
  shield->pos = {x, -250.0f};
  shield->baseAngle = shield->angle = kPi / 2.0f;
}

void ThrowHammer(Point at, float heading, uint8_t side, int code) {
  Enemy* hammer = SpawnStage4Enemy(S4_HAMMER);
  if (hammer == nullptr) return;
  // Every hammer spawns as S4_HAMMER and then takes the given code, so side hammers share its
  // spawn and its start speed of 5.
  hammer->code = code;
  hammer->pos = at;
  hammer->baseAngle = hammer->angle = heading;
  hammer->side = side;
  hammer->speed = 5.0f;
}

void ThrowTopHammer(Point at, uint8_t side) { ThrowHammer(at, kPi / 2.0f, side, S4_HAMMER); }

void ThrowTopPair(float x) {
  ThrowTopHammer({x, -400.0f}, 0);
  ThrowTopHammer({-x, -400.0f}, 1);
}

// Both come in at the heroine's height, from the right (side 0) and the left.
void ThrowSidePair() {
  const float y = std::clamp(gPlayer.y, -240.0f, 240.0f);
  ThrowHammer({400.0f, y}, kPi, 0, S4_SIDE_HAMMER);
  ThrowHammer({-400.0f, y}, 0.0f, 1, S4_SIDE_HAMMER);
}

// Each missile's angle is drawn before the spawner draws its speed.
void FireMissilePair(const Enemy* anchor) {
  const Point& p = anchor->pos;
  // A draw of 15 gives (15 - 10) / 10 * 0.5 = 0.25 radians; the left missile adds pi to point the
  // other way.
  const float right = (Rf(20) - 10.0f) / 10.0f * 0.5f;
  Stage4SpawnMissile(2000, {p.x + 50.0f, p.y - 50.0f}, right, anchor);
  const float left = (Rf(20) - 10.0f) / 10.0f * 0.5f + kPi;
  Stage4SpawnMissile(2000, {p.x - 50.0f, p.y - 50.0f}, left, anchor);
  PlaySe(SE_S4_BURST);
}

void Rise(Enemy* anchor) {
  anchor->pos.y -= 1.0f;
  anchor->alpha += 0.01f;
  // At 0.01 alpha a frame the anchor rises about 100 px before it starts guarding; resetting
  // subState makes Super's first cycle use top hammers.
  if (anchor->alpha < 1.0f) return;
  anchor->alpha = 1.0f;
  ChangeState(anchor, kShields);
  anchor->subState = 0;
}

// Super alternates its attack cycles between top and side hammers.
void GuardWithShields(Enemy* anchor) {
  const int period = kShieldPeriod[StageDifficulty()];
  // A shield comes on the last frame of each period, e.g. frames 59, 119, ... on Normal;
  // StageDifficulty() indexes kShieldPeriod, so it must be 0..3.
  if (anchor->stateFrame % period == period - 1) {
    ThrowShield();
    return;
  }
  if (anchor->stateFrame < 400) return;
  if (StageDifficulty() != DIFFICULTY_SUPER) {
    ChangeState(anchor, kHammers);
    return;
  }
  ChangeState(anchor, anchor->subState % 2 == 0 ? kTopHammers : kSideHammers);
  anchor->subState += 1;
}

void ThrowHammerPair(Enemy* anchor) {
  switch (StageDifficulty()) {
    case DIFFICULTY_EASY: ThrowTopPair(220.0f); break;
    case DIFFICULTY_NORMAL: ThrowSidePair(); break;
    // Hard alternates top pairs at ±200 with side pairs by subState; GuardWithShields sends Super
    // to its own states instead.
    default:
      if (anchor->subState % 2 == 0) {
        ThrowTopPair(200.0f);
      } else {
        ThrowSidePair();
      }
      anchor->subState += 1;
      break;
  }
}

void AttackWithHammers(Enemy* anchor) {
  const int frame = anchor->stateFrame;
  const bool hard = StageDifficulty() == DIFFICULTY_HARD;
  if (frame == 100) {
    ThrowHammerPair(anchor);
  } else {
    // Missiles fly in the back of each 200-frame half: Normal fires at 140..190 and 340..390 for
    // twelve pairs, Hard from 120 for sixteen, Easy every 15 frames for eight.
    const int from = hard ? 120 : 140;
    const int period = StageDifficulty() == DIFFICULTY_EASY ? 15 : 10;
    if (frame % 200 >= from && frame % period == 0) FireMissilePair(anchor);
  }
  if (frame >= 400) ChangeState(anchor, kShields);
}

void AttackFromAbove(Enemy* anchor) {
  const int frame = anchor->stateFrame;
  // Hammer frames skip the missile test; right hammers land at x 120 plus a random amount, left
  // ones mirrored.
  if (frame == 100 || frame == 400) {
    ThrowTopHammer({120.0f + Rf(100), -400.0f}, 0);
  } else if (frame == 200 || frame == 500) {
    ThrowTopHammer({-120.0f - Rf(100), -400.0f}, 1);
  } else {
    if (frame % 200 >= 100 && frame % 10 == 0) FireMissilePair(anchor);
    if (frame == 39 || frame == 79 || frame == 119) ThrowShield();
  }
  if (frame >= 800) ChangeState(anchor, kShields);
}

void AttackFromSides(Enemy* anchor) {
  const int frame = anchor->stateFrame;
  // Missiles fly every 10 frames from 110 to 190 and 310 to 390, eighteen pairs before the cycle
  // ends at 500.
  if (frame == 100 || frame == 300) {
    ThrowSidePair();
  } else if (frame % 200 >= 101 && frame % 10 == 0) {
    FireMissilePair(anchor);
  }
  if (frame >= 500) ChangeState(anchor, kShields);
}

// ---- the parts -----------------------------------------------------------------------

Enemy* Anchor(const Enemy* part) { return part->parentId != 0 ? FindEnemyById(part->parentId) : nullptr; }

// A leg of the part's offset from the anchor: speed and heading toward the target.
void SetOffsetLeg(Enemy* part, Point target, int frames) {
  const float dx = target.x - part->pivot.x;
  const float dy = target.y - part->pivot.y;
  // Speed is distance over frames: from pivot (0, 0) to (30, 40) over 10 frames gives speed 5
  // along atan2(40, 30).
  part->speed = std::sqrt(dx * dx + dy * dy) / static_cast<float>(frames);
  part->baseAngle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

void MoveOffset(Enemy* part) {
  // Nothing stops the offset at the target, so callers start a new leg as often as a leg lasts:
  // 100 frames for arms, 150 for the head.
  const double heading = static_cast<double>(part->baseAngle);
  part->pivot.x += part->speed * static_cast<float>(std::cos(heading));
  part->pivot.y += part->speed * static_cast<float>(std::sin(heading));
}

void PlaceOnAnchor(Enemy* part, const Enemy* anchor) {
  part->pos = {anchor->pos.x + part->pivot.x, anchor->pos.y + part->pivot.y};
}

// Out past the field's edge, 3 px a frame, while the hammers fly.
void WithdrawArm(Enemy* arm) {
  if (arm->side == 0) {
    // A step may pass ±500 by up to 3 px before it stops.
    if (arm->pivot.x < 500.0f) arm->pivot.x += 3.0f;
  } else if (arm->pivot.x > -500.0f) {
    arm->pivot.x -= 3.0f;
  }
}

void SwayArm(Enemy* arm) {
  // Each new leg aims near (±250, 90), which also brings a withdrawn arm back from ±500.
  if (arm->stateFrame % 100 == 1) {
    const float x = arm->side == 0 ? 250.0f + Rf(20) - 10.0f : Rf(20) - 10.0f - 250.0f;
    const float y = Rf(20) + 90.0f;
    SetOffsetLeg(arm, {x, y}, 100);
  }
  MoveOffset(arm);
}

// ---- hammers -------------------------------------------------------------------------

bool IsTopHammer(const Enemy* hammer) { return hammer->code == S4_HAMMER; }

bool HammerStrikes(const Enemy* hammer) {
  if (IsTopHammer(hammer)) return hammer->pos.y >= 200.0f;
  return hammer->side == 0 ? hammer->pos.x <= 160.0f : hammer->pos.x >= -160.0f;
}

// Eleven puffs round the hammer's head where it meets the floor or the wall.
void StrikeSmoke(const Enemy* hammer) {
  const Point p = hammer->pos;
  for (int i = -5; i <= 5; ++i) {
    Point at;
    if (IsTopHammer(hammer)) {
      // Top hammers spread the puffs pi/8 apart round straight down on a flat ellipse centred 75
      // px below; side hammers spread them about 74 px up and down, 110 to 120 px ahead.
      const double a = static_cast<double>(i) * kPiD / 8.0 + kPiD / 2.0;
      at = {p.x + 100.0f * static_cast<float>(std::cos(a)), p.y + 15.0f * static_cast<float>(std::sin(a)) + 75.0f};
    } else {
      const double a = static_cast<double>(i) * kPiD / 8.0;
      const float dx = 10.0f * static_cast<float>(std::cos(a)) + 110.0f;
      at = {hammer->side == 0 ? p.x - dx : p.x + dx, p.y + 80.0f * static_cast<float>(std::sin(a))};
    }
    Stage4Effect(EFFECT_SMOKE, at, std::abs(i) >= 4 ? 1 : 0);
  }
}

Point StrikePoint(const Enemy* hammer) {
  const Point p = hammer->pos;
  // The strike point is 100 px ahead along the fall: below a top hammer, beside a side hammer.
  if (IsTopHammer(hammer)) return {p.x, p.y + 100.0f};
  return {hammer->side == 0 ? p.x - 100.0f : p.x + 100.0f, p.y};
}

void Strike(Enemy* hammer) {
  ChangeState(hammer, kStruck);
  hammer->armoured = 0;
  StartScreenFlash(30, 1, 0.5f);
  StartScreenShake(20, 5);
  PlaySe(SE_S4_EXPLOSION);
  StrikeSmoke(hammer);
  // Hard and Super add the bomb blast; the test relies on the difficulties being ordered Easy to
  // Super.
  if (StageDifficulty() < DIFFICULTY_HARD) return;
  PlaySe(SE_S4_BOMB);
  const Point at = StrikePoint(hammer);
  SpawnEffect(EFFECT_BOMBER_LARGE, 7, hammer->angle, &at, 0, -1);
  Stage4Effect(EFFECT_LINEWORK, at);
  Stage4Effect(EFFECT_LINEWORK_FAST, at);
}

void HammerZone(const Enemy* hammer) {
  const HitShape head = {155.0f, 55.0f, 0.0f};
  SpawnHitZone(&hammer->pos, &head, hammer->angle, &hammer->id, 0);
}

// ---- shields -------------------------------------------------------------------------

// On Hard and Super the beam is aimed a little off straight down.
void FireShield(Enemy* shield) {
  // A draw of 75 turns the beam by (75 - 50) / 50 * 0.15 = 0.075 radians.
  if (StageDifficulty() >= DIFFICULTY_HARD) shield->angle += (Rf(100) - 50.0f) / 50.0f * 0.15f;
  if (IsPlayableStageIndex(gStageIndex) && CurrentStageDefinition()->spawnLaser != nullptr) {
    // The laser needs a playable stage whose definition supplies spawnLaser; the bullet pattern
    // fires either way.
    CurrentStageDefinition()->spawnLaser(3000, shield->pos, shield->angle, shield);
  }
  Stage4FireBulletPattern(3500, &shield->pos, shield->angle, 0.0f, shield);
}

void Guard(Enemy* shield) {
  // The shield fires one volley, 10 frames into guarding; at 200 frames it stops, turns slightly
  // at random and falls away unarmoured on layer 2.
  if (shield->stateFrame == 10) FireShield(shield);
  if (shield->stateFrame != 200) return;
  ChangeState(shield, kFallingAway);
  shield->speed = 0.0f;
  shield->baseAngle += Rf(10) / 20.0f - 0.25f;
  shield->armoured = 0;
  shield->layer = 2;
}

}  // namespace

bool UpdateFigureAnchor(Enemy* anchor) {
  switch (anchor->state) {
    case kRising: Rise(anchor); break;
    case kShields: GuardWithShields(anchor); break;
    case kHammers: AttackWithHammers(anchor); break;
    case kTopHammers: AttackFromAbove(anchor); break;
    case kSideHammers: AttackFromSides(anchor); break;
    case kSinking:
      anchor->pos.y += 1.0f;
      anchor->alpha -= 0.005f;
      // Only sinking can end the anchor: 0.005 alpha a frame empties it about 200 frames from
      // full.
      return anchor->alpha > 0.0f;
    default: break;
  }
  return true;
}

// The enemy loop places the body on the anchor.
bool UpdateFigureBody(Enemy* body) {
  const Enemy* anchor = Anchor(body);
  if (anchor == nullptr) return false;
  // Each part copies the anchor's alpha so the figure fades as one, and returns false once its
  // anchor is gone.
  body->alpha = anchor->alpha;
  return true;
}

bool UpdateFigureHead(Enemy* head) {
  const Enemy* anchor = Anchor(head);
  if (anchor == nullptr) return false;
  head->alpha = anchor->alpha;
  // A new 150-frame leg toward a few px around (0, -50) keeps the head bobbing above the anchor.
  if (head->stateFrame % 150 == 1) {
    const float x = Rf(10) - 5.0f;
    const float y = Rf(10) - 55.0f;
    SetOffsetLeg(head, {x, y}, 150);
  }
  MoveOffset(head);
  PlaceOnAnchor(head, anchor);
  return true;
}

bool UpdateFigureArm(Enemy* arm) {
  const Enemy* anchor = Anchor(arm);
  if (anchor == nullptr) return false;
  arm->alpha = anchor->alpha;
  if (IsAttackState(anchor->state)) {
    WithdrawArm(arm);
  } else {
    SwayArm(arm);
  }
  PlaceOnAnchor(arm, anchor);
  return true;
}

bool UpdateHammer(Enemy* hammer) {
  const int frame = hammer->stateFrame;
  switch (hammer->state) {
    case kSwingingIn:
      // Speed 5 shrinks 5% a frame to about 0.38 by frame 50, when the hammer hangs still, becomes
      // hittable and armoured, and falls.
      hammer->speed *= 0.95f;
      MoveAlongLeg(hammer);
      if (frame >= 50) {
        ChangeState(hammer, kFalling);
        hammer->speed = 0.0f;
        hammer->hittable = 1;
        hammer->armoured = 1;
      }
      break;
    case kFalling:
      hammer->speed += 0.2f;
      MoveAlongLeg(hammer);
      if (HammerStrikes(hammer)) Strike(hammer);
      break;
    case kStruck:
      // Super backs out at once; other difficulties rest 100 frames.
      if (StageDifficulty() == DIFFICULTY_SUPER || frame >= 100) {
        ChangeState(hammer, kBackingOut);
        hammer->speed = 0.0f;
        hammer->hittable = 0;
      }
      break;
    case kBackingOut:
      // Negative speed slides the hammer back along its heading; it returns false 120 frames
      // later.
      hammer->speed -= 0.1f;
      MoveAlongLeg(hammer);
      if (frame >= 120) return false;
      break;
    default: break;
  }
  // Only falling and struck hammers carry a hit zone.
  if (hammer->state == kFalling || hammer->state == kStruck) HammerZone(hammer);
  return true;
}

bool UpdateShield(Enemy* shield) {
  switch (shield->state) {
    case kDropping:
      // The shield moves 2 px a frame while alpha rises 0.05, so it guards after about 20 frames
      // and 40 px.
      shield->speed = 2.0f;
      MoveAlongLeg(shield);
      shield->alpha += 0.05f;
      if (shield->alpha >= 1.0f) {
        shield->alpha = 1.0f;
        ChangeState(shield, kGuarding);
        shield->hittable = 1;
        shield->armoured = 1;
      }
      break;
    case kGuarding: Guard(shield); break;
    case kFallingAway: {
      shield->speed += 0.04f;
      MoveAlongLeg(shield);
      // Past y 360 the shield ends before spawning this frame's zone.
      if (shield->pos.y > 360.0f) return false;
      const HitShape rim = {0.0f, 0.0f, 30.0f};
      SpawnHitZone(&shield->pos, &rim, shield->angle, &shield->id, 0);
      break;
    }
    default: break;
  }
  return true;
}
