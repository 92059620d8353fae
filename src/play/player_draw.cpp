/*
 * Draws the heroine, her formation's Rbits and the hyper auras at field positions, each converted
 * to the screen and drawn as a scaled, rotated picture. DrawPlayer tints and blinks her by
 * invincibility and picks her sprite from her direction of travel. It adds the pulsing hit box in
 * slow mode. DrawHyperAura layers the running hyper aura, then either the final-formation aura or
 * the ready aura. Both draws end with the blend mode reset to none. The two stored aura turns are
 * shared state that ResetAuraAngles zeroes.
 */
#include "play/player_draw.h"

#include <cmath>

#include "app/maths.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/formations.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/run_state.h"

PlayerImageSet gPlayerImages;

namespace {

constexpr int kHyperFontLead = 10;   // drawn before the digits
constexpr int kHyperWordFirst = 11;  // five pictures
constexpr int kHyperWordLength = 5;
constexpr int kReadyWordFirst = 16;  // six pictures
constexpr int kReadyWordLength = 6;
// At ring scale 1 the ring text sits 180 units from her; it scales with the limit ring.
constexpr float kRingRadius = 180.0f;

// The random turns the auras drew last; a paused frame reuses them instead of
// drawing from the shared generator.
int gHyperAuraTurn = 0;
int gFinalAuraTurn = 0;

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// Maps a step of a period to radians; e.g. step 90 of 360 gives pi/2.
float FullTurn(int step, int period) { return static_cast<float>(step) / static_cast<float>(period) * MATH_TWO_PI_F; }

int AuraTurn(int* stored) {
  if (!gPauseMenu.open) *stored = RandomInt(360);
  return *stored;
}

void DrawAtField(float x, float y, float scale, float angle, int picture) {
  const Point at = {x, y};
  int sx = 0;
  int sy = 0;
  FieldToScreen(&at, &sx, &sy, 1);
  DrawImageRotated(sx, sy, scale, angle, picture, 1, 0);
}

void DrawRingPicture(const Player* p, float s2, float theta, int picture) {
  // Places a picture on a circle of radius 180·s2 around her, rotated to that circle angle, so the
  // text follows the limit ring as it grows and shrinks.
  DrawAtField(p->x + kRingRadius * s2 * Cos(theta), p->y + kRingRadius * s2 * Sin(theta), s2, theta, picture);
}

// The gauge as a percentage of the ready level and a word, four times around the heroine.
void DrawRingText(const Player* p, float s2, int wordFirst, int wordLength) {
  // Truncated; e.g. gauge 300 gives 125, three digits.
  const int percent = static_cast<int>(p->hyperGauge / HYPER_READY_GAUGE * 100.0f);
  const int digits = CountDigits(percent);
  // The text turns once every 1080 stage frames and is repeated at four quarter-turn positions.
  const float rot = FullTurn(gStage.stageFrame % 1080, 1080);
  for (int k = 0; k < 4; ++k) {
    const float phi = static_cast<float>(k) * MATH_PI_F / 2.0f;
    for (int j = 0; j <= digits; ++j) {
      // The lead glyph comes first, then the digits 0.15 rad apart; the word starts 0.65 rad
      // behind, with letters 0.125 rad apart.
      const int font = j == 0 ? kHyperFontLead : DigitAt(percent, j);
      DrawRingPicture(p, s2, phi - rot - 0.15f * static_cast<float>(j), gHudImages.hyperFont[font]);
    }
    for (int j = 0; j < wordLength; ++j) {
      DrawRingPicture(p, s2, phi - rot - 0.65f - 0.125f * static_cast<float>(j), gHudImages.hyperFont[wordFirst + j]);
    }
  }
}

// Switching scale between even and odd stage frames makes the aura flicker.
float FrameParityScale(float even, float odd) { return gStage.stageFrame % 2 == 0 ? even : odd; }

void DrawRunningHyperAura(const Player* p) {
  const float angle = FullTurn(AuraTurn(&gHyperAuraTurn), 360);
  // The core grows with the gauge below 20, and otherwise follows auraAlpha, times the flicker;
  // e.g. gauge 10 on an even frame gives 0.5 · 1.5 = 0.75.
  const float s1 = (p->hyperGauge < 20.0f ? p->hyperGauge / 20.0f : p->auraAlpha) * FrameParityScale(1.5f, 1.25f);
  DrawAtField(p->x, p->y, s1, angle, gHudImages.hyper);
  float s2 = 0.0f;
  // Below a gauge of 50 the limit ring shrinks with the gauge, at most 0.65. Above it, the ring
  // closes from 1.3 to 0.65 and fades in as auraAlpha rises to 1.
  if (p->hyperGauge < 50.0f) {
    s2 = p->hyperGauge / 50.0f * 0.65f;
  } else {
    s2 = (2.0f - p->auraAlpha) * 0.65f;
    SetBlendMode(BLEND_ALPHA, static_cast<int>(p->auraAlpha * 255.0f));
  }
  DrawAtField(p->x, p->y, s2, 0.0f, gHudImages.hyperLimit);
  DrawRingText(p, s2, kHyperWordFirst, kHyperWordLength);
}

void DrawReadyAura(const Player* p) {
  SetBlendMode(BLEND_NONE, 255);
  // Spins once per 300 stage frames at readyGlow scale; the limit ring closes from 1.3 to 0.65 and
  // fades in as the glow reaches 1.
  DrawAtField(p->x, p->y, p->readyGlow, FullTurn(gStage.stageFrame % 300, 300), gHudImages.hyperReady);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(p->readyGlow * 255.0f));
  const float s2 = (2.0f - p->readyGlow) * 0.65f;
  DrawAtField(p->x, p->y, s2, 0.0f, gHudImages.hyperLimit);
  DrawRingText(p, s2, kReadyWordFirst, kReadyWordLength);
}

int SequencePicture(const Player* p) {
  // Front frames run 0, 1, 2, 1, each for 5 stage frames. Moving left adds 3 and moving right adds
  // 6, matching the load order; e.g. stage frame 17 moving right gives 7.
  int n = (gStage.stageFrame / 5) % 4;
  if (n == 3) n = 1;
  if (p->prevX > p->x) n += 3;
  if (p->prevX < p->x) n += 6;
  return n;
}

void DrawHeroine(const Player* p, const PlayerImageSet& pictures) {
  // Pink after a miss, green after a hyper break.
  if (p->invincibility > 0) SetDrawBrightness(255, 192, 192);
  else if (p->invincibility < 0) SetDrawBrightness(192, 255, 225);
  // While invincible, she is drawn only when invincibility/2 is even, so she shows two frames on,
  // two off.
  if (p->invincibility == 0 || (p->invincibility / 2) % 2 == 0) {
    DrawAtField(p->x, p->y, 0.75f, 0.0f, PictureAt(pictures[PLAYER_SEQUENCE_SET], SequencePicture(p)));
  }
  // Reset so the hit box and later pictures draw untinted.
  SetDrawBrightness(255, 255, 255);
  if (IsSlowMode(p)) {
    // The hit box pulses by 5% over 50 frames, spins once per 360 frames, and scales with
    // slowBlend, growing in over 10 frames.
    const float pulse = 1.0f + 0.05f * Sin(FullTurn(gStage.stageFrame % 50, 50));
    DrawAtField(p->x, p->y, pulse * p->slowBlend, FullTurn(gStage.stageFrame % 360, 360), gHudImages.hitBox);
  }
}

}  // namespace

void DrawPlayer(Player* player, PlayerImageSet* pictures) {
  // The Rbits are drawn even when she is not active; ids outside the table, or ids without a draw
  // entry, draw none.
  if (player->state == PLAYER_ACTIVE) DrawHeroine(player, *pictures);
  const int id = player->currentFormation;
  if (id >= 0 && id < FORMATION_ROW_COUNT && gRbitDrawTable[id] != nullptr) {
    gRbitDrawTable[id](player, &gRbitImages);
  }
  SetBlendMode(BLEND_NONE, 255);
}

void DrawHyperAura(Player* player) {
  if (player->state != PLAYER_ACTIVE) return;
  if (player->hyper) DrawRunningHyperAura(player);
  // The final-formation aura and the ready aura exclude each other, and the ready aura shows only
  // while no hyper runs.
  if (player->currentFormation == FORMATION_FINAL) {
    const float angle = FullTurn(AuraTurn(&gFinalAuraTurn), 360);
    DrawAtField(player->x, player->y, FrameParityScale(1.5f, 1.25f), angle, gHudImages.hyperFinal);
  } else if (player->hyperGauge >= HYPER_READY_GAUGE && !player->hyper) {
    DrawReadyAura(player);
  }
  SetBlendMode(BLEND_NONE, 255);
}

void LoadPlayerImages(PlayerImageSet* pictures) {
  // Every set is emptied first, so a reload replaces the pictures instead of appending a second
  // copy.
  for (std::vector<int>& set : *pictures) set.clear();
  std::vector<int>* sequence = &(*pictures)[PLAYER_SEQUENCE_SET];
  AppendPictureFrames(sequence, L".\\model\\ZULI\\zuli_front0%d.bmp", 3);
  AppendPictureFrames(sequence, L".\\model\\ZULI\\zuli_left0%d.bmp", 3);
  AppendPictureFrames(sequence, L".\\model\\ZULI\\zuli_right0%d.bmp", 3);
  AppendPictureFrames(sequence, L".\\model\\ZULI\\zuli_wing0%d.bmp", 1);
  AppendPictureFrames(&(*pictures)[PLAYER_DAMAGE_SET], L".\\model\\ZULI\\zuli_damage0%d.bmp", 1);
}

void FreePlayerImages(PlayerImageSet* pictures) { FreePictureArrays(pictures); }

void ResetAuraAngles() {
  gHyperAuraTurn = 0;
  gFinalAuraTurn = 0;
}
