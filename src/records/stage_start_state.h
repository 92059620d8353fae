// The per-stage record shared by the running game, the replay header and the
// Conquest saves: the start values of a stage and, once tallied, its results.
#pragma once

#include <cstdint>

// Stage slots 0..9 (slot = stage index; 0 is the test stage, 6..9 are never played).
constexpr int STAGE_SLOT_COUNT = 10;

// 56 bytes as stored.
struct StageStartState {
  int32_t startLives;
  int32_t startRbits;
  int32_t startExtendIndex;
  int32_t previousStageScore;
  int32_t score;  // stage score of the tally
  int32_t maxChain;
  int32_t smallStars;
  int32_t bigStars;
  int32_t burstStars;
  int32_t hypersUsed;
  int32_t bossesWithoutHyper;
  int32_t misses;
  int32_t hypersBroken;
  uint8_t cleared;  // 1 = the stage ended with stage clear or all clear
  uint8_t padding[3];
};

constexpr int STAGE_START_STATE_BYTES = 56;
