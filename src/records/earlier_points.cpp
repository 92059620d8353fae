// The earlier game's point file "system.dat": a length word of 48, then 48
// scrambled bytes whose int32 at offset 40 holds that game's R-points.
#include <cstring>

#include "app/config.h"
#include "records/save_files.h"
#include "records/stored_file_io.h"

namespace {

constexpr int32_t kEarlierLengthWord = 48;
// Where the earlier game's position byte starts; it grows by one per byte.
constexpr uint8_t kScramblerStart = 0x4B;
constexpr size_t kEarlierFileBytes = 4 + EARLIER_SYSTEM_BYTES;

uint8_t UnscrambleByte(uint8_t stored, size_t position) {
  uint8_t swapped = static_cast<uint8_t>((stored << 4) | (stored >> 4));
  return static_cast<uint8_t>(swapped ^ static_cast<uint8_t>(kScramblerStart + position));
}

// The unscrambled 48 bytes of a file image; false unless the length word is 48.
bool UnscrambleEarlierImage(const uint8_t* bytes, size_t size, uint8_t out[EARLIER_SYSTEM_BYTES]) {
  int32_t length = 0;  // a file shorter than the word reads as 0
  if (size >= 4) std::memcpy(&length, bytes, 4);
  if (length != kEarlierLengthWord) return false;
  for (size_t i = 0; i < EARLIER_SYSTEM_BYTES; ++i) {
    uint8_t stored = 4 + i < size ? bytes[4 + i] : 0xFF;  // past the end reads as 0xFF
    out[i] = UnscrambleByte(stored, i);
  }
  return true;
}

}  // namespace

bool ReadEarlierSystemFile(const std::wstring& path, uint8_t out[EARLIER_SYSTEM_BYTES]) {
  std::vector<uint8_t> bytes;
  if (ReadStoredFile(path, kEarlierFileBytes, &bytes) != StoredRead::kLoaded) return false;
  return UnscrambleEarlierImage(bytes.data(), bytes.size(), out);
}

int DecodeEarlierRPoints(const uint8_t* bytes, size_t size) {
  uint8_t plain[EARLIER_SYSTEM_BYTES];
  if (!UnscrambleEarlierImage(bytes, size, plain)) return -1;
  int32_t points;
  std::memcpy(&points, plain + 40, 4);
  return points;
}

int ReadEarlierRPoints() {
  std::vector<uint8_t> bytes;
  if (ReadStoredFile(SaveFilePath(L"system.dat"), kEarlierFileBytes, &bytes) != StoredRead::kLoaded) return -1;
  return DecodeEarlierRPoints(bytes.data(), bytes.size());
}
