/*
 * Builds a per-type table of start values and per-frame rules from grouped rows, then uses it to
 * create effect records and advance them once per step. SpawnEffect fills a record through
 * StartEffect and puts it into gEffects. UpdateEffects passes each record to StepEffect, which
 * holds back records whose timer is negative and otherwise runs the row's own step function or the
 * generic rule. A step's false answer ends the effect. Some steps reach beyond the pool: the blast
 * rows push hit zones, the caution rows beep, and two spawner types create stage enemies through
 * the current stage's spawnEnemy callback.
 */
#include "play/effects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/enemies.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "play/stage_definition.h"

// SpawnEffect adds to this pool, UpdateEffects steps it and RemoveEffectsOfType erases from it.
Pool<Effect> gEffects;

namespace {

// Marker in a row's layer: StartEffect then uses the caller's layer argument, raised to 0 if
// negative.
constexpr int LAYER_FROM_ARGUMENT = -1;
// Used as a timer threshold: while timers stay below INT_MAX, growUntil = NEVER grows on every
// step, and fadeFrom or endAtTimer = NEVER never trigger.
constexpr int NEVER = INT_MAX;

// Declared ahead because a step function takes its own row. It returns false to end the effect.
struct EffectTypeRow;
using EffectStep = bool (*)(Effect* effect, const EffectTypeRow& row);

// One row of the effect type table: where a new effect of the type is drawn
// and how it starts, and its per-frame rule. The generic rule, in this order:
// scale += scaleStep while timer < growUntil (capped at scaleCap when set);
// rate += rateStep and scale += rate (accelerating growth) when rateStep is
// set; the caution beep while timer < beepUntil; moves along the heading at
// `rate`; from timer fadeFrom on alpha -= fadeStep and the effect ends at
// alpha <= 0; it ends at timer >= endAtTimer, or at scale <= 0 with
// endAtNoScale; and it pushes a circular hit zone while it lives. A row with
// `step` replaces that rule.
struct EffectTypeRow {
  // start
  int layer = 0;
  // SpawnEffect puts effects of a front row at the front of the pool instead of the back.
  bool front = false;
  // clearVariant and clearHeading zero the variant and heading arguments at start.
  bool clearVariant = false;
  bool clearHeading = false;
  // Chooses EFFECT_COORD_SCREEN instead of EFFECT_COORD_FIELD.
  bool screenMode = false;
  // Ignores the timer argument, so the effect never waits. That argument can still feed
  // scaleFromTimer.
  bool timerZero = false;
  float scale = 1;
  float alpha = 1;
  float rate = 0;
  // Used only when above 0. For example, a timer argument of 20 with base 0.45 starts at scale
  // 0.95.
  float scaleFromTimer = 0;   // scale = timer argument / 40 + this (catapult trails)
  float offsetAlong = 0;      // the position moves this far along the angle
  bool sparkleStart = false;  // random speed and size
  // per frame
  float scaleStep = 0;
  // Growth from scaleStep runs only while timer < growUntil.
  int growUntil = NEVER;
  // 0 means no cap.
  float scaleCap = 0;
  float rateStep = 0;
  // Steps only run at timer 0 or above, so the default 0 never beeps.
  int beepUntil = 0;
  bool moves = false;
  // The default NEVER means no fading. Fade(by) with no second argument fades from the first step.
  int fadeFrom = NEVER;
  float fadeStep = 0;
  int endAtTimer = NEVER;
  bool endAtNoScale = false;
  // 0 means no hit zone is pushed.
  float zoneRadius = 0;
  int zoneValue = 0;
  // When set, this replaces the whole generic rule.
  EffectStep step = nullptr;
  // Set only by Layer(). Every table row calls Layer, so types the table leaves out (0, 3, 7, 17)
  // stay unknown, and StartEffect returns a blank record for them.
  bool known = false;

  // Each builder returns the row so calls chain. Layer is also what marks the row as known, so a
  // row built without it is treated as an unknown type.
  EffectTypeRow& Layer(int value) {
    layer = value;
    known = true;
    return *this;
  }
  EffectTypeRow& Front() {
    front = true;
    return *this;
  }
  EffectTypeRow& NoVariant() {
    clearVariant = true;
    return *this;
  }
  EffectTypeRow& NoHeading() {
    clearHeading = true;
    return *this;
  }
  EffectTypeRow& OnScreen() {
    screenMode = true;
    return *this;
  }
  EffectTypeRow& StartAtZero() {
    timerZero = true;
    return *this;
  }
  EffectTypeRow& Scale(float value) {
    scale = value;
    return *this;
  }
  EffectTypeRow& Alpha(float value) {
    alpha = value;
    return *this;
  }
  EffectTypeRow& Rate(float value) {
    rate = value;
    return *this;
  }
  EffectTypeRow& ScaleFromTimer(float base) {
    scaleFromTimer = base;
    return *this;
  }
  EffectTypeRow& Offset(float along) {
    offsetAlong = along;
    return *this;
  }
  EffectTypeRow& Sparkle() {
    sparkleStart = true;
    return *this;
  }
  // A negative `by` shrinks the effect; the shrinking rows pair it with EndAtNoScale.
  EffectTypeRow& Grow(float by, int until = NEVER, float cap = 0) {
    scaleStep = by;
    growUntil = until;
    scaleCap = cap;
    return *this;
  }
  EffectTypeRow& Accelerate(float by) {
    rateStep = by;
    return *this;
  }
  EffectTypeRow& Beep(int until) {
    beepUntil = until;
    return *this;
  }
  EffectTypeRow& Moves() {
    moves = true;
    return *this;
  }
  EffectTypeRow& Fade(float by, int from = 0) {
    fadeStep = by;
    fadeFrom = from;
    return *this;
  }
  EffectTypeRow& EndAt(int timer) {
    endAtTimer = timer;
    return *this;
  }
  EffectTypeRow& EndAtNoScale() {
    endAtNoScale = true;
    return *this;
  }
  EffectTypeRow& Zone(float radius, int value) {
    zoneRadius = radius;
    zoneValue = value;
    return *this;
  }
  EffectTypeRow& Step(EffectStep fn) {
    step = fn;
    return *this;
  }
};

// A fresh default row to start each chain in the table.
EffectTypeRow Row() { return EffectTypeRow(); }

bool StepShotHit(Effect* effect, const EffectTypeRow& row);
bool StepEmitFar(Effect* effect, const EffectTypeRow& row);
bool StepSpawnColumns(Effect* effect, const EffectTypeRow& row);
bool StepSpawnScatter(Effect* effect, const EffectTypeRow& row);
bool StepSonic(Effect* effect, const EffectTypeRow& row);
bool StepIce(Effect* effect, const EffectTypeRow& row);

// Types first through last, inclusive, share the same row.
struct EffectTypeGroup {
  int first;
  int last;
  EffectTypeRow row;
};

// The effect type table. Types 3, 7 and 17 are not used.
const EffectTypeGroup kEffectTypeGroups[] = {
    {1, 2, Row().Layer(0).NoVariant().NoHeading().EndAt(31)},
    {4, 4, Row().Layer(LAYER_FROM_ARGUMENT).NoVariant().NoHeading().Grow(-0.05f).EndAtNoScale()},
    {5, 5, Row().Layer(LAYER_FROM_ARGUMENT).NoVariant().NoHeading().Grow(-0.1f).EndAtNoScale()},
    {6, 6, Row().Layer(LAYER_FROM_ARGUMENT).NoVariant().NoHeading().Grow(-0.05f).EndAtNoScale()},
    {8, 8, Row().Layer(LAYER_FROM_ARGUMENT).Scale(1.5f).NoVariant().NoHeading().Grow(0.02f).Fade(0.05f, 21)},
    {9, 9, Row().Layer(LAYER_FROM_ARGUMENT).Scale(1.5f).NoVariant().NoHeading().Grow(0.01f).Fade(0.05f, 11)},
    {10, 12, Row().Layer(LAYER_FROM_ARGUMENT).Scale(1.5f).NoVariant().NoHeading().Grow(0.02f).Fade(0.05f, 21)},
    {13, 13, Row().Layer(2).Scale(0).Rate(0.02f).Accelerate(0.01f).Fade(0.05f)},
    {14, 14, Row().Layer(2).Scale(0).Rate(0.02f).Accelerate(0.02f).Fade(0.05f)},
    {15, 15, Row().Layer(2).OnScreen().Scale(0).Grow(0.1f, NEVER, 1).Beep(80).Fade(0.05f, 101)},
    {16, 16, Row().Layer(2).OnScreen().Scale(0).Grow(0.1f, NEVER, 1).Beep(30).Fade(0.05f, 51)},
    {18, 23, Row().Layer(0).NoVariant().Sparkle().Fade(0.025f).Moves()},
    {24, 26, Row().Layer(2).Step(StepShotHit)},
    {27, 27, Row().Layer(1).StartAtZero().ScaleFromTimer(0.45f).Fade(0.1f)},
    {28, 28, Row().Layer(1).StartAtZero().ScaleFromTimer(0.55f).Fade(0.1f)},
    {29, 29, Row().Layer(0).StartAtZero().Fade(0.025f)},
    {30, 32, Row().Layer(0).Scale(0.5f).Rate(5).Offset(30).Grow(0.05f).Moves().Fade(0.05f)},
    {33, 35, Row().Layer(2).Scale(0).Rate(0.02f).Accelerate(0.01f).Fade(0.025f)},
    {36, 36, Row().Layer(2).Rate(0.05f).Offset(-250).Step(StepEmitFar)},
    {37, 37, Row().Layer(2).Scale(0).Fade(0.025f)},
    {38, 38, Row().Layer(2).Scale(0).Step(StepSpawnColumns)},
    {39, 39, Row().Layer(1).Step(StepSpawnScatter)},
    {40, 40, Row().Layer(1).Rate(0.1f).Step(StepSonic)},
    {41, 44, Row().Layer(1).Fade(0.05f).Grow(-0.025f)},
    {45, 45, Row().Layer(0).Scale(0.5f).Fade(0.02f).Grow(0.05f)},
    {46, 46, Row().Layer(0).Rate(2).NoVariant().Fade(0.03f).Grow(0.02f).Moves()},
    {47, 47, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.1f, 50).Zone(60, 9)},
    {48, 48, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.1f, 50).Zone(30, 3)},
    {49, 50, Row().Layer(1).Fade(0.1f)},
    {51, 51, Row().Layer(1).Fade(0.04f)},
    {52, 52, Row().Layer(0).Rate(2).NoVariant().Fade(0.03f).Grow(0.02f).Moves()},
    {53, 53, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.1f, 50).Zone(30, 3)},
    {54, 54, Row().Layer(1).Scale(0.5f).Fade(0.02f).Grow(0.05f)},
    {55, 55, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.05f, 50).Zone(72, 5)},
    {56, 56, Row().Layer(1).Fade(0.025f)},
    {57, 57, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.05f, 50).Zone(120, 5)},
    {58, 58, Row().Layer(1).Fade(0.04f)},
    {59, 59, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.1f, 50).Zone(30, 3)},
    {60, 60, Row().Layer(1).Fade(0.01f)},
    {61, 62, Row().Layer(2).Front().Fade(0.1f, 2)},
    {63, 64, Row().Layer(1).Front().Fade(0.1f, 2)},
    {65, 65, Row().Layer(0).Scale(0).Grow(0.1f).Fade(0.05f, 5)},
    {66, 66, Row().Layer(0).Alpha(0).Step(StepIce)},
    {67, 67, Row().Layer(0).Scale(0).Grow(0.2f, 50, 1).Fade(0.1f, 50).Zone(30, 3)},
    {68, 68, Row().Layer(2).Scale(0).Rate(0.02f).Accelerate(0.01f).Fade(0.025f)},
};

// Copies each group's row into every type of its range. Types in no group keep the default row,
// whose known is false. Each group's last must stay below EFFECT_TYPE_COUNT.
struct EffectTypeTable {
  EffectTypeRow rows[EFFECT_TYPE_COUNT];
  EffectTypeTable() {
    for (const EffectTypeGroup& group : kEffectTypeGroups) {
      for (int type = group.first; type <= group.last; ++type) rows[type] = group.row;
    }
  }
};

// The table is built on the first call. An out-of-range type gets the blank row: not known, no
// step, no growth, no fade and no end.
const EffectTypeRow& RowOfType(int type) {
  static const EffectTypeTable table;
  static const EffectTypeRow blank;
  if (type < 0 || type >= EFFECT_TYPE_COUNT) return blank;
  return table.rows[type];
}

// Heading is in radians. With heading π/2, the position moves only in +y.
void MoveAlongHeading(Effect* effect, float distance) {
  effect->pos.x += distance * static_cast<float>(std::cos(double(effect->heading)));
  effect->pos.y += distance * static_cast<float>(std::sin(double(effect->heading)));
}

// alpha -= step; false once it is gone.
bool Fade(Effect* effect, float step) {
  effect->alpha -= step;
  return effect->alpha > 0;
}

// The order matters. Growth comes before the fade and end checks, and a hit zone is pushed only on
// a step the effect survives. For example, type 47 grows 0.2 per step, from scale 0 up to its cap
// of 1 at the fifth step, and stops growing at timer 50. From then it loses 0.1 alpha per step and
// ends after about ten steps, pushing a radius-60 zone on each step until then.
bool StepGeneric(Effect* effect, const EffectTypeRow& row) {
  if (row.scaleStep != 0 && effect->timer < row.growUntil) {
    effect->scale += row.scaleStep;
    if (row.scaleCap > 0) effect->scale = std::min(effect->scale, row.scaleCap);
  }
  // Accelerating growth example, type 13: rate 0.02 and scale 0 become rate 0.03 and scale 0.03,
  // then 0.04 and 0.07, while alpha fades out over 20 steps.
  if (row.rateStep != 0) {
    effect->rate += row.rateStep;
    effect->scale += effect->rate;
  }
  // Type 15 beeps while timer < 80, and type 16 while timer < 30.
  if (effect->timer < row.beepUntil) PlaySeWithCooldown(SE_BEEP, 10);
  if (row.moves) MoveAlongHeading(effect, effect->rate);
  // Fade runs only from fadeFrom on. Its false answer ends the effect before the timer and scale
  // checks are reached.
  if (effect->timer >= row.fadeFrom && !Fade(effect, row.fadeStep)) return false;
  if (effect->timer >= row.endAtTimer) return false;
  if (row.endAtNoScale && effect->scale <= 0) return false;
  if (row.zoneRadius > 0) {
    // The blasts hurt the heroine on every frame they live, fading included.
    const HitShape circle = {0, 0, row.zoneRadius};
    const int owner = 0;
    SpawnHitZone(&effect->pos, &circle, effect->angle, &owner, row.zoneValue);
  }
  return true;
}

// Forces rate to 2 on every step and ends by timer, not by alpha. Started at 0, it survives the
// steps at timers 0 to 8 and ends on the tenth update, with alpha near 0.5.
bool StepShotHit(Effect* effect, const EffectTypeRow&) {
  effect->rate = 2;
  effect->alpha -= 0.05f;
  effect->scale += 0.05f;
  MoveAlongHeading(effect, effect->rate);
  return effect->timer < 9;
}

// The row starts the effect 250 back along its angle with rate 0.05. Scale 1 then shrinks 0.05 per
// step while the effect moves 12 per step, so it ends after about 20 steps and 240 units, near its
// spawn point.
bool StepEmitFar(Effect* effect, const EffectTypeRow&) {
  MoveAlongHeading(effect, 12);
  effect->scale -= effect->rate;
  return effect->scale > 0;
}

// Alpha fades 0.025 per step, over about 40 steps. Growth per step starts at 0.1 and shrinks by
// 2.5% each step, so the scale gains about 2.5 in all.
bool StepSonic(Effect* effect, const EffectTypeRow&) {
  if (!Fade(effect, 0.025f)) return false;
  effect->scale += effect->rate;
  effect->rate *= 0.975f;
  return true;
}

// The row starts alpha at 0. Through timer 70 the effect fades in to about 0.71 while scale
// shrinks 5% per step, to about 0.026. After that it fades out at 0.04 per step, ending after
// about 18 more steps, and grows again.
bool StepIce(Effect* effect, const EffectTypeRow&) {
  if (effect->timer <= 70) {
    effect->scale *= 0.95f;
    effect->alpha += 0.01f;
    return true;
  }
  effect->alpha -= 0.04f;
  effect->scale += 0.03f;
  return effect->alpha > 0;
}

// ---- the stage-1 spawner effects ---------------------------------------------

// Spawns one enemy through the stage's table and returns its record, or null
// when the stage spawned nothing.
Enemy* SpawnStageEnemy(int code) {
  // The stage's spawnEnemy callback is optional. An index it returns outside gEnemies counts as
  // nothing spawned.
  if (!IsPlayableStageIndex(gStageIndex) || !CurrentStageDefinition()->spawnEnemy) return nullptr;
  const int index = CurrentStageDefinition()->spawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}

// Picks 11 + RandomInt(100) % 4 as the spawned chick's type.
int RandomChickRow() { return 11 + RandomInt(100) % 4; }

// count enemies per column; x spread of `width` around the effect; `spacing` between them in y;
// and their speed.
struct ColumnRule {
  int count;
  int width;
  int spacing;
  float speed;
};
// By difficulty: Easy, Normal, Hard, Super.
const ColumnRule kColumnRules[DIFFICULTY_COUNT] = {
    {20, 140, 45, 4}, {25, 140, 36, 4}, {30, 150, 30, 4}, {30, 160, 35, 5}};

// A difficulty out of range is clamped to the Easy or Super row.
const ColumnRule& ColumnRuleNow() { return kColumnRules[std::clamp(gDifficulty, 0, DIFFICULTY_COUNT - 1)]; }

// Spawns once, at timer 50. Each enemy's x is random within width/2 of the effect. Its y runs i ×
// spacing − 1250; on Normal that gives 25 enemies from y −1250 to −386. The effect ends when its
// timer reaches 100.
bool StepSpawnColumns(Effect* effect, const EffectTypeRow&) {
  if (effect->timer == 50) {
    const ColumnRule& rule = ColumnRuleNow();
    for (int i = 0; i < rule.count; ++i) {
      Enemy* enemy = SpawnStageEnemy(2100);
      // The random x and row are drawn even when nothing spawned, so RandomInt is called the same
      // number of times either way.
      const float x = effect->pos.x + static_cast<float>(RandomInt(rule.width) - rule.width / 2);
      const int row = RandomChickRow();
      if (!enemy) continue;
      enemy->pos = {x, static_cast<float>(i * rule.spacing - 1250)};
      enemy->code = 2200;
      enemy->state = 0;
      enemy->stateFrame = 0;
      enemy->hittable = 0;
      enemy->baseAngle = MATH_PI_F / 2;
      enemy->speed = rule.speed;
      enemy->type = row;
    }
  }
  return effect->timer != 100;
}

const int kScatterEndByDifficulty[DIFFICULTY_COUNT] = {200, 240, 260, 300};
// Only stage 1 lets the chicks scatter; its slot 25 holds their sound.
constexpr int kScatterSe = 25;

// On steps where timer % period == 1 (1, 16, 31 … on Easy), places one enemy on an ellipse 160
// wide and 120 tall, centred 270 below the effect in y. It redraws the angle until x lies within
// ±250. Angles below 0 use spawn code 2101, the rest 2100. The effect ends at its difficulty's end
// timer.
bool StepSpawnScatter(Effect* effect, const EffectTypeRow&) {
  if (effect->timer >= kScatterEndByDifficulty[std::clamp(gDifficulty, 0, DIFFICULTY_COUNT - 1)]) return false;
  const int period = gDifficulty == DIFFICULTY_EASY ? 15 : 10;
  // No point of the circle can reach the field from beyond 410: spawn nothing
  // there rather than draw forever.
  if (effect->timer % period != 1 || std::fabs(effect->pos.x) > 410) return true;
  float a = 0;
  Point at = {0, 0};
  do {
    a = MATH_TWO_PI_F * static_cast<float>(RandomInt(360)) / 360.0f - MATH_PI_F;
    at = {effect->pos.x + 160 * static_cast<float>(std::cos(double(a))),
          effect->pos.y + 120 * static_cast<float>(std::sin(double(a))) - 270};
  } while (at.x < -250 || at.x > 250);
  Enemy* enemy = SpawnStageEnemy(a < 0 ? 2101 : 2100);
  const int row = RandomChickRow();
  if (enemy) {
    enemy->code = 2300;
    enemy->pos = at;
    enemy->state = 0;
    enemy->stateFrame = 0;
    enemy->hittable = 0;
    enemy->angle = MATH_PI_F / 2;
    enemy->speed = 0;
    enemy->alpha = 0;
    enemy->type = row;
  }
  // The sound plays even when the stage spawned nothing.
  PlaySeWithCooldown(kScatterSe, 20);
  return true;
}

// `position` is dereferenced, so it must not be null. Example, type 30 at angle 0 from (10, 20):
// pos (40, 20), scale 0.5, rate 5, then it moves 5 per step and grows.
Effect StartEffect(int type, int variant, float angle, const Point* position, int timer, int layer) {
  Effect effect = {};
  const EffectTypeRow& row = RowOfType(type);
  if (!row.known) return effect;  // a blank record: it only counts its timer up
  effect.type = type;
  effect.variant = row.clearVariant ? 0 : variant;
  // Only the ring and smoke rows read the argument. There, −1 gives 0 and 2 gives 2.
  effect.layer = row.layer == LAYER_FROM_ARGUMENT ? std::max(layer, 0) : row.layer;
  effect.pos = *position;
  effect.mode = row.screenMode ? EFFECT_COORD_SCREEN : EFFECT_COORD_FIELD;
  effect.timer = row.timerZero ? 0 : timer;
  // Uses the timer argument even when the timer itself starts at 0.
  effect.scale = row.scaleFromTimer > 0 ? static_cast<float>(timer) / 40.0f + row.scaleFromTimer : row.scale;
  effect.alpha = row.alpha;
  effect.angle = angle;
  effect.heading = row.clearHeading ? 0 : angle;
  effect.rate = row.rate;
  if (row.offsetAlong != 0) {
    effect.pos.x += row.offsetAlong * static_cast<float>(std::cos(double(angle)));
    effect.pos.y += row.offsetAlong * static_cast<float>(std::sin(double(angle)));
  }
  if (row.sparkleStart) {
    effect.rate = 3 + 0.1f * static_cast<float>(RandomInt(20));
    effect.scale = 1 - 0.01f * static_cast<float>(RandomInt(25));
  }
  return effect;
}

// A record with a negative timer only counts up and never consults its row. A timer of −3 waits
// three updates, and the fourth runs the first step at timer 0. The timer advances only after a
// step that keeps the effect, so each step sees the timer value from before its own update.
bool StepEffect(Effect* effect) {
  if (effect->timer < 0) {
    effect->timer += 1;
    return true;
  }
  const EffectTypeRow& row = RowOfType(effect->type);
  const bool kept = row.step ? row.step(effect, row) : StepGeneric(effect, row);
  if (!kept) return false;
  effect->timer += 1;
  return true;
}

}  // namespace

void SpawnEffect(int type, int variant, float angle, const Point* position, int timer, int layer) {
  const Effect effect = StartEffect(type, variant, angle, position, timer, layer);
  // The front check uses the started record's type, so a blank record for an unknown type goes to
  // the back.
  if (RowOfType(effect.type).front) {
    gEffects.PushFront(effect);
  } else {
    gEffects.PushBack(effect);
  }
}

void UpdateEffects() {
  // The pool gets StepEffect's answer for each record; false means the effect has ended.
  gEffects.Sweep([](Effect& effect) { return StepEffect(&effect); });
}

void RemoveEffectsOfType(int type) {
  gEffects.RemoveIf([type](const Effect& effect) { return effect.type == type; });
}
