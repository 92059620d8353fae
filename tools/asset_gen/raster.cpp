/*
 * Draws into an in-memory RGB raster and encodes the result as a 24-bit BMP. Every drawing routine
 * writes through PutPixel or FillRect, and both clip to the raster, so shapes may extend past its
 * edges. Text uses a built-in 5x7 bitmap font: FindGlyph finds a character's rows and GlyphBit
 * reads single dots, either at an integer scale or stretched over a box. The colour helpers are
 * plain value functions, and FillGlow passes its faded colours through AvoidKey. EncodeBmp reads
 * the finished pixel vector once and writes its rows bottom-up.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

// One character's bitmap. rows[0] is the top row, and only the low five bits of each byte are
// read.
struct Glyph {
  char c;
  uint8_t rows[7];  // bit 4 is the leftmost column
};

// Printable ASCII; lower case letters reuse the upper case rows.
const Glyph kFont[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  {'!', {0x04, 0x04, 0x04, 0x04, 0x00, 0x00, 0x04}},
    {'"', {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00}},  {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},  {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},  {'\'', {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},  {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},  {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},  {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},  {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},  {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},  {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},  {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},  {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},  {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},  {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},  {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},  {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'@', {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}},  {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},  {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},  {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},  {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},  {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},  {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},  {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},  {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},  {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},  {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},  {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},  {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},  {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}},
    {'\\', {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}}, {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'^', {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}},  {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'`', {0x08, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00}},  {'{', {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}},
    {'|', {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},  {'}', {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}},
    {'~', {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00}},
};

// Returns a pointer into kFont and never null. Lower case is folded to upper case first, because
// the table holds no lower-case entries.
const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& glyph : kFont) {
    if (glyph.c == c) return &glyph;
  }
  // An unknown character draws as '?'. The index works because the table starts at ' ' and runs in
  // ASCII order without gaps through '?', which puts '?' at position 31.
  return &kFont[static_cast<int>('?') - ' '];
}

// Column must be 0..4 and row 0..6, and neither is checked. Column 0 reads bit 4 and column 4
// reads bit 0.
bool GlyphBit(const Glyph& glyph, int column, int row) { return (glyph.rows[row] >> (4 - column)) & 1; }

}  // namespace

Raster MakeRaster(int width, int height, Rgb fill) {
  Raster raster;
  raster.width = width;
  raster.height = height;
  // The pixel count is multiplied in size_t, so a large width times height cannot overflow int
  // before the vector is sized.
  raster.pixels.assign(static_cast<size_t>(width) * height, fill);
  return raster;
}

void PutPixel(Raster& raster, int x, int y, Rgb colour) {
  // Out-of-range points are dropped silently, which is what lets the shape routines draw partly
  // off the canvas.
  if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return;
  raster.pixels[static_cast<size_t>(y) * raster.width + x] = colour;
}

void FillRect(Raster& raster, int x, int y, int w, int h, Rgb colour) {
  // Both ranges are clipped to the raster, so a zero or negative w or h draws nothing. For
  // example, x = -3 and w = 5 on a raster 10 wide fill columns 0 and 1 only.
  for (int yy = std::max(0, y); yy < std::min(raster.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(raster.width, x + w); ++xx) {
      raster.pixels[static_cast<size_t>(yy) * raster.width + xx] = colour;
    }
  }
}

void OutlineRect(Raster& raster, int x, int y, int w, int h, Rgb colour) {
  FillRect(raster, x, y, w, 1, colour);
  FillRect(raster, x, y + h - 1, w, 1, colour);
  FillRect(raster, x, y, 1, h, colour);
  FillRect(raster, x + w - 1, y, 1, h, colour);
}

void FillEllipse(Raster& raster, float cx, float cy, float rx, float ry, Rgb colour) {
  // A zero or negative radius would divide by zero in the test below, so the function draws
  // nothing.
  if (rx <= 0 || ry <= 0) return;
  for (int y = std::max(0, int(cy - ry)); y <= std::min(raster.height - 1, int(cy + ry)); ++y) {
    for (int x = std::max(0, int(cx - rx)); x <= std::min(raster.width - 1, int(cx + rx)); ++x) {
      // Pixel centres are tested against the normalised ellipse. On the centre row with cx = 5 and
      // rx = 2, the centres 3.5 to 6.5 pass, while 2.5 and 7.5 give 1.25 and are left out.
      float dx = (x + 0.5f - cx) / rx;
      float dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) PutPixel(raster, x, y, colour);
    }
  }
}

// The points form a closed loop. Each raster row is scanned at its pixel centre, and the sorted
// edge crossings are paired, which gives the even-odd rule.
void FillPolygon(Raster& raster, const std::vector<Vec2>& points, Rgb colour) {
  if (points.size() < 3) return;
  for (int y = 0; y < raster.height; ++y) {
    float sampleY = y + 0.5f;
    std::vector<float> crossings;
    for (size_t i = 0; i < points.size(); ++i) {
      Vec2 a = points[i];
      Vec2 b = points[(i + 1) % points.size()];
      // An edge counts only if exactly one endpoint has y <= sampleY. This skips horizontal edges,
      // so the division below never sees zero, and a vertex shared by two edges is counted once.
      if ((a.y <= sampleY) == (b.y <= sampleY)) continue;
      crossings.push_back(a.x + (sampleY - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixel x is filled when its centre lies in [left, right). For example, crossings 2.3 and
      // 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so pixels 2, 3 and 4 are filled.
      for (int x = std::max(0, int(std::ceil(crossings[i] - 0.5f)));
           x < std::min(raster.width, int(std::ceil(crossings[i + 1] - 0.5f))); ++x) {
        PutPixel(raster, x, y, colour);
      }
    }
  }
}

void FillGlow(Raster& raster, float cx, float cy, float radius, Rgb colour) {
  if (radius <= 0) return;
  for (int y = std::max(0, int(cy - radius)); y <= std::min(raster.height - 1, int(cy + radius)); ++y) {
    for (int x = std::max(0, int(cx - radius)); x <= std::min(raster.width - 1, int(cx + radius)); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d > 1.0f) continue;
      // The falloff is quadratic with a 1.3 boost, capped at 1. At d = 0.5 the strength is 0.325,
      // and pixels nearer than about d = 0.12 get the full colour.
      float strength = (1.0f - d) * (1.0f - d) * 1.3f;
      PutPixel(raster, x, y, AvoidKey(Shade(colour, std::min(1.0f, strength))));
    }
  }
}

Rgb Shade(Rgb colour, float factor) {
  // Each channel is clamped to 0..255 before it is truncated, so a factor above 1 saturates rather
  // than wrapping.
  auto scale = [factor](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * factor, 0.0f, 255.0f)); };
  return {scale(colour.r), scale(colour.g), scale(colour.b)};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  // Mixing 100 with 200 at t = 0.25 gives 125, and any t in 0..1 stays between the two inputs.
  auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb AvoidKey(Rgb colour) {
  if (colour.r == kColourKey.r && colour.g == kColourKey.g && colour.b == kColourKey.b) {
    // Only an exact match changes. Red goes up by one, 32 to 33 for the current key, so the pixel
    // no longer matches the transparent colour.
    colour.r = static_cast<uint8_t>(colour.r + 1);
  }
  return colour;
}

Rgb PaletteHue(int index) {
  static const Rgb kHues[] = {
      {240, 96, 96},   {240, 176, 80},  {232, 224, 88},  {128, 216, 96},  {96, 200, 240},
      {128, 136, 248}, {200, 120, 240}, {240, 128, 200}, {200, 200, 200}, {176, 144, 96},
  };
  constexpr int kCount = sizeof(kHues) / sizeof(kHues[0]);
  // The double modulo also wraps negative indices: index 12 gives hue 2, and -1 gives hue 9.
  return kHues[((index % kCount) + kCount) % kCount];
}

int TextWidth(const std::string& text, int scale) {
  // The spacing column after the last character is not counted. For example, "HI" at scale 2 is
  // (12 - 1) x 2 = 22 pixels wide.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

void DrawText(Raster& raster, int x, int y, int scale, const std::string& text, Rgb colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = *FindGlyph(text[i]);
    int left = x + static_cast<int>(i) * 6 * scale;
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        if (GlyphBit(glyph, column, row)) {
          // Each set bit becomes a scale x scale block, and parts off the canvas are clipped.
          FillRect(raster, left + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
  }
}

int FitTextScale(const std::string& text, int w, int h) {
  if (text.empty()) return 0;
  // One pixel of margin is kept on each side. For example, "HI" in a 50 x 40 box gets 48 / 11 = 4
  // by width and 38 / 7 = 5 by height, so the scale is 4.
  int byWidth = (w - 2) / (static_cast<int>(text.size()) * 6 - 1);
  int byHeight = (h - 2) / 7;
  return std::max(0, std::min(byWidth, byHeight));
}

void DrawTextCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, Rgb colour, int maxScale) {
  int scale = std::min(FitTextScale(text, w, h), maxScale);
  if (scale < 1) return;
  int textW = TextWidth(text, scale);
  // The leftover space is split evenly. In the 50 x 40 box at scale 4 the text is 44 x 28, placed
  // 3 pixels in and 6 down.
  DrawText(raster, x + (w - textW) / 2, y + (h - 7 * scale) / 2, scale, text, colour);
}

void DrawGlyphStretched(Raster& raster, int x, int y, int w, int h, char c, Rgb colour) {
  const Glyph& glyph = *FindGlyph(c);
  for (int yy = 0; yy < h; ++yy) {
    for (int xx = 0; xx < w; ++xx) {
      // Sampling is nearest-neighbour: with w = 10, box columns 0 and 1 both read glyph column 0.
      // A w or h of zero or less skips the loops, so there is no division by zero.
      if (GlyphBit(glyph, xx * 5 / w, yy * 7 / h)) PutPixel(raster, x + xx, y + yy, colour);
    }
  }
}

std::vector<uint8_t> EncodeBmp(const Raster& raster) {
  // Each row takes 3 bytes per pixel, rounded up to a multiple of 4, so width 5 needs 15 bytes and
  // is stored in 16.
  const uint32_t stride = (static_cast<uint32_t>(raster.width) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(raster.height);
  // The pixels follow a 14-byte file header and a 40-byte info header.
  const uint32_t fileSize = 54 + imageSize;
  // The buffer starts zeroed, so row padding and the header fields not written below stay 0.
  std::vector<uint8_t> out(fileSize, 0);
  auto put16 = [&out](size_t at, uint32_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = (v >> 8) & 0xFF;
  };
  auto put32 = [&out](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(raster.width));
  put32(22, static_cast<uint32_t>(raster.height));
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (int y = 0; y < raster.height; ++y) {
    // A positive height means bottom-up storage, so raster row y lands at file row height - 1 - y.
    uint8_t* row = &out[54 + static_cast<size_t>(raster.height - 1 - y) * stride];
    for (int x = 0; x < raster.width; ++x) {
      const Rgb& p = raster.pixels[static_cast<size_t>(y) * raster.width + x];
      // Each pixel is stored in the order blue, green, red.
      row[x * 3] = p.b;
      row[x * 3 + 1] = p.g;
      row[x * 3 + 2] = p.r;
    }
  }
  return out;
}
