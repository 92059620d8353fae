// Conversation scripts: a list of actions, each naming the portraits on
// screen and one balloon text. The file is read as tokens at the top level
// and inside actions, as whole key lines inside stand blocks, and as four
// fixed key reads plus one text line inside text blocks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/kit.h"
#include "presentation/conversation.h"

namespace {

constexpr wchar_t kLineBreakMark = L'\xFF20';  // full-width commercial at
constexpr int kWrapWidth = 300;                // balloon line, pixels
constexpr int kCharWidth = 12;
// Bounds far above what a script of the game holds, so that a damaged or
// hostile script costs little memory and no drawing arithmetic overflows.
constexpr int32_t kMaxPosition = 4096;  // pixels either way of the screen
constexpr size_t kMaxStandsPerAction = 32;
constexpr size_t kMaxActions = 1024;

// Reads the next token into `token`; false at the end of the file (the
// buffer is then emptied, so no caller loops on a stale token).
bool ReadToken(int file, wchar_t* token) {
  if (ScanFileFormatted(file, L"%s\n", token) == 1) return true;
  token[0] = L'\0';
  return false;
}

bool IsSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

// Matches "<key> = <value>" at the start of the line (white space around the
// "=" optional) and returns the value's start, or null.
const wchar_t* MatchKey(const wchar_t* line, const wchar_t* key) {
  const size_t length = std::wcslen(key);
  if (std::wcsncmp(line, key, length) != 0) return nullptr;
  const wchar_t* p = line + length;
  while (*p && IsSpace(*p)) ++p;
  if (*p != L'=') return nullptr;
  ++p;
  while (*p && IsSpace(*p)) ++p;
  return p;
}

// A word value: up to white space, at most 255 characters. False when empty.
bool WordValue(const wchar_t* line, const wchar_t* key, wchar_t* out) {
  const wchar_t* p = MatchKey(line, key);
  if (!p || !*p) return false;
  int n = 0;
  while (*p && !IsSpace(*p)) {
    if (n < CONV_TEXT_CAPACITY - 1) out[n++] = *p;
    ++p;
  }
  out[n] = L'\0';
  return true;
}

// A decimal value with an optional sign. False when no digit follows.
bool IntValue(const wchar_t* line, const wchar_t* key, int32_t* out) {
  const wchar_t* p = MatchKey(line, key);
  if (!p) return false;
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  if (*p < L'0' || *p > L'9') return false;
  long long value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    if (value < 10000000000LL) value = value * 10 + (*p - L'0');
  }
  value = std::min<long long>(value, INT32_MAX);  // past the range: its nearest end
  *out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

int32_t ClampPosition(int32_t value) { return std::clamp(value, -kMaxPosition, kMaxPosition); }

bool IsYes(const wchar_t* value) { return std::wcscmp(value, L"あり") == 0; }

void SetStandAction(const wchar_t* value, int32_t* action) {
  if (std::wcscmp(value, L"登場") == 0) *action = STAND_ENTER;
  else if (std::wcscmp(value, L"退場") == 0) *action = STAND_EXIT;
  else if (std::wcscmp(value, L"据置") == 0) *action = STAND_KEEP;
}

void SetBalloonType(const wchar_t* value, int32_t* balloon) {
  if (std::wcscmp(value, L"通常") == 0) *balloon = SPEECH_NORMAL;
  else if (std::wcscmp(value, L"怒声") == 0) *balloon = SPEECH_SHOUT;
  else if (std::wcscmp(value, L"思案") == 0) *balloon = SPEECH_THINK;
}

// A "uid" line takes the figure of that uid out of the working set and
// continues from it, dropping what earlier lines of the block had set.
void TakeFigure(std::vector<ConversationStand>* working, ConversationStand* stand) {
  for (auto it = working->begin(); it != working->end(); ++it) {
    if (it->uid != stand->uid) continue;
    *stand = *it;
    working->erase(it);
    return;
  }
}

// Applies one key line; the keys are tried in a fixed order and the first
// whose value converts decides.
void ApplyStandLine(const wchar_t* line, ConversationStand* stand, std::vector<ConversationStand>* working) {
  wchar_t word[CONV_TEXT_CAPACITY];
  int32_t number = 0;
  if (IntValue(line, L"uid", &number)) {
    stand->uid = number;
    TakeFigure(working, stand);
  } else if (WordValue(line, L"action", word)) {
    SetStandAction(word, &stand->action);
  } else if (WordValue(line, L"file", word)) {
    std::wcscpy(stand->file, word);
  } else if (WordValue(line, L"speek", word)) {
    stand->speaking = std::wcscmp(word, L"はい") == 0 ? 1 : 0;
  } else if (WordValue(line, L"turn", word)) {
    stand->turn = IsYes(word) ? 1 : 0;
  } else if (WordValue(line, L"trans", word)) {
    stand->trans = IsYes(word) ? 1 : 0;
  } else if (IntValue(line, L"slide", &number)) {
    stand->slide = ClampPosition(number);
  } else if (IntValue(line, L"posX", &number)) {
    stand->posX = ClampPosition(number);
  } else if (IntValue(line, L"posY", &number)) {
    stand->posY = ClampPosition(number);
  }
}

// Key lines up to a line that is exactly "</stand>"; the stand joins the end
// of the working set. An unfinished block at the end of the file still joins.
void ReadStandBlock(int file, std::vector<ConversationStand>* working) {
  ConversationStand stand = {};
  wchar_t line[CONV_TEXT_CAPACITY];
  while (ReadFileLine(file, line, CONV_TEXT_CAPACITY) == 0) {
    if (std::wcscmp(line, L"</stand>") == 0) break;
    ApplyStandLine(line, &stand, working);
  }
  if (working->size() < kMaxStandsPerAction) working->push_back(stand);
}

void ReadTextBlock(int file, ConversationAction* action) {
  wchar_t word[CONV_TEXT_CAPACITY] = L"";
  if (ScanFileFormatted(file, L"type\t= %s\n", word) == 1) SetBalloonType(word, &action->balloon);
  word[0] = L'\0';
  if (ScanFileFormatted(file, L"turn\t= %s\n", word) == 1) action->balloonTurn = IsYes(word) ? 1 : 0;
  ScanFileFormatted(file, L"posX\t= %d\n", &action->posX);
  ScanFileFormatted(file, L"posY\t= %d\n", &action->posY);
  action->posX = ClampPosition(action->posX);
  action->posY = ClampPosition(action->posY);
  wchar_t line[CONV_TEXT_CAPACITY] = L"";
  if (ReadFileLine(file, line, CONV_TEXT_CAPACITY) != 0) line[0] = L'\0';
  std::wstring text(line);
  for (wchar_t& c : text) {
    if (c == kLineBreakMark) c = L'\n';
  }
  action->text = WrapConversationText(text);
}

// The figures of the previous action carry over, dimmed and still, unless
// they left in it.
std::vector<ConversationStand> CarriedOverStands() {
  std::vector<ConversationStand> working;
  if (gConversation.actions.empty()) return working;
  for (const ConversationStand& previous : gConversation.actions.back().stands) {
    if (previous.action == STAND_EXIT) continue;
    ConversationStand stand = previous;
    stand.action = STAND_KEEP;
    stand.trans = 0;
    stand.slide = 0;
    stand.speaking = 0;
    working.push_back(stand);
  }
  return working;
}

// Drops the blank a word carried from before it, once the word starts a line.
void DropLeadingBlank(std::wstring* word, int* wordWidth) {
  if (word->empty() || (*word)[0] != L' ') return;
  word->erase(0, 1);
  *wordWidth -= kCharWidth;
}

}  // namespace

void ReadConversationAction(int file, wchar_t* token) {
  ConversationAction action;
  action.balloon = SPEECH_NONE;
  action.balloonTurn = 0;
  action.posX = 0;
  action.posY = 0;
  std::vector<ConversationStand> working = CarriedOverStands();
  bool more = ReadToken(file, token);
  while (more && std::wcscmp(token, L"</act>") != 0) {
    if (std::wcscmp(token, L"<stand>") == 0) ReadStandBlock(file, &working);
    else if (std::wcscmp(token, L"<text>") == 0) ReadTextBlock(file, &action);
    // Any other token inside an action is skipped.
    more = ReadToken(file, token);
  }
  // An action cut off by the end of the file is kept as far as it was read.
  action.stands = std::move(working);
  gConversation.actions.push_back(std::move(action));
  if (more) ReadToken(file, token);
}

bool ReadConversationScript(const wchar_t* name) {
  wchar_t path[CONV_TEXT_CAPACITY];
  if (std::swprintf(path, CONV_TEXT_CAPACITY, L"conv\\%ls", name ? name : L"") < 0) return false;
  const int file = OpenFileForRead(path, 0);
  if (file == 0) return false;
  wchar_t token[CONV_TEXT_CAPACITY] = L"";
  bool more = ReadToken(file, token);
  // Actions past the bound are left unread, as if the script ended there.
  while (more && std::wcscmp(token, L"[EOF]") != 0 && gConversation.actions.size() < kMaxActions) {
    if (std::wcscmp(token, L"<act>") == 0) {
      ReadConversationAction(file, token);
      more = token[0] != L'\0';
    } else {
      more = ReadToken(file, token);
    }
  }
  DeleteHandle(file);
  return true;
}

void LoadConversationPortraits() {
  for (const ConversationAction& action : gConversation.actions) {
    for (const ConversationStand& stand : action.stands) {
      const std::wstring name(stand.file);
      if (gConversation.portraits.count(name) != 0) continue;
      wchar_t path[CONV_TEXT_CAPACITY];
      // A name too long for the path buffer counts as a failed load.
      const int written = std::swprintf(path, CONV_TEXT_CAPACITY, L".\\model\\CONV\\%ls", stand.file);
      gConversation.portraits[name] = written < 0 ? -1 : LoadImageFile(path, 0);
    }
  }
}

std::wstring WrapConversationText(const std::wstring& text) {
  std::wstring output;
  std::wstring word;
  int wordWidth = 0;
  int lineWidth = 0;
  for (wchar_t c : text) {
    if (c == L'\r') c = L' ';
    bool broke = false;
    if (c == L' ') {
      output += word;
      lineWidth += wordWidth;
      word.clear();
      wordWidth = 0;
    }
    if (wordWidth + kCharWidth >= kWrapWidth) {
      output += word;
      output += L'\n';
      lineWidth = 0;
      word.clear();
      wordWidth = 0;
      broke = true;
    }
    if (lineWidth + kCharWidth + wordWidth >= kWrapWidth) {
      output += L'\n';
      lineWidth = 0;
      broke = true;
    }
    word += c;
    wordWidth += kCharWidth;
    if (broke) DropLeadingBlank(&word, &wordWidth);
  }
  if (lineWidth + kCharWidth + wordWidth >= kWrapWidth) {
    output += L'\n';
    DropLeadingBlank(&word, &wordWidth);
  }
  return output + word;
}
