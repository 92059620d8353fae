// The replay pages: the list of replay files found at menu entry with the
// chosen file's details, the list of its recorded stages, and the notice
// shown when no replay could be listed. Choosing a stage reads the file again
// and starts its playback.
#include <algorithm>

#include "app/run_settings.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "play/run_state.h"
#include "records/replay_file.h"

namespace {

constexpr int kRestartLoop = BGM_FLAG_RESTART | BGM_FLAG_LOOP;

int FileCount() { return static_cast<int>(gMenu.replayHeaders.size()); }

void LeaveToMainMenu(int sound) {
  SetMenuState(MENU_MAIN);
  RequestBgm(BGM_TITLE, kRestartLoop);
  AnnounceMainMenuItem();
  PlaySe(sound);
}

// The recorded stages of the chosen file, in increasing order.
void ListRecordedStages() {
  gMenu.replayStages.clear();
  const ReplayHeader& header = gMenu.replayHeaders[static_cast<size_t>(gMenu.replayFileCursor)];
  for (int stage = 0; stage < STAGE_SLOT_COUNT; ++stage) {
    if (header.wordCounts[stage] > 0) gMenu.replayStages.push_back(stage);
  }
}

void MoveFileCursor(int step) {
  gMenu.replayFileCursor = Wrap(gMenu.replayFileCursor + step, FileCount());
  gMenu.replayDetailSlide = SLIDE_START;
  PlaySe(SE_CURSOR);
}

void UpdateFileList() {
  if (FileCount() == 0) {
    ResumeReplayPages();
    return;
  }
  gMenu.replayFileCursor = Wrap(gMenu.replayFileCursor, FileCount());
  if (Pressed(INPUT_UP)) MoveFileCursor(-1);
  if (Pressed(INPUT_DOWN)) MoveFileCursor(1);
  if (Pressed(INPUT_CANCEL)) {
    LeaveToMainMenu(SE_CANCEL);
  } else if (Pressed(INPUT_ACCEPT)) {
    ListRecordedStages();
    if (gMenu.replayStages.empty()) {  // nothing recorded to play
      PlaySe(SE_ERROR);
      return;
    }
    SetMenuState(MENU_REPLAY_STAGES);
    gMenu.replayStageCursor = 0;
    AnnounceReplayPage();
    PlaySe(SE_DECIDE);
    gMenu.stageSlide = SLIDE_START;
  }
}

// Reads the chosen file again (it may have changed or gone since the list was
// made) and starts the playback only when it still holds the chosen stage.
void LaunchChosenStage() {
  const int stage = gMenu.replayStages[static_cast<size_t>(gMenu.replayStageCursor)];
  const std::wstring& path = gMenu.replayPaths[static_cast<size_t>(gMenu.replayFileCursor)];
  if (!LoadReplayFile(path.c_str()) || gReplayHeader.wordCounts[stage] <= 0) {
    PlaySe(SE_ERROR);
    return;
  }
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = stage;
  StartMenuLeave(MENU_TARGET_RUN);
}

void UpdateStageList() {
  const int last = static_cast<int>(gMenu.replayStages.size()) - 1;
  const bool fileOff = gMenu.replayFileCursor < 0 || gMenu.replayFileCursor >= FileCount();
  if (last < 0 || fileOff || gMenu.replayStageCursor < 0 || gMenu.replayStageCursor > last) {
    ResumeReplayPages();
    return;
  }
  if (Pressed(INPUT_UP) && gMenu.replayStageCursor > 0) {
    --gMenu.replayStageCursor;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_DOWN) && gMenu.replayStageCursor < last) {
    ++gMenu.replayStageCursor;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_REPLAY_FILES);
    AnnounceReplayPage();
    PlaySe(SE_CANCEL);
  } else if (Pressed(INPUT_ACCEPT)) {
    LaunchChosenStage();
  }
}

void UpdateNoReplayNotice() {
  if (Pressed(INPUT_ACCEPT) || Pressed(INPUT_CANCEL)) LeaveToMainMenu(SE_ERROR);
}

}  // namespace

void SortReplayFiles() {
  std::vector<size_t> order(gMenu.replayPaths.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](size_t a, size_t b) { return gMenu.replayPaths[a] < gMenu.replayPaths[b]; });
  std::vector<ReplayHeader> headers;
  std::vector<std::wstring> paths;
  for (size_t i : order) {
    headers.push_back(gMenu.replayHeaders[i]);
    paths.push_back(gMenu.replayPaths[i]);
  }
  gMenu.replayHeaders.swap(headers);
  gMenu.replayPaths.swap(paths);
}

void ResumeReplayPages() {
  if (gMenu.replayHeaders.empty()) {
    SetMenuState(MENU_NO_REPLAYS);
    gMenu.noReplaySlide = SLIDE_START;
    AnnounceReplayPage();
    return;
  }
  if (gMenu.replayFileCursor < 0 || gMenu.replayFileCursor >= FileCount()) gMenu.replayFileCursor = FileCount() - 1;
  ListRecordedStages();
  const int count = static_cast<int>(gMenu.replayStages.size());
  if (gMenu.replayStageCursor >= count) gMenu.replayStageCursor = count - 1;
  if (gMenu.replayStageCursor < 0) gMenu.replayStageCursor = 0;
  SetMenuState(count > 0 ? MENU_REPLAY_STAGES : MENU_REPLAY_FILES);
  AnnounceReplayPage();
}

void UpdateReplayPage() {
  switch (gMenu.state) {
    case MENU_REPLAY_FILES: UpdateFileList(); break;
    case MENU_REPLAY_STAGES: UpdateStageList(); break;
    default: UpdateNoReplayNotice(); break;
  }
}
