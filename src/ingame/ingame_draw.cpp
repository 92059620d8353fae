// The in-game frame in its fixed layer order: the field inside its clip
// (background, enemy layers, effects, heroine, stars, weapons, flash), then
// the cut-ins, the HUD or the result screen, the ending, the words, the pause
// menu, the fade and the side columns. It runs on every frame of the scene,
// paused, cut-in and ending frames included.
#include "app/announce.h"
#include "app/fade.h"
#include "ingame/ingame_scene.h"
#include "ingame/side_columns.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "presentation/ending.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "stages/timeline.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// The notice bar during play: centred on y 540, low over the field, far from
// the HUD across the top and clear of the pause menu's own bar under it
// (centred on y 570).
constexpr int kNoticeInPlayYOffset = -45;

void DrawFieldObjects() {
  DrawEnemyLayer(3);
  DrawEffects(1);
  DrawEnemyLayer(0);
  DrawHyperAura(&gPlayer);
  DrawEnemyLayer(1);
  DrawEffects(0);
  DrawScorePopups();
  DrawBalloons();
  DrawPlayer(&gPlayer, &gPlayerImages);
  DrawEnemyLayer(2);
  DrawStars(gStarImages);
  DrawEffects(2);
  DrawEnemyGauges();
}

void DrawWeapons() {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage != nullptr && stage->drawMissile) {
    for (Missile& missile : gMissiles) stage->drawMissile(&missile);
  }
  DrawPlayerShots(gShotImages);
  if (stage != nullptr && stage->drawLaser) {
    for (Laser& laser : gLasers) stage->drawLaser(&laser);
  }
  if (stage != nullptr && stage->drawBulletTrail) {
    for (BulletTrail& trail : gBulletTrails) stage->drawBulletTrail(&trail);
  }
  DrawBullets(gBulletImages);
}

void DrawField() {
  ClearScreen();
  DrawRectangle(0, 0, 800, 600, MakeColorCode(32, 96, 32), 1);
  SetClipRect(FIELD_CLIP_LEFT, FIELD_CLIP_TOP, FIELD_CLIP_RIGHT, FIELD_CLIP_BOTTOM);
  if (const StageDefinition* stage = CurrentStageDefinition()) stage->drawBackground();
  DrawFieldObjects();
  DrawWeapons();
  DrawScreenFlash();
  if (gScreenFlash.active) {
    CopyScreenToImage(FIELD_CLIP_LEFT, FIELD_CLIP_TOP, FIELD_CLIP_RIGHT, FIELD_CLIP_BOTTOM, gScreenFlash.captureImage);
    gScreenFlash.captured = 1;
  }
  ResetClipRect();
}

void DrawOverlays() {
  DrawCutins();
  if (gResultScreen.active) DrawResultScreen();
  else if (InGameHudShown()) DrawHud();
  if (gEndingActive) DrawEnding();
  DrawWords();
  DrawPauseMenu();
}

}  // namespace

void DrawInGameFrame() {
  // Stage tables have six slots; an index outside them (only after the last
  // stage) draws nothing of the field.
  if (IsPlayableStageIndex(gRun.stageIndex)) DrawField();
  DrawOverlays();
  if (gStage.fadeFieldOnly) DrawFade();
  DrawSideColumns();
  DrawConversation();
  if (!gStage.fadeFieldOnly) DrawFade();
}

bool InGameHudShown() {
  return !gResultScreen.active && gStage.stageSection != SECTION_NONE && gStage.stageSection != SECTION_RESULT;
}

int InGameNoticeYOffset() { return InGameHudShown() ? kNoticeInPlayYOffset : NOTICE_Y_OFFSET; }
