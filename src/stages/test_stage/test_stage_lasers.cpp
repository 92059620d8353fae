// The test stage's beam (code 10): it follows its owner, warns for 50 frames
// as a row of grey rings, then harms along 600 px until it ends at age 200.
// Stage 1 fires no laser and shares these callbacks.
#include "platform/kit.h"
#include "play/field.h"
#include "stages/test_stage/test_stage_weapons.h"
#include "weapons/laser_steps.h"

namespace {

constexpr int kTestBeam = 10;
constexpr int kBeamLife = 200;
constexpr int kBeamZones = 30;

}  // namespace

bool TestStageUpdateLaser(Laser* laser) {
  if (laser->code != kTestBeam) return true;
  if (!FollowOwner(laser, kBeamLife)) return false;
  if (LaserActive(laser)) PushBeamZones(laser, kBeamZones);
  return true;
}

void TestStageDrawLaser(Laser* laser) {
  if (laser->code != kTestBeam) return;
  const uint32_t colour = LaserActive(laser) ? MakeColorCode(255, 255, 255) : MakeColorCode(128, 128, 128);
  for (int k = 0; k < kBeamZones; ++k) {
    const Point at = BeamPoint(laser, LASER_ZONE_SPACING * static_cast<float>(k));
    int x = 0;
    int y = 0;
    FieldToScreen(&at, &x, &y, 1);
    DrawCircleShape(x, y, static_cast<int>(LASER_ZONE_RADIUS), colour, 0, 1);
  }
  EndLaserDraw();
}
