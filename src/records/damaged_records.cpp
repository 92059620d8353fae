#include "records/damaged_records.h"

#include <cstdio>

#include "app/announce.h"
#include "platform/paths.h"

namespace {

const char* const kNoticeKeys[DAMAGED_RECORD_KINDS] = {
    "ANNOUNCE_DAMAGED_RANKING",
    "ANNOUNCE_DAMAGED_SLOT",
    "ANNOUNCE_DAMAGED_SAVE",
    "ANNOUNCE_DAMAGED_REPLAY",
};
// Once a run: the page is opened again and again, and the records stay as
// they were read.
bool gNoticeTold[DAMAGED_RECORD_KINDS] = {};

}  // namespace

void TellDamagedRecord(const char* prefix, const std::wstring& gamePath, const std::string& what) {
  std::fprintf(stderr, "%s: %s %s\n", prefix, MapGamePath(gamePath).c_str(), what.c_str());
}

void TellDamagedOnPage(DamagedRecordKind kind, bool damaged) {
  if (kind < 0 || kind >= DAMAGED_RECORD_KINDS || !damaged || gNoticeTold[kind]) return;
  gNoticeTold[kind] = true;
  ShowNotice(kNoticeKeys[kind], nullptr);
}

void ResetDamagedNotices() {
  for (bool& told : gNoticeTold) told = false;
}
