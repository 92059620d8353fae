// Test helper: the parts of pictures the game draws, gathered from the
// headless backend's record, checked against the cells the stand-in manifest
// names. A stand-in sheet whose layout drifts from the rectangles the drawing
// code cuts shows as a jumble on screen (half a glyph, two labels in one
// part); here it fails with the picture's name and the rectangle.
//
//   DrawnParts parts;
//   ... run frames, calling parts.Gather("where") after each ...
//   for (const std::string& problem : PartsOutsideTheirCells(manifest, parts)) ADD_FAILURE() << problem;
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "assets/asset_manifest.h"
#include "platform/headless/headless_backend.h"

struct PartRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator<(const PartRect& other) const {
    return std::tie(x, y, w, h) < std::tie(other.x, other.y, other.w, other.h);
  }
  bool Inside(const PartRect& outer) const {
    return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h;
  }
  bool Overlaps(const PartRect& other) const {
    return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
  }
};

inline std::string DescribeRect(const PartRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + " x " +
         std::to_string(r.h);
}

inline std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    const unsigned u = static_cast<unsigned>(c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// Every source rectangle drawn from each loaded picture, with the first
// place of the run it was seen in.
class DrawnParts {
 public:
  // Turns recording on; the record is read and emptied by Gather.
  void Start() {
    Headless().ClearRecorded();
    Headless().SetRecording(true);
  }
  void Stop() { Headless().SetRecording(false); }

  void Gather(const std::string& where) {
    lastFrame_ = Headless().TakeRecorded();
    for (const RecordedDraw& draw : lastFrame_) {
      if (draw.kind != RecordedDraw::Kind::Sprite) continue;
      const std::wstring source = Headless().TextureSource(draw.sprite.texture);
      if (source.empty()) continue;  // a render target
      const SpriteDraw& s = draw.sprite;
      // A mirrored draw runs its source rectangle right to left.
      const float left = s.srcW < 0 ? s.srcX + s.srcW : s.srcX;
      PartRect rect{Round(left), Round(s.srcY), Round(s.srcW < 0 ? -s.srcW : s.srcW), Round(s.srcH)};
      const std::string picture = WideToUtf8(source);
      parts_[picture].emplace(rect, where);
      if (Turned(s)) turned_[picture].emplace(rect, where);
    }
  }

  using PartsByPicture = std::map<std::string, std::map<PartRect, std::string>>;
  const PartsByPicture& Parts() const { return parts_; }
  // The parts drawn turned or mirrored: any text on them reads wrong.
  const PartsByPicture& Turned() const { return turned_; }
  void Add(const std::string& picture, const PartRect& rect) { parts_[picture].emplace(rect, "added"); }
  // Every draw of the frame gathered last, for a look at the screen it left.
  const std::vector<RecordedDraw>& LastFrame() const { return lastFrame_; }

 private:
  static int Round(float value) { return static_cast<int>(value < 0 ? value - 0.5f : value + 0.5f); }
  // Upright and unmirrored: the corners run left to right along the top and
  // straight down, the source left to right.
  static bool Turned(const SpriteDraw& s) {
    const bool upright = s.cornerY[0] == s.cornerY[1] && s.cornerX[1] == s.cornerX[2] && s.cornerY[2] == s.cornerY[3] &&
                         s.cornerX[3] == s.cornerX[0] && s.cornerX[1] >= s.cornerX[0] && s.cornerY[3] >= s.cornerY[0];
    return !upright || s.srcW < 0;
  }
  PartsByPicture parts_;
  PartsByPicture turned_;
  std::vector<RecordedDraw> lastFrame_;
};

// The cells of a picture: the named rectangles of a sheet, the character cells
// of a font, or the whole picture for every other look.
struct NamedCell {
  PartRect rect;
  std::string label;
};

inline std::vector<NamedCell> CellsOfPicture(const AssetEntry& pic) {
  int width = 0, height = 0;
  FieldInt(pic.args, 0, width);
  FieldInt(pic.args, 1, height);
  const std::string look = FieldOr(pic.args, 2, "");
  std::vector<NamedCell> cells;
  if (look == "charset") {
    int pitchX = 0, pitchY = 0, drawn = 0, columns = 0;
    const std::string label = FieldOr(pic.args, 4, "");
    const int read = std::sscanf(label.c_str(), "%d %d %d %d", &pitchX, &pitchY, &drawn, &columns);
    if (read < 3 || pitchX < 1) return cells;
    if (read < 4) columns = width / pitchX;
    for (int code = 32; code <= 126; ++code) {
      const int x = (code - 32) % columns * pitchX, y = (code - 32) / columns * pitchY;
      cells.push_back({{x, y, std::min(drawn, width - x), pitchY}, std::string(1, static_cast<char>(code))});
    }
    return cells;
  }
  if (look != "sheet") return {{{0, 0, width, height}, "whole"}};
  for (const ManifestRow& row : pic.details) {
    if (row.fields[0] == "cell") {
      NamedCell cell;
      FieldInt(row.fields, 1, cell.rect.x);
      FieldInt(row.fields, 2, cell.rect.y);
      FieldInt(row.fields, 3, cell.rect.w);
      FieldInt(row.fields, 4, cell.rect.h);
      cell.label = LabelField(row.fields, 5, "line " + std::to_string(row.line));
      cells.push_back(cell);
    } else if (row.fields[0] == "grid") {
      int x = 0, y = 0, pitchX = 0, pitchY = 0, columns = 0, rows = 0;
      FieldInt(row.fields, 1, x);
      FieldInt(row.fields, 2, y);
      FieldInt(row.fields, 3, pitchX);
      FieldInt(row.fields, 4, pitchY);
      FieldInt(row.fields, 5, columns);
      FieldInt(row.fields, 6, rows);
      // A grid's cell is its whole pitch; labels 'a|b|c', or one with '#' for the index.
      std::vector<std::string> labels;
      std::stringstream split(FieldOr(row.fields, 7, ""));
      for (std::string label; std::getline(split, label, '|');) labels.push_back(label);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          const int index = r * columns + c;
          std::string label = index < static_cast<int>(labels.size()) ? LabelText(labels[index]) : std::string();
          if (labels.size() == 1 && labels[0].find('#') != std::string::npos) {
            label = labels[0];
            label.replace(label.find('#'), 1, std::to_string(index));
          }
          cells.push_back({{x + c * pitchX, y + r * pitchY, pitchX, pitchY}, label});
        }
      }
    }
  }
  return cells;
}

inline const AssetEntry* FindPicture(const std::vector<AssetEntry>& files, const std::string& path) {
  for (const AssetEntry& file : files) {
    if (file.kind == "pic" && SamePathIgnoringAsciiCase(Utf8ToWide(file.path), Utf8ToWide(path))) return &file;
  }
  return nullptr;
}

// One line per drawn rectangle that leaves its picture or lies in no one cell.
inline std::vector<std::string> PartsOutsideTheirCells(const std::vector<AssetEntry>& files, const DrawnParts& drawn) {
  std::vector<std::string> problems;
  for (const auto& [picture, parts] : drawn.Parts()) {
    const AssetEntry* pic = FindPicture(files, picture);
    if (!pic) continue;  // not a stand-in (a test's own file)
    int width = 0, height = 0;
    FieldInt(pic->args, 0, width);
    FieldInt(pic->args, 1, height);
    const std::vector<NamedCell> cells = CellsOfPicture(*pic);
    for (const auto& [rect, where] : parts) {
      const std::string at = picture + " " + DescribeRect(rect) + " (drawn in " + where + ")";
      if (!rect.Inside({0, 0, width, height})) {
        problems.push_back(at + ": outside the " + std::to_string(width) + " x " + std::to_string(height) + " sheet");
        continue;
      }
      const bool inCell = std::any_of(cells.begin(), cells.end(),
                                      [&rect](const NamedCell& cell) { return rect.Inside(cell.rect); });
      if (!inCell) problems.push_back(at + ": in no one cell of the manifest");
    }
  }
  return problems;
}

// One line per pair of cells of a picture that overlap and carry different labels.
inline std::vector<std::string> OverlappingCells(const AssetEntry& pic) {
  std::vector<std::string> problems;
  const std::vector<NamedCell> cells = CellsOfPicture(pic);
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t k = i + 1; k < cells.size(); ++k) {
      if (cells[i].label == cells[k].label || !cells[i].rect.Overlaps(cells[k].rect)) continue;
      problems.push_back(pic.path + ": cell " + DescribeRect(cells[i].rect) + " \"" + cells[i].label + "\" overlaps " +
                         DescribeRect(cells[k].rect) + " \"" + cells[k].label + "\"");
    }
  }
  return problems;
}

// One line per picture drawn turned or mirrored that carries a label: a word
// turned round reads backwards, so such sprites are told apart by shape and
// colour alone. Labels of symbols that read the same both ways are allowed.
inline bool ReadsTheSameMirrored(const std::string& label) {
  const std::string symmetric = "-+*=|.:!oOxXIHAMTUVWY08 ";
  for (size_t i = 0; i < label.size(); ++i) {
    if (symmetric.find(label[i]) == std::string::npos || label[i] != label[label.size() - 1 - i]) return false;
  }
  return true;
}

inline std::vector<std::string> TurnedPartsWithText(const std::vector<AssetEntry>& files, const DrawnParts& drawn) {
  std::vector<std::string> problems;
  for (const auto& [picture, parts] : drawn.Turned()) {
    const AssetEntry* pic = FindPicture(files, picture);
    if (!pic) continue;
    const std::string look = FieldOr(pic->args, 2, "");
    std::vector<std::string> labels;
    if (look == "sheet") {
      for (const NamedCell& cell : CellsOfPicture(*pic)) {
        for (const auto& [rect, where] : parts) {
          if (rect.Inside(cell.rect)) labels.push_back(cell.label);
        }
      }
    } else if (look != "charset" && look != "glyph") {
      labels.push_back(LabelField(pic->args, 4, ""));  // letter pictures are read as they fly in turning
    }
    for (const std::string& label : labels) {
      if (label.empty() || label.rfind("line ", 0) == 0 || ReadsTheSameMirrored(label)) continue;
      problems.push_back(picture + " is drawn turned or mirrored (" + parts.begin()->second + ") but reads \"" + label +
                         "\"");
    }
  }
  return problems;
}
