// The whole menu picture, back to front: background and particles, the
// heroine and the logo, the dimmed panel area with the pages, the carousel,
// the scrolling line strips, then popups, the conversation, the announce bar
// and the fade.
#include "app/announce.h"
#include "app/fade.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/kit.h"
#include "presentation/conversation.h"
#include "records/trophies.h"

namespace {

// The menu colour clears the whole screen before the background is drawn, and it fills the top and
// bottom strips in DrawLineStrips.
constexpr int kMenuColour[3] = {247, 192, 99};
// This is the horizontal repeat of the line pattern in pixels. lineScroll cycles through 0..31, so
// after 32 frames the strips look exactly as they began.
constexpr int kLinePeriod = 32;

using PageDraw = void (*)();

// Pairs a page's fade value with its draw function, so DrawPages skips any page whose alpha has
// fallen to zero.
struct PanelDraw {
  const float* alpha;
  PageDraw draw;
};

// Pages are drawn in table order, so where two are visible during a cross-fade, later entries
// paint over earlier ones.
const PanelDraw kPanelDraws[] = {
    {&gMenu.difficultyAlpha, DrawDifficultyPage},
    {&gMenu.slotAlpha, DrawSlotPage},
    {&gMenu.saveAlpha, DrawConquestSavePage},
    {&gMenu.nameAlpha, DrawNameEntryPage},
    {&gMenu.settingsAlpha, DrawSettingsPage},
    {&gMenu.deleteAlpha, DrawDeletePage},
    {&gMenu.formationAlpha, DrawFormationPage},
    {&gMenu.styleAlpha, DrawStylePage},
    {&gMenu.stageAlpha, DrawConquestStagePage},
    {&gMenu.replayAlpha, DrawReplayPage},
    {&gMenu.roomAlpha, DrawRabbitRoom},
    {&gMenu.shopAlpha, DrawShopPage},
    {&gMenu.pointsAlpha, DrawRPointCounter},
    {&gMenu.trophyListAlpha, DrawTrophyListPage},
    {&gMenu.trophyDetailAlpha, DrawTrophyDetailPage},
    {&gMenu.transferAlpha, DrawTransferPage},
    {&gMenu.configAlpha, DrawConfigPage},
    {&gMenu.keyConfigAlpha, DrawKeyConfigPage},
};

uint32_t MenuColour() { return MakeColorCode(kMenuColour[0], kMenuColour[1], kMenuColour[2]); }

void DrawBackdrop() {
  const MenuImages& m = gMenu.images;
  DrawRectangle(0, 0, 800, 600, MenuColour(), 1);
  DrawImageRotated(400, 300, 1.0, 0.0, m.background, 0);
  DrawMenuParticles();
  // When the state is above MENU_MAIN, the heroine is drawn at half opacity (128) behind the
  // pages; otherwise she is fully opaque.
  SetBlendMode(BLEND_ALPHA, gMenu.state > MENU_MAIN ? 128 : 255);
  DrawImageRotated(600, 300, 1.0, 0.0, m.zuli, 1);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(gMenu.titleAlpha * 255.0f));
  // Before the main menu is reached the logo sits 30 px lower, at y 290 instead of 260. It fades
  // with titleAlpha.
  DrawImageRotated(250, gMenu.state < MENU_MAIN ? 290 : 260, 0.9, 0.0, m.logo, 1);
  SetBlendMode(BLEND_NONE, 255);
  if (gMenu.state < MENU_MAIN) {
    DrawImagePart(-60, 470, 0, 96, 255, 31, m.text, 1);
    DrawImagePart(110, 470, 0, 128, 255, 31, m.text, 1);
    DrawImagePart(300, 470, 0, 160, 255, 31, m.text, 1);
  }
  // A dimAlpha of 1 gives a black veil of 64/255 over the panel area between the strips (y
  // 64..536).
  SetBlendMode(BLEND_ALPHA, static_cast<int>(gMenu.dimAlpha * 64.0f));
  DrawRectangle(0, 64, 800, 536, MakeColorCode(0, 0, 0), 1);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawPages() {
  for (const PanelDraw& panel : kPanelDraws) {
    if (*panel.alpha > 0.0f) panel.draw();
  }
  // The manual picture is indexed only when manualPage lies inside the page array.
  if (gMenu.manualAlpha != 0.0f && gMenu.manualPage >= 0 && gMenu.manualPage < MANUAL_PAGE_COUNT) {
    DrawImagePart(10, 135, 0, 0, 780, 364, gMenu.images.manualPages[gMenu.manualPage], 0);
  }
  if (gMenu.recordAlpha > 0.0f) DrawRecordPage();
  // The main menu page is called every frame, whatever its alpha, and after the other pages, so it
  // lies on top of them.
  DrawMainMenuPage();
  // The additive white flash shows only on the main menu and fades as flashAlpha falls.
  if (gMenu.state == MENU_MAIN && gMenu.flashAlpha > 0.0f) {
    SetBlendMode(BLEND_ADD, static_cast<int>(gMenu.flashAlpha * 255.0f));
    DrawRectangle(0, 64, 800, 536, MakeColorCode(255, 255, 255), 1);
  }
  // Leaves opaque blending at full brightness for the strips drawn next.
  EndPageDrawing();
}

// The top pattern moves right and the bottom one left, a pixel a frame.
void DrawLineStrips() {
  // The scroll advances here in drawing, so it moves once per drawn frame; 31 wraps to 0.
  gMenu.lineScroll = (gMenu.lineScroll + 1) % kLinePeriod;
  DrawRectangle(0, 0, 800, 64, MenuColour(), 1);
  DrawRectangle(0, 536, 800, 600, MenuColour(), 1);
  SetBlendMode(BLEND_ALPHA, 64);
  // k runs from -416 to 416 in 32 px steps, 27 copies, so each strip spans the 800 px width at any
  // offset from 0 to 31.
  for (int k = -416; k <= 416; k += kLinePeriod) {
    DrawImageRotated(400 + gMenu.lineScroll + k, 32, 1.0, 0.0, gMenu.images.line, 1);
    DrawImageRotated(400 - gMenu.lineScroll + k, 568, 1.0, 0.0, gMenu.images.line, 1);
  }
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void DrawMenuScene() {
  DrawBackdrop();
  DrawPages();
  DrawLineStrips();
  // Resets blending so the popup, conversation, announce bar and fade all start from opaque
  // drawing.
  SetBlendMode(BLEND_NONE, 255);
  DrawTrophyPopup();
  DrawConversation();
  // The announce bar is hidden before the main menu is reached and while a conversation runs.
  if (gMenu.state >= MENU_MAIN && !gConversationActive) DrawAnnounce();
  // The fade is drawn last, so it covers everything else in the picture.
  DrawFade();
}
