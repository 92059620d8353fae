// A small software canvas for the stand-in pictures: solid shapes, a 5x7
// pixel font and a 24-bit BMP writer. Nothing here needs a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The transparent colour every sprite is drawn on (the game's colour key).
constexpr Rgb kColourKey{32, 144, 144};

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row-major, top row first
};

struct Vec2 {
  float x = 0, y = 0;
};

Raster MakeRaster(int width, int height, Rgb fill);
void PutPixel(Raster& raster, int x, int y, Rgb colour);
void FillRect(Raster& raster, int x, int y, int w, int h, Rgb colour);
void OutlineRect(Raster& raster, int x, int y, int w, int h, Rgb colour);
void FillEllipse(Raster& raster, float cx, float cy, float rx, float ry, Rgb colour);
// Even-odd scanline fill, so concave outlines (stars) come out right.
void FillPolygon(Raster& raster, const std::vector<Vec2>& points, Rgb colour);
// A disc whose colour falls off to black at its rim: drawn additively it
// reads as a soft glow.
void FillGlow(Raster& raster, float cx, float cy, float radius, Rgb colour);

// Colour helpers. Shapes never come out as the colour key by accident.
Rgb Shade(Rgb colour, float factor);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb AvoidKey(Rgb colour);
// A fixed palette of clearly different hues, for cell grids.
Rgb PaletteHue(int index);

// Text in the built-in 5x7 font (6 x 8 pixels per character at scale 1);
// lower case is drawn as upper case.
int TextWidth(const std::string& text, int scale);
void DrawText(Raster& raster, int x, int y, int scale, const std::string& text, Rgb colour);
// Largest scale at which the text fits the box (0 when it does not fit at
// scale 1); the text is centred in the box.
int FitTextScale(const std::string& text, int w, int h);
void DrawTextCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, Rgb colour,
                     int maxScale = 64);
// One glyph stretched over a whole box, for letter and digit sprites.
void DrawGlyphStretched(Raster& raster, int x, int y, int w, int h, char c, Rgb colour);

// 24-bit bottom-up BMP with rows padded to four bytes.
std::vector<uint8_t> EncodeBmp(const Raster& raster);
