// The records that live for one run: its replay record and input words, the
// result screen, the tally's outcome and the stage scores, and the saves the
// stage's end still owes. The run start owns them (StartRunRecords).
#include "records/run_records.h"

#include "app/run_settings.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/save_files.h"

ReplayHeader gReplayHeader;
ReplayInputLists gReplayInput;

ResultScreen gResultScreen;
TallyOutcome gTallyOutcome = {RANKING_NOT_PLACED};
std::vector<StageScoreRow> gStageScoreList;
uint8_t gConquestSavePending;
uint8_t gReplaySavePending;

namespace {

void StartResultRecords() {
  gResultScreen = ResultScreen{};
  gTallyOutcome = TallyOutcome{RANKING_NOT_PLACED};
  gStageScoreList.clear();
  gConquestSavePending = 0;
  gReplaySavePending = 0;
}

}  // namespace

void ResetRunRecords() {
  gRunSettings = RunSettings{};
  gReplayHeader = ReplayHeader{};
  for (std::vector<uint16_t>& words : gReplayInput) words.clear();
  StartResultRecords();
}

void StartRunRecords() { StartResultRecords(); }

void ResetResultScreenForStage() {
  gConquestSavePending = 0;
  gReplaySavePending = 0;
  gResultScreen.active = 0;
}
