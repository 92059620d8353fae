// The bullet-trail pool: spawning, the homing head with its ring of past
// positions, the hit zones and pictures on a subset of them, and the ways a
// trail ends (age 300, its owner's death, a hyper catching its head, a field
// clear, stage end). Trails are never culled at the field's edge.
#include "weapons/bullet_trails.h"

#include <cmath>

#include "platform/kit.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "weapons/bullet_volley.h"

std::list<BulletTrail> gBulletTrails;
std::array<std::vector<int>, 2> gBulletTrailImages;

namespace {

constexpr int kSnake = 100;
constexpr int kRainbow = 900;
constexpr int kSlowAges = 20;     // speed x 0.95 before this age
constexpr int kHomingAges = 200;  // turns toward the heroine before this age, speeds up after
constexpr float kStraightAfterX = 250.0f;

// The points of the ring that are drawn and harm: c = 0, step, 2 step, ...
// counted back from the head.
struct UsedPoints {
  int step;
  int count;
};

// By difficulty (Easy, Normal, Hard, Super).
struct TrailKindRow {
  float speed;
  float turnRate;
  UsedPoints points;
  float zoneRadius;
};
const TrailKindRow kSnakeRows[4] = {{6.0f, 0.01f, {2, 6}, 10.0f},
                                    {8.0f, 0.0125f, {2, 6}, 10.0f},
                                    {9.0f, 0.015f, {3, 7}, 10.0f},
                                    {10.0f, 0.0175f, {3, 9}, 10.0f}};
const TrailKindRow kRainbowRows[4] = {{10.0f, 0.015f, {5, 8}, 12.0f},
                                      {10.0f, 0.015f, {5, 10}, 12.0f},
                                      {10.0f, 0.015f, {5, 8}, 12.0f},
                                      {10.0f, 0.015f, {5, 10}, 10.0f}};
// The rainbow trail turns by three quarters of its rate.
constexpr float kRainbowHomingShare = 0.75f;

const TrailKindRow* RowOf(int kind) {
  if (kind == kSnake) return &kSnakeRows[gRun.difficulty];
  if (kind == kRainbow) return &kRainbowRows[gRun.difficulty];
  return nullptr;
}

int SlotBack(const BulletTrail& trail, int c) {
  return ((trail.headIndex - c) % BULLET_TRAIL_POINTS + BULLET_TRAIL_POINTS) % BULLET_TRAIL_POINTS;
}

void AdvanceHead(BulletTrail* trail) {
  const TrailPoint& head = trail->points[trail->headIndex];
  const double heading = static_cast<double>(trail->heading);
  const float x = head.x + static_cast<float>(std::cos(heading)) * trail->speed;
  const float y = head.y + static_cast<float>(std::sin(heading)) * trail->speed;
  trail->headIndex = (trail->headIndex + 1) % BULLET_TRAIL_POINTS;
  trail->points[trail->headIndex] = {x, y, trail->heading};
}

void TurnTowardHeroine(BulletTrail* trail, float step) {
  const TrailPoint& head = trail->points[trail->headIndex];
  float target =
      static_cast<float>(std::atan2(static_cast<double>(gPlayer.y - head.y), static_cast<double>(gPlayer.x - head.x)));
  WrapAngle(&trail->heading);
  WrapAngle(&target);
  float d = target - trail->heading;
  WrapAngle(&d);
  if (step > std::fabs(d)) {
    trail->heading = target;
  } else if (d > 0.0f) {
    trail->heading += step;
  } else if (d < 0.0f) {
    trail->heading -= step;
  }
}

void PushTrailZones(const BulletTrail& trail, const TrailKindRow& row) {
  const HitShape shape = {0.0f, 0.0f, row.zoneRadius};
  for (int i = 0; i < row.points.count; ++i) {
    const TrailPoint& p = trail.points[SlotBack(trail, i * row.points.step)];
    const Point at = {p.x, p.y};
    SpawnHitZone(&at, &shape, p.angle, &trail.ownerId, 1);
  }
}

// The snake fades and shrinks in over its first ten frames.
void DrawSnakePoint(const BulletTrail& trail, const Point& at) {
  const bool young = trail.age < 10;
  const double scale = 0.6 * (young ? 4.0 - 0.3 * trail.age : 1.0);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(255.0 * (young ? 0.1 * trail.age : 1.0)));
  int x = 0;
  int y = 0;
  FieldToScreen(&at, &x, &y, 1);
  DrawImageRotated(x, y, scale, 0.0, PictureAt(gBulletImages[BULLET_SMALL], COLOR_G), 1, 0);
}

// The rainbow's colour changes every five slots of the ring: R, B, G, Y, P.
void DrawRainbowPoint(int slot, const Point& at) {
  int x = 0;
  int y = 0;
  FieldToScreen(&at, &x, &y, 1);
  DrawImageRotated(x, y, 1.0, 0.0, PictureAt(gBulletImages[BULLET_LARGE], (slot / 5) % 5), 1, 0);
}

}  // namespace

void SpawnBulletTrail(int kind, const Point* position, float angle, const Enemy* owner) {
  BulletTrail trail = {};
  trail.kind = kind;
  trail.ownerId = owner != nullptr ? owner->id : 0;
  for (TrailPoint& p : trail.points) p = {position->x, position->y, angle};
  trail.heading = angle;
  if (const TrailKindRow* row = RowOf(kind)) {
    trail.active = 1;
    trail.speed = row->speed;
    trail.turnRate = row->turnRate;
  }
  gBulletTrails.push_back(trail);
}

void UpdateBulletTrails() {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr || stage->updateBulletTrail == nullptr) return;
  for (auto it = gBulletTrails.begin(); it != gBulletTrails.end();) {
    if (stage->updateBulletTrail(&*it)) {
      it->age += 1;
      ++it;
    } else {
      it = gBulletTrails.erase(it);
    }
  }
}

bool UpdateBulletTrail(BulletTrail* trail) {
  const TrailKindRow* row = RowOf(trail->kind);
  if (row == nullptr) return true;
  if (trail->age < kSlowAges) trail->speed *= 0.95f;
  if (trail->age >= kHomingAges) trail->speed += 0.1f;
  AdvanceHead(trail);
  // A head that once came near a side edge flies straight from then on.
  if (std::fabs(trail->points[trail->headIndex].x) > kStraightAfterX) trail->turnRate = 0.0f;
  if (trail->age < kHomingAges) {
    TurnTowardHeroine(trail, trail->kind == kRainbow ? kRainbowHomingShare * trail->turnRate : trail->turnRate);
  }
  if (trail->age >= BULLET_TRAIL_LIFE) return false;
  PushTrailZones(*trail, *row);
  return true;
}

void DrawBulletTrail(BulletTrail* trail) {
  const TrailKindRow* row = RowOf(trail->kind);
  if (row == nullptr) return;
  for (int i = 0; i < row->points.count; ++i) {
    const int slot = SlotBack(*trail, i * row->points.step);
    const Point at = {trail->points[slot].x, trail->points[slot].y};
    if (trail->kind == kSnake) {
      DrawSnakePoint(*trail, at);
    } else {
      DrawRainbowPoint(slot, at);
    }
  }
  SetBlendMode(BLEND_NONE, 255);
}

void CancelBulletTrailsInCircle(Point centre, float radius) {
  const HitShape headShape = {0.0f, 0.0f, 1.0f};
  const HitShape circle = {0.0f, 0.0f, radius};
  gBulletTrails.remove_if([&](const BulletTrail& trail) {
    if (!trail.active) return false;
    const Point head = {trail.points[trail.headIndex].x, trail.points[trail.headIndex].y};
    return HitTestShapes(&head, &centre, &headShape, &circle, 0.0f, 0.0f);
  });
}

void ClearBulletTrailsByOwner(int ownerId) {
  gBulletTrails.remove_if(
      [ownerId](const BulletTrail& trail) { return ownerId == ENEMY_ID_ALL || trail.ownerId == ownerId; });
}

void FreeBulletTrailImages() { FreePictureArrays(&gBulletTrailImages); }
