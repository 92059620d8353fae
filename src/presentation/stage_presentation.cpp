#include "presentation/stage_presentation.h"

#include <cstdint>

#include "platform/kit.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "presentation/ending.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"

void ResetPresentationForStage() {
  for (uint8_t& active : gCutinActive) active = 0;
  gCutinRunning = 0;
  gWordLetters.clear();
  gSidePortraits[SIDE_PORTRAIT_LEFT].visible = 0;
  gSidePortraits[SIDE_PORTRAIT_RIGHT].visible = 0;
  // A conversation left open would keep the next from starting, an ending
  // would take the place of the new stage's steps.
  EndConversation();
  if (gEndingActive) FreeEnding();
}

void FreeStagePresentation() {
  FreeRunningCutins();
  gWordLetters.clear();
  for (SidePortrait& portrait : gSidePortraits) {
    if (!portrait.visible) continue;
    DeleteHandle(portrait.picture, 0);
    DeleteHandle(portrait.picture2, 0);
    portrait.visible = 0;
  }
  EndConversation();
  // The ending frees itself before the stage exits; this only covers a stage left early.
  if (gEndingActive) FreeEnding();
}
