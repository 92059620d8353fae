// Drawing of the heroine and her auras, and her pictures. The hyper and
// final-formation auras take a number from the shared random generator on
// every drawn frame, except while the pause menu is open: then they keep
// their last angle, so a pause never shifts the random sequence.
#pragma once

#include <array>
#include <vector>

struct Player;

// Six picture arrays: [3] the heroine's sequence (front 0..2, left 3..5,
// right 6..8, wing 9), [5] the damage picture; the others stay empty.
using PlayerImageSet = std::array<std::vector<int>, 6>;
constexpr int PLAYER_SEQUENCE_SET = 3;
constexpr int PLAYER_DAMAGE_SET = 5;

extern PlayerImageSet gPlayerImages;

void DrawPlayer(Player* player, PlayerImageSet* pictures);
void DrawHyperAura(Player* player);
void LoadPlayerImages(PlayerImageSet* pictures);
void FreePlayerImages(PlayerImageSet* pictures);

// The angles the auras drew last (kept for the paused frames); reset at stage start.
void ResetAuraAngles();
