// The giant chick of stage 1's last boss form: an invisible root on the
// ground that leaps from point to point, a shadow that pales while the chick
// is in the air, and the body (a boss part: shots on it hurt the boss) that
// drops onto the field, jumps over every move of the root and shakes the
// field where it lands.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_parts.h"
#include "play/screen_fx.h"
#include "stages/enemy_state.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"

namespace {

constexpr int kArrivalFrames = 200;
constexpr int kBodyLandsAt = 100;           // root frame of the body's first landing
constexpr float kStandingHeight = -100.0f;  // the body's mount.x on the ground
constexpr float kJumpHeight = 300.0f;

// The phases by difficulty: Normal and Easy jump the whole way in 300 frames
// and rest, Hard and Super cover three quarters of a 200-frame leg in 150.
struct PhaseSet {
  int firstState;   // 100, 200 or 300
  int legFrames;    // the leg's length in frames
  int moveFrames;   // frames of movement (the jump length J)
  int phaseFrames;  // the phase ends here
  Point points[5];
};
const PhaseSet kPhaseSets[3] = {
    {100, 300, 300, 400, {{-150, 150}, {200, 0}, {-200, 0}, {150, 150}, {0, -100}}},
    {200, 200, 150, 250, {{-150, 200}, {200, -50}, {-200, -50}, {150, 200}, {0, -120}}},
    {300, 200, 150, 200, {{-180, 240}, {180, -200}, {-180, -200}, {180, 240}, {0, -50}}},
};

const PhaseSet& PhaseSetFor(int difficulty) {
  if (difficulty == DIFFICULTY_SUPER) return kPhaseSets[2];
  if (difficulty == DIFFICULTY_HARD) return kPhaseSets[1];
  return kPhaseSets[0];
}

// The set a root state belongs to, or null during the arrival.
const PhaseSet* PhaseSetOfState(int state) {
  for (const PhaseSet& set : kPhaseSets) {
    if (state >= set.firstState && state < set.firstState + 5) return &set;
  }
  return nullptr;
}

Enemy* ChildOf(const Enemy* root, int slot) {
  return root->childIds[slot] != 0 ? FindEnemyById(root->childIds[slot]) : nullptr;
}

void StartArrival(const Enemy* root) {
  if (Enemy* shadow = ChildOf(root, 0)) {
    shadow->alpha = 0.0f;
    shadow->speed = 0.01f;
  }
  if (Enemy* body = ChildOf(root, 1)) {
    body->mount.x = -600.0f;
    body->speed = 0.0f;
  }
}

void RunPhase(Enemy* root, const PhaseSet& set) {
  const int phase = root->state - set.firstState;
  const int sf = root->stateFrame;
  if (sf == 1) SetLegTarget(root, set.points[phase], set.legFrames);
  if (sf <= set.moveFrames) MoveAlongLeg(root);
  if (sf == set.moveFrames) SpawnEffect(EFFECT_SPAWN_SCATTER, 7, 0.0f, &root->pos, 0, 0);
  if (sf == set.phaseFrames) ChangeState(root, set.firstState + (phase + 1) % 5);
}

// Where the body lands: almonds round its feet, a shake, a thump and smoke.
void LandBody(Enemy* body) {
  const Point feet = {body->pos.x, body->pos.y + 100.0f};
  Stage1FireBulletPattern(2500, &feet, 0.0f, body);
  StartScreenShake(10, 10);
  PlaySe(SE_S1_FOOTSTEP);
  for (int i = -10; i <= 10; ++i) {
    const double a = static_cast<double>(MATH_PI_F / 2.0f + static_cast<float>(i) * MATH_PI_F / 12.0f);
    const Point at = {body->pos.x + 180.0f * static_cast<float>(std::cos(a)),
                      body->pos.y + 150.0f * static_cast<float>(std::sin(a)) + 40.0f};
    SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &at, 0, std::abs(i) >= 7 ? 1 : 0);
  }
}

float JumpArc(int rootFrame, int jumpFrames) {
  return static_cast<float>(
      std::sin(static_cast<double>(MATH_PI_F * static_cast<float>(rootFrame) / static_cast<float>(jumpFrames))));
}

}  // namespace

int SpawnGiantChick() {
  Enemy root = MakeEnemyRecord(NextEnemyId(), S1_ROW_GIANT_ROOT, S1_GIANT_CHICK, 1);
  Enemy shadow = MakeEnemyRecord(NextEnemyId(), S1_ROW_GIANT_SHADOW, S1_GIANT_SHADOW, 0);
  Enemy body = MakeEnemyRecord(NextEnemyId(), S1_ROW_GIANT_BODY, S1_GIANT_BODY, 1);
  root.hittable = 0;
  root.childIds[0] = shadow.id;
  root.childIds[1] = body.id;
  for (Enemy* part : {&shadow, &body}) {
    part->hittable = 0;
    part->pos = {-1000.0f, -1000.0f};
    part->parentId = root.id;
    part->partMode = PART_RIGID;
    part->pivot = {0.0f, 0.0f};
  }
  shadow.alpha = 0.0f;
  shadow.mount = {0.0f, 0.0f};
  body.bossPart = 1;
  body.mount = {-1000.0f, 0.0f};
  const int index = AppendEnemy(root);
  AppendEnemy(shadow);
  AppendEnemy(body);
  return index;
}

void UpdateGiantChickRoot(Enemy* root) {
  if (root->state == 0) {
    if (root->stateFrame == 1) StartArrival(root);
    if (root->stateFrame == kArrivalFrames) ChangeState(root, PhaseSetFor(StageDifficulty()).firstState);
    return;
  }
  if (const PhaseSet* set = PhaseSetOfState(root->state)) RunPhase(root, *set);
}

void UpdateGiantChickShadow(Enemy* shadow) {
  const Enemy* root = FindEnemyById(shadow->parentId);
  if (root == nullptr) return;
  if (root->state == 0) {
    shadow->alpha = std::fmin(shadow->alpha + shadow->speed, 1.0f);
    return;
  }
  const PhaseSet* set = PhaseSetOfState(root->state);
  if (set == nullptr) return;
  const int j = set->moveFrames;
  shadow->alpha = root->stateFrame < j ? 1.0f - 0.5f * JumpArc(root->stateFrame, j) : 1.0f;
}

void UpdateGiantChickBody(Enemy* body) {
  const Enemy* root = FindEnemyById(body->parentId);
  if (root == nullptr) return;
  const int sf = root->stateFrame;
  if (root->state == 0) {
    body->speed += 0.1f;
    body->mount.x = std::fmin(body->mount.x + body->speed, kStandingHeight);
    body->layer = sf < kBodyLandsAt ? 2 : 1;
    if (sf == kBodyLandsAt) LandBody(body);
    body->state = sf < kBodyLandsAt ? 1 : 0;
    return;
  }
  const PhaseSet* set = PhaseSetOfState(root->state);
  if (set == nullptr) return;
  const int j = set->moveFrames;
  const bool inAir = sf < j;
  body->layer = inAir ? 2 : 1;
  body->hittable = inAir ? 0 : 1;
  body->mount.x = inAir ? kStandingHeight - kJumpHeight * JumpArc(sf, j) : kStandingHeight;
  if (sf == j) LandBody(body);
  body->state = inAir ? 1 : 0;
}
