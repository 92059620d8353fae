// The popup band that shows newly earned trophies one after another.
#include "app/input.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "records/trophies.h"

namespace {

// Alpha and slide change by this amount per update, so fading from 0 to 1 takes 20 updates.
constexpr float kStep = 0.05f;
// The names picture holds ids in columns 256 px wide of 25 rows 20 px high, so id 30 is read from
// x 256, y 100.
constexpr int kNamesPerColumn = 25;

void LoadPopupImage(int32_t* handle, const wchar_t* path) { *handle = LoadImageFile(path, 0); }

void ReleasePopupImage(int32_t* handle) {
  // The handle is -1 afterwards, so a second release deletes nothing.
  if (*handle != -1) DeleteHandle(*handle);
  *handle = -1;
}

void DrawBand(int alpha) {
  SetBlendMode(BLEND_ALPHA, alpha);
  DrawRectangle(0, 246, 800, 354, MakeColorCode(251, 221, 124), 1);
  DrawRectangle(0, 250, 800, 350, MakeColorCode(247, 192, 99), 1);
  DrawLineSegment(0, 246, 800, 246, MakeColorCode(0, 0, 0));
  DrawLineSegment(0, 353, 800, 353, MakeColorCode(0, 0, 0));
}

void DrawFrontTrophy() {
  const TrophyPopup& popup = gTrophyPopup;
  if (popup.queue.empty()) return;
  int id = popup.queue.front();
  float slide = popup.slide;
  // The fade follows the slide: -0.5 while entering gives 0.5, 0 gives 1, and 0.5 while leaving
  // gives 0.5.
  float fade = slide < 0.0f ? slide + 1.0f : 1.0f - slide;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(popup.alpha * fade * 255.0f));
  // Slide -1 places the trophy at x 600, 0 at 400 and 1 at 200, so it enters from the right and
  // leaves to the left.
  int x = static_cast<int>(400.0f - slide * 200.0f);
  if (popup.nameImage != -1) {
    DrawImagePart(x - 180, 280, (id / kNamesPerColumn) * 256, (id % kNamesPerColumn) * 20, 255, 19, popup.nameImage, 1);
  }
  if (popup.captionImage != -1) DrawImagePart(x - 116, 310, 0, 0, 127, 19, popup.captionImage, 1);
  int grade = id >= 0 && id < TROPHY_ID_COUNT ? gTrophyDefs[id].grade : 0;
  if (grade >= 0 && grade < 3 && popup.gradeImages[grade] != -1) {
    DrawImageRotated(x + 100, 300, 1.0, 0.0, popup.gradeImages[grade], 1);
  }
}

}  // namespace

// The slide is set when the fade-in ends, not here.
void StartTrophyPopup() {
  TrophyPopup& popup = gTrophyPopup;
  popup.active = 1;
  popup.state = POPUP_FADE_IN;
  popup.alpha = 0.0f;
  LoadPopupImage(&popup.captionImage, L".\\model\\TROPHY\\system.bmp");
  LoadPopupImage(&popup.nameImage, L".\\model\\TROPHY\\trophy_name00.bmp");
  LoadPopupImage(&popup.gradeImages[0], L".\\add\\trophy00.bmp");
  LoadPopupImage(&popup.gradeImages[1], L".\\add\\trophy01.bmp");
  LoadPopupImage(&popup.gradeImages[2], L".\\add\\trophy02.bmp");
}

void FreeTrophyPopup() {
  TrophyPopup& popup = gTrophyPopup;
  ReleasePopupImage(&popup.captionImage);
  ReleasePopupImage(&popup.nameImage);
  for (int32_t& handle : popup.gradeImages) ReleasePopupImage(&handle);
  popup.active = 0;
}

void UpdateTrophyPopup(const InputStates* input) {
  TrophyPopup& popup = gTrophyPopup;
  if (!popup.active) return;
  switch (popup.state) {
    case POPUP_FADE_IN:
      popup.alpha += kStep;
      if (popup.alpha >= 1.0f) {
        popup.alpha = 1.0f;
        // The first trophy starts off to the right and slides in.
        popup.slide = -1.0f;
        popup.state = POPUP_SHOW;
        PlaySe(SE_AWARD);
      }
      break;
    case POPUP_SHOW:
      // Accept only counts once the trophy has slid into place.
      if (popup.slide < 0.0f) {
        popup.slide += kStep;
        if (popup.slide >= 0.0f) popup.slide = 0.0f;
      } else if (input && (*input)[INPUT_ACCEPT] == KEY_PRESSED) {
        popup.state = POPUP_NEXT;
      }
      break;
    case POPUP_NEXT:
      popup.slide += kStep;
      if (popup.slide >= 1.0f) {
        popup.slide = -1.0f;
        // The shown trophy is dropped once it has slid out, and the next one, if any, enters from
        // the right with its sound.
        if (!popup.queue.empty()) popup.queue.pop_front();
        if (!popup.queue.empty()) {
          popup.state = POPUP_SHOW;
          PlaySe(SE_AWARD);
        } else {
          popup.state = POPUP_FADE_OUT;
        }
      }
      break;
    case POPUP_FADE_OUT:
      popup.alpha -= kStep;
      // FreeTrophyPopup releases the pictures and clears active, which stops both update and draw.
      if (popup.alpha <= 0.0f) FreeTrophyPopup();
      break;
    default: break;
  }
}

void DrawTrophyPopup() {
  const TrophyPopup& popup = gTrophyPopup;
  if (!popup.active) return;
  DrawBand(static_cast<int>(popup.alpha * 255.0f));
  // During fade-in and fade-out only the band is drawn.
  if (popup.state == POPUP_SHOW || popup.state == POPUP_NEXT) DrawFrontTrophy();
  // Blend and brightness are reset so later drawing is not affected.
  SetBlendMode(BLEND_NONE, 0);
  SetDrawBrightness(255, 255, 255);
}
