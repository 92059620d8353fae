// Drawing of the replay pages: eight rows of files with the chosen file's
// detail panel beside them, the stage list over a darkened band, and the
// notice band when no replay is listed.
#include <algorithm>

#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/kit.h"
#include "records/replay_file.h"

namespace {

// Eight rows fit on screen. Each is 40 pixels tall on a 45-pixel pitch, which leaves a 5-pixel gap
// between rows.
constexpr int kVisibleFiles = 8;
constexpr int kFileRowPitch = 45;
constexpr int kFileRowHeight = 40;
constexpr int kFirstFileRowTop = 135;
constexpr int kStageRowPitch = 80;
constexpr int kFirstStageCentre = 174;

int Square(int v) { return v * v; }

// Keeps the cursor on the fifth visible row, clamped so the last page stays full. With 20 files,
// cursor 2 gives 0, and cursor 15 gives min(11, 12) = 11.
int FirstShownFile(int count) { return std::max(0, std::min(gMenu.replayFileCursor - 4, count - kVisibleFiles)); }

void DrawFileRow(const ReplayHeader& header, int index, int top, float alpha) {
  const int sheet = gMenu.images.replayItem;
  DrawRowBand(top, top + kFileRowHeight, index == gMenu.replayFileCursor, alpha);
  SetPanelBlend(alpha);
  const int y = top + 12;
  DrawImagePart(35, y, 200, 280, 29, 15, sheet, 1);
  DrawSmallDigits(index, 86, y, 3);
  DrawName(header.name, 130, top + 20, 14, 0.6);
  // The date is drawn as year, then month, then day, with the same separator cell placed between
  // each pair.
  DrawSmallDigits(header.year, 330, y, 4);
  DrawImagePart(342, y, 230, 280, 15, 15, sheet, 1);
  DrawSmallDigits(header.month, 366, y, 2);
  DrawImagePart(378, y, 230, 280, 15, 15, sheet, 1);
  DrawSmallDigits(header.day, 402, y, 2);
}

void DrawScrollArrows(int first, int count, int x, int topY) {
  const int p = gMenu.frameCount / 12 % 2;
  if (first > 0) DrawImagePart(x, topY - 5 * p, 420, 240, 49, 49, gMenu.images.slotItem, 1);
  // The down arrow sits at a fixed y of 455 whatever topY is, and bobs 5 pixels downward.
  if (first + kVisibleFiles < count) DrawImagePart(x, 455 + 5 * p, 420, 290, 49, 49, gMenu.images.slotItem, 1);
}

// The chosen file's mode, difficulty, style, score and formations, beside its row.
void DrawDetailPanel(const ReplayHeader& header, int first) {
  const int sheet = gMenu.images.replayItem;
  // The squared slide pushes the panel to the right, so it slides back in after each cursor move.
  const int d = Square(gMenu.replayDetailSlide);
  // Pixel offset of the cursor row below the first visible row.
  const int r = kFileRowPitch * (gMenu.replayFileCursor - first);
  // For the first four visible rows (r up to 135), the panel centre stays at 256. Lower rows push
  // it down, capped at 370: the fifth row (r 180) gives 280, and the eighth (r 315) gives 370.
  const int y = r < 156 ? 256 : std::min(r + 100, 370);
  DrawImagePart(d + 450, y - 140, 0, 0, 359, 279, sheet, 1);
  // An Arcade replay uses the first label cell; every other mode uses the second.
  DrawImagePart(d + 510, y - 70, 360, header.mode == MODE_ARCADE ? 0 : 20, 79, 19, sheet, 1);
  DrawImagePart(d + 510, y - 20, 450, 20 * header.difficulty, 59, 19, sheet, 1);
  DrawImagePart(d + 510, y + 30, 360, 40 + 20 * header.style, 89, 19, sheet, 1);
  DrawSmallDigits(header.totalScore, d + 588, y + 78);
  DrawImagePart(d + 600, y + 78, 160, 280, 39, 15, sheet, 1);
  for (int k = 0; k < 3; ++k) DrawFormationNameCell(header.formations[k], d + 606, y - 68 + 60 * k);
}

void DrawFileList(float alpha) {
  const int count = static_cast<int>(gMenu.replayHeaders.size());
  // When there are no files or the cursor is out of range, nothing is drawn. This guard is what
  // makes the header indexing below valid.
  if (count == 0 || gMenu.replayFileCursor < 0 || gMenu.replayFileCursor >= count) return;
  const int first = FirstShownFile(count);
  for (int k = 0; k < kVisibleFiles && first + k < count; ++k) {
    DrawFileRow(gMenu.replayHeaders[static_cast<size_t>(first + k)], first + k, kFirstFileRowTop + kFileRowPitch * k,
                alpha);
  }
  SetPanelBlend(alpha);
  DrawScrollArrows(first, count, 425, 125);
  DrawDetailPanel(gMenu.replayHeaders[static_cast<size_t>(gMenu.replayFileCursor)], first);
}

void DrawStageEntry(const ReplayHeader& header, int entry, float alpha) {
  const int stage = gMenu.replayStages[static_cast<size_t>(entry)];
  // The stored stage number, not the list position, selects the start record.
  const StageStartState& record = header.stages[stage];
  const int y = kFirstStageCentre + kStageRowPitch * entry;
  const int d = Square(gMenu.stageSlide);
  // The chosen stage is drawn at full brightness; the others are dimmed to 144.
  const int brightness = entry == gMenu.replayStageCursor ? 255 : 144;
  const int sheet = gMenu.images.replayItem;
  SetPanelBlend(alpha);
  SetDrawBrightness(brightness, brightness, brightness);
  DrawImagePart(d + 4, y - 52, 0, 412, 511, 99, gMenu.images.menuItem, 1);
  DrawImagePart(d + 6, y - 36, 240, 68 * (stage - 1), 239, 67, gMenu.images.menuItem, 1);
  DrawImagePart(d + 220, y - 34, 200, 384, 119, 63, sheet, 1);
  DrawSmallDigits(record.maxChain, d + 418, y - 20);
  DrawImagePart(d + 430, y - 20, 250, 280, 39, 15, sheet, 1);
  DrawSmallDigits(record.score, d + 418, y);
  DrawImagePart(d + 430, y, 160, 280, 39, 15, sheet, 1);
}

void DrawStageList(float alpha) {
  // The darkening rectangle uses half the page alpha: 128 at alpha 1.
  SetBlendMode(BLEND_ALPHA, static_cast<int>(alpha * 128.0f));
  DrawRectangle(0, 120, 800, 480, MakeColorCode(0, 0, 0), 1);
  SetPanelBlend(alpha);
  DrawGradationStrips(56, 480);
  DrawImageRotated(640, 400, 1.0, 0.0, gMenu.images.stageZuli, 1);
  DrawImagePart(520, 190, 180, 340, 239, 99, gMenu.images.slotItem, 1);
  const int file = gMenu.replayFileCursor;
  // The backdrop is still drawn when the cursor is out of range, but the entries are skipped.
  if (file < 0 || file >= static_cast<int>(gMenu.replayHeaders.size())) return;
  const ReplayHeader& header = gMenu.replayHeaders[static_cast<size_t>(file)];
  for (int entry = 0; entry < static_cast<int>(gMenu.replayStages.size()); ++entry) {
    DrawStageEntry(header, entry, alpha);
  }
}

// Slides down out of sight once the notice is left.
void DrawNoReplayNotice(float alpha) {
  // The squared slide moves the band and its text down together.
  const int s = Square(gMenu.noReplaySlide);
  SetPanelBlend(alpha);
  DrawFramedBand(285 + s, 315 + s, 0);
  DrawImagePart(330, 292 + s, 280, 224, 139, 15, gMenu.images.slotItem, 1);
}

}  // namespace

void DrawReplayPage() {
  const float alpha = gMenu.replayAlpha;
  if (alpha > 0.0f) {
    DrawFileList(alpha);
    EndPageDrawing();
    DrawNoReplayNotice(alpha);
    EndPageDrawing();
  }
  // The stage list is drawn after the file list, so it appears over it and its detail panel.
  if (gMenu.replayStageAlpha > 0.0f) DrawStageList(gMenu.replayStageAlpha);
  EndPageDrawing();
}
