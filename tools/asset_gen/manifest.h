// The stand-in asset manifest: one row per file the game loads, each followed
// by the detail rows that shape it (cells of a sheet, parts of a model, cast
// and lines of a conversation). The format is described at the top of
// manifest.tsv.
#pragma once

#include <string>
#include <vector>

struct ManifestRow {
  int line = 0;
  std::vector<std::string> fields;  // fields[0] is the row kind
};

struct AssetEntry {
  int line = 0;
  std::string kind;                // pic, se, bgm, model, conv
  std::string path;                // as the game forms it: .\model\MENU\logo.bmp, conv\shop00.txt
  std::vector<std::string> args;   // the fields after the path
  std::vector<ManifestRow> details;
};

// Splits the manifest text into entries. Fields are separated by one or more
// tabs; '#' starts a comment line. Fails on a detail row with no entry before
// it, an unknown kind, or a path given twice.
bool ParseManifest(const std::string& text, std::vector<AssetEntry>& entries, std::string& error);
bool ReadManifestFile(const std::string& file, std::vector<AssetEntry>& entries, std::string& error);

// ".\model\MENU\logo.bmp" -> "model/MENU/logo.bmp"; "conv\a.txt" -> "conv/a.txt".
std::string StagingPath(const std::string& gamePath);

// Numeric field helpers; false when the field is missing or not a number.
bool FieldInt(const std::vector<std::string>& fields, size_t index, int& value);
bool FieldFloat(const std::vector<std::string>& fields, size_t index, float& value);
std::string FieldOr(const std::vector<std::string>& fields, size_t index, const std::string& fallback);
