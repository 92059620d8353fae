// Test helper: the stand-in asset manifest (tools/asset_gen/manifest.tsv) as
// a list of the paths the game loads, and the build's staging and game
// folders. A test that drives a scene or a stage can assert that every path
// it opened is listed here:
//
//   EXPECT_TRUE(ManifestListsPath(L".\\model\\MENU\\logo.bmp"));
//
// Header only, standard library only; the manifest rows are read by the
// generator's own parser (tools/asset_gen/manifest.h).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/asset_gen/manifest.h"

inline std::string SourceRoot() {
  // SKYVELLE_TEST_DATA is <source>/tests/data.
  std::string data = std::getenv("SKYVELLE_TEST_DATA") ? std::getenv("SKYVELLE_TEST_DATA") : "";
  const std::string tail = "/tests/data";
  if (data.size() >= tail.size() && data.compare(data.size() - tail.size(), tail.size(), tail) == 0) {
    return data.substr(0, data.size() - tail.size());
  }
  return ".";
}

inline std::string ManifestFilePath() { return SourceRoot() + "/tools/asset_gen/manifest.tsv"; }

// <build>/asset_stage: the generated files before packing; <build>/game: the
// program and its archives.
inline std::string BuildRoot() {
#ifdef SKYVELLE_BUILD_DIR
  return SKYVELLE_BUILD_DIR;  // set by the build for the test program
#else
  const char* build = std::getenv("SKYVELLE_BUILD_DIR");
  return build ? std::string(build) : std::string(".");
#endif
}
inline std::string AssetStagingDir() { return BuildRoot() + "/asset_stage"; }
inline std::string GameDir() { return BuildRoot() + "/game"; }

// Reads the manifest with the generator's own rules; false (with the reason)
// on a row the format does not allow.
inline bool LoadManifest(std::vector<AssetEntry>& files, std::string& error) {
  return ReadManifestFile(ManifestFilePath(), files, error);
}

inline std::wstring Utf8ToWide(const std::string& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : 3;
    wchar_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    out += c;
    i += extra + 1;
  }
  return out;
}

// Every path of the manifest as the game forms it (wide text).
inline std::vector<std::wstring> ListManifestPaths() {
  std::vector<AssetEntry> files;
  std::string error;
  std::vector<std::wstring> paths;
  if (!LoadManifest(files, error)) return paths;
  for (const AssetEntry& file : files) paths.push_back(Utf8ToWide(file.path));
  return paths;
}

// Archive lookups ignore ASCII case, so the comparison does too.
inline bool SamePathIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x -= 32;
    if (y >= L'a' && y <= L'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

inline bool ManifestListsPath(const std::wstring& gamePath) {
  static const std::vector<std::wstring> paths = ListManifestPaths();
  for (const std::wstring& path : paths) {
    if (SamePathIgnoringAsciiCase(path, gamePath)) return true;
  }
  return false;
}

// ".\model\A\b.bmp" -> "<staging>/model/A/b.bmp".
inline std::string StagedFile(const std::string& gamePath) { return AssetStagingDir() + "/" + StagingPath(gamePath); }

inline std::vector<unsigned char> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
