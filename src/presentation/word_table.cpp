#include "presentation/word_table.h"

#include "presentation/words.h"

namespace {

using Pictures = std::array<int8_t, WORD_MAX_LETTERS>;
using Offsets = std::array<int16_t, WORD_MAX_LETTERS>;
using Ages = std::array<int8_t, WORD_MAX_LETTERS>;

// The four stage titles set their letters at the same places.
constexpr Offsets kStageTitleOffsets = {-142, -102, -72, -30, 8, 47, 96, 139};

// Telop pictures: 0 H, 1 Y, 2 P, 3 E, 4 R, 5 F, 6 I, 7 N, 8 S, 9 "!", 10 D,
// 11 A, 12 T, 13 B, 14 K, 15 O, 16 W, 17 G, 18 M, 19 V, 20 C, 21 the closing
// symbol of GAME OVER, 22 L, 23..26 digits 1..4, 27..30 st nd rd th,
// 31 a separator.
constexpr WordSpec kWords[] = {
    {WORD_HYPER_FINISH, 12, Pictures{0, 1, 2, 3, 4, 5, 6, 7, 6, 8, 0, 9},
     Offsets{-198, -157, -118, -80, -46, 14, 35, 64, 93, 120, 157, 197}, 0, Ages{}},
    {WORD_DEFEAT, 7, Pictures{10, 3, 5, 3, 11, 12, 9}, Offsets{-113, -74, -40, -8, 31, 72, 108}, 0, Ages{}},
    {WORD_ACTION_BREAK, 12, Pictures{11, 20, 12, 6, 15, 7, 13, 4, 3, 11, 14, 9},
     Offsets{-220, -182, -145, -118, -82, -35, 24, 64, 102, 140, 180, 220}, 0, Ages{}},
    {WORD_BREAK_DOWN, 10, Pictures{13, 4, 3, 11, 14, 10, 15, 16, 7, 9},
     Offsets{-205, -165, -126, -87, -48, 14, 62, 113, 159, 198}, 0, Ages{}},
    {WORD_GAME_OVER, 9, Pictures{17, 11, 18, 3, 15, 19, 3, 4, 21}, Offsets{-190, -142, -97, -54, 10, 58, 96, 133, 176},
     0, Ages{}},
    {WORD_FINAL_ATTACK, 12, Pictures{5, 6, 7, 11, 22, 11, 12, 12, 11, 20, 14, 9},
     Offsets{-215, -193, -164, -122, -83, -29, 14, 52, 92, 133, 172, 210}, 0, Ages{}},
    {WORD_GET_READY, 9, Pictures{17, 3, 12, 4, 3, 11, 10, 1, 9}, Offsets{-166, -123, -86, -30, 10, 47, 90, 132, 171}, 0,
     Ages{}},
    // The seventh letter of WARNING! starts together with the sixth.
    {WORD_WARNING, 8, Pictures{16, 11, 4, 7, 6, 7, 17, 9}, Offsets{-139, -93, -52, -10, 19, 50, 97, 141}, 1,
     Ages{0, -2, -4, -6, -8, -10, -10, -12}},
    {WORD_STAGE1, 8, Pictures{23, 27, 31, 8, 12, 11, 17, 3}, kStageTitleOffsets, 0, Ages{}},
    {WORD_STAGE2, 8, Pictures{24, 28, 31, 8, 12, 11, 17, 3}, kStageTitleOffsets, 0, Ages{}},
    {WORD_STAGE3, 8, Pictures{25, 29, 31, 8, 12, 11, 17, 3}, kStageTitleOffsets, 0, Ages{}},
    {WORD_STAGE4, 8, Pictures{26, 30, 31, 8, 12, 11, 17, 3}, kStageTitleOffsets, 0, Ages{}},
    {WORD_FINAL_STAGE, 10, Pictures{5, 6, 7, 11, 22, 8, 12, 11, 17, 3},
     Offsets{-177, -155, -125, -84, -45, 7, 44, 84, 132, 176}, 0, Ages{}},
};

}  // namespace

const WordSpec* FindWordSpec(int id) {
  for (const WordSpec& word : kWords) {
    if (word.id == id) return &word;
  }
  return nullptr;
}

int32_t WordLetterStartAge(const WordSpec& word, int letter) {
  return word.customStartAges ? word.startAges[letter] : -2 * letter;
}
