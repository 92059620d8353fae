// Replays: the run record (header and one input word list per stage slot)
// and its file "zuli2_NNN.rpl" in the save folder's "replay" folder: the
// 688-byte header, the words, then a text trailer no reader uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app/run_settings.h"
#include "records/stage_start_state.h"

constexpr int REPLAY_VERSION = 1300;
constexpr int REPLAY_NUMBER_COUNT = 1000;  // zuli2_000 .. zuli2_999
constexpr int REPLAY_PATH_CAPACITY = 260;

// 688 bytes as stored; also the run record of the running game.
struct ReplayHeader {
  int32_t valid;    // 1
  int32_t version;  // 1300; listed when version / 100 is 13
  int32_t name[NAME_LENGTH];
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t formations[3];  // all three 21 when one of the chosen ids is 21
  int32_t mode;           // GameMode
  int32_t difficulty;     // Difficulty
  int32_t control;        // formation-change mode 0..2
  uint8_t slow;
  uint8_t padding1[3];
  int32_t style;  // PlayStyle 1..4
  uint8_t skipDialogue;
  uint8_t padding2[3];
  int32_t wordCounts[STAGE_SLOT_COUNT];
  StageStartState stages[STAGE_SLOT_COUNT];
  int32_t totalScore;  // sum of the recorded slots' scores, set when written
};

constexpr size_t REPLAY_HEADER_BYTES = 688;

// The ten input word lists of the run record, one per stage slot.
using ReplayInputLists = std::vector<uint16_t>[STAGE_SLOT_COUNT];

extern ReplayHeader gReplayHeader;
extern ReplayInputLists gReplayInput;

// Playback input: the word at gStage.stageFrame of slot gRun.stageIndex, 0 past the end.
uint16_t GetReplayInputWord();

// The first free "zuli2_NNN.rpl" from number `from` on (no file of that name
// exists); writes the path and returns the number, or -1 (path untouched)
// when all the numbers left exist or the path would not fit.
int FindFreeReplayName(wchar_t path[REPLAY_PATH_CAPACITY], int from = 0);
// Writes the header (its date and total score are filled in) and the words
// of gReplayInput, then the trailer. Never replaces an existing file.
bool WriteReplayFile(const wchar_t* path, ReplayHeader* header);
// A replay of one stage slot: the other slots' words are left out.
bool SaveStageReplay(const wchar_t* path, const ReplayHeader* header, int slot);
// Stage exit's write of the replay the player asked for: the whole run
// record, or only `slot` when `oneStage`, under the first free name; a name
// that turns out taken moves it to the next. The notice bar tells the file
// saved, or why no replay was saved. The number written, or -1.
int SaveRequestedReplay(bool oneStage, int slot);
// Loads a replay into gReplayHeader and gReplayInput; false (and the run
// record unchanged) when the file cannot be read or does not pass
// IsReplayHeaderPlayable and the word-count check.
bool LoadReplayFile(const wchar_t* path);

// Writes a whole run record (header, lists) to a file.
bool WriteReplayRecord(const wchar_t* path, ReplayHeader* header, const ReplayInputLists& lists);
// The whole file image of a run record written at `writeTime` (local time;
// null leaves the header's date and the trailer's time empty): fills in the
// header's date and total score.
std::vector<uint8_t> BuildReplayFileBytes(ReplayHeader* header, const ReplayInputLists& lists,
                                          const std::tm* writeTime);

// ---- byte images ------------------------------------------------------------
std::vector<uint8_t> EncodeReplayHeader(const ReplayHeader& header);
// False when fewer than 688 bytes are given.
bool DecodeReplayHeader(const uint8_t* bytes, size_t size, ReplayHeader* header);
// Header and words as stored, without the trailer.
std::vector<uint8_t> EncodeReplayBody(const ReplayHeader& header, const ReplayInputLists& lists);
// The text trailer in code page 932 with CR LF line ends; `writeTime` is the
// asctime text of the write time, with its newline.
std::string BuildReplayTrailer(const ReplayHeader& header, const std::string& writeTime);
// Parses a whole replay file image. False for anything the game would not
// have written: a short header, a header IsReplayHeaderPlayable refuses, or
// word counts that the bytes after the header cannot hold.
bool DecodeReplayFile(const uint8_t* bytes, size_t size, ReplayHeader* header, ReplayInputLists* lists);

// The header checks of a listed or loaded replay: valid 1, version 13xx,
// mode, difficulty, style, control, slow and skip flags, formation ids and
// name codes in range, word counts not negative and only in slots 1..5 (at
// least one), and the recorded slots' start values in range.
bool IsReplayHeaderPlayable(const ReplayHeader& header);
// The bytes the header's word counts take after it (counts taken as not negative).
uint64_t ReplayWordBytes(const ReplayHeader& header);
