// The replay page's list: every "*.rpl" in the replay folder whose header the
// game could have written.
#include "records/replay_list.h"

#include <set>

#include "app/save_folder.h"
#include "app/stored_file.h"
#include "platform/plain_find.h"
#include "records/damaged_records.h"

namespace {

int gDamagedReplays = 0;
// The list is made each time the menu opens: a damaged file is told once.
std::set<std::wstring> gToldDamaged;

// The header of a replay the game could play; false for a damaged file or
// one of another version.
bool ReadListedHeader(const std::wstring& path, uint64_t fileSize, ReplayHeader* header) {
  std::vector<uint8_t> bytes;
  if (ReadStoredFile(path, REPLAY_HEADER_BYTES, &bytes) != StoredRead::kLoaded) return false;
  if (!DecodeReplayHeader(bytes.data(), bytes.size(), header) || !IsReplayHeaderPlayable(*header)) return false;
  // A file cut short after its header would be refused when chosen.
  return fileSize >= REPLAY_HEADER_BYTES && ReplayWordBytes(*header) <= fileSize - REPLAY_HEADER_BYTES;
}

void CountDamaged(const std::wstring& path) {
  ++gDamagedReplays;
  if (!gToldDamaged.insert(path).second) return;
  TellDamagedRecord("replay", path, "is damaged (or of another version); it is not listed and its data is kept");
}

}  // namespace

bool ListReplayFiles(std::vector<ReplayHeader>* headers, std::vector<std::wstring>* paths) {
  headers->clear();
  paths->clear();
  gDamagedReplays = 0;
  if (gSaveDir.empty()) return false;
  const std::wstring folder = gSaveDir + L"\\replay\\";
  FileFindInfo info;
  PlainFileSearch* search = FindFirstPlainFile(folder + L"*.rpl", &info);
  if (!search) return false;
  do {
    if (info.isDirectory) continue;
    std::wstring path = folder + info.name;
    // The menu keeps paths of 260 characters; a longer one is left out
    // rather than cut into another file's name.
    if (path.size() >= REPLAY_PATH_CAPACITY) continue;
    ReplayHeader header{};
    if (!ReadListedHeader(path, info.size, &header)) {
      CountDamaged(path);
      continue;
    }
    headers->push_back(header);
    paths->push_back(path);
  } while (headers->size() < static_cast<size_t>(REPLAY_LIST_LIMIT) && FindNextPlainFile(search, &info) == 0);
  ClosePlainFileSearch(search);
  return true;
}

int DamagedReplayCount() { return gDamagedReplays; }
