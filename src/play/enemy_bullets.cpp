#include "play/enemy_bullets.h"

#include <cmath>

#include "platform/kit.h"
#include "play/enemies.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "play/star_cancel.h"
#include "play/stars.h"

Pool<EnemyBullet> gEnemyBullets;
BulletImageSet gBulletImages;

namespace {

// Picture files of each array, in index order, under ".\model\BULLET\".
// Array 2 holds two blinking frames per colour; colour K of the large bullet
// shows the purple picture and colour K of the bar the small black bullet.
struct BulletPictureList {
  int array;
  std::vector<const wchar_t*> files;
};
const BulletPictureList kBulletPictures[] = {
    {1,
     {L"bulletRS0.bmp", L"bulletBS0.bmp", L"bulletGS0.bmp", L"bulletYS0.bmp", L"bulletPS0.bmp", L"bulletMS0.bmp",
      L"bulletKS0.bmp"}},
    {2,
     {L"bulletRM0.bmp", L"bulletRM1.bmp", L"bulletBM0.bmp", L"bulletBM1.bmp", L"bulletGM0.bmp", L"bulletGM1.bmp",
      L"bulletYM0.bmp", L"bulletYM1.bmp", L"bulletPM0.bmp", L"bulletPM1.bmp", L"bulletMM0.bmp", L"bulletMM1.bmp",
      L"bulletKM0.bmp", L"bulletKM1.bmp"}},
    {3,
     {L"bulletRL0.bmp", L"bulletBL0.bmp", L"bulletGL0.bmp", L"bulletYL0.bmp", L"bulletPL0.bmp", L"bulletML0.bmp",
      L"bulletPL0.bmp"}},
    {4,
     {L"ArmondRS0.bmp", L"ArmondBS0.bmp", L"ArmondGS0.bmp", L"ArmondYS0.bmp", L"ArmondPS0.bmp", L"ArmondMS0.bmp",
      L"ArmondKS0.bmp"}},
    {5,
     {L"ArmondRM0.bmp", L"ArmondBM0.bmp", L"ArmondGM0.bmp", L"ArmondYM0.bmp", L"ArmondPM0.bmp", L"ArmondMM0.bmp",
      L"ArmondKM0.bmp"}},
    {7, {L"barRM0.bmp", L"barBM0.bmp", L"barGM0.bmp", L"barYM0.bmp", L"barPM0.bmp", L"barMM0.bmp", L"bulletKS0.bmp"}},
};

// The bullet type table: the hit shape (half width, half height, radius),
// and how the type is drawn: the picture array, how the picture index is
// chosen, the scale factor on the spawn growth, and the angle (a spin of
// `spinPeriod` frames, or the display angle when the period is 0). Types
// without a picture rule (0, 5, 6, 8, 9) are not drawn: no generator makes them.
enum PictureRule { PICTURE_NONE, PICTURE_BY_COLOR, PICTURE_BLINK_BY_COLOR, PICTURE_CYCLE_OF_FOUR };
struct BulletTypeRow {
  HitShape shape;
  PictureRule rule;
  int array;
  double scale;
  int spinPeriod;
};
constexpr BulletTypeRow kBulletTypes[BULLET_TYPE_COUNT] = {
    /* 0 */ {{0, 0, 0}, PICTURE_NONE, 0, 0, 0},
    /* 1 small */ {{0, 0, 3}, PICTURE_BY_COLOR, 1, 0.6, 100},
    /* 2 medium */ {{0, 0, 5}, PICTURE_BLINK_BY_COLOR, 2, 1, 300},
    /* 3 large */ {{0, 0, 9}, PICTURE_BY_COLOR, 3, 1, 100},
    /* 4 almond */ {{0, 0, 3.5f}, PICTURE_BY_COLOR, 4, 0.75, 0},
    /* 5 medium almond */ {{0, 0, 7.5f}, PICTURE_NONE, 0, 0, 0},
    /* 6 huge */ {{0, 0, 12}, PICTURE_NONE, 0, 0, 0},
    /* 7 bar */ {{8, 3, 0}, PICTURE_BY_COLOR, 7, 0.75, 0},
    /* 8 */ {{0, 0, 0}, PICTURE_NONE, 0, 0, 0},
    /* 9 */ {{0, 0, 0}, PICTURE_NONE, 0, 0, 0},
    /* 10 bar, cycling colours */ {{0, 0, 4}, PICTURE_CYCLE_OF_FOUR, 7, 0.75, 0},
};

constexpr std::array<HitShape, BULLET_TYPE_COUNT> TypeShapes() {
  std::array<HitShape, BULLET_TYPE_COUNT> shapes{};
  for (size_t type = 0; type < shapes.size(); ++type) shapes[type] = kBulletTypes[type].shape;
  return shapes;
}

}  // namespace

constexpr std::array<HitShape, BULLET_TYPE_COUNT> gBulletHitShapes = TypeShapes();

namespace {

int LookPictureIndex(const BulletTypeRow& look, const EnemyBullet& bullet) {
  switch (look.rule) {
    case PICTURE_BY_COLOR: return bullet.color;
    case PICTURE_BLINK_BY_COLOR: return 2 * bullet.color + (bullet.age / 5) % 2;
    case PICTURE_CYCLE_OF_FOUR: return (bullet.age / 4) % 4;
    case PICTURE_NONE: break;
  }
  return -1;
}

void DrawOneBullet(const BulletImageSet& images, const EnemyBullet& bullet) {
  // Bullets grow in from four times their size and fade in over ten frames.
  const double growth = bullet.age < 10 ? 4.0 - 0.3 * bullet.age : 1.0;
  const int alpha = static_cast<int>(255.0 * std::fmin(0.1 * bullet.age, 1.0));
  SetBlendMode(BLEND_ALPHA, alpha);
  if (bullet.type < 0 || bullet.type >= BULLET_TYPE_COUNT) return;
  const BulletTypeRow& look = kBulletTypes[bullet.type];
  if (look.rule == PICTURE_NONE) return;
  const int picture = PictureAt(images[static_cast<size_t>(look.array)], LookPictureIndex(look, bullet));
  const double angle = look.spinPeriod > 0
                           ? static_cast<double>(bullet.age % look.spinPeriod) / look.spinPeriod * 2.0 * M_PI
                           : static_cast<double>(bullet.displayAngle);
  int x = 0, y = 0;
  FieldToScreen(&bullet.pos, &x, &y, 1);
  DrawImageRotated(x, y, growth * look.scale, angle, picture, 1, 0);
}

const HitShape& BulletShape(const EnemyBullet& bullet) {
  static const HitShape kNone = {0, 0, 0};
  if (bullet.type < 0 || bullet.type >= BULLET_TYPE_COUNT) return kNone;
  return gBulletHitShapes[bullet.type];
}

}  // namespace

void LoadBulletImages(BulletImageSet* images) {
  for (std::vector<int>& pictures : *images) pictures.clear();
  for (const BulletPictureList& list : kBulletPictures) {
    for (const wchar_t* file : list.files) {
      AppendPicture(&(*images)[static_cast<size_t>(list.array)], std::wstring(L".\\model\\BULLET\\") + file);
    }
  }
}

void FreeBulletImages(BulletImageSet* images) { FreePictureArrays(images); }

BulletBehaviour BulletBehaviourOf(int behaviour) {
  const StageDefinition* stage = FindStageDefinition(behaviour);
  return stage != nullptr ? stage->moveBullet : nullptr;
}

void UpdateBullets() {
  // Nearly every bullet is the playing stage's: its mover is looked up once.
  const int stageIndex = gRun.stageIndex;
  const BulletBehaviour stageMover = BulletBehaviourOf(stageIndex);
  gEnemyBullets.Sweep([stageIndex, stageMover](EnemyBullet& bullet) {
    const BulletBehaviour mover = bullet.behaviour == stageIndex ? stageMover : BulletBehaviourOf(bullet.behaviour);
    // An unknown behaviour index has no mover: the bullet stays where it is.
    if (mover != nullptr && !mover(&bullet)) return false;
    bullet.age += 1;
    return true;
  });
}

void DrawBullets(const BulletImageSet& images) {
  for (const EnemyBullet& bullet : gEnemyBullets) DrawOneBullet(images, bullet);
  SetBlendMode(BLEND_NONE, 255);
}

void CancelBulletsOfOwner(const int* ownerId, int kind) { CancelRecordsOfOwner(&gEnemyBullets, *ownerId, kind); }

void CancelBulletsInCircle(const Point* centre, float radius) {
  CancelRecordsInCircle(&gEnemyBullets, centre, radius, BulletShape);
}

void CancelAllBullets(int kind) {
  for (const EnemyBullet& bullet : gEnemyBullets) SpawnCancelStar(&bullet.pos, kind);
  gEnemyBullets.Clear();
}

void TestStageFireBulletPattern(int patternId, const Point* position, float angle, const Enemy* owner) {
  if (patternId != 100) return;
  EnemyBullet bullet = {};
  bullet.type = BULLET_MEDIUM;
  bullet.color = COLOR_R;
  bullet.ownerId = owner->id;
  bullet.pos = *position;
  bullet.origin = *position;
  bullet.displayAngle = angle;
  bullet.moveAngle = angle;
  bullet.speed = 2.0f;
  bullet.behaviour = 0;
  gEnemyBullets.PushBack(bullet);
}

bool MoveBulletStraight(EnemyBullet* bullet) {
  bullet->pos.x += static_cast<float>(std::cos(double(bullet->moveAngle))) * bullet->speed;
  bullet->pos.y += static_cast<float>(std::sin(double(bullet->moveAngle))) * bullet->speed;
  return !(bullet->pos.x > 400 || bullet->pos.x < -400 || bullet->pos.y > 360 || bullet->pos.y < -360);
}
