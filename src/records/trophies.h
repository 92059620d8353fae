// The 35 trophies, earned per difficulty and kept in the system data, each
// also reported as the Steam achievement of the same number; and the popup
// band that shows newly earned ones.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "records/save_files.h"

struct InputStates;

constexpr int TROPHY_FIRST = 1;
constexpr int TROPHY_LAST = 35;
constexpr int TROPHY_CHAIN_10000 = 19;
constexpr int TROPHY_ALL_FORMATIONS = 20;
constexpr int TROPHY_MAX_R_POINTS = 21;

struct TrophyDef {
  uint8_t enabled;
  int32_t grade;  // 0, 1, 2: icon ".\add\trophy0N.bmp"
  int32_t id;
};

extern const std::array<TrophyDef, TROPHY_ID_COUNT> gTrophyDefs;

// The trophy ids in the order the trophy list shows them (1..35 in order,
// set at every menu entry).
extern int32_t gTrophyOrder[TROPHY_LAST - TROPHY_FIRST + 1];

// TrophyPopupState
constexpr int POPUP_FADE_IN = 0;
constexpr int POPUP_SHOW = 100;
constexpr int POPUP_NEXT = 190;
constexpr int POPUP_FADE_OUT = 900;

struct TrophyPopup {
  uint8_t active;
  int32_t state;  // TrophyPopupState
  float alpha;
  float slide;  // -1 entering from the right, 0 in place, up to 1 leaving left
  std::deque<int32_t> queue;
  int32_t nameImage;
  int32_t gradeImages[3];
  int32_t captionImage;
};

extern TrophyPopup gTrophyPopup;
// The popup hidden with nothing queued and no pictures, as before start-up
// (FreeTrophyPopup releases the pictures first).
void ResetTrophyPopup();

std::wstring GetTrophyDescription(int id);
// Enabled trophies earned on a difficulty, or on any (-1).
int CountEarnedTrophies(int difficulty);
void CheckStageTrophies();
void CheckClearTrophies();
void CheckArcadeClearTrophies();
// Sets the earned flag on a difficulty and reports the achievement (not for
// the no-hit and full-chain trophies on Easy). Out-of-range ids or
// difficulties do nothing.
void AwardTrophy(int id, int difficulty);
// Earned on all four difficulties at once, reported once (trophies 20 and 21).
void AwardTrophyOnAllDifficulties(int id);
bool CollectNewTrophies();
void StartTrophyPopup();
void FreeTrophyPopup();
void UpdateTrophyPopup(const InputStates* input);
void DrawTrophyPopup();
