// The Rbit draw callbacks: every active unit as a small sprite cycling
// through its three front pictures, with an aura at a random turn under it
// while the hyper runs (always, for the final formation).
//
// The aura's turn is the only random draw of the Rbits' drawing. While the
// pause menu is open no number is taken from the shared generator: each slot
// reuses the turn it drew last, so pausing never shifts the sequence the game
// step draws from and a paused run still matches its replay.
#include "platform/kit.h"
#include "play/field.h"
#include "play/formation_behaviours.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/rbit_frame.h"
#include "play/run_state.h"

namespace {

constexpr int kAuraAlpha = 128;
constexpr float kSpriteScale = 0.75f;

// The turn each slot's aura drew last, in steps of 1/360 of a full turn.
int gRbitAuraTurns[RBIT_UNIT_COUNT] = {};

float AuraAngle(int slot) {
  if (!gPauseMenu.open) gRbitAuraTurns[slot] = RandomInt(360);
  return static_cast<float>(gRbitAuraTurns[slot]) / 360.0f * rbit::kTwoPi;
}

void ScreenPositionOf(const RbitUnit& unit, int* x, int* y) {
  const Point at = {unit.x, unit.y};
  FieldToScreen(&at, x, y, 1);
}

void DrawAura(const RbitUnit& unit, int slot, int picture) {
  int x = 0;
  int y = 0;
  ScreenPositionOf(unit, &x, &y);
  SetBlendMode(BLEND_ALPHA, kAuraAlpha);
  const float angle = AuraAngle(slot);
  DrawImageRotated(x, y, gStage.stageFrame % 2 == 0 ? 0.3 : 0.25, angle, picture, 1);
  SetBlendMode(BLEND_NONE, 255);
}

// The sequence 0, 1, 2, 1 of the front pictures, five frames each.
int SpritePicture() {
  const int step = (gStage.stageFrame / 5) % 4;
  return step == 3 ? 1 : step;
}

void DrawSprite(const RbitUnit& unit, const std::vector<int>& pictures, float angle) {
  int x = 0;
  int y = 0;
  ScreenPositionOf(unit, &x, &y);
  DrawImageRotated(x, y, kSpriteScale, angle, PictureAt(pictures, SpritePicture()), 1);
}

// The aura is drawn (and its turn taken) whether or not its picture loaded,
// so missing pictures never change the random sequence.
void DrawUnits(const Player* player, const std::vector<int>& pictures, bool withAura, int auraPicture,
               float spriteAngle) {
  for (int slot = 0; slot < RBIT_UNIT_COUNT; ++slot) {
    const RbitUnit& unit = player->units[slot];
    if (!unit.active) continue;
    if (withAura) DrawAura(unit, slot, auraPicture);
    DrawSprite(unit, pictures, spriteAngle);
  }
}

}  // namespace

void DrawRbits(Player* player, std::vector<int>* pictures) {
  DrawUnits(player, *pictures, player->hyper != 0, gHudImages.hyper, 0.0f);
}

void DrawCatapultRbits(Player* player, std::vector<int>* pictures) {
  DrawUnits(player, *pictures, player->hyper != 0, gHudImages.hyper, player->formationAngle + rbit::kHalfPi);
}

void DrawFinalRbits(Player* player, std::vector<int>* pictures) {
  DrawUnits(player, *pictures, true, gHudImages.hyperFinal, 0.0f);
}

void DrawNoRbits(Player*, std::vector<int>*) {}
