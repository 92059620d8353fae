// The trophy table, the award checks of the tally, and the collection of
// newly earned trophies for the popup.
#include "records/trophies.h"

#include "play/run_state.h"
#include "play/stage_definition.h"
#include "records/formation_facts.h"
#include "records/record_ranges.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/steam_services.h"

namespace {

constexpr int kChainTrophyThreshold = 10000;
constexpr int kFirstStyleTrophy = 2;  // 2..5: all clear with styles 1..4

struct TrophyRow {
  int32_t grade;
  const wchar_t* description;
};

// Row 0 is empty because id 0 is no trophy. Rows 1..35 give grade 0, 1 or 2 and the text that
// GetTrophyDescription returns.
constexpr TrophyRow kTrophyRows[TROPHY_LAST + 1] = {
    {0, L""},
    {0, L"Clear every stage."},
    {0, L"Clear every stage using Orthodox style."},
    {0, L"Clear every stage using Aggressive style."},
    {0, L"Clear every stage using Defensive style."},
    {1, L"Clear every stage using Maniac style."},
    {2, L"Get all possible Hyper Finishes and clear the game."},
    {2, L"Clear the game without using Hyper Attacks."},
    {2, L"Clear the game without losing any lives."},
    {0, L"Clear Stage 1 without getting hit."},
    {0, L"Clear Stage 2 without getting hit."},
    {0, L"Clear Stage 3 without getting hit."},
    {0, L"Clear Stage 4 without getting hit."},
    {0, L"Clear Stage 5 without getting hit."},
    {1, L"Clear Stage 1 without your Chain being interrupted."},
    {1, L"Clear Stage 2 without your Chain being interrupted."},
    {1, L"Clear Stage 3 without your Chain being interrupted."},
    {1, L"Clear Stage 4 without your Chain being interrupted."},
    {1, L"Clear Stage 5 without your Chain being interrupted."},
    {1, L"Clear a stage with a Chain of 10,000 or above."},
    {1, L"Learn all formations."},
    {2, L"Reach maximum R-Points."},
    {2, L"Clear the game using Natural formation."},
    {0, L"Clear the game using +0 Formations."},
    {1, L"Clear the game using +1 Formations."},
    {2, L"Clear the game using +2 Formations."},
    {0, L"Clear the game using the default formations and Orthodox style."},
    {0, L"Clear the game using Formations that split up."},
    {1, L"Clear the game using high-power Formations and Aggressive style."},
    {1, L"Clear the game using low-power Formations and Defensive style."},
    {0, L"Clear the game using wide-range Formations."},
    {1, L"Clear the game using Formations that require special control methods."},
    {1, L"Clear the game using rotating Formations."},
    {1, L"Clear the game using high-speed Formations."},
    {1, L"Clear the game using low-speed Formations."},
    {1, L"Clear the game using direct-attack Formations."},
};

// Ids 1..35 are used (enabled, with their row's grade); the other ids are not.
constexpr std::array<TrophyDef, TROPHY_ID_COUNT> TrophyDefs() {
  std::array<TrophyDef, TROPHY_ID_COUNT> defs{};
  for (int id = 0; id < TROPHY_ID_COUNT; ++id) {
    const bool used = id >= TROPHY_FIRST && id <= TROPHY_LAST;
    // Each def's id is its own index, and unused ids get enabled 0 and grade 0, so
    // CountEarnedTrophies skips them.
    defs[static_cast<size_t>(id)] = TrophyDef{static_cast<uint8_t>(used ? 1 : 0), used ? kTrophyRows[id].grade : 0, id};
  }
  return defs;
}

// The formation trophies 26..35: the trait bit all three formations must
// have, and the style the run must use (0: any).
struct TraitTrophy {
  int id;
  int32_t trait;
  int32_t style;
};
// Each trait is a single bit, so HasTrait tests one trait per trophy. Trophies 26, 28 and 29 also
// need a particular style.
const TraitTrophy kTraitTrophies[] = {
    {26, 2, STYLE_ORTHODOX},
    {27, 4, 0},
    {28, 8, STYLE_AGGRESSIVE},
    {29, 16, STYLE_DEFENSIVE},
    {30, 32, 0},
    {31, 64, 0},
    {32, 128, 0},
    {33, 256, 0},
    {34, 512, 0},
    {35, 1024, 0},
};

bool IsInRange(int value, int count) { return value >= 0 && value < count; }

// Without the services record only the local flag is set, and UnlockAchievement decides itself
// whether the client can take it.
void ReportAchievement(int id) {
  if (gSteam) gSteam->UnlockAchievement(id);
}

bool AllThreeFormations(bool (*test)(int32_t id, int32_t value), int32_t value) {
  // Fails on the first formation that does not pass, so every formation of the run must match.
  for (int32_t id : gRunSettings.formations) {
    if (!test(id, value)) return false;
  }
  return true;
}

bool HasStarTier(int32_t id, int32_t tier) { return FormationStarTier(id) == tier; }
// Traits 10 (bits 2 and 8) pass for trait 8 and fail for trait 4.
bool HasTrait(int32_t id, int32_t trait) { return (FormationTraits(id) & trait) != 0; }

// Sums a result field over the run record's slots of stages 1 to the last.
int64_t SumOverStages(int32_t StageStartState::*field) {
  int64_t sum = 0;
  for (int slot = 1; slot <= LastStage(); ++slot) sum += gReplayHeader.stages[slot].*field;
  return sum;
}

// A trophy some stage's record names as its own.
bool IsStageTrophy(int id) {
  // A stage whose no-hit or chain trophy is id makes it a stage trophy, and AwardTrophy uses this
  // to keep those off the client on Easy.
  for (int stageIndex = 0; stageIndex < StageDefinitionCount(); ++stageIndex) {
    const StageDefinition* stage = FindStageDefinition(stageIndex);
    if (stage->noHitTrophy == id || stage->chainTrophy == id) return true;
  }
  return false;
}

}  // namespace

constexpr std::array<TrophyDef, TROPHY_ID_COUNT> gTrophyDefs = TrophyDefs();

std::wstring GetTrophyDescription(int id) {
  return id >= TROPHY_FIRST && id <= TROPHY_LAST ? kTrophyRows[id].description : L"";
}

int CountEarnedTrophies(int difficulty) {
  int count = 0;
  for (int id = 0; id < TROPHY_ID_COUNT; ++id) {
    if (!gTrophyDefs[id].enabled) continue;
    bool earned = false;
    // A trophy counts once however many difficulties it was earned on. Earned on difficulties 1
    // and 3, it adds 1 for -1, 1 for 3 and 0 for 2. Only a flag of exactly 1 counts.
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
      if ((difficulty == -1 || difficulty == d) && gSystemData.trophyEarned[id][d] == 1) earned = true;
    }
    if (earned) ++count;
  }
  return count;
}

void AwardTrophy(int id, int difficulty) {
  // The earned flags are a fixed table in "game.sys": an index outside it
  // would land in other trophies or in the R-points.
  if (!IsInRange(id, TROPHY_ID_COUNT) || !IsInRange(difficulty, DIFFICULTY_COUNT)) return;
  gSystemData.trophyEarned[id][difficulty] = 1;
  // The earned flag stays set on Easy, and only the report to the client is skipped for stage
  // trophies.
  if (difficulty == DIFFICULTY_EASY && IsStageTrophy(id)) return;
  ReportAchievement(id);
}

void AwardTrophyOnAllDifficulties(int id) {
  if (!IsInRange(id, TROPHY_ID_COUNT)) return;
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) gSystemData.trophyEarned[id][d] = 1;
  ReportAchievement(id);
}

void CheckStageTrophies() {
  const int32_t* values = gResultScreen.values;
  int32_t maxChain = values[RESULT_MAX_CHAIN];
  // Checked before the game-over return, so a long chain counts even in a stage that was not
  // cleared.
  if (maxChain >= kChainTrophyThreshold) AwardTrophy(TROPHY_CHAIN_10000, gDifficulty);
  if (gEndReason == END_GAME_OVER) return;
  const int stage = gStageIndex;
  const StageDefinition* definition = CurrentStageDefinition();
  // A no-hit trophy of 0 marks a stage without stage trophies, and the slot check keeps the index
  // inside gReplayHeader.stages.
  if (definition == nullptr || definition->noHitTrophy == 0 || stage >= STAGE_SLOT_COUNT) return;
  const StageStartState& result = gReplayHeader.stages[stage];
  if (result.misses == 0 && result.hypersBroken == 0) AwardTrophy(definition->noHitTrophy, gDifficulty);
  // Summed in 64 bits so three large 32-bit counts cannot overflow before the comparison.
  int64_t stars = static_cast<int64_t>(values[RESULT_SMALL_STARS]) + values[RESULT_BIG_STARS] +
                  values[RESULT_BURST_STARS];
  // A full chain means every star collected was in the longest chain: 300 + 50 + 10 = 360 stars
  // with a max chain of 360.
  if (stars == maxChain) AwardTrophy(definition->chainTrophy, gDifficulty);
}

void CheckClearTrophies() {
  AwardTrophy(1, gDifficulty);
  int style = gRunSettings.style;
  // Styles 1..4 map to trophies 2..5, so style 3 gives 2 - 1 + 3 = 4.
  if (style >= STYLE_ORTHODOX && style <= STYLE_MANIAC) AwardTrophy(kFirstStyleTrophy - 1 + style, gDifficulty);
}

void CheckArcadeClearTrophies() {
  const int32_t* ids = gRunSettings.formations;
  if (ids[0] == FORMATION_NATURAL || ids[1] == FORMATION_NATURAL || ids[2] == FORMATION_NATURAL) {
    AwardTrophy(22, gDifficulty);
  }
  for (int tier = 0; tier <= 2; ++tier) {
    // Tiers 0, 1 and 2 give trophies 23, 24 and 25, each needing all formations at that star tier.
    if (AllThreeFormations(HasStarTier, tier)) AwardTrophy(23 + tier, gDifficulty);
  }
  for (const TraitTrophy& trophy : kTraitTrophies) {
    bool styleFits = trophy.style == 0 || gRunSettings.style == trophy.style;
    if (styleFits && AllThreeFormations(HasTrait, trophy.trait)) AwardTrophy(trophy.id, gDifficulty);
  }
  // Trophy 6 needs no boss beaten without a Hyper, 7 needs no Hyper used and 8 needs no miss, each
  // summed over all stages of the run.
  if (SumOverStages(&StageStartState::bossesWithoutHyper) == 0) AwardTrophy(6, gDifficulty);
  if (SumOverStages(&StageStartState::hypersUsed) == 0) AwardTrophy(7, gDifficulty);
  if (SumOverStages(&StageStartState::misses) == 0) AwardTrophy(8, gDifficulty);
}

bool CollectNewTrophies() {
  // Rebuilt on each call from the flags, so only entries not yet announced appear.
  gTrophyPopup.queue.clear();
  for (int id = 0; id < TROPHY_ID_COUNT; ++id) {
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
      if (gSystemData.trophyEarned[id][d] != 1 || gSystemData.trophyAnnounced[id][d] != 0) continue;
      // Marked announced at once so later calls do not queue it again.
      gSystemData.trophyAnnounced[id][d] = 1;
      // Difficulties are the inner loop, so an id new on several difficulties comes up
      // consecutively and is queued once.
      if (gTrophyPopup.queue.empty() || gTrophyPopup.queue.back() != id) gTrophyPopup.queue.push_back(id);
    }
  }
  // Written whether or not anything is new: this is what saves the tally's R-points.
  SaveSystemData();
  if (gTrophyPopup.queue.empty()) return false;
  StartTrophyPopup();
  return true;
}
