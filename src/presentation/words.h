// Sprite words: captions made of telop letter pictures that zoom onto the
// field one letter after another (stage names, WARNING!, GAME OVER ...).
#pragma once

#include <cstdint>
#include <vector>

struct Point;

enum WordId : int {
  WORD_HYPER_FINISH = 0,
  WORD_DEFEAT = 10,
  WORD_ACTION_BREAK = 15,
  WORD_BREAK_DOWN = 20,
  WORD_GAME_OVER = 30,
  WORD_FINAL_ATTACK = 40,
  WORD_GET_READY = 50,
  WORD_WARNING = 55,
  WORD_STAGE1 = 60,
  WORD_STAGE2 = 61,
  WORD_STAGE3 = 62,
  WORD_STAGE4 = 63,
  WORD_FINAL_STAGE = 64,
};
constexpr int WORD_ID_COUNT = 65;  // ids 0..64; most of them hold no word

// One letter on screen.
struct WordLetter {
  int32_t picture;  // index 0..31 into the telop letter pictures of gHudImages
  int32_t age;      // starts at 0 or below (the letter's delay) and counts up
  float alpha;
  float x;  // the word's position, field coordinates
  float y;
  float xOffset;  // the letter's offset from the word position at scale 1
};

// Emptied by stage start and stage exit.
extern std::vector<WordLetter> gWordLetters;

// Appends the letters of word `id` at `position`; an id without a word adds nothing.
void SpawnWord(const Point* position, int id);
void UpdateWords();
void DrawWords();
