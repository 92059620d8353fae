// The formation table and the shared Rbit operations: what each formation
// gives the heroine (speed, main shot, extra kill stars ...) and its Rbits
// (speed, fire period, shot kind), the per-formation Rbit update and draw
// callbacks, the Rbit pictures and the star-paid Rbit reinforcement.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Player;
struct Point;
struct RbitUnit;

// FormationId
enum FormationId : int32_t {
  FORMATION_FRONT = 1,
  FORMATION_RIA = 2,
  FORMATION_OBIT = 3,
  FORMATION_FIRE = 4,
  FORMATION_SUPPORT = 5,
  FORMATION_SHELL = 6,
  FORMATION_TWINCANNON = 7,
  FORMATION_3WAY = 8,
  FORMATION_BACK = 9,
  FORMATION_WALL = 10,
  FORMATION_UMBRELLA = 11,
  FORMATION_TWINTAIL = 12,
  FORMATION_NIAGARA = 13,
  FORMATION_TRAP = 14,
  FORMATION_SWORD = 15,
  FORMATION_CATAPULT = 16,
  FORMATION_BRINGER = 17,
  FORMATION_HALO = 18,
  FORMATION_WING = 19,
  FORMATION_WIPER = 20,
  FORMATION_UNARMED = 21,
  FORMATION_PARASOL = 22,
  FORMATION_SHIELD = 23,
  FORMATION_CROSS = 24,
  FORMATION_WAVE = 25,
  FORMATION_FAMILIAR = 26,
  FORMATION_CHILD = 27,
  FORMATION_CHAINSAW = 28,
  FORMATION_SCISSORS = 29,
  FORMATION_COMET = 30,
  FORMATION_SATELLITE = 31,
  FORMATION_FINAL = 49,
};
constexpr int FORMATION_ROW_COUNT = 50;

// FormationTrait bits
constexpr int32_t FORMATION_TRAIT_BASIC = 2;
constexpr int32_t FORMATION_TRAIT_TWINS = 4;
constexpr int32_t FORMATION_TRAIT_HIGH = 8;
constexpr int32_t FORMATION_TRAIT_LOW = 16;
constexpr int32_t FORMATION_TRAIT_WIDE = 32;
constexpr int32_t FORMATION_TRAIT_CONTROL = 64;
constexpr int32_t FORMATION_TRAIT_ROLL = 128;
constexpr int32_t FORMATION_TRAIT_RAPID = 256;
constexpr int32_t FORMATION_TRAIT_SLOW = 512;
constexpr int32_t FORMATION_TRAIT_DIRECT = 1024;

struct Formation {
  const wchar_t* name;
  uint8_t defined;
  const wchar_t* formPicture;
  const wchar_t* captionPicture;
  int32_t price;
  float heroineSpeed;
  float rbitSpeed;
  uint8_t mainShot;
  int32_t firePeriod;
  int32_t shotKind;
  float damageFalloff;
  int32_t extraKillStars;
  int32_t traits;
};

// Indexed by FormationId; rows without a formation are not defined and hold
// empty texts.
extern const std::array<Formation, FORMATION_ROW_COUNT> gFormations;

using RbitUpdateFunction = void (*)(Player* player);
using RbitDrawFunction = void (*)(Player* player, std::vector<int>* pictures);
// Null where no formation is defined.
extern const std::array<RbitUpdateFunction, FORMATION_ROW_COUNT> gRbitUpdateTable;
extern const std::array<RbitDrawFunction, FORMATION_ROW_COUNT> gRbitDrawTable;

// Rbit pictures: front 0..2, left 3..5, right 6..8.
extern std::vector<int> gRbitImages;

// Appends the nine Rbit pictures (stage start); FreeRbitImages releases and empties.
void LoadRbitImages(std::vector<int>* pictures);
void FreeRbitImages(std::vector<int>* pictures);
// (Re)loads one formation's form and caption pictures into the handles that
// are not null, releasing what they held first. True when every requested
// picture loaded.
bool LoadFormationPictures(int formationId, int* formHandle, int* captionHandle);

// One approach step of a flying unit toward its place; it counts as in
// formation once within 20 pixels (it is not snapped here).
void MoveRbitToSlot(RbitUnit* unit, Player* player, const Point* target);
// One step of a captured unit circling its captor; back to flight when the captor is gone.
void MoveCapturedRbit(RbitUnit* unit, Player* player, int slotIndex);
// The Rbit fire rule with a frame offset: fires when (stage frame + offset)
// is a multiple of the formation's fire period.
void FireRbitStaggered(RbitUnit* unit, Player* player, int offset);
// Activates the next unit below the field's lower edge (refused at 12 units).
void AddRbit(Player* player, RbitUnit* units);
// Two more units for enough collected stars; called by the heroine's control every frame.
void UpdateRbitReinforcement(Player* player, RbitUnit* units);

// The row of an id; ids outside the table read an undefined (all-zero) row.
const Formation& FormationRow(int id);
