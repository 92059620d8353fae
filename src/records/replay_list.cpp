// The replay page's list: every "*.rpl" in the replay folder whose header the
// game could have written.
#include "records/replay_list.h"

#include "app/save_folder.h"
#include "platform/plain_find.h"
#include "records/stored_file_io.h"

bool ListReplayFiles(std::vector<ReplayHeader>* headers, std::vector<std::wstring>* paths) {
  headers->clear();
  paths->clear();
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
    std::vector<uint8_t> bytes;
    if (ReadStoredFile(path, REPLAY_HEADER_BYTES, &bytes) != StoredRead::kLoaded) continue;
    ReplayHeader header{};
    if (!DecodeReplayHeader(bytes.data(), bytes.size(), &header) || !IsReplayHeaderPlayable(header)) continue;
    // A file cut short after its header would be refused when chosen.
    if (info.size < REPLAY_HEADER_BYTES || ReplayWordBytes(header) > info.size - REPLAY_HEADER_BYTES) continue;
    headers->push_back(header);
    paths->push_back(path);
  } while (headers->size() < static_cast<size_t>(REPLAY_LIST_LIMIT) && FindNextPlainFile(search, &info) == 0);
  ClosePlainFileSearch(search);
  return true;
}
