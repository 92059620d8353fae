#include "weapons/missile_steps.h"

#include <cmath>

#include "app/sound.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "platform/kit.h"

void AdvanceMissile(Missile* missile) {
  const double angle = static_cast<double>(missile->moveAngle);
  missile->pos.x += static_cast<float>(std::cos(angle)) * missile->speed;
  missile->pos.y += static_cast<float>(std::sin(angle)) * missile->speed;
}

bool MissileOnField(const Missile* missile) { return IsOnField(&missile->pos, 0.0f); }

void DrawMissilePicture(const Missile* missile, int picture, double scale, double angle) {
  if (missile->type < 0 || missile->type >= MISSILE_TYPE_COUNT) return;
  int x = 0;
  int y = 0;
  FieldToScreen(&missile->pos, &x, &y, 1);
  const int handle = PictureAt(gMissileImages[static_cast<size_t>(missile->type)], picture);
  DrawImageRotated(x, y, scale, angle, handle, 1, 0);
}

void DrawTwoFrameMissile(const Missile* missile) {
  DrawMissilePicture(missile, (missile->age / 4) % 2, 1.0, static_cast<double>(missile->displayAngle));
}

bool DestroyMissileWithRing(Missile* missile, int playerIndex) {
  SpawnEffect(EFFECT_RING_SMALL, 7, 0.0f, &missile->pos, 0, -1);
  PlaySe(SE_ENEMY_DESTROY);
  return DestroyMissileQuietly(missile, playerIndex);
}

bool DestroyMissileQuietly(Missile* missile, int playerIndex) {
  RewardMissileKill(playerIndex, missile);
  return true;
}
