// The ranges within which the game itself writes every stored value. Values
// read from files are held to them before they can reach an index, a count
// or a table lookup.
#pragma once

#include <cstdint>

#include "app/run_settings.h"
#include "records/stage_start_state.h"

constexpr int MAX_LIVES = 9;
constexpr int MAX_RBITS = 12;
constexpr int MAX_EXTEND_INDEX = 13;
constexpr int MAX_CONTROL_MODE = 2;
// The largest stage score the game can show: the result screen draws a stage
// score, and the heads-up display the run's total, in nine digit cells. A
// stage would need over 333,000 pickups of the richest star (3000 points) to
// reach it. The run's total is unsigned and drawn as its last nine digits,
// so even stages at this bound cannot reach outside the digit cells.
constexpr int32_t MAX_STAGE_SCORE = 999999999;

// The last stage a run can reach and a save or replay record: the highest
// stage index of the registry (play/stage_definition.h), within the stored
// stage slots; -1 while no registry is installed.
int LastStage();

bool IsNameCodeInRange(int32_t code);
bool IsStyleInRange(int32_t style);
bool IsDifficultyInRange(int32_t difficulty);
bool IsControlInRange(int32_t control);
bool IsFlagByte(uint8_t value);
// A formation id that a player can have chosen: a defined row other than the
// final formation.
bool IsChoosableFormationId(int32_t id);
bool IsStageScoreInRange(int32_t score);
bool IsStageStartInRange(const StageStartState& state);

struct RankingRow;
struct SettingSlot;
struct ConquestSave;
// A ranking row whose name codes and formation ids the game could have written.
bool IsRankingRowInRange(const RankingRow& row);
// Sound entries are the empty ones (used 0: their other bytes mean nothing)
// and the used ones whose every value lies in its range.
bool IsSettingSlotSound(const SettingSlot& slot);
bool IsConquestSaveSound(const ConquestSave& save);

// Mends in place; each returns true when something had to change.
// Out-of-range ids take the default set's id for their place (1, 2, 4).
bool MendFormations(int32_t formations[3]);
bool MendStageStartState(StageStartState* state);
