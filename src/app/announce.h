// The announce bar: the one-line help and message strip at the bottom of the
// screen. Texts come from the program's "TEXT_ANNOUNCE" resource by key; the
// bar fades in, types the text one character per frame and shows the icons
// the caller asked for.
#pragma once

#include <cstdint>
#include <map>
#include <string>

constexpr int ANNOUNCE_TYPE_PLAIN = 1;
constexpr int ANNOUNCE_TYPE_DIGITS = 2;  // '*' placeholders take digits

constexpr int ANNOUNCE_ALIGN_LEFT = 1;    // x = 20
constexpr int ANNOUNCE_ALIGN_CENTRE = 2;  // x = 403 - 5 * length
constexpr int ANNOUNCE_ALIGN_RIGHT = 3;   // x = (50 - length) * 16
constexpr int ANNOUNCE_ALIGN_FIXED = 4;   // x = 160

constexpr int ANNOUNCE_ICON_LEFT_RIGHT = 2;
constexpr int ANNOUNCE_ICON_UP_DOWN = 4;
constexpr int ANNOUNCE_ICON_ACCEPT = 8;
constexpr int ANNOUNCE_ICON_CANCEL = 16;

constexpr int ANNOUNCE_MAX_DIGITS = 8;

struct AnnounceParams {
  int32_t yOffset;     // the bar's centre is at y 585 + yOffset
  int32_t type;        // ANNOUNCE_TYPE_*
  int32_t align;       // ANNOUNCE_ALIGN_*
  int32_t iconFlags;   // ANNOUNCE_ICON_* bits
  int32_t duration;    // frames at full alpha before the bar hides itself; -1 = until replaced
  uint8_t shiftIcons;  // 1 = icons 160 pixels further left
  // Type 2: one digit 0..9 per '*' placeholder, in order. Placeholders past
  // digitCount are left as they are.
  int32_t digitCount;
  int32_t digits[ANNOUNCE_MAX_DIGITS];
};

struct AnnounceState {
  uint8_t active;  // a caller writes 0 to hide the bar
  float alpha;     // 0..1
  int32_t duration;
  int32_t shiftIcons;
  int32_t yOffset;
  std::map<std::string, std::wstring> texts;
  int32_t type;
  int32_t align;
  int32_t iconFlags;
  std::wstring text;   // the full text
  std::wstring shown;  // the typed part
  size_t position;     // typing position in text
  int32_t font;        // "MS Gothic" 16, thickness 4, type 3
  int32_t iconImage;   // ".\model\MENU\pad_button.bmp"
};
extern AnnounceState gAnnounce;

// The notice bar: a second bar of the same look at the top of the screen for
// what the player must see whatever page is up (a file that could not be
// written, a replay that was saved). It shows for a few seconds, then fades;
// the scene loop draws it over every scene, where that scene gives it room.
constexpr int NOTICE_Y_OFFSET = -570;  // centre at y 15
constexpr int NOTICE_DURATION = 240;   // frames at full alpha
extern AnnounceState gNotice;

// Loads the icon sheet, the font and the texts; once at start-up.
void InitAnnounce();
// Loads the icon sheet again once a display change has deleted every
// picture, under the colour key of its first load whatever key is set now.
void ReloadAnnounceIconSheet();
void LoadAnnounceTexts();
// Both bars as before start-up: hidden, no texts, no pictures, no notice waiting.
void ResetAnnounce();
// Parses resource text (code page 932 lines "< KEY > < text >" up to "[EOF]")
// into the map; a key already present keeps its first text.
void ParseAnnounceTexts(const char* data, size_t size, std::map<std::string, std::wstring>* texts);
// Starts the text of `key`; false (and the bar fades out) when the key is missing.
bool ShowAnnounce(const char* key, const AnnounceParams* params);
void FillAnnouncePlaceholders(std::wstring* text, const AnnounceParams* params);
// Makes the params of type 2 with the last `count` decimal digits of `number`,
// most significant first (a replay number 7 in three placeholders: 0, 0, 7).
void SetAnnounceDigits(AnnounceParams* params, int number, int count);
// The text as the bar draws it: full-width Latin forms (U+FF01 to U+FF5E)
// and the curly double quotes become their narrow ASCII twins.
std::wstring NarrowForDrawing(const std::wstring& text);
void UpdateAnnounce();
void DrawAnnounce();
void FreeAnnounce();
// Starts a notice with the announce text of `key` (digits: null, or the
// placeholders' digits), followed by ": " and `detail` (UTF-8) when one is
// given. A notice asked for while another shows, or before the texts are
// loaded, waits its turn, so none is lost; one that reads as one already
// showing or waiting is not shown twice. True when it shows at once.
bool ShowNotice(const char* key, const AnnounceParams* digits, const std::string& detail = std::string());
// Steps the notice bar; a notice that waits starts once the bar has faded out.
void UpdateNotice();
// Draws the notice bar centred at y 585 + yOffset.
void DrawNotice(int yOffset = NOTICE_Y_OFFSET);
