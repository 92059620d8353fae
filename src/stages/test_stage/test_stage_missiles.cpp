// The test stage's missile: a feather that flies straight on forever; it
// leaves only when shot down, cleared, or at stage exit.
#include "stages/test_stage/test_stage_weapons.h"
#include "weapons/missile_steps.h"

namespace {

constexpr int kFeatherType = 1;
constexpr int kFeatherPattern = 100;

}  // namespace

void TestStageSpawnMissile(int32_t patternId, Point position, float angle, const Enemy* owner) {
  if (patternId != kFeatherPattern) return;
  gMissiles.push_back(MakeMissile(kFeatherType, patternId, position, angle, 2.0f, owner));
}

bool TestStageUpdateMissile(Missile* missile) {
  if (missile->patternId == kFeatherPattern) AdvanceMissile(missile);
  return true;
}

void TestStageDrawMissile(Missile* missile) {
  if (missile->type == kFeatherType) DrawTwoFrameMissile(missile);
}

bool TestStageDestroyMissile(Missile* missile, int playerIndex) {
  if (missile->type == kFeatherType) return DestroyMissileWithRing(missile, playerIndex);
  return DestroyMissileQuietly(missile, playerIndex);
}
