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
const Rgb kBlack{4, 4, 8};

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

// Text fitted to a box: glyphs of the 5x7 font stretched to the tallest size
// that fits (at most maxGlyphHeight), narrowed when a line is long, so labels
// stay at least 10 px high in the cells the menus cut. '|' breaks lines.
enum class Align { Centre, Left, Right };

struct TextFit {
  int glyphW = 0, glyphH = 0, gap = 0;
  int Advance() const { return glyphW + gap; }
  int LineWidth(const std::string& line) const {
    return line.empty() ? 0 : static_cast<int>(line.size()) * Advance() - gap;
  }
};

TextFit FitText(const std::vector<std::string>& lines, int w, int h, int maxGlyphHeight) {
  size_t longest = 1;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int count = static_cast<int>(lines.size());
  TextFit fit;
  // Lines are a glyph high with a quarter of a glyph between them.
  fit.glyphH = std::min(maxGlyphHeight, (h * 4) / (count * 5 - 1));
  fit.glyphH = std::max(fit.glyphH, 5);
  fit.glyphW = std::max(3, fit.glyphH * 5 / 7);
  fit.gap = std::max(1, fit.glyphW / 4);
  while (fit.glyphW > 3 && static_cast<int>(longest) * fit.Advance() - fit.gap > w) {
    --fit.glyphW;
    fit.gap = std::max(1, fit.glyphW / 4);
  }
  // Narrowed glyphs get lower too, down to 10 px, so they keep their shape.
  fit.glyphH = std::min(fit.glyphH, std::max(std::min(fit.glyphH, 10), fit.glyphW * 2));
  return fit;
}

void DrawTextLines(Raster& raster, int x, int y, int w, int h, const std::string& label, Rgb colour, int maxGlyphHeight,
                   Align align) {
  if (label.empty()) return;
  std::vector<std::string> lines = SplitBars(label);
  const TextFit fit = FitText(lines, w, h, maxGlyphHeight);
  const int lineStep = fit.glyphH + std::max(1, fit.glyphH / 4);
  const int blockH = static_cast<int>(lines.size()) * lineStep - (lineStep - fit.glyphH);
  int top = y + (h - blockH) / 2;
  for (const std::string& line : lines) {
    const int lineW = fit.LineWidth(line);
    int left = align == Align::Left ? x : align == Align::Right ? x + w - lineW : x + (w - lineW) / 2;
    for (char c : line) {
      DrawGlyphStretched(raster, left, top, fit.glyphW, fit.glyphH, c, colour);
      left += fit.Advance();
    }
    top += lineStep;
  }
}

// A label of one or more lines, centred in its box.
void DrawLabel(Raster& raster, int x, int y, int w, int h, const std::string& label, Rgb colour, int maxScale) {
  DrawTextLines(raster, x, y, w, h, label, colour, 7 * maxScale, Align::Centre);
}

// Light text ringed in dark: reads on any ground the part is drawn over.
void DrawRingedLabel(Raster& raster, int x, int y, int w, int h, const std::string& label, Align align) {
  const Rgb dark{16, 16, 28};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx != 0 || dy != 0) DrawTextLines(raster, x + 1 + dx, y + 1 + dy, w - 2, h - 2, label, dark, 28, align);
    }
  }
  DrawTextLines(raster, x + 1, y + 1, w - 2, h - 2, label, kWhite, 28, align);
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
  FillEllipse(raster, cx + std::cos(angle) * r * 0.55f, cy + std::sin(angle) * r * 0.55f, size, size, kWhite);
}

void DrawSpriteLabel(Raster& raster, const PictureSpec& pic) {
  int w = pic.width * 7 / 10, h = pic.height / 2;
  DrawLabel(raster, (pic.width - w) / 2, (pic.height - h) / 2, w, h, pic.label, TextColourOn(pic.colour), 3);
}

void FinishSprite(Raster& raster, const PictureSpec& pic) {
  DrawSpriteLabel(raster, pic);
  DrawFrameTick(raster, pic);
}

bool LookDisc(Raster& raster, const PictureSpec& pic, std::string&) {
  float cx = pic.width / 2.0f, cy = pic.height / 2.0f;
  FillEllipse(raster, cx, cy, cx - 0.5f, cy - 0.5f, AvoidKey(Shade(pic.colour, 0.45f)));
  FillEllipse(raster, cx, cy, cx - 2.5f, cy - 2.5f, pic.colour);
  FillEllipse(raster, cx - cx * 0.3f, cy - cy * 0.3f, cx * 0.25f, cy * 0.25f, Mix(pic.colour, kWhite, 0.5f));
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
                      {{w / 2, 0},
                       {w * 0.62f, h * 0.45f},
                       {w, h * 0.8f},
                       {w * 0.6f, h * 0.72f},
                       {w / 2, h},
                       {w * 0.4f, h * 0.72f},
                       {0, h * 0.8f},
                       {w * 0.38f, h * 0.45f}},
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

// A letter, digit or word filling the picture, ringed in dark; a label
// "text@x,y,w,h" keeps it to that box, where the game shows only part of
// the picture.
bool LookGlyph(Raster& raster, const PictureSpec& pic, std::string& error) {
  std::string text = pic.label;
  int x = 0, y = 0, w = pic.width, h = pic.height;
  const size_t at = text.rfind('@');
  if (at != std::string::npos && at > 0) {  // a lone "@" is the sign itself
    if (std::sscanf(text.c_str() + at + 1, "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w < 1 || h < 1) {
      error = "glyph box is 'text@x,y,w,h'";
      return false;
    }
    text.erase(at);
  }
  // Ringed all round (a light glyph in a dark shade, a dark one in a light
  // tint), so it reads on light and dark ground.
  const int ring = std::max(1, std::min(w, h) / 24);
  const bool light = (pic.colour.r * 3 + pic.colour.g * 6 + pic.colour.b) / 10 > 140;
  const Rgb dark = AvoidKey(light ? Shade(pic.colour, 0.3f) : Mix(pic.colour, kWhite, 0.85f));
  for (int dy = -ring; dy <= ring; dy += ring) {
    for (int dx = -ring; dx <= ring; dx += ring) {
      if (dx != 0 || dy != 0) DrawLabel(raster, x + ring + dx, y + ring + dy, w - 2 * ring, h - 2 * ring, text, dark, 64);
    }
  }
  DrawLabel(raster, x + ring, y + ring, w - 2 * ring, h - 2 * ring, text, pic.colour, 64);
  return true;
}

// Opaque card: logos, backdrops, manual pages, pictures drawn without the key.
bool LookPanel(Raster& raster, const PictureSpec& pic, std::string&) {
  int border = std::max(1, std::min(pic.width, pic.height) / 40);
  FillRect(raster, 0, 0, pic.width, pic.height, AvoidKey(Shade(pic.colour, 0.5f)));
  FillRect(raster, border, border, pic.width - 2 * border, pic.height - 2 * border, pic.colour);
  // '<' before the label sets it flush left, as a page of text.
  const bool page = pic.label.size() > 1 && pic.label[0] == '<';
  DrawTextLines(raster, border * 4, border * 2, pic.width - border * 8, pic.height - border * 4,
                page ? pic.label.substr(1) : pic.label, TextColourOn(pic.colour), 84,
                page ? Align::Left : Align::Centre);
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
  DrawLabel(raster, int(w * 0.12f), int(h * 0.62f), int(w * 0.76f), int(h * 0.2f), pic.label, TextColourOn(pic.colour),
            6);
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
// row-major in cells of "pitchX pitchY drawnWidth [columns]" (the label
// field; columns default to as many pitches as the width holds); each
// character sits in the drawn part at the left of its cell.
bool LookCharset(Raster& raster, const PictureSpec& pic, std::string& error) {
  int pitchX = 0, pitchY = 0, drawn = 0, columns = 0;
  const int read = std::sscanf(pic.label.c_str(), "%d %d %d %d", &pitchX, &pitchY, &drawn, &columns);
  if (read < 3 || pitchX < 1 || pitchY < 1 || drawn < 1 || drawn > pitchX) {
    error = "charset label is 'pitchX pitchY drawnWidth [columns]'";
    return false;
  }
  if (read < 4) columns = pic.width / pitchX;
  if (columns < 1 || (columns - 1) * pitchX + drawn > pic.width || (95 + columns - 1) / columns * pitchY > pic.height) {
    error = "charset picture too small for 95 characters";
    return false;
  }
  for (int code = 32; code <= 126; ++code) {
    int x = (code - 32) % columns * pitchX, y = (code - 32) / columns * pitchY;
    // Stretched to the cell's height: key names stay readable at 11 pixels a
    // character; ringed in a dark shade, so they read on light and dark bars.
    int w = std::max(1, drawn - 2), h = std::max(1, pitchY - 6);
    char c = static_cast<char>(code);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) DrawGlyphStretched(raster, x + 1 + dx, y + 3 + dy, w, h, c, AvoidKey(Shade(pic.colour, 0.15f)));
      }
    }
    DrawGlyphStretched(raster, x + 1, y + 3, w, h, c, pic.colour);
  }
  return true;
}

// Speech balloons: the upper half has its tail pointing down, the lower half
// (used when the balloon is turned) pointing up.
void DrawBalloonHalf(Raster& raster, int top, bool tailUp, Rgb border, Rgb fill, bool jagged, bool thought) {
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
  FillPolygon(raster,
              {{200, baseY - (tailUp ? -4.0f : 4.0f)},
               {232, baseY - (tailUp ? -4.0f : 4.0f)},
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
//
// A sheet on the card ground fills each cell with a light card and writes its
// label in dark ink; on the clear ground ("clear" in the colour field) a cell
// keeps the colour key, where the game draws the part over other things (the
// side columns over the score, result labels over their bands), and its label
// is written light ringed in dark. A cell's label can be kept to a span of the
// cell (textX textW, from the cell's left, and textY textH, from its top; '<'
// or '>' before the label aligns it left or right), where the game covers the
// rest of the part or draws it over a narrower bar.

struct CellSpec {
  int x = 0, y = 0, w = 0, h = 0;
  std::string label;
  int textX = 0, textW = -1;
  int textY = 0, textH = -1;
};

// The optional span fields "textX textW [textY textH]" from `first` on.
bool ReadTextSpan(const ManifestRow& row, size_t first, CellSpec& cell, std::string& error) {
  if (row.fields.size() <= first) return true;
  const bool across = FieldInt(row.fields, first, cell.textX) && FieldInt(row.fields, first + 1, cell.textW);
  const bool down = row.fields.size() <= first + 2 ||
                    (FieldInt(row.fields, first + 2, cell.textY) && FieldInt(row.fields, first + 3, cell.textH));
  if (across && down) return true;
  error = "line " + std::to_string(row.line) + ": a cell's text span is 'textX textW [textY textH]'";
  return false;
}

// Pale cards: nearly white, for parts the game dims to half or less, so their
// labels still read.
enum class Ground { Card, PaleCard, Clear, Icons };

bool DrawCell(Raster& raster, const CellSpec& cell, int hue, Ground ground, int line, std::string& error) {
  const int x = cell.x, y = cell.y, w = cell.w, h = cell.h;
  if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > raster.width || y + h > raster.height) {
    error = "line " + std::to_string(line) + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
            std::to_string(w) + " x " + std::to_string(h) + " does not fit the picture";
    return false;
  }
  std::string label = cell.label;
  Align align = Align::Centre;
  if (!label.empty() && (label[0] == '<' || label[0] == '>') && label.size() > 1) {
    align = label[0] == '<' ? Align::Left : Align::Right;
    label.erase(0, 1);
  }
  const int textX = x + std::clamp(cell.textX, 0, w - 1);
  const int textW = cell.textW < 0 ? w - (textX - x) : std::min(cell.textW, x + w - textX);
  const int textY = y + std::clamp(cell.textY, 0, h - 1);
  const int textH = cell.textH < 0 ? h - (textY - y) : std::min(cell.textH, y + h - textY);
  if (ground == Ground::Clear) {
    DrawRingedLabel(raster, textX + 1, textY + 1, textW - 2, textH - 2, label, align);
    return true;
  }
  if (ground == Ground::Icons) {
    // A small round button: icons are drawn close together, so only the
    // middle of the cell shows anything. Round it lies black, the key of a
    // picture loaded before the game sets its own (the announce bar's icons).
    FillRect(raster, x, y, w, h, Rgb{0, 0, 0});
    const float r = std::min(w, h) * 3 / 16.0f + 0.5f;
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    FillEllipse(raster, cx, cy, r, r, AvoidKey(Shade(PaletteHue(hue), 0.4f)));
    FillEllipse(raster, cx, cy, r - 2, r - 2, Mix(PaletteHue(hue), kWhite, 0.7f));
    DrawTextLines(raster, static_cast<int>(cx - r + 2), static_cast<int>(cy - 6), static_cast<int>(2 * r - 4), 12,
                  label, kInk, 10, Align::Centre);
    return true;
  }
  // A card kept to its text span leaves the rest of the part see-through,
  // for the part the game draws next to it.
  const int cardX = cell.textW < 0 ? x : textX, cardW = cell.textW < 0 ? w : textW;
  Rgb fill = Mix(PaletteHue(hue), kWhite, ground == Ground::PaleCard ? 0.9f : 0.7f);
  FillRect(raster, cardX, textY, cardW, textH, fill);
  OutlineRect(raster, cardX, textY, cardW, textH, AvoidKey(Shade(PaletteHue(hue), 0.5f)));
  DrawTextLines(raster, textX + 3, textY + 1, textW - 6, textH - 2, label, ground == Ground::PaleCard ? kBlack : kInk,
                28, align);
  return true;
}

std::string GridLabel(const std::vector<std::string>& labels, int index) {
  if (labels.size() == 1 && labels[0].find('#') != std::string::npos) {
    std::string label = labels[0];
    label.replace(label.find('#'), 1, std::to_string(index));
    return label;
  }
  return index < static_cast<int>(labels.size()) ? LabelText(labels[index]) : std::string();
}

// A grid's cell is its whole pitch: parts cut at the full pitch stay inside one cell.
bool DrawGrid(Raster& raster, const ManifestRow& row, int hueBase, Ground ground, std::string& error) {
  int x, y, pitchX, pitchY, columns, rows;
  if (!FieldInt(row.fields, 1, x) || !FieldInt(row.fields, 2, y) || !FieldInt(row.fields, 3, pitchX) ||
      !FieldInt(row.fields, 4, pitchY) || !FieldInt(row.fields, 5, columns) || !FieldInt(row.fields, 6, rows)) {
    error = "line " + std::to_string(row.line) + ": grid needs x y pitchX pitchY columns rows";
    return false;
  }
  std::vector<std::string> labels = SplitBars(FieldOr(row.fields, 7, ""));
  CellSpec span;
  if (!ReadTextSpan(row, 8, span, error)) return false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      CellSpec cell = span;
      cell.x = x + c * pitchX;
      cell.y = y + r * pitchY;
      cell.w = pitchX;
      cell.h = pitchY;
      cell.label = GridLabel(labels, r * columns + c);
      if (!DrawCell(raster, cell, hueBase + r, ground, row.line, error)) return false;
    }
  }
  return true;
}

bool LookSheet(Raster& raster, const PictureSpec& pic, std::string& error) {
  const std::string groundName = FieldOr(pic.entry->args, 3, "");
  const Ground ground = groundName == "clear"   ? Ground::Clear
                        : groundName == "icons" ? Ground::Icons
                        : groundName == "pale"  ? Ground::PaleCard
                                                : Ground::Card;
  int hue = 0;
  for (const ManifestRow& row : pic.entry->details) {
    if (row.fields[0] == "grid") {
      int rows = 0;
      FieldInt(row.fields, 6, rows);
      if (!DrawGrid(raster, row, hue, ground, error)) return false;
      hue += rows;
      continue;
    }
    CellSpec cell;
    if (row.fields[0] != "cell" || !FieldInt(row.fields, 1, cell.x) || !FieldInt(row.fields, 2, cell.y) ||
        !FieldInt(row.fields, 3, cell.w) || !FieldInt(row.fields, 4, cell.h)) {
      error = "line " + std::to_string(row.line) + ": a sheet takes 'cell x y w h [label] [textX textW]' rows";
      return false;
    }
    cell.label = LabelField(row.fields, 5, "");
    if (!ReadTextSpan(row, 6, cell, error)) return false;
    if (!DrawCell(raster, cell, hue++, ground, row.line, error)) return false;
  }
  return true;
}

struct LookSlot {
  const char* name;
  LookFn draw;
};

const LookSlot kLooks[] = {
    {"disc", LookDisc},
    {"ring", LookRing},
    {"box", LookBox},
    {"diamond", LookDiamond},
    {"tri", LookTriangle},
    {"tridown", LookTriangleDown},
    {"star", LookStar},
    {"bolt", LookBolt},
    {"heroine", LookHeroine},
    {"glow", LookGlow},
    {"glyph", LookGlyph},
    {"panel", LookPanel},
    {"figure", LookFigure},
    {"tile", LookTile},
    {"sheet", LookSheet},
    {"balloon", LookBalloon},
    {"balloon_shout", LookBalloonShout},
    {"balloon_think", LookBalloonThink},
    {"dots", LookDots},
    {"windows", LookWindows},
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
  if (!FieldInt(entry.args, 0, pic.width) || !FieldInt(entry.args, 1, pic.height) || pic.width < 1 || pic.height < 1 ||
      pic.width > 4096 || pic.height > 4096 || !look) {
    error = "pic needs: width height look [colour] [label]; look one of the known names";
    return false;
  }
  std::string colour = FieldOr(entry.args, 3, "");
  if (colour.empty() || colour == "clear" || colour == "icons" || colour == "pale") {
    pic.colour = PaletteHue(static_cast<int>(HashText(entry.path) % 10));
  } else if (!ParseHexColour(colour, pic.colour.r, pic.colour.g, pic.colour.b)) {
    error = "bad colour '" + colour + "' (rrggbb)";
    return false;
  }
  pic.colour = AvoidKey(pic.colour);
  pic.label = LabelField(entry.args, 4, "");
  pic.frame = TrailingNumber(entry.path);
  Raster raster = MakeRaster(pic.width, pic.height, kColourKey);
  if (!look(raster, pic, error)) return false;
  out = EncodeBmp(raster);
  return true;
}
