/*
 * Reads a BMP in two steps on one AssetFile: ReadPictureHead takes at most BMP_HEAD_BYTES and lets
 * JudgeBmp fill a BmpLayout, then ReadPictureRest appends bytes up to the layout's extent and
 * trims to it. ReadPictureFile opens the file capped at MostPictureFileBytes and runs both in that
 * order, stopping at the first failure.
 */
#include "platform/picture_file.h"

#include <algorithm>

namespace {

// The largest masks and palette past the largest header.
constexpr uint64_t kMostHeaderBytes = BMP_HEAD_BYTES + 12 + 256 * 4;
// A run-length stream's row codes beyond its pixels, at 4096 rows.
constexpr uint64_t kMostRowCodeBytes = 4 * 4096 + 2;

}  // namespace

uint64_t MostBmpFileBytes(uint64_t decodedBytes) {
  return kMostHeaderBytes + BMP_MOST_PIXEL_GAP + decodedBytes + kMostRowCodeBytes;
}

// The largest decodable picture, 4096 by 4096 pixels at 4 bytes each, decodes to 67,108,864 bytes.
uint64_t MostPictureFileBytes() { return MostBmpFileBytes(uint64_t{4096} * 4096 * 4); }

bool ReadPictureHead(AssetFile& file, std::vector<uint8_t>* bytes, BmpLayout* layout, std::string* problem) {
  bytes->clear();
  if (!file.IsOpen()) {
    *problem = "it cannot be read";
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(file.Size());
  // A file shorter than the head is read whole rather than failing; JudgeBmp still gets the full
  // file size beside those bytes.
  if (!file.ReadOn(static_cast<size_t>(std::min<uint64_t>(size, BMP_HEAD_BYTES)), bytes)) {
    *problem = "it cannot be read";
    return false;
  }
  return JudgeBmp(*bytes, size, layout, problem);
}

bool ReadPictureRest(AssetFile& file, const BmpLayout& layout, std::vector<uint8_t>* bytes, std::string* problem) {
  // Only the bytes past what the head already holds are read, appended after them.
  if (layout.extent > bytes->size() && !file.ReadOn(static_cast<size_t>(layout.extent - bytes->size()), bytes)) {
    *problem = "cut short";
    return false;
  }
  bytes->resize(static_cast<size_t>(layout.extent));  // a short file's head may hold more than its picture
  return true;
}

bool ReadPictureFile(const std::wstring& gamePath, std::vector<uint8_t>* bytes, std::string* problem) {
  AssetFile file(gamePath, MostPictureFileBytes());
  if (!file.IsOpen()) {
    *problem = file.WasTooLarge() ? "its archive entry holds more than any picture" : "missing or unreadable";
    return false;
  }
  BmpLayout layout;
  return ReadPictureHead(file, bytes, &layout, problem) && ReadPictureRest(file, layout, bytes, problem);
}
