// Stand-in pictures: plain shapes in distinct colours on the colour key, so a
// bullet, an enemy and the heroine are told apart at a glance, and sheets that
// show every rectangle the game cuts from them, labelled.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "generators.h"
#include "raster.h"

namespace {

struct PictureSpec {
  int width = 0;
  int height = 0;
  Rgb colour;
  std::string label;
  int frame = -1;  // trailing number of the file name, -1 when there is none
  const AssetEntry* entry = nullptr;
};

using LookFn = bool (*)(Raster& raster, const PictureSpec& pic, std::string& error);

constexpr float kPi = 3.14159265f;
const Rgb kWhite{250, 250, 250};
const Rgb kInk{24, 24, 40};

Rgb TextColourOn(Rgb fill) {
  int luminance = (fill.r * 3 + fill.g * 6 + fill.b) / 10;
  return luminance > 140 ? kInk : kWhite;
}

std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// A label of one or more lines ('|' breaks them), each line as large as fits.
void DrawLabel(Raster& raster, int x, int y, int w, int h, const std::string& label, Rgb colour,
               int maxScale) {
  if (label.empty() || label == "-") return;
  std::vector<std::string> lines = SplitBars(label);
  int lineHeight = h / static_cast<int>(lines.size());
  int scale = maxScale;
  for (const std::string& line : lines) scale = std::min(scale, FitTextScale(line, w, lineHeight));
  if (scale < 1) scale = 1;  // too small to fit: draw at 1 and let it clip
  int blockTop = y + (h - static_cast<int>(lines.size()) * 8 * scale) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int textW = TextWidth(lines[i], scale);
    DrawText(raster, x + (w - textW) / 2, blockTop + static_cast<int>(i) * 8 * scale, scale,
             lines[i], colour);
  }
}

int TrailingNumber(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t end = dot == std::string::npos ? path.size() : dot;
  size_t start = end;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
  if (start == end) return -1;
  return std::atoi(path.substr(start, end - start).c_str());
}

std::vector<Vec2> ScaledAbout(const std::vector<Vec2>& points, Vec2 centre, float sx, float sy) {
  std::vector<Vec2> out;
  for (Vec2 p : points) out.push_back({centre.x + (p.x - centre.x) * sx, centre.y + (p.y - centre.y) * sy});
  return out;
}

// Outline colour first, then the body inset by two pixels.
void FillOutlinedPolygon(Raster& raster, const std::vector<Vec2>& points, const PictureSpec& pic) {
  Vec2 centre{pic.width / 2.0f, pic.height / 2.0f};
  FillPolygon(raster, points, AvoidKey(Shade(pic.colour, 0.45f)));
  float sx = std::max(0.1f, 1.0f - 4.0f / pic.width);
  float sy = std::max(0.1f, 1.0f - 4.0f / pic.height);
  FillPolygon(raster, ScaledAbout(points, centre, sx, sy), pic.colour);
}

// Marks the frame of an animation with a dot that walks round the sprite, so
// a frame drawn out of turn shows.
void DrawFrameTick(Raster& raster, const PictureSpec& pic) {
  if (pic.frame < 0) return;
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  float r = std::min(cx, cy);
  float angle = -kPi / 2 + pic.frame * kPi / 4;
  float size = std::max(1.5f, r * 0.16f);
  FillEllipse(raster, cx + std::cos(angle) * r * 0.55f, cy + std::sin(angle) * r * 0.55f, size, size,
              kWhite);
}

void DrawSpriteLabel(Raster& raster, const PictureSpec& pic) {
  int w = pic.width * 7 / 10, h = pic.height / 2;
  DrawLabel(raster, (pic.width - w) / 2, (pic.height - h) / 2, w, h, pic.label,
            TextColourOn(pic.colour), 3);
}

void FinishSprite(Raster& raster, const PictureSpec& pic) {
  DrawSpriteLabel(raster, pic);
  DrawFrameTick(raster, pic);
}

bool LookDisc(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  FillEllipse(raster, cx, cy, cx - 0.5f, cy - 0.5f, AvoidKey(Shade(pic.colour, 0.45f)));
  FillEllipse(raster, cx, cy, cx - 2.5f, cy - 2.5f, pic.colour);
  FillEllipse(raster, cx - cx * 0.3f, cy - cy * 0.3f, cx * 0.25f, cy * 0.25f,
              Mix(pic.colour, kWhite, 0.5f));
  FinishSprite(raster, pic);
  return true;
}

bool LookRing(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  float thickness = std::max(2.0f, std::min(cx, cy) / 4);
  FillEllipse(raster, cx, cy, cx - 0.5f, cy - 0.5f, pic.colour);
  FillEllipse(raster, cx, cy, cx - thickness, cy - thickness, kColourKey);
  FinishSprite(raster, pic);
  return true;
}

bool LookBox(Raster& raster, const PictureSpec& pic, std::string&) {
  FillRect(raster, 0, 0, pic.width, pic.height, AvoidKey(Shade(pic.colour, 0.45f)));
  FillRect(raster, 2, 2, pic.width - 4, pic.height - 4, pic.colour);
  FinishSprite(raster, pic);
  return true;
}

bool LookDiamond(Raster& raster, const PictureSpec& pic, std::string&) {
  float w = pic.width, h = pic.height;
  FillOutlinedPolygon(raster, {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, pic);
  FinishSprite(raster, pic);
  return true;
}

bool LookTriangle(Raster& raster, const PictureSpec& pic, std::string&) {
  float w = pic.width, h = pic.height;
  FillOutlinedPolygon(raster, {{w / 2, 0}, {w, h}, {0, h}}, pic);
  FinishSprite(raster, pic);
  return true;
}

// Pointing down: the enemies' usual facing.
bool LookTriangleDown(Raster& raster, const PictureSpec& pic, std::string&) {
  float w = pic.width, h = pic.height;
  FillOutlinedPolygon(raster, {{0, 0}, {w, 0}, {w / 2, h}}, pic);
  FinishSprite(raster, pic);
  return true;
}

bool LookStar(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    float r = (i % 2 == 0) ? 1.0f : 0.45f;
    float angle = -kPi / 2 + i * kPi / 5;
    points.push_back({cx + std::cos(angle) * cx * r, cy + std::sin(angle) * cy * r});
  }
  FillOutlinedPolygon(raster, points, pic);
  FinishSprite(raster, pic);
  return true;
}

// Long along x: bullets drawn at their heading and beam pieces.
bool LookBolt(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  FillEllipse(raster, cx, cy, cx - 0.5f, cy - 0.5f, AvoidKey(Shade(pic.colour, 0.5f)));
  FillEllipse(raster, cx, cy, cx - 1.5f, cy * 0.7f, pic.colour);
  FillEllipse(raster, cx, cy, cx * 0.7f, cy * 0.3f, Mix(pic.colour, kWhite, 0.7f));
  DrawFrameTick(raster, pic);
  return true;
}

bool LookHeroine(Raster& raster, const PictureSpec& pic, std::string&) {
  float w = pic.width, h = pic.height;
  FillOutlinedPolygon(raster,
                      {{w / 2, 0}, {w * 0.62f, h * 0.45f}, {w, h * 0.8f}, {w * 0.6f, h * 0.72f},
                       {w / 2, h}, {w * 0.4f, h * 0.72f}, {0, h * 0.8f}, {w * 0.38f, h * 0.45f}},
                      pic);
  FillEllipse(raster, w / 2, h * 0.55f, w * 0.09f, h * 0.09f, kWhite);
  FinishSprite(raster, pic);
  return true;
}

bool LookGlow(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  FillGlow(raster, cx, cy, std::min(cx, cy), pic.colour);
  DrawSpriteLabel(raster, pic);
  return true;
}

// A letter, digit or word filling the picture, with a dark shadow.
bool LookGlyph(Raster& raster, const PictureSpec& pic, std::string&) {
  int shadow = std::max(1, std::min(pic.width, pic.height) / 24);
  DrawLabel(raster, shadow, shadow, pic.width, pic.height, pic.label,
            AvoidKey(Shade(pic.colour, 0.3f)), 64);
  DrawLabel(raster, 0, 0, pic.width, pic.height, pic.label, pic.colour, 64);
  return true;
}

// Opaque card: logos, backdrops, manual pages, pictures drawn without the key.
bool LookPanel(Raster& raster, const PictureSpec& pic, std::string&) {
  int border = std::max(1, std::min(pic.width, pic.height) / 40);
  FillRect(raster, 0, 0, pic.width, pic.height, AvoidKey(Shade(pic.colour, 0.5f)));
  FillRect(raster, border, border, pic.width - 2 * border, pic.height - 2 * border, pic.colour);
  DrawLabel(raster, border * 2, border * 2, pic.width - border * 4, pic.height - border * 4,
            pic.label, TextColourOn(pic.colour), 12);
  return true;
}

// A standing figure for portraits and cut-ins: head, body and name.
bool LookFigure(Raster& raster, const PictureSpec& pic, std::string&) {
  float w = pic.width, h = pic.height;
  Rgb outline = AvoidKey(Shade(pic.colour, 0.45f));
  FillEllipse(raster, w / 2, h * 0.72f, w * 0.42f, h * 0.3f, outline);
  FillEllipse(raster, w / 2, h * 0.72f, w * 0.42f - 2, h * 0.3f - 2, pic.colour);
  FillEllipse(raster, w / 2, h * 0.27f, w * 0.26f, h * 0.2f, outline);
  FillEllipse(raster, w / 2, h * 0.27f, w * 0.26f - 2, h * 0.2f - 2, Mix(pic.colour, kWhite, 0.45f));
  DrawLabel(raster, int(w * 0.12f), int(h * 0.62f), int(w * 0.76f), int(h * 0.2f), pic.label,
            TextColourOn(pic.colour), 6);
  DrawFrameTick(raster, pic);
  return true;
}

// Repeating pattern for tiles and textures: no colour key anywhere.
bool LookTile(Raster& raster, const PictureSpec& pic, std::string&) {
  Rgb line = AvoidKey(Shade(pic.colour, 0.75f));
  FillRect(raster, 0, 0, pic.width, pic.height, pic.colour);
  int step = std::max(4, std::min(pic.width, pic.height) / 4);
  for (int x = 0; x < pic.width; x += step) FillRect(raster, x, 0, 1, pic.height, line);
  for (int y = 0; y < pic.height; y += step) FillRect(raster, 0, y, pic.width, 1, line);
  for (int i = 0; i < std::min(pic.width, pic.height); ++i) PutPixel(raster, i, i, line);
  DrawLabel(raster, 0, 0, pic.width, pic.height, pic.label, TextColourOn(pic.colour), 4);
  return true;
}

// Night skies and star fields: scattered bright points on a dark ground.
bool LookDots(Raster& raster, const PictureSpec& pic, std::string&) {
  FillRect(raster, 0, 0, pic.width, pic.height, pic.colour);
  uint32_t state = HashText(pic.entry->path);
  int count = pic.width * pic.height / 200;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    int x = static_cast<int>((state >> 8) % static_cast<uint32_t>(pic.width));
    state = state * 1664525u + 1013904223u;
    int y = static_cast<int>((state >> 8) % static_cast<uint32_t>(pic.height));
    PutPixel(raster, x, y, (i % 7 == 0) ? Rgb{255, 240, 180} : kWhite);
  }
  return true;
}

// Lit windows on black: drawn additively over the buildings, the black adds
// nothing and the windows glow.
bool LookWindows(Raster& raster, const PictureSpec& pic, std::string&) {
  FillRect(raster, 0, 0, pic.width, pic.height, Rgb{0, 0, 0});
  uint32_t state = HashText(pic.entry->path);
  for (int y = 2; y + 6 <= pic.height; y += 8) {
    for (int x = 2; x + 4 <= pic.width; x += 8) {
      state = state * 1664525u + 1013904223u;
      if ((state >> 16) % 3 != 0) FillRect(raster, x, y, 4, 5, pic.colour);
    }
  }
  return true;
}

// A bitmap font sheet for the printable ASCII codes 32 to 126, laid out
// row-major in cells of "pitchX pitchY drawnWidth" (the label field); each
// character sits in the drawn part at the left of its cell.
bool LookCharset(Raster& raster, const PictureSpec& pic, std::string& error) {
  int pitchX = 0, pitchY = 0, drawn = 0;
  if (std::sscanf(pic.label.c_str(), "%d %d %d", &pitchX, &pitchY, &drawn) != 3 || pitchX < 1 ||
      pitchY < 1 || drawn < 1 || drawn > pitchX) {
    error = "charset label is 'pitchX pitchY drawnWidth'";
    return false;
  }
  int columns = pic.width / pitchX;
  if (columns < 1 || (95 + columns - 1) / columns * pitchY > pic.height) {
    error = "charset picture too small for 95 characters";
    return false;
  }
  for (int code = 32; code <= 126; ++code) {
    int x = (code - 32) % columns * pitchX, y = (code - 32) / columns * pitchY;
    // Stretched to the cell's height: key names stay readable at 11 pixels a character.
    int w = std::max(1, drawn - 2), h = std::max(1, pitchY - 6);
    char c = static_cast<char>(code);
    DrawGlyphStretched(raster, x + 2, y + 4, w, h, c, AvoidKey(Shade(pic.colour, 0.3f)));
    DrawGlyphStretched(raster, x + 1, y + 3, w, h, c, pic.colour);
  }
  return true;
}

// Speech balloons: the upper half has its tail pointing down, the lower half
// (used when the balloon is turned) pointing up.
void DrawBalloonHalf(Raster& raster, int top, bool tailUp, Rgb border, Rgb fill, bool jagged,
                     bool thought) {
  const float cx = 264, cy = top + 128, rx = 168, ry = 88;
  if (jagged) {
    std::vector<Vec2> points;
    for (int i = 0; i < 24; ++i) {
      float r = (i % 2 == 0) ? 1.12f : 0.9f;
      float angle = i * kPi / 12;
      points.push_back({cx + std::cos(angle) * rx * r, cy + std::sin(angle) * ry * r});
    }
    FillPolygon(raster, points, border);
    FillPolygon(raster, ScaledAbout(points, {cx, cy}, 0.97f, 0.95f), fill);
    return;
  }
  FillEllipse(raster, cx, cy, rx, ry, border);
  FillEllipse(raster, cx, cy, rx - 3, ry - 3, fill);
  float tipY = tailUp ? top + 8.0f : top + 248.0f;
  float baseY = tailUp ? cy - ry + 6 : cy + ry - 6;
  if (thought) {
    FillEllipse(raster, 200, (tipY + baseY) / 2, 10, 8, border);
    FillEllipse(raster, 200, (tipY + baseY) / 2, 7, 5, fill);
    FillEllipse(raster, 182, tipY, 6, 5, border);
    return;
  }
  FillPolygon(raster, {{196, baseY}, {236, baseY}, {176, tipY}}, border);
  FillPolygon(raster, {{200, baseY - (tailUp ? -4.0f : 4.0f)}, {232, baseY - (tailUp ? -4.0f : 4.0f)},
                       {181, tipY + (tailUp ? 5.0f : -5.0f)}},
              fill);
}

bool LookBalloonStyle(Raster& raster, const PictureSpec& pic, bool jagged, bool thought) {
  if (pic.width < 512 || pic.height < 512) return false;
  Rgb border = AvoidKey(Shade(pic.colour, 0.4f));
  DrawBalloonHalf(raster, 0, false, border, pic.colour, jagged, thought);
  DrawBalloonHalf(raster, 256, true, border, pic.colour, jagged, thought);
  return true;
}

bool LookBalloon(Raster& raster, const PictureSpec& pic, std::string& error) {
  if (LookBalloonStyle(raster, pic, false, false)) return true;
  error = "balloon pictures are 512 x 512";
  return false;
}
bool LookBalloonShout(Raster& raster, const PictureSpec& pic, std::string& error) {
  if (LookBalloonStyle(raster, pic, true, false)) return true;
  error = "balloon pictures are 512 x 512";
  return false;
}
bool LookBalloonThink(Raster& raster, const PictureSpec& pic, std::string& error) {
  if (LookBalloonStyle(raster, pic, false, true)) return true;
  error = "balloon pictures are 512 x 512";
  return false;
}

// ---- sheets: every rectangle the game cuts, outlined and labelled --------

bool DrawCell(Raster& raster, int x, int y, int w, int h, int hue, const std::string& label,
              int line, std::string& error) {
  if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > raster.width || y + h > raster.height) {
    error = "line " + std::to_string(line) + ": cell (" + std::to_string(x) + ", " +
            std::to_string(y) + ") " + std::to_string(w) + " x " + std::to_string(h) +
            " does not fit the picture";
    return false;
  }
  Rgb fill = Mix(PaletteHue(hue), kWhite, 0.35f);
  FillRect(raster, x, y, w, h, fill);
  OutlineRect(raster, x, y, w, h, AvoidKey(Shade(PaletteHue(hue), 0.5f)));
  DrawLabel(raster, x + 1, y + 1, w - 2, h - 2, label, kInk, 4);
  return true;
}

std::string GridLabel(const std::vector<std::string>& labels, int index) {
  if (labels.size() == 1 && labels[0].find('#') != std::string::npos) {
    std::string label = labels[0];
    label.replace(label.find('#'), 1, std::to_string(index));
    return label;
  }
  return index < static_cast<int>(labels.size()) ? labels[index] : std::string();
}

bool DrawGrid(Raster& raster, const ManifestRow& row, int hueBase, std::string& error) {
  int x, y, pitchX, pitchY, columns, rows;
  if (!FieldInt(row.fields, 1, x) || !FieldInt(row.fields, 2, y) || !FieldInt(row.fields, 3, pitchX) ||
      !FieldInt(row.fields, 4, pitchY) || !FieldInt(row.fields, 5, columns) ||
      !FieldInt(row.fields, 6, rows)) {
    error = "line " + std::to_string(row.line) + ": grid needs x y pitchX pitchY columns rows";
    return false;
  }
  std::vector<std::string> labels = SplitBars(FieldOr(row.fields, 7, ""));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!DrawCell(raster, x + c * pitchX, y + r * pitchY, pitchX - 1, pitchY - 1, hueBase + r,
                    GridLabel(labels, r * columns + c), row.line, error)) {
        return false;
      }
    }
  }
  return true;
}

bool LookSheet(Raster& raster, const PictureSpec& pic, std::string& error) {
  int hue = 0;
  for (const ManifestRow& row : pic.entry->details) {
    if (row.fields[0] == "grid") {
      int rows = 0;
      FieldInt(row.fields, 6, rows);
      if (!DrawGrid(raster, row, hue, error)) return false;
      hue += rows;
      continue;
    }
    int x, y, w, h;
    if (row.fields[0] != "cell" || !FieldInt(row.fields, 1, x) || !FieldInt(row.fields, 2, y) ||
        !FieldInt(row.fields, 3, w) || !FieldInt(row.fields, 4, h)) {
      error = "line " + std::to_string(row.line) + ": a sheet takes 'cell x y w h [label]' rows";
      return false;
    }
    if (!DrawCell(raster, x, y, w, h, hue++, FieldOr(row.fields, 5, ""), row.line, error)) return false;
  }
  return true;
}

struct LookSlot {
  const char* name;
  LookFn draw;
};

const LookSlot kLooks[] = {
    {"disc", LookDisc},       {"ring", LookRing},         {"box", LookBox},
    {"diamond", LookDiamond}, {"tri", LookTriangle},      {"tridown", LookTriangleDown},
    {"star", LookStar},       {"bolt", LookBolt},         {"heroine", LookHeroine},
    {"glow", LookGlow},       {"glyph", LookGlyph},       {"panel", LookPanel},
    {"figure", LookFigure},   {"tile", LookTile},         {"sheet", LookSheet},
    {"balloon", LookBalloon}, {"balloon_shout", LookBalloonShout},
    {"balloon_think", LookBalloonThink}, {"dots", LookDots}, {"windows", LookWindows},
    {"charset", LookCharset},
};

LookFn FindLook(const std::string& name) {
  for (const LookSlot& slot : kLooks) {
    if (name == slot.name) return slot.draw;
  }
  return nullptr;
}

}  // namespace

bool GeneratePicture(const AssetEntry& entry, Bytes& out, std::string& error) {
  PictureSpec pic;
  pic.entry = &entry;
  LookFn look = FindLook(FieldOr(entry.args, 2, ""));
  if (!FieldInt(entry.args, 0, pic.width) || !FieldInt(entry.args, 1, pic.height) ||
      pic.width < 1 || pic.height < 1 || pic.width > 4096 || pic.height > 4096 || !look) {
    error = "pic needs: width height look [colour] [label]; look one of the known names";
    return false;
  }
  std::string colour = FieldOr(entry.args, 3, "");
  if (colour.empty()) {
    pic.colour = PaletteHue(static_cast<int>(HashText(entry.path) % 10));
  } else if (!ParseHexColour(colour, pic.colour.r, pic.colour.g, pic.colour.b)) {
    error = "bad colour '" + colour + "' (rrggbb)";
    return false;
  }
  pic.colour = AvoidKey(pic.colour);
  pic.label = FieldOr(entry.args, 4, "");
  pic.frame = TrailingNumber(entry.path);
  Raster raster = MakeRaster(pic.width, pic.height, kColourKey);
  if (!look(raster, pic, error)) return false;
  out = EncodeBmp(raster);
  return true;
}
