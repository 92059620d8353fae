/*
 * Finds and reports problems with the game's own files at start-up and afterwards.
 * FindArchiveProblems and AppendFailedLoads gather one line per problem, and TellStartupProblems
 * prints each on stderr and shows them in one message box. TellFailedModels and TellFontProblem
 * report through stderr and the notice bar. A data folder present on disk takes its archive's
 * place, so the .dat file is opened only when the folder is missing. AppendFailedLoads needs the
 * caller to take FailedKitLoads' size before its loads and pass it as `mark`.
 */
#include "app/asset_check.h"

#include <cstdio>

#include "app/announce.h"
#include "archive/archive_manager.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/load_log.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace {

// The archives the game reads, and what it lacks without each.
struct ArchiveNeed {
  const wchar_t* name;
  const wchar_t* holds;
};
// Problems are listed in this table's order.
const ArchiveNeed kArchives[] = {
    {L"model", L"pictures"},
    {L"se", L"sound effects"},
    {L"bgm", L"music"},
    {L"conv", L"conversations"},
    {L"add", L"trophy and heads-up pictures"},
};

constexpr size_t kLinesInMessageBox = 8;

std::wstring DataFolder(const ArchiveNeed& need) { return std::wstring(L".\\") + need.name; }

}  // namespace

std::vector<std::wstring> DataFolders() {
  std::vector<std::wstring> folders;
  for (const ArchiveNeed& need : kArchives) folders.push_back(DataFolder(need));
  return folders;
}

std::vector<std::wstring> FindArchiveProblems() {
  std::vector<std::wstring> problems;
  for (const ArchiveNeed& need : kArchives) {
    const std::wstring folder = DataFolder(need);
    if (FileExists(folder)) continue;  // loose files take the archive's place
    const std::wstring archive = folder + L".dat";
    // A result of 0 counts as an archive that opens; any other result is reported.
    if (CheckArchiveFile(archive.c_str()) == 0) continue;
    problems.push_back(L"cannot open " + GetWorkingFolder() + L"/" + need.name +
                       L".dat (missing or damaged): the game has no " + need.holds);
  }
  return problems;
}

void AppendFailedLoads(size_t mark, std::vector<std::wstring>* problems) {
  const std::vector<std::wstring>& failed = FailedKitLoads();
  // A mark at or past the record's size adds nothing.
  for (size_t i = mark; i < failed.size(); ++i) problems->push_back(L"cannot load " + failed[i]);
}

void TellStartupProblems(const std::vector<std::wstring>& problems) {
  if (problems.empty()) return;
  std::wstring box = L"Some of the game's files are missing or damaged:\n";
  for (size_t i = 0; i < problems.size(); ++i) {
    std::fprintf(stderr, "start: %s\n", WideToUtf8(problems[i]).c_str());
    if (i < kLinesInMessageBox) box += L"\n" + problems[i];
  }
  if (problems.size() > kLinesInMessageBox) {
    // With 11 problems, 8 are listed and the box ends "... and 3 more".
    box += L"\n... and " + std::to_wstring(problems.size() - kLinesInMessageBox) + L" more (see the terminal)";
  }
  box += L"\n\nReinstall the game to restore them.";
  ShowErrorMessageBox(box.c_str());
}

void TellFailedModels() {
  const std::vector<FailedModelLoad> failed = TakeFailedModelLoads();
  if (failed.empty()) return;
  for (const FailedModelLoad& model : failed) {
    std::fprintf(stderr, "model: %s could not be loaded: %s\n", MapGamePath(model.path).c_str(), model.reason.c_str());
  }
  std::string detail = MapGamePath(failed.front().path);
  // Three failed models give the first path followed by " and 2 more".
  if (failed.size() > 1) detail += " and " + std::to_string(failed.size() - 1) + " more";
  // Goes through the notice queue: it waits while another notice shows and is dropped when the
  // same one already waits or shows.
  ShowNotice("ANNOUNCE_MODEL_NOT_LOADED", nullptr, detail);
}

void TellFontProblem() {
  const std::wstring problem = GetRenderBackend()->FontProblem();
  if (problem.empty()) return;
  std::fprintf(stderr, "text: %s\n", WideToUtf8(problem).c_str());
  ShowNotice("ANNOUNCE_FONT_MISSING", nullptr);
}
