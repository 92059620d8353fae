// The announce bar.
#include "app/announce.h"

#include <cctype>
#include <deque>

#include "app/input.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_codec.h"

// The bottom bar; it also owns the text map, the font and the icon sheet that the notice bar
// borrows for its lookups and drawing.
AnnounceState gAnnounce = {};
// Only its timing, layout and text fields are used: its own texts map is never filled, since every
// lookup goes to gAnnounce.texts.
AnnounceState gNotice = {};

namespace {

// A longer field is cut to this many characters, but the scanner still moves past the rest so the
// next literal is matched in the right place.
constexpr size_t kFieldCapacity = 1023;  // key and text each fit 1024 bytes with the terminator
// Each pad icon is a 48x32 area inset 8 across and 16 down inside a 64x64 cell of the sheet.
constexpr int kIconCellWidth = 48;
constexpr int kIconCellHeight = 32;
constexpr int kArrowSize = 32;

// A notice that waits for its turn: asked for while another showed, or
// before the texts were loaded (a save that fails during start-up).
struct WaitingNotice {
  std::string key;
  AnnounceParams params;
  // The UTF-8 detail already widened; NoticeText appends it after ": " when it is not empty.
  std::wstring detail;
};
// Kept in request order: StartWaitingNotices takes from the front, and ShowNotice adds at the back
// unless the same notice already waits or shows.
std::deque<WaitingNotice> gWaitingNotices;

constexpr wchar_t kIconSheetPath[] = L".\\model\\MENU\\pad_button.bmp";

// The colour key the icon sheet was first loaded under: start-up loads it
// before the game sets its own key, and its icons lie on that first colour.
struct ColourKey {
  int r = 0, g = 0, b = 0;
};
// Read by InitAnnounce just before the sheet's first load and set again around each reload;
// ResetAnnounce clears it to 0, 0, 0.
ColourKey gIconSheetKey;

// The cast keeps bytes above 0x7F, such as code page 932 lead bytes, from reaching isspace as
// negative values, which is undefined.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A cursor over one line of resource text that reads it the way the scan
// format "< %s > < %[^\n>]>" does, without ever reading past the end.
class LineScanner {
 public:
  // Holds a reference, so `data` must outlive the scanner; every read is bounded by `end`.
  LineScanner(const std::string& data, size_t pos, size_t end) : data_(data), pos_(pos), end_(end) {}

  void SkipBlanks() {
    while (pos_ < end_ && IsBlank(data_[pos_])) ++pos_;
  }
  // Skips no blanks itself; callers skip first where the scan format has a space.
  bool Literal(char c) {
    if (pos_ >= end_ || data_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // %s: a word up to the next blank.
  bool Word(std::string* out) {
    SkipBlanks();
    out->clear();
    while (pos_ < end_ && !IsBlank(data_[pos_])) {
      if (out->size() < kFieldCapacity) out->push_back(data_[pos_]);
      ++pos_;
    }
    // As with %s, an empty word fails the match.
    return !out->empty();
  }
  // %[^\n>]: at least one character up to a line feed or '>'.
  bool TextUntilBracket(std::string* out) {
    out->clear();
    while (pos_ < end_ && data_[pos_] != '\n' && data_[pos_] != '>') {
      if (out->size() < kFieldCapacity) out->push_back(data_[pos_]);
      ++pos_;
    }
    // Stops before '>' without taking it, so ScanEntry's closing Literal('>') can match it; an
    // empty text fails, as %[ does.
    return !out->empty();
  }

 private:
  const std::string& data_;
  size_t pos_;
  size_t end_;
};

// The line must begin with '<' itself. "< HELLO > < Press start >" gives key "HELLO" and text
// "Press start ", whose trailing blank ParseAnnounceTexts drops later.
bool ScanEntry(const std::string& data, size_t pos, std::string* key, std::string* text) {
  LineScanner scan(data, pos, data.size());
  if (!scan.Literal('<') || !scan.Word(key)) return false;
  scan.SkipBlanks();
  if (!scan.Literal('>')) return false;
  scan.SkipBlanks();
  if (!scan.Literal('<')) return false;
  scan.SkipBlanks();
  if (!scan.TextUntilBracket(text)) return false;
  return scan.Literal('>');
}

// Leading blanks are skipped, so "  [EOF]" ends the text, but "[EOF]x" is read as one word and
// does not.
bool AtEndMarker(const std::string& data, size_t pos) {
  std::string word;
  LineScanner scan(data, pos, data.size());
  return scan.Word(&word) && word == "[EOF]";
}

// padButtons holds only the actions from PAD_DIRECTION_COUNT on, hence the subtraction; without an
// XInput pad, or when the pad code has no icon, the caller's default cell is used.
int IconCell(int action, int defaultCell) {
  int cell = defaultCell;
  if (gPadInput.xinputPresent && PadCodeIconCell(gConfig.padButtons[action - PAD_DIRECTION_COUNT], &cell)) {
    return cell;
  }
  return defaultCell;
}

// Four cells per row: cell 5 is column 1, row 1, so its source is (72, 80).
void DrawIconCell(int x, int y, int cell) {
  DrawImagePart(x, y, (cell % 4) * 64 + 8, (cell / 4) * 64 + 16, kIconCellWidth, kIconCellHeight, gAnnounce.iconImage,
                1, 0);
}

void DrawArrow(int x, int y, int srcX) {
  DrawImagePart(x, y, srcX, 208, kArrowSize, kArrowSize, gAnnounce.iconImage, 1, 0);
}

// `length` is the whole text's, not the typed part's, so the start stays put while the text types:
// 20 characters centred start at 403 - 100 = 303, right-aligned at (50 - 20) * 16 = 480.
int TextX(const AnnounceState& bar, int length) {
  switch (bar.align) {
    case 2: return 403 - 5 * length;
    case 3: return (50 - length) * 16;
    case 4: return 160;
    default: return 20;  // align 1, and the left edge for values no caller passes
  }
}

// Bits 8 and 16 draw the accept and cancel icons, bits 2 and 4 the two arrow pairs; bit 1,
// StartBarText's default, draws nothing here. A shift of 160 moves everything left.
void DrawIcons(const AnnounceState& bar, int y) {
  const int shift = bar.shiftIcons == 1 ? 160 : 0;
  const bool accept = (bar.iconFlags & 8) != 0;
  const bool cancel = (bar.iconFlags & 16) != 0;
  // The arrows move left to make room: with no icon they sit at x 714 and 744, with one icon at
  // 694 and 724, with both at 668 and 698.
  int arrowOffset = -96;
  if (accept && cancel) {
    DrawIconCell(728 - shift, y, IconCell(ACTION_ACCEPT, 0));
    DrawIconCell(754 - shift, y - 16, IconCell(ACTION_CANCEL, 1));
    arrowOffset = -142;
  } else if (accept || cancel) {
    DrawIconCell(754 - shift, y - 6, accept ? IconCell(ACTION_ACCEPT, 0) : IconCell(ACTION_CANCEL, 1));
    arrowOffset = -116;
  }
  const int leftX = arrowOffset - shift + 810;
  const int rightX = arrowOffset - shift + 840;
  if (bar.iconFlags & 2) {
    DrawArrow(leftX, y - 6, 16);
    DrawArrow(rightX, y - 6, 80);
  }
  if (bar.iconFlags & 4) {
    DrawArrow(leftX, y - 8, 144);
    DrawArrow(rightX, y - 8, 208);
  }
}

}  // namespace

// Null bytes leave the map untouched. Each pass moves to the line after the next line feed whether
// or not the entry matched, so a malformed line is skipped.
void ParseAnnounceTexts(const char* bytes, size_t size, std::map<std::string, std::wstring>* texts) {
  if (!bytes) return;
  const std::string data(bytes, size);  // bounded copy: the resource has no terminator of its own
  size_t pos = 0;
  // A NUL or 0xFF byte at the start of a line ends the text just as the end marker does.
  while (pos < data.size() && data[pos] != '\0' && static_cast<unsigned char>(data[pos]) != 0xFF) {
    std::string key, text;
    const bool scanned = ScanEntry(data, pos, &key, &text);
    const size_t lineFeed = data.find('\n', pos);
    pos = lineFeed == std::string::npos ? data.size() : lineFeed + 1;
    if (scanned) {
      std::wstring wide = Cp932ToWide(text);
      if (!wide.empty()) wide.pop_back();  // the blank before '>'
      texts->emplace(key, wide);           // a repeated key keeps its first text
    }
    // Checked on the line after each one read, so the marker is found on any line but the first.
    if (AtEndMarker(data, pos)) break;
  }
}

// Without the resource the map stays empty: every ShowAnnounce fails and every notice waits.
void LoadAnnounceTexts() {
  const EmbeddedResource* resource = FindEmbeddedResource("TEXT_ANNOUNCE", "TXT");
  if (!resource) return;
  ParseAnnounceTexts(reinterpret_cast<const char*>(resource->data), resource->size, &gAnnounce.texts);
}

// Unlike FreeAnnounce it deletes no handle; it only puts the records back to their zero state.
void ResetAnnounce() {
  gAnnounce = AnnounceState{};
  gNotice = AnnounceState{};
  gWaitingNotices.clear();
  gIconSheetKey = ColourKey{};
}

void InitAnnounce() {
  gNotice = AnnounceState{};
  gAnnounce.active = 0;
  gAnnounce.alpha = 0.0f;
  gAnnounce.texts.clear();
  gAnnounce.text.clear();
  gAnnounce.shown.clear();
  gAnnounce.position = 0;
  // Must come before the sheet loads: ReloadAnnounceIconSheet loads it again under this same key.
  GetTransparentColor(&gIconSheetKey.r, &gIconSheetKey.g, &gIconSheetKey.b);
  gAnnounce.iconImage = LoadImageFile(kIconSheetPath, 0);
  SetDefaultFontType(2);
  gAnnounce.font = CreateFontToHandle(L"MS Gothic", 16, 4, 3, -1, -1, 0, -1);
  LoadAnnounceTexts();
  UpdateNotice();  // the first notice that waited for the texts
}

// Saves the current key, loads under the first one, then restores the current key so later loads
// keep the game's own.
void ReloadAnnounceIconSheet() {
  ColourKey now;
  GetTransparentColor(&now.r, &now.g, &now.b);
  SetTransparentColor(gIconSheetKey.r, gIconSheetKey.g, gIconSheetKey.b);
  gAnnounce.iconImage = LoadImageFile(kIconSheetPath, 0);
  SetTransparentColor(now.r, now.g, now.b);
}

// Only type 2 is filled: at most min(digitCount, 8) stars, left to right, stopping early when the
// stars run out. Digits 0, 0, 7 turn "No.***" into "No.００７".
void FillAnnouncePlaceholders(std::wstring* text, const AnnounceParams* params) {
  if (!params || params->type != ANNOUNCE_TYPE_DIGITS) return;
  const int count = params->digitCount < ANNOUNCE_MAX_DIGITS ? params->digitCount : ANNOUNCE_MAX_DIGITS;
  size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const size_t star = text->find(L'*', from);
    if (star == std::wstring::npos) return;
    int digit = params->digits[i];
    // Out-of-range digits are clamped: -3 becomes 0 and 12 becomes 9.
    digit = digit < 0 ? 0 : (digit > 9 ? 9 : digit);
    (*text)[star] = static_cast<wchar_t>(0xFF10 + digit);  // fullwidth digit
    from = star + 1;
  }
}

namespace {

// Both bars take their texts from gAnnounce.texts. The layout is set even when the key is missing;
// the bar is then left inactive and fades out from its present alpha. Without params the text is
// plain, left-aligned, at offset 276, with icon bits 1, and stays until replaced.
bool StartBarText(AnnounceState* bar, const char* key, const AnnounceParams* params) {
  bar->text.clear();
  bar->shown.clear();
  bar->active = 1;
  bar->alpha = 0.0f;
  if (params) {
    bar->yOffset = params->yOffset;
    bar->type = params->type;
    bar->align = params->align;
    bar->iconFlags = params->iconFlags;
    bar->duration = params->duration;
    bar->shiftIcons = params->shiftIcons;
  } else {
    bar->yOffset = 276;
    bar->type = ANNOUNCE_TYPE_PLAIN;
    bar->align = ANNOUNCE_ALIGN_LEFT;
    bar->iconFlags = 1;
    bar->duration = -1;
    bar->shiftIcons = 0;
  }
  const auto found = key ? gAnnounce.texts.find(key) : gAnnounce.texts.end();
  if (found == gAnnounce.texts.end()) {
    bar->active = 0;
    return false;
  }
  bar->text = found->second;
  FillAnnouncePlaceholders(&bar->text, params);
  bar->position = 0;
  return true;
}

// Called once per frame. The fade in or out moves alpha 0.1 per frame, about ten frames end to
// end; typing and the countdown run only at full alpha. A duration of -1 or 0 never hides the bar.
void UpdateBar(AnnounceState* bar) {
  if (!bar->active) {
    bar->alpha -= 0.1f;
    if (bar->alpha < 0.0f) bar->alpha = 0.0f;
    return;
  }
  if (bar->alpha < 1.0f) {
    bar->alpha += 0.1f;
    return;
  }
  // Clamps any float overshoot to exactly 1, so DrawBar's test for full alpha holds.
  bar->alpha = 1.0f;
  if (bar->position < bar->text.size()) {
    bar->shown.push_back(bar->text[bar->position]);
    ++bar->position;
  }
  if (bar->duration > 0) {
    bar->duration -= 1;
    if (bar->duration == 0) bar->active = 0;
  }
}

}  // namespace

// The replay texts keep their code-page-932 forms ("”zuli2＿***.rpl”", the
// number filled in as full-width digits); a Japanese face gives each such
// form a whole em, so the file's name read spaced and doubled
// ("” zuli2＿＿０ ０ ０.rpl”"). Drawn narrow, it reads as the name on disk.
std::wstring NarrowForDrawing(const std::wstring& text) {
  std::wstring narrow = text;
  for (wchar_t& c : narrow) {
    // U+FF01..U+FF5E map onto '!'..'~': U+FF10, the full-width zero, becomes '0'.
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<wchar_t>(c - 0xFF01 + L'!');
    if (c == 0x201C || c == 0x201D) c = L'"';
  }
  return narrow;
}

namespace {

// The black strip grows with alpha, half-height alpha * 12 (alpha 0.5 gives a strip 12 tall). Text
// is drawn only at full alpha, and the icons fade with the bar.
void DrawBar(const AnnounceState& bar, int yOffset) {
  if (!bar.active && bar.alpha <= 0.0f) return;
  const int halfHeight = static_cast<int>(bar.alpha * 12);
  // DrawAnnounce passes the bar's own offset; DrawNotice passes its caller's, so the notice bar's
  // stored yOffset plays no part in drawing.
  const int centreY = 585 + yOffset;
  SetBlendMode(BLEND_ALPHA, 128);
  DrawRectangle(0, centreY - halfHeight, 800, centreY + halfHeight, MakeColorCode(0, 0, 0), 1);
  SetBlendMode(BLEND_NONE, 255);
  const int y = centreY - 10;
  if (bar.alpha >= 1.0f) {
    DrawTextWithFont(TextX(bar, static_cast<int>(bar.text.size())), y, NarrowForDrawing(bar.shown).c_str(),
                     MakeColorCode(255, 255, 255), gAnnounce.font, MakeColorCode(64, 64, 96));
  }
  SetBlendMode(BLEND_ALPHA, static_cast<int>(bar.alpha * 255));
  DrawIcons(bar, y);
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

// Fills from the last digit back: 1234 with count 3 gives 2, 3, 4. Only the type and the digits
// are set; a count of 0 or less sets none.
void SetAnnounceDigits(AnnounceParams* params, int number, int count) {
  params->type = ANNOUNCE_TYPE_DIGITS;
  params->digitCount = count < ANNOUNCE_MAX_DIGITS ? count : ANNOUNCE_MAX_DIGITS;
  for (int i = params->digitCount - 1; i >= 0; --i) {
    params->digits[i] = number % 10;
    number /= 10;
  }
}

// Replaces whatever the bar shows at once; there is no queue for this bar.
bool ShowAnnounce(const char* key, const AnnounceParams* params) { return StartBarText(&gAnnounce, key, params); }

void UpdateAnnounce() { UpdateBar(&gAnnounce); }

void DrawAnnounce() { DrawBar(gAnnounce, gAnnounce.yOffset); }

namespace {

// Busy until fully faded out, so the next notice waits for the fade-out to end.
bool NoticeBarBusy() { return gNotice.active != 0 || gNotice.alpha > 0.0f; }

// The text the notice shows; empty when its key has none.
std::wstring NoticeText(const WaitingNotice& notice) {
  const auto found = gAnnounce.texts.find(notice.key);
  if (found == gAnnounce.texts.end()) return std::wstring();
  std::wstring text = found->second;
  FillAnnouncePlaceholders(&text, &notice.params);
  if (!notice.detail.empty()) text += L": " + notice.detail;
  return text;
}

// StartBarText sets the layout and the plain text; the text is then replaced with the one that
// carries the detail.
bool StartNotice(const WaitingNotice& notice) {
  if (!StartBarText(&gNotice, notice.key.c_str(), &notice.params)) return false;
  gNotice.text = NoticeText(notice);
  return true;
}

// Only key, detail, type and, for type 2, the first digitCount digits (at most 8) are compared;
// ShowNotice gives every notice the same layout.
bool SameNotice(const WaitingNotice& a, const WaitingNotice& b) {
  if (a.key != b.key || a.detail != b.detail || a.params.type != b.params.type) return false;
  if (a.params.type != ANNOUNCE_TYPE_DIGITS) return true;
  if (a.params.digitCount != b.params.digitCount) return false;
  for (int i = 0; i < a.params.digitCount && i < ANNOUNCE_MAX_DIGITS; ++i) {
    if (a.params.digits[i] != b.params.digits[i]) return false;
  }
  return true;
}

// Already on the bar, or already waiting: a failure met again before the
// player could read it says nothing new.
bool NoticeAlreadyTold(const WaitingNotice& notice) {
  for (const WaitingNotice& waiting : gWaitingNotices) {
    if (SameNotice(waiting, notice)) return true;
  }
  // The showing notice is compared by its text, so this part needs the texts loaded; before then
  // only the queue is checked.
  return gNotice.active != 0 && !gAnnounce.texts.empty() && NoticeText(notice) == gNotice.text;
}

// A successful start makes the bar busy and ends the loop. A notice whose key has no text fails to
// start and is dropped, and the next is tried in the same call.
void StartWaitingNotices() {
  while (!gAnnounce.texts.empty() && !NoticeBarBusy() && !gWaitingNotices.empty()) {
    // Copied before pop_front, which destroys the front element.
    const WaitingNotice next = gWaitingNotices.front();
    gWaitingNotices.pop_front();
    StartNotice(next);
  }
}

}  // namespace

// The caller's params give only the type and digits; the layout is always the notice's. A null key
// returns false and queues nothing.
bool ShowNotice(const char* key, const AnnounceParams* digits, const std::string& detail) {
  if (!key) return false;
  WaitingNotice notice{key, digits ? *digits : AnnounceParams{}, Utf8ToWide(detail)};
  AnnounceParams& params = notice.params;
  params.yOffset = NOTICE_Y_OFFSET;
  params.align = ANNOUNCE_ALIGN_LEFT;
  params.iconFlags = 0;
  params.duration = NOTICE_DURATION;
  params.shiftIcons = 0;
  if (!digits) params.type = ANNOUNCE_TYPE_PLAIN;
  // Starts any older waiting notice first, so it takes a free bar before this one, which then
  // queues behind it.
  StartWaitingNotices();
  if (!gAnnounce.texts.empty() && !NoticeBarBusy()) return StartNotice(notice);
  if (!NoticeAlreadyTold(notice)) gWaitingNotices.push_back(notice);
  return false;
}

void UpdateNotice() {
  UpdateBar(&gNotice);
  StartWaitingNotices();
}

void DrawNotice(int yOffset) { DrawBar(gNotice, yOffset); }

// Handles are deleted only when not -1 and then set to -1, so a second call deletes nothing.
// gAnnounce keeps its visibility and layout; with no texts left, any ShowAnnounce fails.
void FreeAnnounce() {
  gNotice = AnnounceState{};
  gWaitingNotices.clear();
  gAnnounce.texts.clear();
  gAnnounce.text.clear();
  gAnnounce.shown.clear();
  gAnnounce.position = 0;
  if (gAnnounce.font != -1) DeleteHandle(gAnnounce.font);
  if (gAnnounce.iconImage != -1) DeleteHandle(gAnnounce.iconImage);
  gAnnounce.font = -1;
  gAnnounce.iconImage = -1;
}
