// Damaged stored records are shown as the game shows them (an empty place, an
// empty slot, a replay left out of the list) and kept as they are; the player
// is told so: one stderr line for each damaged file or entry as it is read,
// and one notice on the notice bar when a page that shows them first opens.
#pragma once

#include <string>

enum DamagedRecordKind {
  DAMAGED_RANKINGS,
  DAMAGED_SETTING_SLOTS,
  DAMAGED_CONQUEST_SAVES,
  DAMAGED_REPLAYS,
  DAMAGED_RECORD_KINDS,
};

// One stderr line: "<prefix>: <file> <what>".
void TellDamagedRecord(const char* prefix, const std::wstring& gamePath, const std::string& what);
// The notice of the kind, once a run, when `damaged` says its page shows
// damaged records.
void TellDamagedOnPage(DamagedRecordKind kind, bool damaged);
// Every notice may be shown again (a new run of the records).
void ResetDamagedNotices();
