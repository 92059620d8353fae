// asset_gen <manifest.tsv> <staging folder>
//
// Writes every file the manifest lists under the staging folder (model/,
// bgm/, se/, add/, conv/ ...), after emptying it, so a row removed from the
// manifest leaves no stale file behind. Ends with a stamp file the build
// depends on. Exit code 1 on any bad row, with the row's line in the message.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "generators.h"

namespace fs = std::filesystem;

uint32_t HashText(const std::string& text) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

bool ParseHexColour(const std::string& text, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (text.size() != 6) return false;
  unsigned value = 0;
  for (char c : text) {
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  r = (value >> 16) & 0xFF;
  g = (value >> 8) & 0xFF;
  b = value & 0xFF;
  return true;
}

namespace {

GenerateFn FindGenerator(const std::string& kind) {
  for (const GeneratorSlot& slot : kGenerators) {
    if (kind == slot.kind) return slot.generate;
  }
  return nullptr;
}

bool WriteFile(const fs::path& path, const Bytes& bytes) {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_gen <manifest.tsv> <staging folder>\n");
    return 2;
  }
  std::vector<AssetEntry> entries;
  std::string error;
  if (!ReadManifestFile(argv[1], entries, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const fs::path staging = fs::u8path(argv[2]);
  std::error_code failed;
  fs::remove_all(staging, failed);
  int failures = 0;
  for (const AssetEntry& entry : entries) {
    Bytes bytes;
    GenerateFn generate = FindGenerator(entry.kind);
    if (!generate(entry, bytes, error)) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", argv[1], entry.line, entry.path.c_str(), error.c_str());
      ++failures;
      continue;
    }
    if (!WriteFile(staging / fs::u8path(StagingPath(entry.path)), bytes)) {
      std::fprintf(stderr, "cannot write %s\n", entry.path.c_str());
      ++failures;
    }
  }
  if (failures > 0) return 1;
  if (!WriteFile(staging / "stamp", Bytes{'o', 'k', '\n'})) return 1;
  std::printf("asset_gen: %zu files in %s\n", entries.size(), argv[2]);
  return 0;
}
