// The Rbit operations that every formation shares: the approach of a flying
// unit, the circling of a captured one, the fire rules, the frame of the
// update callbacks, and the gain of new units (one at a time, or two for
// enough collected stars).
#include "play/formations.h"

#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "play/enemies.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/rbit_frame.h"
#include "play/run_state.h"
#include "play/shots.h"

namespace {

// Radius of the circle that MoveRbitToSlot places at the target and at the unit when it tests for
// arrival.
constexpr float kArrivalRadius = 10.0f;
// Units of formations that ask for clamping have their y held within -300 to 300.
constexpr float kFieldHalfHeight = 300.0f;
// AddRbit uses this point when the new count is even, and kEntryLeft when it is odd.
constexpr Point kEntryRight = {200.0f, 320.0f};  // below the field's lower edge
constexpr Point kEntryLeft = {-200.0f, 320.0f};

// Stars needed before the next pair of units, from the count before the gain. At a count of 4:
// easy needs 60, normal 90, hard 120, super 160.
int ReinforcementThreshold(int count) {
  switch (gRun.difficulty) {
    case DIFFICULTY_EASY: return (count + 2) * 10;
    case DIFFICULTY_HARD: return (count + 2) * 20;
    case DIFFICULTY_SUPER: return 30 * count + 40;
    default: return (count + 2) * 15;
  }
}

// Snaps a unit onto its place and aim. With clampY, a target at y = -400 is held at -300.
void PlaceInFormation(RbitUnit* unit, const RbitPlace& place, bool clampY) {
  unit->x = place.target.x;
  unit->y = place.target.y;
  unit->aimAngle = place.aim;
  if (!clampY) return;
  if (unit->y < -kFieldHalfHeight) unit->y = -kFieldHalfHeight;
  if (unit->y > kFieldHalfHeight) unit->y = kFieldHalfHeight;
}

}  // namespace

// Steps one rbitSpeed along the straight line to the target and aims the unit that way. Once it
// counts as arrived, RunRbitFrame snaps it onto its place and lets it fire in the same frame.
void MoveRbitToSlot(RbitUnit* unit, Player* player, const Point* target) {
  const float a = static_cast<float>(
      std::atan2(static_cast<double>(target->y - unit->y), static_cast<double>(target->x - unit->x)));
  unit->aimAngle = a;
  const float speed = FormationRow(player->currentFormation).rbitSpeed;
  unit->x += rbit::Cos(a) * speed;
  unit->y += rbit::Sin(a) * speed;
  const Point at = {unit->x, unit->y};
  const HitShape circle = {0.0f, 0.0f, kArrivalRadius};
  if (HitTestShapes(target, &at, &circle, &circle, 0.0f, 0.0f)) unit->state = RBIT_IN_FORMATION;
}

// The captor is found by id in gEnemies. If no enemy has that id any more, the unit is set flying,
// and RunRbitFrame moves it toward its place in the same frame.
void MoveCapturedRbit(RbitUnit* unit, Player* player, int slotIndex) {
  const Enemy* captor = nullptr;
  for (const Enemy& enemy : gEnemies) {
    if (enemy.id == unit->captorId) {
      captor = &enemy;
      break;
    }
  }
  if (captor == nullptr) {
    unit->state = RBIT_FLYING;
    return;
  }
  // Maniac style spreads 12 places around the circle, the other styles 10. With 10 places, slot 5
  // sits at half a turn, opposite slot 0.
  const int places = player->style == STYLE_MANIAC ? 12 : 10;
  // The circle breathes every 8 frames.
  const float r = (gStage.stageFrame / 8) % 2 == 0 ? 28.0f : 30.0f;
  const float theta = static_cast<float>(slotIndex) / static_cast<float>(places) * rbit::kTwoPi;
  unit->x = captor->pos.x + rbit::Cos(theta) * r;
  unit->y = captor->pos.y + rbit::Sin(theta) * r;
}

// With period 10 and offset 4, the unit fires on stage frames 6, 16, 26 and so on. Nothing fires
// while fire is disabled, during a conversation, without a shot kind, or when fireTimer is not
// positive.
void FireRbitStaggered(RbitUnit* unit, Player* player, int offset) {
  const Formation& row = FormationRow(player->currentFormation);
  if (!gStage.fireEnabled || row.shotKind == 0 || player->fireTimer <= 0 || gConversationActive) return;
  if (row.firePeriod <= 0 || (gStage.stageFrame + offset) % row.firePeriod != 0) return;
  const Point at = {unit->x, unit->y};
  SpawnPlayerShot(player->hyper ? row.shotKind + 1 : row.shotKind, &at, unit->aimAngle, player->index);
}

void FireRbitCommon(RbitUnit* unit, Player* player, int) { FireRbitStaggered(unit, player, 0); }

// With Wave's period of 8, row values 0 and 2 fire on the same frames, and row value 1 fires four
// frames apart from them.
void FireRbitByRow(RbitUnit* unit, Player* player, int slot) { FireRbitStaggered(unit, player, 4 * rbit::Row(slot)); }

// Slots at or past rbitCount, and every slot while the heroine is down, are deactivated. For each
// active slot the place is computed first, so it also serves as a flying unit's target. Only a
// unit that is in formation after moving is snapped and allowed to fire.
void RunRbitFrame(Player* player, const RbitFormationRule& rule) {
  for (int slot = 0; slot < RBIT_UNIT_COUNT; ++slot) {
    RbitUnit* unit = &player->units[slot];
    unit->active = slot < player->rbitCount && player->state != PLAYER_DOWN ? 1 : 0;
    if (!unit->active) continue;
    const RbitPlace place = rule.place(player, slot);
    if (unit->state == RBIT_CAPTURED) MoveCapturedRbit(unit, player, slot);
    if (unit->state == RBIT_FLYING) MoveRbitToSlot(unit, player, &place.target);
    if (unit->state != RBIT_IN_FORMATION) continue;
    PlaceInFormation(unit, place, rule.clampY);
    rule.fire(unit, player, slot);
  }
}

// Each call fills index rbitCount - 1. Going from 2 to 4 puts unit 2 at the left entry and unit 3
// at the right.
void AddRbit(Player* player, RbitUnit* units) {
  // Valid runs keep even counts and stop at the style's maximum; a count
  // from a damaged file must still never reach past the twelve units.
  if (player->rbitCount >= RBIT_UNIT_COUNT || player->rbitCount < 0) return;
  player->rbitCount += 1;
  RbitUnit& unit = units[player->rbitCount - 1];
  const Point entry = player->rbitCount % 2 == 0 ? kEntryRight : kEntryLeft;
  unit.active = 1;
  unit.state = RBIT_FLYING;
  unit.x = entry.x;
  unit.y = entry.y;
}

// A gain needs three things: the first formation slot is not unarmed, the count is below the
// style's maximum, and enough stars have gathered. It then adds two units, resets the star counter
// and shows a balloon whose last argument is 0 when the heroine is right of centre, 1 otherwise.
void UpdateRbitReinforcement(Player* player, RbitUnit* units) {
  if (player->formationIds[0] == FORMATION_UNARMED) return;
  const int count = player->rbitCount;
  if (count >= PlayStyleRow(player->style).maxRbits) return;
  if (player->starsSinceRbitGain < ReinforcementThreshold(count)) return;
  AddRbit(player, units);
  AddRbit(player, units);
  PlaySe(SE_RBIT_GAIN);
  player->starsSinceRbitGain = 0;
  const Point at = {player->x, player->y};
  SpawnBalloon(BALLOON_RBITS, &at, player->x > 0.0f ? 0 : 1);
}
