// Stage 5's missile: the flame (700), the same flame as stage 3's.
#include "stages/stage5/stage5_weapons.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kFlame = 14;
constexpr int kFlamePattern = 700;

}  // namespace

// Only pattern 700 spawns a missile, a flame made with type 14; any other pattern id adds nothing
// to gMissiles.
void Stage5SpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  if (patternId == kFlamePattern) gMissiles.push_back(MakeFlame(kFlame, patternId, position, angle, owner));
}

bool Stage5UpdateMissile(Missile* missile) {
  // Update goes by pattern id while drawing and destroying go by type, so a flame must keep both
  // values that MakeFlame was given.
  if (missile->patternId == kFlamePattern) return MoveFlame(missile);
  return true;
}

void Stage5DrawMissile(Missile* missile) {
  if (missile->type == kFlame) DrawFlame(missile);
}

bool Stage5DestroyMissile(Missile* missile, int playerIndex) {
  if (missile->type == kFlame) return DestroyMissileWithRing(missile, playerIndex);
  // Destroying any missile that is not a flame goes through DestroyMissileQuietly.
  return DestroyMissileQuietly(missile, playerIndex);
}
