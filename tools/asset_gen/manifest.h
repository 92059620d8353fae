// The stand-in asset manifest: one row per file the game loads, each followed
// by the detail rows that shape it (cells of a sheet, parts of a model, cast
// and lines of a conversation). The format is described at the top of
// manifest.tsv. Header only and standard library only, so the tests read the
// manifest by the same rules.
#pragma once

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct ManifestRow {
  int line = 0;
  std::vector<std::string> fields;  // fields[0] is the row kind
};

struct AssetEntry {
  int line = 0;
  std::string kind;               // pic, se, bgm, model, conv
  std::string path;               // as the game forms it: .\model\MENU\logo.bmp, conv\shop00.txt
  std::vector<std::string> args;  // the fields after the path
  std::vector<ManifestRow> details;
};

// ParseManifest splits the manifest text into entries. Fields are separated
// by one or more tabs; '#' starts a comment line. It fails on a detail row
// with no entry before it, an unknown kind, or a path given twice.
// StagingPath: ".\model\MENU\logo.bmp" -> "model/MENU/logo.bmp"; "conv\a.txt" -> "conv/a.txt".
// FieldInt, FieldFloat: false when the field is missing or not a number.
// FieldOr: the field, or the fallback when it is missing or '-'.

namespace manifest_detail {

inline const char* const kEntryKinds[] = {"pic", "se", "bgm", "model", "conv"};
inline const char* const kDetailKinds[] = {"cell", "grid", "part", "cast", "say"};

template <size_t N>
inline bool IsOneOf(const std::string& word, const char* const (&list)[N]) {
  for (const char* item : list) {
    if (word == item) return true;
  }
  return false;
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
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

}  // namespace manifest_detail

inline bool ParseManifest(const std::string& text, std::vector<AssetEntry>& entries, std::string& error) {
  std::istringstream in(text);
  std::string line;
  std::set<std::string> seen;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = manifest_detail::SplitTabs(line);
    if (fields.empty()) continue;
    const std::string& kind = fields[0];
    if (manifest_detail::IsOneOf(kind, manifest_detail::kDetailKinds)) {
      if (entries.empty()) {
        error = "line " + std::to_string(number) + ": '" + kind + "' row before any file row";
        return false;
      }
      entries.back().details.push_back({number, fields});
      continue;
    }
    if (!manifest_detail::IsOneOf(kind, manifest_detail::kEntryKinds) || fields.size() < 2) {
      error = "line " + std::to_string(number) + ": unknown row '" + kind + "'";
      return false;
    }
    if (!seen.insert(fields[1]).second) {
      error = "line " + std::to_string(number) + ": path listed twice: " + fields[1];
      return false;
    }
    AssetEntry entry;
    entry.line = number;
    entry.kind = kind;
    entry.path = fields[1];
    entry.args.assign(fields.begin() + 2, fields.end());
    entries.push_back(entry);
  }
  return true;
}

inline bool ReadManifestFile(const std::string& file, std::vector<AssetEntry>& entries, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseManifest(buffer.str(), entries, error);
}

inline std::string StagingPath(const std::string& gamePath) {
  std::string path = gamePath;
  if (path.rfind(".\\", 0) == 0) path.erase(0, 2);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

inline bool FieldInt(const std::vector<std::string>& fields, size_t index, int& value) {
  if (index >= fields.size()) return false;
  char* end = nullptr;
  long parsed = std::strtol(fields[index].c_str(), &end, 10);
  if (end == fields[index].c_str() || *end != '\0') return false;
  value = static_cast<int>(parsed);
  return true;
}

inline bool FieldFloat(const std::vector<std::string>& fields, size_t index, float& value) {
  if (index >= fields.size()) return false;
  char* end = nullptr;
  float parsed = std::strtof(fields[index].c_str(), &end);
  if (end == fields[index].c_str() || *end != '\0') return false;
  value = parsed;
  return true;
}

inline std::string FieldOr(const std::vector<std::string>& fields, size_t index, const std::string& fallback) {
  return index < fields.size() && fields[index] != "-" ? fields[index] : fallback;
}

// A label as the manifest writes it: a lone '-' is no label, as '-' leaves
// any optional field empty, so a label that is a dash itself is written "\-".
inline std::string LabelText(const std::string& written) {
  if (written == "-") return std::string();
  return written == "\\-" ? std::string("-") : written;
}

// A label field, or the fallback when it is missing or '-'.
inline std::string LabelField(const std::vector<std::string>& fields, size_t index, const std::string& fallback) {
  return index < fields.size() && fields[index] != "-" ? LabelText(fields[index]) : fallback;
}
