#include "presentation/words.h"

#include <algorithm>

#include "app/maths.h"
#include "platform/kit.h"
#include "play/hud.h"
#include "presentation/word_table.h"

std::vector<WordLetter> gWordLetters;

namespace {

constexpr int32_t kLetterHoldAge = 100;       // fades in before this age, out from it
constexpr float kLetterFadeInStep = 0.1f;     // 10 frames
constexpr float kLetterFadeOutStep = 0.025f;  // 40 frames

// One frame of one letter; false once it has faded out.
bool StepLetter(WordLetter* letter) {
  ++letter->age;
  if (letter->age < 0) return true;  // still waiting for its delay
  if (letter->age < kLetterHoldAge) {
    letter->alpha = std::min(letter->alpha + kLetterFadeInStep, 1.0f);
  } else {
    letter->alpha -= kLetterFadeOutStep;
  }
  return !(letter->age > kLetterHoldAge && letter->alpha <= 0.0f);
}

int32_t TelopLetterImage(int32_t picture) {
  if (picture < 0 || picture >= TELOP_LETTER_COUNT) return -1;
  return gHudImages.telopLetters[picture];
}

}  // namespace

void SpawnWord(const Point* position, int id) {
  const WordSpec* word = FindWordSpec(id);
  if (word == nullptr || position == nullptr) return;
  for (int k = 0; k < word->letterCount; ++k) {
    gWordLetters.push_back(WordLetter{word->pictures[k], WordLetterStartAge(*word, k), 0.0f, position->x, position->y,
                                      static_cast<float>(word->xOffsets[k])});
  }
}

void UpdateWords() {
  gWordLetters.erase(
      std::remove_if(gWordLetters.begin(), gWordLetters.end(), [](WordLetter& letter) { return !StepLetter(&letter); }),
      gWordLetters.end());
}

// Words stand still on the screen: no camera offset, no screen shake.
void DrawWords() {
  for (const WordLetter& letter : gWordLetters) {
    // A letter shrinks from double size to its own while it fades in.
    float scale = letter.age < kLetterHoldAge ? 2.0f - letter.alpha : 1.0f;
    int screenX = static_cast<int>(letter.xOffset * scale + letter.x) + 400;
    int screenY = static_cast<int>(letter.y) + 300;
    SetBlendMode(BLEND_ALPHA, static_cast<int>(letter.alpha * 255.0f));
    DrawImageRotated(screenX, screenY, scale, 0.0, TelopLetterImage(letter.picture), 1, 0);
  }
  SetBlendMode(BLEND_NONE, 255);
}
