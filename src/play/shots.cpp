/*
 * Fires, moves and draws the heroine's and Rbits' shots from one table of kinds. SpawnPlayerShot
 * uses the requested kind's row to fix damage, shape and angle from the current input, formation
 * and style, then stores the shot under its stored kind. UpdatePlayerShots steps every shot in the
 * pool, and StepShot reports the ones that have left the field or outlived their contact life.
 * DrawPlayerShots reads the stored kind's picture array, frame rule and scale from the same table;
 * LoadShotImages fills those arrays beforehand.
 */
#include "play/shots.h"

#include <cmath>

#include "app/input.h"
#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/formations.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/run_state.h"

Pool<PlayerShot> gPlayerShots;
ShotImageSet gShotImages;

namespace {

// How each kind is drawn: array, frame rule (two frames or four), scale,
// fading contact box, catapult size from the radius.
enum ShotFrames { FRAMES_NONE, FRAMES_TWO, FRAMES_FOUR, FRAMES_CATAPULT, FRAMES_CATAPULT_HYPER };

// The shot kind table, one row per kind (row 0 stays zero; kinds 11 and 12
// are never drawn, they are stored as 3 and 4):
// - piercing, speed and radius (gShotKinds);
// - damage: the base while the heroine turns and while she does not, the
//   Rbit falloff, a cut when not turning, the play-style factor;
// - the kind the shot is stored as;
// - the picture array, frame rule, scale, and whether it fades.
struct ShotKindRow {
  ShotKindParams params;
  int turning;
  int straight;
  bool falloff;
  int straightCut;
  bool styleFactor;
  int storedKind;
  ShotFrames frames;
  int array;
  double scale;
  bool fades;
};
// Rows are indexed by the requested kind. Row 11, for example, deals 20 while turning, gets the
// Rbit falloff, loses 5 when not turning, and is stored and drawn as kind 3.
constexpr ShotKindRow kShotKindRows[SHOT_KIND_COUNT] = {
    {{0, 0, {0, 0, 0}}, 0, 0, false, 0, false, 0, FRAMES_NONE, 0, 0, false},
    {{0, 15, {0, 0, 10}}, 8, 8, false, 0, false, SHOT_MAIN, FRAMES_TWO, 1, 0.75, false},
    {{0, 15, {0, 0, 12}}, 12, 12, false, 0, false, SHOT_MAIN_HYPER, FRAMES_FOUR, 2, 1.0, false},
    {{0, 15, {0, 0, 10}}, 16, 16, true, 0, false, SHOT_RBIT, FRAMES_TWO, 1, 0.75, false},
    {{0, 15, {0, 0, 12}}, 22, 22, true, 0, true, SHOT_RBIT_HYPER, FRAMES_FOUR, 2, 1.0, false},
    {{1, 0, {0, 0, 10}}, 16, 16, false, 0, false, SHOT_CONTACT, FRAMES_TWO, 7, 0.75, true},
    {{1, 0, {0, 0, 12}}, 24, 24, false, 0, true, SHOT_CONTACT_HYPER, FRAMES_FOUR, 8, 1.0, true},
    {{1, 0, {0, 0, 10}}, 24, 12, false, 0, false, SHOT_SWORD, FRAMES_TWO, 7, 0.75, true},
    {{1, 0, {0, 0, 15}}, 30, 16, false, 0, true, SHOT_SWORD_HYPER, FRAMES_FOUR, 8, 1.0, true},
    {{1, 20, {0, 0, 10}}, 16, 16, false, 0, false, SHOT_CATAPULT, FRAMES_CATAPULT, 9, 0.45, false},
    {{1, 20, {0, 0, 10}}, 20, 20, false, 0, true, SHOT_CATAPULT_HYPER, FRAMES_CATAPULT_HYPER, 9, 0.55, false},
    {{0, 15, {0, 0, 10}}, 20, 20, true, 5, false, SHOT_RBIT, FRAMES_NONE, 0, 0, false},
    {{0, 15, {0, 0, 12}}, 28, 28, true, 8, true, SHOT_RBIT_HYPER, FRAMES_NONE, 0, 0, false},
    {{0, 15, {0, 0, 12}}, 16, 16, true, 0, false, SHOT_FINAL, FRAMES_FOUR, 13, 1.0, false},
};

// Copies the params column out of the rows, so gShotKinds can never disagree with the table.
constexpr std::array<ShotKindParams, SHOT_KIND_COUNT> KindParams() {
  std::array<ShotKindParams, SHOT_KIND_COUNT> params{};
  for (size_t kind = 0; kind < params.size(); ++kind) params[kind] = kShotKindRows[kind].params;
  return params;
}

}  // namespace

constexpr std::array<ShotKindParams, SHOT_KIND_COUNT> gShotKinds = KindParams();

namespace {

constexpr int kShotSoundCooldown = 5;
constexpr float kShotFieldHalfWidth = 300;
constexpr float kShotFieldHalfHeight = 360;
constexpr int kContactLife = 10;

// The result is truncated: 22 becomes 28 for Aggressive (28.6) and 18 for Defensive (18.7).
int StyleFactor(int damage, int style) {
  if (style == STYLE_AGGRESSIVE) return static_cast<int>(static_cast<float>(damage) * 1.3f);
  if (style == STYLE_DEFENSIVE) return static_cast<int>(static_cast<float>(damage) * 0.85f);
  return damage;
}

// Any state above released on either direction counts as turning.
bool HeroineTurning() { return gPlayInput[INPUT_RIGHT] > KEY_RELEASED || gPlayInput[INPUT_LEFT] > KEY_RELEASED; }

// The order is falloff, then the straight cut, then the style factor. For example, kind 12 not
// turning with 4 Rbits and a falloff of 0.05 gives 28 - int(5.6) = 23, then 23 - 8 = 15, then
// int(15 * 1.3) = 19 for Aggressive.
int ShotDamage(int kind) {
  const ShotKindRow& rule = kShotKindRows[kind];
  const bool turning = HeroineTurning();
  int damage = turning ? rule.turning : rule.straight;
  if (rule.falloff) {
    const float falloff = FormationRow(gPlayer.currentFormation).damageFalloff;
    damage -= static_cast<int>(static_cast<float>(gPlayer.rbitCount) * falloff * static_cast<float>(damage));
  }
  if (!turning) damage -= rule.straightCut;
  if (rule.styleFactor) damage = StyleFactor(damage, gPlayer.style);
  return damage;
}

// Kinds 11 and 12 never reach here, because the spawn stores them as 3 and 4.
bool IsMovingKind(int kind) { return (kind >= SHOT_MAIN && kind <= SHOT_RBIT_HYPER) || kind == SHOT_FINAL; }
bool IsContactKind(int kind) { return kind >= SHOT_CONTACT && kind <= SHOT_SWORD_HYPER; }
bool IsCatapultKind(int kind) { return kind == SHOT_CATAPULT || kind == SHOT_CATAPULT_HYPER; }

// A kind outside the table gets speed 0, so its shot stays where it is.
float KindSpeed(int kind) { return kind >= 0 && kind < SHOT_KIND_COUNT ? gShotKinds[kind].speed : 0.0f; }

void MoveShot(PlayerShot* shot) {
  const float speed = KindSpeed(shot->kind);
  shot->pos.x += static_cast<float>(std::cos(double(shot->angle))) * speed;
  shot->pos.y += static_cast<float>(std::sin(double(shot->angle))) * speed;
}

// The catapult shots leave a trail, and the hyper one a scattered glow.
void EmitCatapultTrail(const PlayerShot& shot) {
  const int radius = static_cast<int>(shot.shape.radius);
  if (shot.kind == SHOT_CATAPULT) {
    SpawnEffect(EFFECT_CATAPULT_TRAIL, 7, shot.angle, &shot.pos, radius, -1);
    return;
  }
  SpawnEffect(EFFECT_CATAPULT_TRAIL_HYPER, 7, shot.angle, &shot.pos, radius, -1);
  const float across = static_cast<float>(RandomInt(2 * radius)) - shot.shape.radius;
  const Point at = {shot.pos.x - across * static_cast<float>(std::sin(double(shot.angle))),
                    shot.pos.y + across * static_cast<float>(std::cos(double(shot.angle)))};
  SpawnEffect(EFFECT_CATAPULT_GLOW, 7, shot.angle, &at, radius, -1);
}

// A contact box's age is 0 on its first step, and it is cleared on the second. It is dropped once
// age reaches 10, so its fade alpha bottoms out at 255 - 25*9 = 30 and never goes negative. A shot
// that leaves the field is reported before its age grows.
bool StepShot(PlayerShot* shot) {
  if (IsMovingKind(shot->kind)) {
    MoveShot(shot);
  } else if (IsContactKind(shot->kind)) {
    // A contact box hits only in the frame that spawned it and stays visible, fading.
    if (shot->age == 1) shot->alive = 0;
    if (shot->age >= kContactLife) return false;
  } else if (IsCatapultKind(shot->kind)) {
    EmitCatapultTrail(*shot);
    MoveShot(shot);
  }
  // The horizontal bound follows the camera offset; the box is 300 either side and 360 above and
  // below.
  const float x = shot->pos.x - gStage.cameraX;
  if (x > kShotFieldHalfWidth || x < -kShotFieldHalfWidth || shot->pos.y > kShotFieldHalfHeight ||
      shot->pos.y < -kShotFieldHalfHeight) {
    return false;
  }
  shot->age += 1;
  return true;
}

// Picture files of the shot arrays; the hyper arrays follow the play style.
struct ShotPictureList {
  int array;
  const wchar_t* pattern;
  int first;
  int last;
};
const ShotPictureList kShotPictures[] = {
    {1, L".\\model\\SHOT\\shot0%d.bmp", 0, 1},    {7, L".\\model\\SHOT\\sword0%d.bmp", 0, 1},
    {9, L".\\model\\SHOT\\canon0%d.bmp", 0, 7},   {9, L".\\add\\canon0%d.bmp", 8, 9},
    {13, L".\\model\\SHOT\\shotHF0%d.bmp", 0, 3},
};
// Hyper pictures by style: Orthodox, Aggressive, Defensive, Maniac.
const wchar_t* const kHyperShotPatterns[] = {L".\\model\\SHOT\\shotH0%d.bmp", L".\\model\\SHOT\\shotHA0%d.bmp",
                                             L".\\model\\SHOT\\shotHD0%d.bmp", L".\\add\\shotHM0%d.bmp"};
const wchar_t* const kHyperSwordPatterns[] = {L".\\model\\SHOT\\swordH0%d.bmp", L".\\model\\SHOT\\swordHA0%d.bmp",
                                              L".\\model\\SHOT\\swordHD0%d.bmp", L".\\add\\swordHM0%d.bmp"};

// Styles from Aggressive to Maniac map to style - 1; any other style maps to 0, the first pattern.
int StyleIndex(int style) { return style >= STYLE_AGGRESSIVE && style <= STYLE_MANIAC ? style - 1 : 0; }

// Picture indexes within array 9.
int CatapultHyperPicture(int style) {
  if (style == STYLE_AGGRESSIVE) return 2;
  if (style == STYLE_DEFENSIVE) return 6;
  if (style == STYLE_MANIAC) return 8;
  return 4;
}

// The two-frame rule toggles every two steps, and the four-frame rule cycles 0 to 3. A catapult's
// scale grows with its radius: radius 20 gives 20/40 + 0.45 = 0.95, shrunk to 0.8075 on alternate
// pairs of steps.
void DrawOneShot(const ShotImageSet& images, const PlayerShot& shot) {
  if (shot.kind < 0 || shot.kind >= SHOT_KIND_COUNT) return;
  const ShotKindRow& look = kShotKindRows[shot.kind];
  if (look.frames == FRAMES_NONE) return;
  const int two = (shot.age / 2) % 2;
  int index = 0;
  double scale = look.scale;
  switch (look.frames) {
    case FRAMES_TWO: index = two; break;
    case FRAMES_FOUR: index = (shot.age / 2) % 4; break;
    case FRAMES_CATAPULT:
    case FRAMES_CATAPULT_HYPER:
      index = look.frames == FRAMES_CATAPULT ? 0 : CatapultHyperPicture(gPlayer.style);
      scale = shot.shape.radius / 40.0 + look.scale;
      if (two == 0) scale *= 0.85;
      break;
    case FRAMES_NONE: break;
  }
  int x = 0, y = 0;
  FieldToScreen(&shot.pos, &x, &y, 1);
  if (look.fades) SetBlendMode(BLEND_ALPHA, 255 - 25 * shot.age);
  DrawImageRotated(x, y, scale, shot.angle, PictureAt(images[static_cast<size_t>(look.array)], index), 1, 0);
  if (look.fades) SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void LoadShotImages(ShotImageSet* images) {
  // Clearing first keeps a reload for another style from appending pictures twice.
  for (std::vector<int>& pictures : *images) pictures.clear();
  const int style = StyleIndex(gPlayer.style);
  for (const ShotPictureList& list : kShotPictures) {
    AppendPictureRange(&(*images)[static_cast<size_t>(list.array)], list.pattern, list.first, list.last);
  }
  AppendPictureFrames(&(*images)[SHOT_MAIN_HYPER], kHyperShotPatterns[style], 4);
  AppendPictureFrames(&(*images)[SHOT_SWORD_HYPER], kHyperSwordPatterns[style], 4);
}

void FreeShotImages(ShotImageSet* images) { FreePictureArrays(images); }

// The shape and damage come from the requested row, not the stored one. The sword makes a full
// turn every 50 frames, so frame 125 gives an angle of π. A catapult's radius is 4 per Rbit: 3
// Rbits give 12, or 17 for the hyper.
void SpawnPlayerShot(int kind, const Point* position, float angle, int player) {
  // Kinds outside the table have no damage, speed or shape: nothing is fired.
  if (kind < SHOT_MAIN || kind >= SHOT_KIND_COUNT) return;
  PlayerShot shot = {};
  shot.kind = kShotKindRows[kind].storedKind;
  shot.player = player;
  shot.damage = ShotDamage(kind);
  shot.alive = 1;
  shot.shape = gShotKinds[kind].shape;
  shot.age = 0;
  shot.pos = *position;
  shot.angle = angle;
  if (kind == SHOT_SWORD) {
    // The sword spins with the stage frame whatever angle the formation passed.
    shot.angle = static_cast<float>(gStage.stageFrame % 50) / 50.0f * MATH_TWO_PI_F;
  } else if (kind == SHOT_CATAPULT) {
    shot.shape.radius = static_cast<float>(4 * gPlayer.rbitCount);
  } else if (kind == SHOT_CATAPULT_HYPER) {
    shot.shape.radius = static_cast<float>(4 * gPlayer.rbitCount + 5);
  }
  PlaySeWithCooldown(SE_SHOT, kShotSoundCooldown);
  gPlayerShots.PushBack(shot);
}

// StepShot's result is the sweep's predicate; it returns false for a shot off the field or a spent
// contact box.
void UpdatePlayerShots() {
  gPlayerShots.Sweep([](PlayerShot& shot) { return StepShot(&shot); });
}

// Shots are drawn in pool order; kinds without frames, or outside the table, are skipped.
void DrawPlayerShots(const ShotImageSet& images) {
  for (const PlayerShot& shot : gPlayerShots) DrawOneShot(images, shot);
}
