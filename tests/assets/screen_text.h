// Test helper: the labels of the stand-in pictures as a settled screen shows
// them. Each cell's check (drawn_parts.h) proves that a part is cut from the
// right place of its sheet; this one looks at where the parts land on the
// screen, from one frame's record of the headless backend and the pixels of
// the generated pictures:
//   - two labels that run into each other, or one that a later plate covers;
//   - a label that sticks out of the plate drawn under it (a band, a card);
//   - a label cut by the edge of the part drawn from its cell;
//   - a label whose colour is too close to what it is drawn over to read.
// Text drawn through a font (the announce bar, balloons) counts too, with the
// box the headless font gives it.
//
//   ScreenTextCheck check(manifest);
//   for (const std::string& problem : check.Problems(frameDraws)) ADD_FAILURE() << problem;
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "assets/drawn_parts.h"
#include "platform/backend.h"
#include "platform/kit.h"

namespace screen_text {

// Two labels the game places over each other on purpose: the parts whose
// names hold `first` and `second` (either drawn first) may overlap.
struct AllowedOverlap {
  const char* first;
  const char* second;
  const char* reason;
};

// Pictures that move with play rather than stand on the screen: nothing is
// asked of them.
inline bool IsFieldEffect(const std::string& name) {
  // Score popups rise from every star picked up, over one another and the
  // field, and fade as they go.
  return name.find("星スコア\\") != std::string::npos;
}

// The one table of overlaps the drawing rules ask for.
inline const std::vector<AllowedOverlap>& AllowedOverlaps() {
  static const std::vector<AllowedOverlap> table = {
      {"pad_button.bmp", "bar", "the announce bar's icons stand staggered across its strip"},
      {"サイドロゴ", "bar", "the side columns stand over the result screen's full-width bands"},
      {"slot_item.bmp \"^\"", "bar", "a scroll arrow stands at the list's edge across its row bars"},
      {"slot_item.bmp \"V\"", "bar", "a scroll arrow stands at the list's edge across its row bars"},
  };
  return table;
}

// Readable: the lighter colour's relative luminance at least three times the
// darker one's (both plus 0.05), the least contrast asked of large text on
// screens. A part the game dims on purpose (blended in at less than half) to
// show an option not taken may fall to 2.5: at 96 of 255 over the bright
// cursor bar no two colours reach 3.
constexpr float kLeastContrast = 3.0f;
constexpr float kLeastDimmedContrast = 2.5f;
// Parts blended in at less than this (of 255) are taken as not shown yet,
constexpr int kLeastAlpha = 32;
// and below this as fading in or out: where they are counts, not how they read.
constexpr int kLeastReadAlpha = 96;

struct Colour {
  float r = 0, g = 0, b = 0;
};

inline float Luminance(const Colour& c) {
  auto linear = [](float v) {
    v /= 255.0f;
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float Contrast(const Colour& a, const Colour& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A box on the screen, right and bottom exclusive.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 - x0 < 0.5f || y1 - y0 < 0.5f; }
  // Overlaps by more than half a pixel each way: neighbours that only touch pass.
  bool Overlaps(const Box& o) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > 0.5f && std::min(y1, o.y1) - std::max(y0, o.y0) > 0.5f;
  }
  bool Inside(const Box& o) const {
    return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f;
  }
  bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  Box Clipped(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  float CentreX() const { return (x0 + x1) / 2; }
  float CentreY() const { return (y0 + y1) / 2; }
};

inline std::string DescribeBox(const Box& b) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(b.x0) + ", " + n(b.y0) + ")-(" + n(b.x1) + ", " + n(b.y1) + ")";
}

// How a part's label is written, by the look of its picture.
enum class Ink {
  None,    // no text (shapes, tiles, cells without a label)
  OnCard,  // dark or light text on an opaque card of its own (sheet cells, panels, icons, figures)
  Ringed,  // text ringed in a shade that sets it off, on whatever lies under it (sheets on
           // the clear ground, letter and digit pictures, the key-name font)
  Glyph,   // text drawn through a font, on whatever lies under it
};

// A part of a picture as its pixels show it, in picture coordinates.
struct PartLook {
  std::string label;
  Ink ink = Ink::None;
  PartRect visible;      // every pixel that is not the colour key
  PartRect inkBox;       // the label's pixels
  bool plate = false;    // the visible box is one opaque rectangle
  Colour ground;         // the plate's colour (OnCard)
  Colour inkColour;      // the label's colour
  Colour ringColour;     // Ringed: the ring round the text
  PartRect cellInkBox;   // the label's pixels over its whole cell (sheets)
};

// The colours the generator writes its labels in.
inline bool IsLabelInk(uint8_t r, uint8_t g, uint8_t b) {
  return (r == 24 && g == 24 && b == 40) || (r == 250 && g == 250 && b == 250) || (r == 16 && g == 16 && b == 28) ||
         (r == 4 && g == 4 && b == 8);
}

class Pictures {
 public:
  // The generated picture of a manifest path, null when it cannot be read.
  const ImagePixels* Find(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second.get();
    auto pixels = std::make_unique<ImagePixels>();
    if (!DecodeBmp(ReadWholeFile(StagedFile(path)), pixels.get())) pixels.reset();
    return (cache_[path] = std::move(pixels)).get();
  }

 private:
  std::map<std::string, std::unique_ptr<ImagePixels>> cache_;
};

inline Colour PixelAt(const ImagePixels& p, int x, int y) {
  const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {float(c[0]), float(c[1]), float(c[2])};
}

// Whether a pixel is see-through under `key` (0xRRGGBB, -1 for none).
inline bool IsKey(const ImagePixels& p, int x, int y, int key) {
  const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return key >= 0 && ((c[0] << 16) | (c[1] << 8) | c[2]) == key;
}

// Grows a box (w 0 = empty) to hold a pixel.
inline void Hold(PartRect& box, int x, int y) {
  if (box.w == 0) {
    box = {x, y, 1, 1};
    return;
  }
  const int x1 = std::max(box.x + box.w, x + 1), y1 = std::max(box.y + box.h, y + 1);
  box.x = std::min(box.x, x);
  box.y = std::min(box.y, y);
  box.w = x1 - box.x;
  box.h = y1 - box.y;
}

inline std::string Packed(const Colour& c) {
  return std::to_string(int(c.r)) + "," + std::to_string(int(c.g)) + "," + std::to_string(int(c.b));
}

// The label of the cell a part is cut from, and how it is written.
inline void FindLabel(const AssetEntry& pic, const PartRect& rect, PartLook& look, PartRect& cellRect) {
  const std::string kind = FieldOr(pic.args, 2, "");
  cellRect = rect;
  if (kind == "sheet") {
    for (const NamedCell& cell : CellsOfPicture(pic)) {
      if (!rect.Inside(cell.rect)) continue;
      look.label = cell.label;
      cellRect = cell.rect;
      break;
    }
    const std::string ground = FieldOr(pic.args, 3, "");
    look.ink = ground == "clear" ? Ink::Ringed : Ink::OnCard;
  } else if (kind == "charset") {
    look.ink = Ink::Ringed;
    for (const NamedCell& cell : CellsOfPicture(pic)) {
      if (rect.Inside(cell.rect)) look.label = cell.label;
    }
  } else if (kind == "glyph" || kind == "panel" || kind == "figure") {
    look.label = LabelField(pic.args, 4, "");
    if (kind == "glyph") look.label = look.label.substr(0, look.label.rfind('@') == 0 ? 1 : look.label.rfind('@'));
    look.ink = kind == "glyph" ? Ink::Ringed : Ink::OnCard;
  }
  if (look.label.rfind("line ", 0) == 0) look.label.clear();  // a cell the manifest leaves unnamed
  if (look.label.empty() || look.label == " ") look.ink = Ink::None;
}

// The colour a glyph or font picture writes in, as the generator keeps it off the key.
inline Colour OwnColour(const AssetEntry& pic) {
  int r = 255, g = 255, b = 255;
  const std::string hex = FieldOr(pic.args, 3, "ffffff");
  if (hex.size() == 6) std::sscanf(hex.c_str(), "%2x%2x%2x", &r, &g, &b);
  if (r == 32 && g == 144 && b == 144) r = 33;
  return Colour{float(r), float(g), float(b)};
}

inline Colour MostCommon(const std::map<std::tuple<int, int, int>, int>& counts) {
  Colour colour;
  int most = 0;
  for (const auto& [rgb, count] : counts) {
    if (count <= most) continue;
    most = count;
    colour = {float(std::get<0>(rgb)), float(std::get<1>(rgb)), float(std::get<2>(rgb))};
  }
  return colour;
}

// The part's look from the generated pixels: its visible box, its plate and
// ground, its label's box and colour.
inline PartLook LookAt(const AssetEntry& pic, const ImagePixels& pixels, const PartRect& rect, int key) {
  PartLook look;
  PartRect cellRect;
  FindLabel(pic, rect, look, cellRect);
  const std::string kind = FieldOr(pic.args, 2, "");
  const Colour own = OwnColour(pic);
  std::map<std::tuple<int, int, int>, int> counts;
  int opaque = 0;
  const int x1 = std::min(rect.x + rect.w, pixels.width), y1 = std::min(rect.y + rect.h, pixels.height);
  const bool ownColour = kind == "glyph" || kind == "charset";
  auto isInk = [&](int x, int y) {
    const uint8_t* c = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
    if (ownColour) return c[0] == own.r && c[1] == own.g && c[2] == own.b;
    return look.ink != Ink::None && IsLabelInk(c[0], c[1], c[2]);
  };
  for (int y = std::max(rect.y, 0); y < y1; ++y) {
    for (int x = std::max(rect.x, 0); x < x1; ++x) {
      if (IsKey(pixels, x, y, key)) continue;
      ++opaque;
      Hold(look.visible, x, y);
      const Colour c = PixelAt(pixels, x, y);
      if (isInk(x, y)) {
        Hold(look.inkBox, x, y);
        const bool dark = c.r < 30 && !ownColour;
        if (look.ink == Ink::Ringed && dark) look.ringColour = c;
        else look.inkColour = c;
      } else {
        ++counts[{int(c.r), int(c.g), int(c.b)}];
      }
    }
  }
  look.plate = look.visible.w > 0 && opaque >= look.visible.w * look.visible.h * 95 / 100;
  look.ground = MostCommon(counts);
  if (look.ink == Ink::None || look.inkBox.w == 0) {
    look.ink = Ink::None;
    return look;
  }
  if (ownColour) look.ringColour = look.ground;  // a glyph's ring is the one other colour it has
  if (kind == "sheet") {
    for (int y = cellRect.y; y < std::min(cellRect.y + cellRect.h, pixels.height); ++y) {
      for (int x = cellRect.x; x < std::min(cellRect.x + cellRect.w, pixels.width); ++x) {
        if (isInk(x, y)) Hold(look.cellInkBox, x, y);
      }
    }
  }
  return look;
}

// One drawn thing that holds text, or a plate that text may lie on, as the
// screen shows it.
struct ScreenPart {
  std::string name;  // picture and label, for the messages and the allowed table
  Ink ink = Ink::None;
  Box visible, inkBox;
  bool plate = false;      // an opaque rectangle (a filled bar, a card)
  bool curtain = false;    // a dark box a page lays over the page behind it
  bool opaqueBar = false;  // a filled bar that hides whatever lies wholly under it
  bool cut = false;        // the label runs past the part drawn from its cell
  float contrast = 99;
  float leastContrast = kLeastContrast;
  size_t order = 0;
};

class ScreenTextCheck {
 public:
  explicit ScreenTextCheck(const std::vector<AssetEntry>& files) : files_(files) {}

  // Every problem of one frame's draws, one line each.
  std::vector<std::string> Problems(const std::vector<RecordedDraw>& draws) {
    draws_ = &draws;
    std::vector<ScreenPart> parts;
    for (size_t i = 0; i < draws.size(); ++i) {
      ScreenPart part;
      if (Describe(i, part)) parts.push_back(part);
    }
    std::vector<std::string> problems;
    for (size_t k = 0; k < parts.size(); ++k) {
      const ScreenPart& b = parts[k];
      if (b.ink == Ink::None) continue;
      if (b.cut) problems.push_back(b.name + " at " + DescribeBox(b.inkBox) + ": its label is cut by the part drawn");
      if (b.contrast < b.leastContrast) {
        problems.push_back(b.name + " at " + DescribeBox(b.inkBox) + ": its label does not stand out (contrast " +
                           std::to_string(b.contrast).substr(0, 4) + ")");
      }
      CheckPlateUnder(parts, k, problems);
      for (size_t i = 0; i < k; ++i) {
        if (!Behind(parts, i, k)) CheckPair(parts[i], b, problems);
      }
    }
    return problems;
  }

 private:
  static Box ScreenBox() { return {0, 0, 800, 600}; }

  // The screen box of a picture rectangle drawn by an upright sprite.
  static Box OnScreen(const SpriteDraw& s, const PartRect& r) {
    const float sx = (s.cornerX[1] - s.cornerX[0]) / s.srcW, sy = (s.cornerY[3] - s.cornerY[0]) / s.srcH;
    return {s.cornerX[0] + (r.x - s.srcX) * sx, s.cornerY[0] + (r.y - s.srcY) * sy,
            s.cornerX[0] + (r.x + r.w - s.srcX) * sx, s.cornerY[0] + (r.y + r.h - s.srcY) * sy};
  }

  // Upright and unmirrored, to within the rounding of a draw turned by 0.
  static bool Upright(const SpriteDraw& s) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    return same(s.cornerY[0], s.cornerY[1]) && same(s.cornerX[1], s.cornerX[2]) && same(s.cornerY[2], s.cornerY[3]) &&
           same(s.cornerX[3], s.cornerX[0]) && s.cornerX[1] > s.cornerX[0] && s.cornerY[3] > s.cornerY[0] &&
           s.srcW > 0 && s.srcH > 0;
  }

  static Box Clip(const RecordedDraw& d) {
    Box box = ScreenBox();
    if (d.state.clipOn) box = box.Clipped({float(d.state.clipX1), float(d.state.clipY1), float(d.state.clipX2),
                                           float(d.state.clipY2)});
    return box;
  }

  // The colour a draw leaves on a point over `under`.
  static Colour Blend(const RecordedDraw& d, const Colour& colour, const Colour& under) {
    const Colour lit{colour.r * d.state.brightR / 255, colour.g * d.state.brightG / 255,
                     colour.b * d.state.brightB / 255};
    const float a = d.state.blendValue / 255.0f;
    if (d.state.blendMode == BLEND_ADD) {
      return {std::min(255.0f, under.r + lit.r * a), std::min(255.0f, under.g + lit.g * a),
              std::min(255.0f, under.b + lit.b * a)};
    }
    if (d.state.blendMode != BLEND_ALPHA) return lit;
    return {under.r + (lit.r - under.r) * a, under.g + (lit.g - under.g) * a, under.b + (lit.b - under.b) * a};
  }

  // The colour a sprite's picture shows nothing of.
  static int KeyOf(const SpriteDraw& s) { return s.useColorKey ? Headless().TextureKeyColour(s.texture) : -1; }

  const AssetEntry* PictureOf(const RecordedDraw& d, std::string& path) {
    path = WideToUtf8(Headless().TextureSource(d.sprite.texture));
    return path.empty() ? nullptr : FindPicture(files_, path);
  }

  // The colour of the screen at a point once the draws before `end` are done.
  Colour ScreenColourAt(float x, float y, size_t end) {
    Colour colour;
    for (size_t i = 0; i < end; ++i) {
      const RecordedDraw& d = (*draws_)[i];
      if (d.target == KIT_BACK_BUFFER || !Clip(d).Contains(x, y)) continue;
      if (d.kind == RecordedDraw::Kind::Clear) colour = {};
      if (d.kind == RecordedDraw::Kind::Shape && d.shape.kind == ShapeKind::FilledRect &&
          Box{float(d.shape.x1), float(d.shape.y1), float(d.shape.x2), float(d.shape.y2)}.Contains(x, y)) {
        colour = Blend(d, Unpacked(d.shape.color), colour);
      }
      if (d.kind != RecordedDraw::Kind::Sprite || !Upright(d.sprite)) continue;
      std::string path;
      const AssetEntry* pic = PictureOf(d, path);
      const ImagePixels* pixels = pic ? pictures_.Find(path) : nullptr;
      const SpriteDraw& s = d.sprite;
      if (!pixels || !Box{s.cornerX[0], s.cornerY[0], s.cornerX[1], s.cornerY[3]}.Contains(x, y)) continue;
      const int px = int(s.srcX + (x - s.cornerX[0]) * s.srcW / (s.cornerX[1] - s.cornerX[0]));
      const int py = int(s.srcY + (y - s.cornerY[0]) * s.srcH / (s.cornerY[3] - s.cornerY[0]));
      if (px < 0 || py < 0 || px >= pixels->width || py >= pixels->height) continue;
      if (IsKey(*pixels, px, py, KeyOf(s))) continue;
      colour = Blend(d, PixelAt(*pixels, px, py), colour);
    }
    return colour;
  }

  bool Describe(size_t index, ScreenPart& part) {
    const RecordedDraw& d = (*draws_)[index];
    if (d.target == KIT_BACK_BUFFER) return false;
    // Nearly see-through: a panel fading in or out, nothing to read yet.
    if (d.state.blendMode != BLEND_NONE && d.state.blendValue < kLeastAlpha) return false;
    part.order = index;
    if (d.kind == RecordedDraw::Kind::Shape) return DescribeBar(d, part);
    if (d.kind == RecordedDraw::Kind::Text) return DescribeText(d, part);
    if (d.kind != RecordedDraw::Kind::Sprite || !Upright(d.sprite)) return false;
    return DescribeSprite(d, part);
  }

  static Colour Unpacked(uint32_t c) { return {float((c >> 16) & 255), float((c >> 8) & 255), float(c & 255)}; }

  static bool DescribeBar(const RecordedDraw& d, ScreenPart& part) {
    if (d.shape.kind != ShapeKind::FilledRect) return false;
    part.name = "bar";
    part.plate = true;
    part.visible = Box{float(d.shape.x1), float(d.shape.y1), float(d.shape.x2), float(d.shape.y2)}.Clipped(Clip(d));
    const bool dark = Luminance(Unpacked(d.shape.color)) < 0.05f;
    const bool dims = d.state.blendMode == BLEND_NONE || d.state.blendValue >= 96;
    part.curtain = dark && dims && part.visible.x1 - part.visible.x0 >= 400 && part.visible.y1 - part.visible.y0 >= 100;
    part.opaqueBar = d.state.blendMode == BLEND_NONE || d.state.blendValue >= 250;
    return !part.visible.Empty();
  }

  bool DescribeSprite(const RecordedDraw& d, ScreenPart& part) {
    std::string path;
    const AssetEntry* pic = PictureOf(d, path);
    const ImagePixels* pixels = pic ? pictures_.Find(path) : nullptr;
    if (!pixels) return false;
    const SpriteDraw& s = d.sprite;
    const std::string kind = FieldOr(pic->args, 2, "");
    if (kind.rfind("balloon", 0) == 0) {
      // A talk's balloon is laid over the screen like a page: its words are on it.
      part.name = "balloon";
      part.curtain = true;
      part.visible = OnScreen(s, {0, 0, int(s.srcW), int(s.srcH)});
      return true;
    }
    const PartRect rect{int(std::lround(s.srcX)), int(std::lround(s.srcY)), int(std::lround(s.srcW)),
                        int(std::lround(s.srcH))};
    const PartLook& look = LookOf(*pic, path, *pixels, rect, KeyOf(s));
    if (look.visible.w == 0) return false;
    part.name = path.substr(path.find('\\', 2) + 1) + " \"" + look.label + "\"";
    if (IsFieldEffect(part.name)) return false;
    part.ink = look.ink;
    // Cards, panels and the HUD's boxes are plates; a tile is a pattern and
    // an enemy's box a body, not a card.
    part.plate = look.plate && (kind == "sheet" || kind == "panel" ||
                                (kind == "box" && path.find("\\SYSTEM\\") != std::string::npos));
    part.visible = OnScreen(s, look.visible).Clipped(Clip(d));
    if (part.visible.Empty()) return false;
    if (part.ink == Ink::None) return part.plate;
    part.inkBox = OnScreen(s, look.inkBox).Clipped(Clip(d));
    // A figure's name is on its body: the rest of it is no label's place.
    if (kind == "figure") part.visible = part.inkBox;
    part.cut = look.cellInkBox.w > 0 && !look.cellInkBox.Inside(rect);
    RateContrast(d, look, part);
    return true;
  }

  // A part's look, worked out once for every screen that draws it.
  const PartLook& LookOf(const AssetEntry& pic, const std::string& path, const ImagePixels& pixels,
                         const PartRect& rect, int key) {
    const auto id = std::make_tuple(path, rect.x, rect.y, rect.w, rect.h, key);
    auto it = looks_.find(id);
    if (it == looks_.end()) it = looks_.emplace(id, LookAt(pic, pixels, rect, key)).first;
    return it->second;
  }

  // The label against its card, its ring or what lies under it, as blended.
  void RateContrast(const RecordedDraw& d, const PartLook& look, ScreenPart& part) {
    const Colour under = ScreenColourAt(part.inkBox.CentreX(), part.inkBox.CentreY(), part.order);
    const Colour inkSeen = Blend(d, look.inkColour, under);
    const Colour groundSeen = look.ink == Ink::OnCard   ? Blend(d, look.ground, under)
                              : look.ink == Ink::Ringed ? Blend(d, look.ringColour, under)
                                                        : under;
    part.contrast = Contrast(inkSeen, groundSeen);
    if (d.state.blendMode != BLEND_NONE && d.state.blendValue < 128) part.leastContrast = kLeastDimmedContrast;
    if (d.state.blendMode != BLEND_NONE && d.state.blendValue < kLeastReadAlpha) part.leastContrast = 0;
    if (part.contrast < part.leastContrast) {
      part.name += " (ink " + Packed(inkSeen) + " on " + Packed(groundSeen) + ")";
    }
  }

  bool DescribeText(const RecordedDraw& d, ScreenPart& part) {
    if (d.text.empty()) return false;
    const float x = float(d.shape.x1), y = float(d.shape.y1);
    part.name = "text \"" + WideToUtf8(d.text) + "\"";
    part.ink = Ink::Glyph;
    part.visible = part.inkBox =
        Box{x, y, x + Headless().TextWidth(d.font, d.text), y + float(Headless().FontSize(d.font))}.Clipped(Clip(d));
    if (part.visible.Empty()) return false;
    const Colour under = ScreenColourAt(part.inkBox.CentreX(), part.inkBox.CentreY(), part.order);
    const Colour seen = Blend(d, Unpacked(d.shape.color), under);
    part.contrast = Contrast(seen, under);
    return true;
  }

  static bool Allowed(const ScreenPart& a, const ScreenPart& b) {
    for (const AllowedOverlap& allowed : AllowedOverlaps()) {
      const bool ab = a.name.find(allowed.first) != std::string::npos && b.name.find(allowed.second) != std::string::npos;
      const bool ba = b.name.find(allowed.first) != std::string::npos && a.name.find(allowed.second) != std::string::npos;
      if (ab || ba) return true;
    }
    return false;
  }

  // Part i lies on the page behind the one part k is on: a prompt or a
  // sub-page starts with a curtain that darkens the page it is laid over, or
  // with an opaque band that covers it whole.
  static bool Behind(const std::vector<ScreenPart>& parts, size_t i, size_t k) {
    for (size_t c = i + 1; c < k; ++c) {
      if (parts[c].curtain || (parts[c].opaqueBar && parts[i].visible.Inside(parts[c].visible))) return true;
    }
    return false;
  }

  // A later label over an earlier one: fine when the earlier one is a plate
  // the later one lies wholly on and it leaves the earlier label clear.
  static void CheckPair(const ScreenPart& a, const ScreenPart& b, std::vector<std::string>& problems) {
    if (a.ink == Ink::None || !a.visible.Overlaps(b.visible) || Allowed(a, b)) return;
    const bool onPlate = a.plate && b.visible.Inside(a.visible) && !b.visible.Overlaps(a.inkBox);
    if (onPlate) return;
    problems.push_back(b.name + " at " + DescribeBox(b.visible) + " overlaps " + a.name + " at " +
                       DescribeBox(a.visible));
  }

  // The last plate drawn under a label's middle must hold the whole label.
  static void CheckPlateUnder(const std::vector<ScreenPart>& parts, size_t k, std::vector<std::string>& problems) {
    const ScreenPart& b = parts[k];
    for (size_t i = k; i-- > 0;) {
      const ScreenPart& plate = parts[i];
      if (!plate.plate || !plate.visible.Contains(b.inkBox.CentreX(), b.inkBox.CentreY())) continue;
      if (Behind(parts, i, k)) return;  // on the page behind: not the one under this label
      if (!b.visible.Inside(plate.visible) && !Allowed(plate, b)) {
        problems.push_back(b.name + " at " + DescribeBox(b.visible) + " sticks out of the " + plate.name + " under it at " +
                           DescribeBox(plate.visible));
      }
      return;
    }
  }

  const std::vector<AssetEntry>& files_;
  const std::vector<RecordedDraw>* draws_ = nullptr;
  Pictures pictures_;
  std::map<std::tuple<std::string, int, int, int, int, int>, PartLook> looks_;
};

}  // namespace screen_text
