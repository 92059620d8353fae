// The earlier game's point file "system.dat", read when the player asks for
// the point transfer.
#include "app/save_folder.h"
#include "app/stored_file.h"
#include "records/save_files.h"

namespace {

constexpr size_t kEarlierFileBytes = 4 + EARLIER_SYSTEM_BYTES;

}  // namespace

bool ReadEarlierSystemFile(const std::wstring& path, uint8_t out[EARLIER_SYSTEM_BYTES]) {
  std::vector<uint8_t> bytes;
  if (ReadStoredFile(path, kEarlierFileBytes, &bytes) != StoredRead::kLoaded) return false;
  return UnscrambleEarlierSystemImage(bytes.data(), bytes.size(), out);
}

int ReadEarlierRPoints() {
  std::vector<uint8_t> bytes;
  if (ReadStoredFile(SaveFilePath(L"system.dat"), kEarlierFileBytes, &bytes) != StoredRead::kLoaded) return -1;
  return DecodeEarlierRPoints(bytes.data(), bytes.size());
}
