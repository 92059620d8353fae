/*
 * Parses the tab-separated asset manifest into file entries, each carrying the detail rows that
 * follow it, and supplies the field and path helpers the generators read rows with. Reading goes
 * line by line: a detail row attaches to the latest file row, so its place in the text decides
 * which entry it shapes. The first bad row stops the parse, with its line number in the message.
 */
#include "manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const char* const kEntryKinds[] = {"pic", "se", "bgm", "model", "conv"};
const char* const kDetailKinds[] = {"cell", "grid", "part", "cast", "say"};

template <size_t N>
bool IsOneOf(const std::string& word, const char* const (&list)[N]) {
  for (const char* item : list) {
    if (word == item) return true;
  }
  return false;
}

// Runs of tabs yield no empty fields, so "a\t\tb" gives two fields, and carriage returns are
// dropped so CRLF files split the same as LF ones.
std::vector<std::string> SplitTabs(const std::string& line) {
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

}  // namespace

bool ParseManifest(const std::string& text, std::vector<AssetEntry>& entries, std::string& error) {
  std::istringstream in(text);
  std::string line;
  std::set<std::string> seen;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.empty()) continue;
    const std::string& kind = fields[0];
    if (IsOneOf(kind, kDetailKinds)) {
      if (entries.empty()) {
        error = "line " + std::to_string(number) + ": '" + kind + "' row before any file row";
        return false;
      }
      entries.back().details.push_back({number, fields});
      continue;
    }
    if (!IsOneOf(kind, kEntryKinds) || fields.size() < 2) {
      error = "line " + std::to_string(number) + ": unknown row '" + kind + "'";
      return false;
    }
    // Duplicates are found by the path text as written, so ".\x" and "x" count as two different
    // paths.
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

bool ReadManifestFile(const std::string& file, std::vector<AssetEntry>& entries, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseManifest(buffer.str(), entries, error);
}

std::string StagingPath(const std::string& gamePath) {
  std::string path = gamePath;
  if (path.rfind(".\\", 0) == 0) path.erase(0, 2);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool FieldInt(const std::vector<std::string>& fields, size_t index, int& value) {
  if (index >= fields.size()) return false;
  char* end = nullptr;
  long parsed = std::strtol(fields[index].c_str(), &end, 10);
  // An empty field or trailing text fails, so "" and "12x" are rejected, while " 12" passes
  // because strtol skips leading whitespace.
  if (end == fields[index].c_str() || *end != '\0') return false;
  value = static_cast<int>(parsed);
  return true;
}

bool FieldFloat(const std::vector<std::string>& fields, size_t index, float& value) {
  if (index >= fields.size()) return false;
  char* end = nullptr;
  float parsed = std::strtof(fields[index].c_str(), &end);
  if (end == fields[index].c_str() || *end != '\0') return false;
  value = parsed;
  return true;
}

std::string FieldOr(const std::vector<std::string>& fields, size_t index, const std::string& fallback) {
  // A field of "-" counts as absent and yields the fallback, just as an index past the end does.
  return index < fields.size() && fields[index] != "-" ? fields[index] : fallback;
}
