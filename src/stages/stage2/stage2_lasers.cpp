// Stage 2's beam (code 2200): fired straight down, it follows its owner, warns
// for 50 frames, then burns with a sound, a flickering muzzle and sparks
// until age 200.
#include "app/sound.h"
#include "stages/stage2/stage2_weapons.h"
#include "weapons/laser_steps.h"

namespace {

constexpr int kBeam = 2200;
constexpr int kBeamLife = 200;
constexpr int kBeamZones = 30;
constexpr int kPictureSet = 2;
constexpr int kSparkVariant = 3;

}  // namespace

bool Stage2UpdateLaser(Laser* laser) {
  if (laser->code != kBeam) return true;
  if (!FollowOwner(laser, kBeamLife)) return false;
  if (!LaserActive(laser)) return true;
  if (laser->age == LASER_WARNING_FRAMES) PlaySe(SE_LASER);
  PushBeamZones(laser, kBeamZones);
  if (LaserEvenFrame(laser)) SpawnLaserSpark(laser, kSparkVariant);
  return true;
}

void Stage2DrawLaser(Laser* laser) {
  if (laser->code != kBeam) return;
  DrawPlainBeam(laser, kPictureSet);
  EndLaserDraw();
}
