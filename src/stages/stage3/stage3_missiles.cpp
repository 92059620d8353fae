// Stage 3's missiles: the knife (200), slowing in its first frames; the
// rocket (300) and the large rocket (310), which speed up along their launch
// angle and blow up at the field's edge or near its bottom; the homing
// feather (600), which turns toward the heroine for its first 200 frames;
// and the flame (2000), harmful only while young.
#include <algorithm>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kKnife = 6;
constexpr int kFlame = 7;
constexpr int kRocket = 8;
constexpr int kLargeRocket = 9;
constexpr int kFeather = 10;

constexpr float kBlastBottom = 300.0f;  // field y
constexpr float kBlastSide = 250.0f;    // field x, without the camera

bool MoveKnife(Missile* m) {
  if (m->age < 20) m->speed *= 0.95f;
  AdvanceMissile(m);
  return MissileOnField(m);
}

bool RocketAtBlastLine(const Missile* m) {
  return !MissileOnField(m) || m->pos.y > kBlastBottom || m->pos.x > kBlastSide || m->pos.x < -kBlastSide;
}

// An explosion on the way pays nothing: the rocket simply goes.
bool MoveRocket(Missile* m, float thrust, int blastType, bool smokes) {
  m->speed += thrust;
  AdvanceMissile(m);
  if (smokes && m->age % 4 == 0) PuffSmoke(m, EFFECT_SMOKE_SMALL, 32.0f);
  if (!RocketAtBlastLine(m)) return true;
  BlowUpMissile(m, SE_S3_BOMB, blastType);
  return false;
}

bool MoveHomingFeather(Missile* m) {
  if (m->age < 30 && m->speed >= 2.0f) {
    m->speed *= 0.95f;
  } else if (m->speed < 5.0f) {
    m->speed += 0.025f;
  }
  if (m->age < 200) TurnMissileTowardPlayer(m, 0.01f);
  AdvanceMissile(m);
  if (m->age % 4 == 0) PuffSmoke(m, EFFECT_SMOKE_TINY, 16.0f);
  return MissileOnField(m);
}

// Five explosions scattered about the wreck, one every 5 frames; each
// position draws its x offset before its y offset.
void ScatterRocketExplosions(const Missile* m) {
  for (int timer = 0; timer >= -20; timer -= 5) {
    const float dx = static_cast<float>(RandomInt(60) - 30);
    const float dy = static_cast<float>(RandomInt(60) - 30);
    const Point at = {m->pos.x + dx, m->pos.y + dy};
    SpawnEffect(EFFECT_EXPLOSION, 7, 0.0f, &at, timer, -1);
  }
}

void DrawKnife(const Missile* m) {
  const double angle = static_cast<double>(m->displayAngle);
  if (MissileEvenFrame(m)) DrawMissilePicture(m, 1, 0.5, angle);
  DrawMissilePicture(m, 0, 0.5, angle);
}

void DrawRocket(const Missile* m) {
  const double angle = static_cast<double>(m->displayAngle);
  if (MissileEvenFrame(m)) DrawMissilePicture(m, 3, 1.0, angle);
  DrawMissilePicture(m, (m->age / 6) % 3, 1.0, angle);
}

// The large rocket is drawn upright whatever its flight angle.
void DrawLargeRocket(const Missile* m) {
  if (MissileEvenFrame(m)) DrawMissilePicture(m, 4, 1.0, 0.0);
  DrawMissilePicture(m, std::min(m->age / 12, 3), 1.0, 0.0);
}

}  // namespace

void Stage3SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  switch (patternId) {
    case 200: gMissiles.push_back(MakeMissile(kKnife, patternId, position, angle, 7.5f, owner)); break;
    case 300: gMissiles.push_back(MakeMissile(kRocket, patternId, position, angle, 2.0f, owner)); break;
    case 310: gMissiles.push_back(MakeMissile(kLargeRocket, patternId, position, angle, 0.0f, owner)); break;
    case 600: gMissiles.push_back(MakeMissile(kFeather, patternId, position, angle, 5.0f, owner)); break;
    case 2000: gMissiles.push_back(MakeFlame(kFlame, patternId, position, angle, owner)); break;
    default: break;
  }
}

bool Stage3UpdateMissile(Missile* missile) {
  switch (missile->patternId) {
    case 200: return MoveKnife(missile);
    case 300: return MoveRocket(missile, 0.1f, EFFECT_BLAST_LARGE, true);
    case 310: return MoveRocket(missile, 0.075f, EFFECT_BLAST, false);
    case 600: return MoveHomingFeather(missile);
    case 2000: return MoveFlame(missile);
    default: return true;
  }
}

void Stage3DrawMissile(Missile* missile) {
  switch (missile->type) {
    case kKnife: DrawKnife(missile); break;
    case kFlame: DrawFlame(missile); break;
    case kRocket: DrawRocket(missile); break;
    case kLargeRocket: DrawLargeRocket(missile); break;
    case kFeather: DrawTwoFrameMissile(missile); break;
    default: break;
  }
}

bool Stage3DestroyMissile(Missile* missile, int playerIndex) {
  switch (missile->type) {
    case kKnife:
    case kFlame:
    case kFeather: return DestroyMissileWithRing(missile, playerIndex);
    case kRocket:
      ScatterRocketExplosions(missile);
      BlowUpMissile(missile, SE_S3_BOMB, EFFECT_BLAST_LARGE);
      PlaySe(SE_EXPLOSION);
      break;
    case kLargeRocket:
      BlowUpMissile(missile, SE_S3_BOMB, EFFECT_BLAST);
      PlaySe(SE_EXPLOSION);
      break;
    default: break;
  }
  return DestroyMissileQuietly(missile, playerIndex);
}
