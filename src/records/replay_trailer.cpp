// The text trailer after a replay's words: what the file holds, for a person
// who opens it. Written as the original system wrote it: code page 932 with
// CR LF line ends, so files move between systems unchanged.
#include <cstdarg>
#include <cwchar>
#include <string>

#include "platform/text_codec.h"
#include "records/formation_facts.h"
#include "records/replay_file.h"

namespace {

const wchar_t kVersionText[] = L"Skyvelle - Vortane!! 1.4";
const wchar_t* const kModeNames[] = {L"なし", L"アーケード", L"攻略モード"};
const wchar_t* const kDifficultyNames[] = {L"イージー", L"ノーマル", L"ハード", L"スーパー"};
const wchar_t* const kStyleNames[] = {L"なし", L"オーソドックス", L"アグレッシブ", L"ディフェンシブ", L"マニアック"};

template <size_t N>
const wchar_t* NameAt(const wchar_t* const (&names)[N], int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < N ? names[index] : L"";
}

std::wstring Format(const wchar_t* format, ...) {
  wchar_t buffer[512];
  va_list args;
  va_start(args, format);
  int length = std::vswprintf(buffer, 512, format, args);
  va_end(args);
  return length < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(length));
}

// Text-mode output: every line feed is written as CR LF.
std::string ToStoredText(const std::wstring& text) {
  std::string narrow = WideToCp932(text);
  std::string stored;
  stored.reserve(narrow.size() + narrow.size() / 16);
  for (char c : narrow) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

}  // namespace

std::string BuildReplayTrailer(const ReplayHeader& header, const std::string& writeTime) {
  std::wstring text;
  text += L"-FILE INFO.\n";
  text += Format(L"■Version:\t%ls\n", kVersionText);
  text += L"■Time:\t\t" + Utf8ToWide(writeTime) + L"\n";
  text += L"-GAME INFO.\n";
  text += Format(L"■GameMode:\t%ls\n", NameAt(kModeNames, header.mode));
  // The difficulty line carries the mode's label too; readers of old files expect it.
  text += Format(L"■GameMode:\t%ls\n", NameAt(kDifficultyNames, header.difficulty));
  text += Format(L"■Style:\t%ls\n", NameAt(kStyleNames, header.style));
  const wchar_t* const formationLabels[3] = {L"■FormationA:\t", L"■FormationB:\t", L"■FormationC:\t"};
  for (int i = 0; i < 3; ++i) text += formationLabels[i] + FormationDisplayName(header.formations[i]) + L"\n";
  text += Format(L"■TotalScore:\t%10d point\n", header.totalScore);
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    if (header.wordCounts[slot] <= 0) continue;
    text += Format(L"―Stage%d:\tScore%10d point\t %4d chain\n", slot, header.stages[slot].score,
                   header.stages[slot].maxChain);
  }
  text += L"\n" + std::wstring(75, L'-') + L"\n";
  text +=
      L"※注意　：このファイルを保存し直すとデータが破損する場合があります。\n"
      L"　　　　　テキストエディタ等による編集は行わないでください。\n";
  return ToStoredText(text);
}
