// The letters of every sprite word: which telop letter pictures, where each
// sits relative to the word's position, and when each starts.
#pragma once

#include <array>
#include <cstdint>

constexpr int WORD_MAX_LETTERS = 12;

struct WordSpec {
  int32_t id;  // WordId
  int32_t letterCount;
  std::array<int8_t, WORD_MAX_LETTERS> pictures;   // telop letter picture per letter
  std::array<int16_t, WORD_MAX_LETTERS> xOffsets;  // pixels at scale 1
  // Start ages per letter; when `customStartAges` is 0, letter k starts at -2k.
  uint8_t customStartAges;
  std::array<int8_t, WORD_MAX_LETTERS> startAges;
};

// The word of `id`, or nullptr when the id holds none (any int is accepted).
const WordSpec* FindWordSpec(int id);
// The age letter `letter` of the word starts with.
int32_t WordLetterStartAge(const WordSpec& word, int letter);
