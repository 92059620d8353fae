/*
 * Checks the telop word table and the letters it spawns. The table tests fetch each WordSpec with
 * FindWordSpec and spell it through kTelopGlyphs. The fixture tests call SpawnWord, which appends
 * one WordLetter per letter to gWordLetters. They then step UpdateWords, which ages, fades and
 * removes letters, or record DrawWords, whose sprites give each letter's place, size and blend.
 */
#include <string>

#include "app/maths.h"
#include "play/hud.h"
#include "presentation/word_table.h"
#include "presentation_fixture.h"

namespace {

// What each telop letter picture shows (21 is GAME OVER's closing symbol,
// 31 the separator of the stage titles).
const char* const kTelopGlyphs[32] = {"H", "Y", "P", "E", "R", "F",  "I",  "N",  "S",  "!", "D",
                                      "A", "T", "B", "K", "O", "W",  "G",  "M",  "V",  "C", "]",
                                      "L", "1", "2", "3", "4", "st", "nd", "rd", "th", "-"};

// Maps each picture index of the word to its glyph text, so that a caption such as "GAMEOVER]" can
// be compared as one string.
std::string Spell(const WordSpec& word) {
  std::string text;
  for (int k = 0; k < word.letterCount; ++k) text += kTelopGlyphs[word.pictures[k]];
  return text;
}

struct WordCase {
  int id;
  const char* shows;
  int firstOffset;
  int lastOffset;
};

// There are thirteen rows, the same count of ids that spawn letters in the range test below.
const WordCase kWordCases[] = {
    {WORD_HYPER_FINISH, "HYPERFINISH!", -198, 197}, {WORD_DEFEAT, "DEFEAT!", -113, 108},
    {WORD_ACTION_BREAK, "ACTIONBREAK!", -220, 220}, {WORD_BREAK_DOWN, "BREAKDOWN!", -205, 198},
    {WORD_GAME_OVER, "GAMEOVER]", -190, 176},       {WORD_FINAL_ATTACK, "FINALATTACK!", -215, 210},
    {WORD_GET_READY, "GETREADY!", -166, 171},       {WORD_WARNING, "WARNING!", -139, 141},
    {WORD_STAGE1, "1st-STAGE", -142, 139},          {WORD_STAGE2, "2nd-STAGE", -142, 139},
    {WORD_STAGE3, "3rd-STAGE", -142, 139},          {WORD_STAGE4, "4th-STAGE", -142, 139},
    {WORD_FINAL_STAGE, "FINALSTAGE", -177, 176},
};

TEST(WordTable, EveryWordSpellsItsCaptionWithRisingOffsets) {
  for (const WordCase& c : kWordCases) {
    const WordSpec* word = FindWordSpec(c.id);
    ASSERT_NE(word, nullptr) << c.id;
    EXPECT_EQ(Spell(*word), c.shows) << c.id;
    EXPECT_EQ(word->xOffsets[0], c.firstOffset) << c.id;
    EXPECT_EQ(word->xOffsets[word->letterCount - 1], c.lastOffset) << c.id;
    // Offsets must strictly rise, so the letters run left to right in spelling order.
    for (int k = 1; k < word->letterCount; ++k) {
      EXPECT_GT(word->xOffsets[k], word->xOffsets[k - 1]) << "word " << c.id << " letter " << k;
    }
  }
}

TEST(WordTable, LettersStartTwoFramesApartButWarningsSeventhSharesTheSixthsDelay) {
  const WordSpec* ready = FindWordSpec(WORD_GET_READY);
  for (int k = 0; k < ready->letterCount; ++k) EXPECT_EQ(WordLetterStartAge(*ready, k), -2 * k);
  const WordSpec* warning = FindWordSpec(WORD_WARNING);
  // Entries five and six are both -10, so WARNING's seventh letter starts together with its sixth.
  // The eighth letter then resumes two frames later, at -12.
  const int expected[8] = {0, -2, -4, -6, -8, -10, -10, -12};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(WordLetterStartAge(*warning, k), expected[k]) << k;
}

class WordsTest : public PresentationTest {};

TEST_F(WordsTest, IdsWithoutAWordAndIdsOutOfRangeAddNothing) {
  Point at = {0, 0};
  int words = 0;
  // Ids from -3 to 69 cover negative values and values past the table. Only ids that FindWordSpec
  // knows may add letters, and exactly thirteen of them do.
  for (int id = -3; id < 70; ++id) {
    size_t before = gWordLetters.size();
    SpawnWord(&at, id);
    if (gWordLetters.size() != before) ++words;
    if (FindWordSpec(id) == nullptr) {
      EXPECT_EQ(gWordLetters.size(), before) << id;
    }
  }
  EXPECT_EQ(words, 13);
}

TEST_F(WordsTest, SpawnAppendsEachLetterAtTheWordPositionInLetterOrder) {
  Point at = {12.5f, -30.0f};
  SpawnWord(&at, WORD_WARNING);
  SpawnWord(&at, WORD_GET_READY);
  // WARNING! has eight letters and GET READY! has nine, appended after them.
  ASSERT_EQ(gWordLetters.size(), 17u);
  const WordLetter& seventh = gWordLetters[6];
  // Picture 17 is G in kTelopGlyphs, the seventh letter of WARNING!. Its age of -10 matches
  // WordLetterStartAge for index 6.
  EXPECT_EQ(seventh.picture, 17);
  EXPECT_EQ(seventh.age, -10);
  EXPECT_EQ(seventh.alpha, 0.0f);
  EXPECT_EQ(seventh.x, 12.5f);
  EXPECT_EQ(seventh.y, -30.0f);
  EXPECT_EQ(seventh.xOffset, 97.0f);
  EXPECT_EQ(gWordLetters[8].picture, 17) << "GET READY! follows WARNING!";
}

TEST_F(WordsTest, ALetterWaitsItsDelayFadesInOverTenFramesAndIsGoneAtAge140) {
  Point at = {0, 0};
  SpawnWord(&at, WORD_DEFEAT);
  // Letter k starts 2k frames later; its life in updates is 140 + 2k.
  for (int frame = 1; frame <= 10; ++frame) UpdateWords();
  // The first letter started at age 0, so the fade-in takes ten frames of 0.1. The second letter
  // started at -2 and is two frames behind.
  EXPECT_EQ(gWordLetters[0].age, 10);
  EXPECT_EQ(gWordLetters[0].alpha, 1.0f);
  EXPECT_EQ(gWordLetters[1].age, 8);
  EXPECT_LT(gWordLetters[1].alpha, 1.0f);
  EXPECT_EQ(gWordLetters[6].age, -2);
  EXPECT_EQ(gWordLetters[6].alpha, 0.0f) << "a waiting letter stays unseen";
  for (int frame = 11; frame <= 139; ++frame) UpdateWords();
  ASSERT_EQ(gWordLetters.size(), 7u);
  EXPECT_EQ(gWordLetters[0].age, 139);
  EXPECT_GT(gWordLetters[0].alpha, 0.0f) << "forty steps of 0.025 leave a rest in single precision";
  UpdateWords();
  ASSERT_EQ(gWordLetters.size(), 6u) << "the first letter goes at age 140";
  // The new first entry is DEFEAT's second letter, so removing a letter keeps the others in order.
  EXPECT_EQ(gWordLetters[0].xOffset, -74.0f);
  for (int frame = 141; frame <= 152; ++frame) UpdateWords();
  EXPECT_TRUE(gWordLetters.empty()) << "the last letter of seven goes 12 frames later";
}

TEST_F(WordsTest, LettersZoomFromDoubleSizeAtFixedScreenPlaces) {
  int letter = LoadPicture("letter.bmp", 10);
  ASSERT_NE(letter, -1);
  // Every telop slot points at one 10-pixel picture, so a drawn width of 10 means scale 1 and a
  // width of 11 means scale 1.1.
  for (int32_t& handle : gHudImages.telopLetters) handle = letter;
  Point at = {10.0f, 30.0f};
  SpawnWord(&at, WORD_GET_READY);
  for (int frame = 0; frame < 10; ++frame) UpdateWords();
  Headless().SetRecording(true);
  DrawWords();
  const auto& draws = Headless().Recorded();
  ASSERT_GE(draws.size(), 2u);
  // First letter: full alpha, own size, at 400 + 10 - 166.
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[0]), 244.0f);
  EXPECT_FLOAT_EQ(SpriteCentreY(draws[0]), 330.0f);
  EXPECT_NEAR(draws[0].sprite.cornerX[1] - draws[0].sprite.cornerX[0], 10.0f, 1e-3);
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(draws[0].state.blendValue, 255);
  // Second letter: alpha 0.9, scale 1.1: int(-123 * 1.1 + 10) = -125.
  EXPECT_FLOAT_EQ(SpriteCentreX(draws[1]), 275.0f);
  EXPECT_NEAR(draws[1].sprite.cornerX[1] - draws[1].sprite.cornerX[0], 11.0f, 1e-3);
  // 255 times 0.9 is 229.5, which is truncated to 229.
  EXPECT_EQ(draws[1].state.blendValue, 229);
  // The slots go back to -1 before the picture is deleted, so no slot is left naming a deleted
  // handle.
  for (int32_t& handle : gHudImages.telopLetters) handle = -1;
  DeleteHandle(letter);
}

}  // namespace
