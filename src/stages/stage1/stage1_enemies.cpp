// Stage 1's spawn and update entries, and the enemies of its waves: the
// chickens that dive in and fire feathers, the big chicken that lands with a
// thud and sprays curving feathers, the toy train that drives in on its
// rails, and the railway signals that fire only while the heroine moves.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/enemy_parts.h"
#include "play/player.h"
#include "play/screen_fx.h"
#include "stages/enemy_state.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"
#include "weapons/missiles.h"

namespace {

constexpr float kHalfPi = MATH_PI_F / 2.0f;

// +1 for an enemy from the left (moving right), -1 from the right.
float Drift(const Enemy* e) { return e->side == 0 ? 1.0f : -1.0f; }

// ---- spawning -------------------------------------------------------------------

int Append(int row, int code, int layer) { return AppendEnemy(MakeEnemyRecord(NextEnemyId(), row, code, layer)); }

int InsertAtFront(int row, int code, int layer) {
  InsertEnemyAtFront(MakeEnemyRecord(NextEnemyId(), row, code, layer));
  return 0;
}

// The engine and four cars, each hanging 100 px behind the one before it;
// inserted at the front as engine, car 1 .. car 4.
int SpawnTrain(uint8_t side) {
  constexpr int kCars = 4;
  const int group = NextEnemyGroupKey();
  Enemy records[1 + kCars];
  records[0] = MakeEnemyRecord(NextEnemyId(), S1_ROW_ENGINE, S1_TRAIN_FROM_LEFT, 1);
  for (int k = 1; k <= kCars; ++k) {
    Enemy& car = records[k];
    car = MakeEnemyRecord(NextEnemyId(), S1_ROW_CAR, S1_TRAIN_CAR, 1);
    car.pos = {-1000.0f, -1000.0f};
    car.partMode = PART_RIGID;
    car.pivot = {side == 0 ? 50.0f : -50.0f, 0.0f};
    car.mount = {side == 0 ? -50.0f : 50.0f, 0.0f};
    car.parentId = records[k - 1].id;
    records[k - 1].childIds[0] = car.id;
  }
  for (Enemy& record : records) {
    record.groupKey = group;
    record.hittable = 0;
    record.angle = 0.0f;
    record.side = side;
  }
  for (int k = kCars; k >= 0; --k) InsertEnemyAtFront(records[k]);
  return 0;
}

int SpawnRail() {
  const int index = Append(S1_ROW_RAIL, S1_RAIL, 0);
  gEnemies[static_cast<size_t>(index)].hittable = 0;
  gEnemies[static_cast<size_t>(index)].alpha = 0.0f;
  return index;
}

int SpawnSignal() {
  const int index = Append(S1_ROW_SIGNAL, S1_SIGNAL, 2);
  Enemy& signal = gEnemies[static_cast<size_t>(index)];
  signal.hittable = 0;
  signal.armoured = 1;
  signal.angle = 0.0f;
  return index;
}

// ---- chicken ----------------------------------------------------------------------

void Drive(Enemy* e, float dy) {
  e->pos.y += dy;
  e->pos.x += Drift(e) * 0.3f * e->speed;
}

// Feathers at the heroine and a fan of almonds; on Super the feathers come
// as a pair and a single by turns.
void ChickenVolley(Enemy* e) {
  const int difficulty = StageDifficulty();
  const int period = difficulty >= DIFFICULTY_HARD ? 40 : 50;
  if (e->stateFrame % period != 1) return;
  const float a = AimAtHeroine(e);
  if (difficulty == DIFFICULTY_SUPER && (e->stateFrame / period) % 2 == 0) {
    Stage1SpawnMissile(100, e->pos, a + 0.15f, e);
    Stage1SpawnMissile(100, e->pos, a - 0.15f, e);
  } else {
    Stage1SpawnMissile(100, e->pos, a, e);
  }
  Stage1FireBulletPattern(100, &e->pos, a, e);
}

}  // namespace

bool UpdateChicken(Enemy* e) {
  const int sf = e->stateFrame;
  switch (e->state) {
    case 0:
      e->speed *= 0.95f;
      Drive(e, e->speed);
      if (sf == 50) ChangeState(e, 10);
      break;
    case 10:
      Drive(e, e->speed);
      ChickenVolley(e);
      if (sf == 200) ChangeState(e, 20);
      break;
    case 20:
      e->speed += 0.1f;
      Drive(e, -e->speed);
      if (sf == 100) return false;
      break;
    default: break;
  }
  FaceHeroine(e);
  return true;
}

namespace {

// ---- big chicken ------------------------------------------------------------------

void LandWithAThud(Enemy* e) {
  e->subState = 0;
  e->layer = 1;
  StartScreenShake(10, 10);
  PlaySe(SE_S1_BOING);
  for (int i = -5; i <= 5; ++i) {
    const double a = static_cast<double>(kHalfPi + static_cast<float>(i) * MATH_PI_F / 8.0f);
    const Point at = {e->pos.x + 80.0f * static_cast<float>(std::cos(a)),
                      e->pos.y + 60.0f * static_cast<float>(std::sin(a)) + 30.0f};
    SmokePuff(at, std::abs(i) >= 4 ? 1 : 0);
  }
}

// By difficulty (Easy, Normal, Hard, Super): volley period, feather pairs,
// their spread step, and the almond fan j = -fanHalf..fanHalf by fanStep.
struct BigChickenVolley {
  int period;
  int pairs;
  float spread;
  int fanHalf;
  float fanStep;
};
const BigChickenVolley kBigChickenVolleys[4] = {
    {200, 6, 0.2f, 2, 0.65f}, {200, 8, 0.15f, 3, 0.65f}, {160, 8, 0.15f, 3, 0.5f}, {160, 9, 0.15f, 4, 0.45f}};

// One feather pair every five frames, curving out to both sides, then the fan.
void BigChickenVolleyStep(Enemy* e) {
  const BigChickenVolley& v = kBigChickenVolleys[StageDifficulty()];
  const int t = e->stateFrame % v.period;
  for (int k = 0; k < v.pairs; ++k) {
    if (t != 5 * k) continue;
    const float kf = static_cast<float>(k);
    Stage1SpawnMissile(200, {e->pos.x - 20.0f - 3.0f * kf, e->pos.y - 5.0f * kf}, 2.320796f + v.spread * kf, e);
    Stage1SpawnMissile(210, {e->pos.x + 20.0f + 3.0f * kf, e->pos.y - 5.0f * kf}, 0.8207964f - v.spread * kf, e);
  }
  if (t != 70) return;
  e->baseAngle = AimAtHeroine(e);
  for (int j = -v.fanHalf; j <= v.fanHalf; ++j) {
    Stage1FireBulletPattern(200, &e->pos, e->baseAngle + static_cast<float>(j) * v.fanStep, e);
  }
}

}  // namespace

bool UpdateBigChicken(Enemy* e) {
  const int sf = e->stateFrame;
  switch (e->state) {
    case 0:
      if (sf <= 10) {
        e->speed = 0.0f;
      } else {
        e->speed += 0.08f;
      }
      e->pos.y += e->speed;
      if (sf == 100) {
        ChangeState(e, 1);
        LandWithAThud(e);
      }
      break;
    case 1:
      if (sf == 20) ChangeState(e, 10);
      break;
    case 10:
      BigChickenVolleyStep(e);
      if (sf == 599) {
        ChangeState(e, 90);
        e->speed = 0.0f;
      }
      break;
    case 90:
      e->pos.y -= e->speed;
      e->speed += 0.25f;
      if (sf == 50) return false;
      break;
    default: break;
  }
  return true;
}

namespace {

// ---- train, rails and signals -------------------------------------------------------

// The cars start swaying on their curves and can be hit.
void WakeCars(const Enemy* engine) {
  for (Enemy& car : gEnemies) {
    if (car.groupKey != engine->groupKey || car.type != S1_ROW_CAR) continue;
    car.partMode = engine->side == 0 ? 5 : 6;
    car.curveTime = 0;
    car.state = 10;
    car.stateFrame = 0;
    car.hittable = 1;
  }
}

// By difficulty (Easy, Normal, Hard, Super): the engine's aimed ring every
// `period` frames at `phase`, the cars' lines every `carPeriod` at frame 10.
struct TrainFire {
  int period;
  int phase;
  int carPeriod;
};
const TrainFire kTrainFire[4] = {{100, 50, 80}, {100, 50, 80}, {80, 50, 60}, {80, 30, 40}};

}  // namespace

bool UpdateTrainEngine(Enemy* e) {
  const int sf = e->stateFrame;
  const TrainFire& fire = kTrainFire[StageDifficulty()];
  switch (e->state) {
    case 0:
      if (sf < 100) {
        e->speed = 5.0f;
      } else {
        e->speed *= 0.95f;
      }
      e->pos.x += Drift(e) * e->speed;
      if (sf == 110) WakeCars(e);
      if (sf == 200) {
        ChangeState(e, 10);
        e->hittable = 1;
      }
      break;
    case 10:
      if (sf % fire.period == fire.phase) Stage1FireBulletPattern(400, &e->pos, AimAtHeroine(e), e);
      if (sf == 400) {
        ChangeState(e, 300);
        e->speed = 2.0f;
      }
      break;
    case 300:
      e->pos.x += Drift(e) * e->speed;
      if (sf == 250) return false;
      break;
    default: break;
  }
  return true;
}

bool UpdateTrainCar(Enemy* e) {
  if (e->state == 10 && e->stateFrame % kTrainFire[StageDifficulty()].carPeriod == 10) {
    Stage1FireBulletPattern(410, &e->pos, AimAtHeroine(e), e);
  }
  return true;
}

// A rail fades in, lies there while its train runs, and 100 frames after the
// train has gone pays out as if shot (it cannot be hit).
bool UpdateRail(Enemy* e) {
  switch (e->state) {
    case 0:
      e->alpha += 0.05f;
      if (e->alpha >= 1.0f) {
        e->alpha = 1.0f;
        ChangeState(e, 10);
      }
      break;
    case 10:
      if (FindEnemyById(e->linkId) == nullptr) ChangeState(e, 90);
      break;
    case 90:
      if (e->stateFrame == 100) {
        Stage1DestroyEnemy(e, DESTROY_KILLED);
        return false;
      }
      break;
    default: break;
  }
  return true;
}

namespace {

// By difficulty (Easy, Normal, Hard, Super): the aimed cross period.
const int kSignalPeriod[4] = {20, 15, 10, 10};

void SignalFire(Enemy* e) {
  if (gPlayer.moving != 1) return;
  const int sf = e->stateFrame;
  const int difficulty = StageDifficulty();
  if (sf % kSignalPeriod[difficulty] == 0) Stage1FireBulletPattern(500, &e->pos, AimAtHeroine(e), e);
  if (difficulty == DIFFICULTY_SUPER && sf % 100 == 70) Stage1FireBulletPattern(510, &e->pos, AimAtHeroine(e), e);
}

}  // namespace

bool UpdateSignal(Enemy* e) {
  const int sf = e->stateFrame;
  switch (e->state) {
    case 0:
      e->pos.x += Drift(e) * 2.0f;
      if (sf == 100) {
        e->hittable = 1;
        ChangeState(e, 10);
        e->subState = 0;
      }
      break;
    case 10:
      if (sf == 500) ChangeState(e, 20);
      break;
    case 20:
      if (sf == 100) {
        ChangeState(e, 30);
        e->armoured = 0;
      }
      break;
    case 30:
      SignalFire(e);
      if (sf == 200) {
        e->subState += 1;
        ChangeState(e, e->subState <= 1 ? 10 : 90);
      }
      break;
    case 90:
      e->pos.x -= Drift(e);
      if (sf == 200) return false;
      break;
    default: break;
  }
  return true;
}

// ---- the stage's table entries ----------------------------------------------------------

int Stage1SpawnEnemy(int code) {
  switch (code) {
    case S1_CHICKEN: return Append(S1_ROW_CHICKEN, S1_CHICKEN, 1);
    case S1_BIG_CHICKEN: return InsertAtFront(S1_ROW_BIG_CHICKEN, S1_BIG_CHICKEN, 2);
    case S1_TRAIN_FROM_LEFT: return SpawnTrain(0);
    case S1_TRAIN_FROM_RIGHT: return SpawnTrain(1);
    case S1_RAIL: return SpawnRail();
    case S1_SIGNAL: return SpawnSignal();
    case S1_BOSS: return SpawnStage1Boss();
    case S1_GIANT_CHICK: return SpawnGiantChick();
    case S1_CHICK: return Append(S1_ROW_CHICK_FIRST, S1_CHICK, 1);
    case S1_CHICK_AT_FRONT: return InsertAtFront(S1_ROW_CHICK_FIRST, S1_CHICK, 1);
    case S1_BLOCK:
    case S1_BLOCK + 1:
    case S1_BLOCK + 2:
    case S1_BLOCK + 3: return Append(S1_ROW_BLOCK_FIRST + (code - S1_BLOCK), S1_BLOCK, 1);
    case S1_DISC: return Append(S1_ROW_DISC, S1_DISC, 1);
    default: return ENEMY_SPAWN_NONE;
  }
}

bool Stage1UpdateEnemy(Enemy* enemy) {
  switch (enemy->code) {
    case S1_CHICKEN: return UpdateChicken(enemy);
    case S1_BIG_CHICKEN: return UpdateBigChicken(enemy);
    case S1_TRAIN_FROM_LEFT: return UpdateTrainEngine(enemy);
    case S1_TRAIN_CAR: return UpdateTrainCar(enemy);
    case S1_RAIL: return UpdateRail(enemy);
    case S1_SIGNAL: return UpdateSignal(enemy);
    case S1_FALLING_CHICK: return UpdateFallingChick(enemy);
    case S1_BOUNCING_CHICK: return UpdateBouncingChick(enemy);
    case S1_DISC: return UpdateDisc(enemy);
    case S1_BLOCK: return UpdateToyBlock(enemy);
    case S1_BOSS:
    case S1_BOSS_SECOND:
    case S1_BOSS_THIRD: UpdateStage1Boss(enemy); return true;
    case S1_GIANT_CHICK: UpdateGiantChickRoot(enemy); return true;
    case S1_GIANT_SHADOW: UpdateGiantChickShadow(enemy); return true;
    case S1_GIANT_BODY: UpdateGiantChickBody(enemy); return true;
    default: return true;
  }
}

Enemy* SpawnStage1Enemy(int code) {
  const int index = Stage1SpawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}
