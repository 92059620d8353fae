// Stage 2's missiles: the black feather (100), which flies straight for 20
// frames, aims once at the heroine and slows; and the apple (200), thrown up
// and falling back toward the field's centre line while it spins.
#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "play/player.h"
#include "stages/stage2/stage2_weapons.h"
#include "weapons/bullet_volley.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kBlackFeather = 4;
constexpr int kApple = 5;
constexpr int kAimPhase = 10;
constexpr int kFramesBeforeAim = 20;

// By difficulty (Easy, Normal, Hard, Super).
struct BlackFeatherSpeeds {
  float launch;
  float aimed;
  float slowest;  // slowing stops below this
};
const BlackFeatherSpeeds kBlackFeather100[4] = {
    {3.0f, 8.0f, 2.0f}, {4.0f, 10.0f, 3.0f}, {5.0f, 12.0f, 4.0f}, {6.0f, 14.0f, 5.0f}};

const BlackFeatherSpeeds& FeatherSpeeds() { return kBlackFeather100[PatternDifficulty()]; }

bool MoveBlackFeather(Missile* m) {
  if (m->phase == 0 && m->phaseFrames >= kFramesBeforeAim) {
    m->phase = kAimPhase;
    m->moveAngle = static_cast<float>(
        std::atan2(static_cast<double>(gPlayer.y - m->pos.y), static_cast<double>(gPlayer.x - m->pos.x)));
    m->displayAngle = m->moveAngle;
    m->speed = FeatherSpeeds().aimed;
  } else if (m->phase == kAimPhase && m->speed >= FeatherSpeeds().slowest) {
    m->speed *= 0.975f;
  }
  AdvanceMissile(m);
  return MissileOnField(m);
}

// The apple keeps its horizontal velocity in `speed` and its vertical one in `auxValue`.
bool MoveApple(Missile* m) {
  m->auxValue += 0.05f;
  m->pos.x += m->speed;
  m->pos.y += m->auxValue;
  m->displayAngle += 0.1f;
  return MissileOnField(m);
}

Missile MakeApple(int32_t patternId, Point position, float angle, const Enemy* owner) {
  // At most 1.5 px per frame toward the centre line, up to 0.5 outward.
  const float drift = static_cast<float>(RandomInt(20)) / 10.0f;
  Missile apple = MakeMissile(kApple, patternId, position, angle, 0.0f, owner);
  apple.speed = position.x > 0 ? 0.5f - drift : drift - 0.5f;
  apple.auxValue = -3.0f;
  return apple;
}

// A blinking halo (two frames on, two off) under the spinning apple. The
// size is the whole tenths of its age, at most 1: nothing shows for its first
// ten frames, then it is whole at once, like the apple the mid-boss throws.
void DrawApple(const Missile* m) {
  const double grow = std::min(m->age / 10, 1);
  const double angle = static_cast<double>(m->displayAngle);
  if ((m->age / 2) % 2 == 0) DrawMissilePicture(m, 8, grow * 1.5, angle);
  DrawMissilePicture(m, (m->age / 10) % 8, grow, angle);
}

}  // namespace

void Stage2SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  switch (patternId) {
    case 100:
      gMissiles.push_back(MakeMissile(kBlackFeather, patternId, position, angle, FeatherSpeeds().launch, owner));
      break;
    case 200: gMissiles.push_back(MakeApple(patternId, position, angle, owner)); break;
    default: break;
  }
}

bool Stage2UpdateMissile(Missile* missile) {
  switch (missile->patternId) {
    case 100: return MoveBlackFeather(missile);
    case 200: return MoveApple(missile);
    default: return true;
  }
}

void Stage2DrawMissile(Missile* missile) {
  if (missile->type == kBlackFeather) DrawTwoFrameMissile(missile);
  if (missile->type == kApple) DrawApple(missile);
}

bool Stage2DestroyMissile(Missile* missile, int playerIndex) {
  if (missile->type == kBlackFeather || missile->type == kApple) {
    return DestroyMissileWithRing(missile, playerIndex);
  }
  return DestroyMissileQuietly(missile, playerIndex);
}
