/*
 * Holds stored rankings, setting slots and Conquest saves to the ranges the game writes, and mends
 * formation sets and stage start states in place. The checks build on one another: single-value
 * tests feed the name and formation checks, which feed the run-settings check that slots and saves
 * share. Mending clamps or substitutes values rather than rejecting the entry.
 */
#include "records/record_ranges.h"

#include <algorithm>

#include "play/stage_definition.h"
#include "records/formation_facts.h"
#include "records/save_files.h"

namespace {

// A bad formation goes back to the id for its place, so a set mended whole reads 1, 2, 4.
const int32_t kDefaultFormations[3] = {1, 2, 4};

// Pulls *value into low..high and returns true only when it changed, e.g. startLives 12 with high
// 9 becomes 9 and returns true.
bool ClampField(int32_t* value, int32_t low, int32_t high) {
  if (*value < low) {
    *value = low;
    return true;
  }
  if (*value > high) {
    *value = high;
    return true;
  }
  return false;
}

}  // namespace

// With 4 registry stages and more slots this gives 3; an empty registry gives -1.
int LastStage() { return std::min(StageDefinitionCount(), STAGE_SLOT_COUNT) - 1; }

bool IsNameCodeInRange(int32_t code) { return code >= 0 && code <= NAME_CODE_MAX; }
bool IsStyleInRange(int32_t style) { return style >= STYLE_ORTHODOX && style <= STYLE_MANIAC; }
bool IsDifficultyInRange(int32_t difficulty) { return difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_SUPER; }
bool IsControlInRange(int32_t control) { return control >= 0 && control <= MAX_CONTROL_MODE; }
bool IsFlagByte(uint8_t value) { return value <= 1; }

// Id 0, negatives and ids from 49 up fail before the formation table is read.
bool IsChoosableFormationId(int32_t id) { return id > 0 && id < FORMATION_ID_FINAL && IsFormationDefined(id); }

bool IsStageScoreInRange(int32_t score) { return score >= 0 && score <= MAX_STAGE_SCORE; }

bool IsStageStartInRange(const StageStartState& state) {
  return state.startLives >= 0 && state.startLives <= MAX_LIVES && state.startRbits >= 0 &&
         state.startRbits <= MAX_RBITS && state.startExtendIndex >= 0 && state.startExtendIndex <= MAX_EXTEND_INDEX &&
         IsStageScoreInRange(state.previousStageScore) && IsStageScoreInRange(state.score) && IsFlagByte(state.cleared);
}

namespace {

bool IsNameInRange(const int32_t name[NAME_LENGTH]) {
  for (int i = 0; i < NAME_LENGTH; ++i) {
    if (!IsNameCodeInRange(name[i])) return false;
  }
  return true;
}

bool AreFormationsChoosable(const int32_t formations[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!IsChoosableFormationId(formations[i])) return false;
  }
  return true;
}

// What slots and saves share: name, style, slow, control and formations.
template <class Entry>
bool AreRunSettingsInRange(const Entry& entry) {
  return IsNameInRange(entry.name) && IsStyleInRange(entry.style) && IsFlagByte(entry.slow) &&
         IsControlInRange(entry.control) && AreFormationsChoosable(entry.formations);
}

}  // namespace

bool IsRankingRowInRange(const RankingRow& row) {
  return IsNameInRange(row.name) && AreFormationsChoosable(row.formations);
}

bool IsSettingSlotSound(const SettingSlot& slot) {
  // An unused slot passes whatever its other bytes hold; a used value other than 0 or 1 fails.
  if (slot.used == 0) return true;
  return slot.used == 1 && AreRunSettingsInRange(slot);
}

bool IsConquestSaveSound(const ConquestSave& save) {
  if (save.used == 0) return true;
  if (save.used != 1 || !IsFlagByte(save.lastUsed) || !AreRunSettingsInRange(save)) return false;
  // stagesReached must lie in 1..LastStage(); while LastStage() is -1, every used save fails here.
  if (!IsDifficultyInRange(save.difficulty) || save.stagesReached < 1 || save.stagesReached > LastStage()) {
    return false;
  }
  // Every stored stage is checked, not only those reached.
  for (const StageStartState& stage : save.stages) {
    if (!IsStageStartInRange(stage)) return false;
  }
  return true;
}

bool MendFormations(int32_t formations[3]) {
  bool mended = false;
  for (int i = 0; i < 3; ++i) {
    if (!IsChoosableFormationId(formations[i])) {
      formations[i] = kDefaultFormations[i];
      mended = true;
    }
  }
  return mended;
}

// The clamps are separate statements joined by |=, so every field is clamped even after an earlier
// one changed.
bool MendStageStartState(StageStartState* state) {
  bool mended = ClampField(&state->startLives, 0, MAX_LIVES);
  mended |= ClampField(&state->startRbits, 0, MAX_RBITS);
  mended |= ClampField(&state->startExtendIndex, 0, MAX_EXTEND_INDEX);
  mended |= ClampField(&state->previousStageScore, 0, MAX_STAGE_SCORE);
  mended |= ClampField(&state->score, 0, MAX_STAGE_SCORE);
  // A cleared byte above 1 becomes 1, so the stage counts as cleared.
  if (!IsFlagByte(state->cleared)) {
    state->cleared = 1;
    mended = true;
  }
  // The padding is zeroed but does not count as a mend.
  for (uint8_t& pad : state->padding) pad = 0;
  return mended;
}
