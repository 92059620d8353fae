/*
 * Keeps score popups and balloons in two pools, ages and fades them on each update, and draws them
 * at their field positions. A popup fades in while stretching from narrow and tall to its size
 * until age 30. After that it fades and flattens, and it is dropped when an update finds it at age
 * 50. A balloon appears over 50 frames, shrinking from double size as it fades in, then fades out
 * by 0.025 per frame and is dropped once gone. Both draws end with the blend mode reset to none.
 */
#include "play/popups.h"

#include <algorithm>

#include "platform/kit.h"
#include "play/field.h"
#include "play/hud.h"

Pool<ScorePopup> gScorePopups;
Pool<Balloon> gBalloons;

namespace {

constexpr int kPopupScatterBase = 80;
constexpr int kPopupLife = 50;        // removed when its age reaches this
constexpr int kPopupFadeOutAge = 30;  // fades out after this age, opens before it
constexpr float kBalloonOffsetX = 75;
constexpr float kBalloonOffsetY = 50;
constexpr int kBalloonHoldAge = 50;

// One picture stretched into the rectangle of half size (w, h) around (cx, cy).
void DrawStretchedAround(int cx, int cy, int w, int h, int picture) {
  DrawImageQuad(cx - w, cy - h, cx + w, cy - h, cx + w, cy + h, cx - w, cy + h, picture, 1);
}

// Half sizes of a popup picture of full size `size`: while opening the
// picture is narrow and tall, while closing wide and flat.
void PopupHalfSize(const ScorePopup& popup, int size, int* w, int* h) {
  // e.g. size 16 at alpha 0.5 while opening gives w = 8 and h = 16 + 8 = 24; at alpha 1 both are
  // 16.
  const int grown = static_cast<int>(static_cast<float>(size) * popup.alpha);
  const int shrunk = size + static_cast<int>(static_cast<float>(size) * (1 - popup.alpha));
  const bool opening = popup.age < kPopupFadeOutAge;
  *w = opening ? grown : shrunk;
  *h = opening ? shrunk : grown;
}

void DrawOnePopup(const ScorePopup& popup, const int digitPictures[10], int pointSignPicture) {
  int sx = 0, sy = 0;
  FieldToScreen(&popup.pos, &sx, &sy, 1);
  // Popups reach at most half opacity (alpha · 128).
  SetBlendMode(BLEND_ALPHA, static_cast<int>(popup.alpha * 128));
  const bool opening = popup.age < kPopupFadeOutAge;
  // The digits spread out from the centre while opening and gather while closing.
  const float spread = opening ? popup.alpha : 2 - popup.alpha;
  int w = 0, h = 0;
  PopupHalfSize(popup, 16, &w, &h);
  for (int i = 1; i <= popup.digits; ++i) {
    const int digit = DigitAt(popup.value, i);
    // Digit i is offset 7·(digits − 2i + 1), so the digits sit 14 apart, centred; e.g. three
    // digits give +14, 0, −14, times the spread.
    const int offset = 7 * (popup.digits - 2 * i + 1);
    const int cx = sx + static_cast<int>(static_cast<float>(offset) * spread);
    // A digit outside 0..9 is skipped, so the picture array is never read past its ten entries.
    if (digit >= 0 && digit <= 9) DrawStretchedAround(cx, sy, w, h, digitPictures[digit]);
  }
  // The point sign is twice the digit size and sits 20 pixels below.
  PopupHalfSize(popup, 32, &w, &h);
  DrawStretchedAround(sx, sy + 20, w, h, pointSignPicture);
}

}  // namespace

void SpawnScorePopup(const Point* position, int value, int scatter) {
  // e.g. scatter 20 gives a spread of 100, so each axis moves by RandomInt(100) minus 50.
  const int spread = scatter + kPopupScatterBase;
  ScorePopup popup = {};
  popup.value = value;
  popup.digits = CountDigits(value);
  popup.pos.x = position->x + static_cast<float>(RandomInt(spread) - spread / 2);
  popup.pos.y = position->y + static_cast<float>(RandomInt(spread) - spread / 2);
  popup.age = 0;
  popup.alpha = 0;
  gScorePopups.PushBack(popup);
}

void UpdateScorePopups() {
  gScorePopups.Sweep([](ScorePopup& popup) {
    // After age 30, alpha falls by 0.05 per frame, from 1 to 0 over the 20 frames left.
    if (popup.age > kPopupFadeOutAge) {
      popup.alpha = std::max(popup.alpha - 0.05f, 0.0f);
    } else if (popup.alpha < 1) {
      popup.alpha = std::min(popup.alpha + 0.1f, 1.0f);
    }
    // The age is tested before it grows, so the popup is dropped on its 51st update.
    if (popup.age >= kPopupLife) return false;
    popup.age += 1;
    return true;
  });
}

void DrawScorePopupsWith(const int digitPictures[10], int pointSignPicture) {
  for (const ScorePopup& popup : gScorePopups) DrawOnePopup(popup, digitPictures, pointSignPicture);
  SetBlendMode(BLEND_NONE, 255);
}

void SpawnBalloon(int kind, const Point* anchor, uint8_t side) {
  Balloon balloon = {};
  balloon.kind = kind;
  balloon.age = 0;
  balloon.pos.x = side == 1 ? anchor->x + kBalloonOffsetX : anchor->x - kBalloonOffsetX;
  balloon.pos.y = anchor->y - kBalloonOffsetY;
  balloon.alpha = 0;
  balloon.side = side;
  gBalloons.PushBack(balloon);
}

void UpdateBalloons() {
  gBalloons.Sweep([](Balloon& balloon) {
    balloon.age += 1;
    if (balloon.age < kBalloonHoldAge) {
      balloon.alpha = std::min(balloon.alpha + 0.1f, 1.0f);
    } else {
      balloon.alpha -= 0.025f;
    }
    // Kept while holding; after age 50 it is dropped once the fade reaches 0, about 40 frames
    // later.
    return !(balloon.age > kBalloonHoldAge && balloon.alpha <= 0);
  });
}

void DrawBalloonsWith(const int balloonPictures[BALLOON_KIND_COUNT]) {
  for (const Balloon& balloon : gBalloons) {
    SetBlendMode(BLEND_ALPHA, static_cast<int>(balloon.alpha * 255));
    // While appearing it is drawn from double size down to its own size as alpha rises; a kind
    // outside the table draws picture −1.
    const double scale = balloon.age < kBalloonHoldAge ? 2.0 - balloon.alpha : 1.0;
    const int picture = balloon.kind >= 0 && balloon.kind < BALLOON_KIND_COUNT ? balloonPictures[balloon.kind] : -1;
    int x = 0, y = 0;
    FieldToScreen(&balloon.pos, &x, &y, 1);
    DrawImageRotated(x, y, scale, 0, picture, 1, balloon.side);
  }
  SetBlendMode(BLEND_NONE, 255);
}

void DrawScorePopups() { DrawScorePopupsWith(gHudImages.starScoreDigits, gHudImages.starScoreLabel); }

void DrawBalloons() { DrawBalloonsWith(gHudImages.balloons); }
