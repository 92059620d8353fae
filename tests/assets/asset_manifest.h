// Test helper: the stand-in asset manifest (tools/asset_gen/manifest.tsv) as
// a list of the paths the game loads, and the build's staging and game
// folders. A test that drives a scene or a stage can assert that every path
// it opened is listed here:
//
//   EXPECT_TRUE(ManifestListsPath(L".\\model\\MENU\\logo.bmp"));
//
// Header only, standard library only.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ManifestLine {
  int line = 0;
  std::vector<std::string> fields;  // fields[0] is the row kind
};

struct ManifestFile {
  int line = 0;
  std::string kind;  // pic, se, bgm, model, conv
  std::string path;  // UTF-8, as the game forms it: .\model\MENU\logo.bmp, conv\shop00.txt
  std::vector<std::string> args;
  std::vector<ManifestLine> details;  // cell, grid, part, cast, say rows that follow it
};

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
  const char* build = std::getenv("SKYVELLE_BUILD_DIR");
  return build ? std::string(build) : std::string(".");
}
inline std::string AssetStagingDir() { return BuildRoot() + "/asset_stage"; }
inline std::string GameDir() { return BuildRoot() + "/game"; }

inline std::vector<std::string> SplitManifestFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string current;
  for (char c : line) {
    if (c == '\t') {
      if (!current.empty()) fields.push_back(current);
      current.clear();
    } else if (c != '\r') {
      current += c;
    }
  }
  if (!current.empty()) fields.push_back(current);
  return fields;
}

inline bool IsManifestDetailKind(const std::string& kind) {
  return kind == "cell" || kind == "grid" || kind == "part" || kind == "cast" || kind == "say";
}

// Reads the manifest; false (with the reason) on a row the format does not allow.
inline bool LoadManifest(std::vector<ManifestFile>& files, std::string& error) {
  std::ifstream in(ManifestFilePath(), std::ios::binary);
  if (!in) {
    error = "cannot open " + ManifestFilePath();
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitManifestFields(line);
    if (fields.empty()) continue;
    if (IsManifestDetailKind(fields[0])) {
      if (files.empty()) {
        error = "line " + std::to_string(number) + ": detail row before any file";
        return false;
      }
      files.back().details.push_back({number, fields});
      continue;
    }
    if (fields.size() < 2) {
      error = "line " + std::to_string(number) + ": row without a path";
      return false;
    }
    ManifestFile file;
    file.line = number;
    file.kind = fields[0];
    file.path = fields[1];
    file.args.assign(fields.begin() + 2, fields.end());
    files.push_back(file);
  }
  return true;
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
  std::vector<ManifestFile> files;
  std::string error;
  std::vector<std::wstring> paths;
  if (!LoadManifest(files, error)) return paths;
  for (const ManifestFile& file : files) paths.push_back(Utf8ToWide(file.path));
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
inline std::string StagedFile(const std::string& gamePath) {
  std::string path = gamePath.rfind(".\\", 0) == 0 ? gamePath.substr(2) : gamePath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return AssetStagingDir() + "/" + path;
}

inline std::vector<unsigned char> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
