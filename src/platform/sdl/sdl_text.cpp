#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/plain_file.h"
#include "platform/text_codec.h"

namespace {

// The face that stands in for the Windows Japanese faces, and the one asked
// for when a face is not on this machine.
const char* const kJapaneseFace = "IPAGothic";
// Used whenever an edged font is created with an edgeSize of 0 or below.
constexpr int kDefaultEdgeSize = 1;
// Font weights above this number are drawn bold.
constexpr int kBoldThickness = 6;

std::string LowerAscii(std::string s) {
  // Only ASCII letters fold. The cast to unsigned char keeps bytes above 127 valid input for
  // std::tolower.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether the font fontconfig matched has the letters of Japanese text.
bool CoversJapanese(FcPattern* match) {
  FcLangSet* languages = nullptr;
  // A match that carries no language set counts as lacking Japanese.
  if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) != FcResultMatch || !languages) return false;
  return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// Asks fontconfig for a family; `exact` requires the family it returns to
// be the one asked for. *japanese (when given) says whether the font found
// has Japanese letters.
bool MatchFamily(const std::string& family, bool exact, std::string* path, int* index, bool* japanese = nullptr) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Adding "ja" steers the match toward Japanese-capable fonts, above all when the family is empty
  // or absent.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // Only the request is destroyed here; the match is a separate pattern, freed below.
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcChar8* found = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    ok = true;
    if (exact) {
      ok = false;
      // A match may list several family names; any one equal to the request, ignoring ASCII case,
      // passes.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
        if (LowerAscii(reinterpret_cast<const char*>(found)) == LowerAscii(family)) ok = true;
      }
    }
    int fontIndex = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &fontIndex);
    // Outputs are written only on success, so a failed exact match leaves the caller's path and
    // index untouched.
    if (ok) {
      *path = reinterpret_cast<const char*>(file);
      *index = fontIndex;
      if (japanese) *japanese = CoversJapanese(match);
    }
  }
  FcPatternDestroy(match);
  return ok;
}

// The face for the Japanese faces, or whatever this machine has; false when
// what it has lacks Japanese letters (or it has no font at all).
bool FindJapaneseFace(std::string* path, int* index) {
  // Even when this returns false, path may hold the fallback font found, which Locate still hands
  // out and Problem reports as lacking Japanese letters.
  if (MatchFamily(kJapaneseFace, true, path, index)) return true;
  bool japanese = false;
  return MatchFamily("", false, path, index, &japanese) && japanese;
}

// Opens a font file as the game opens every file it reads: a regular file
// only, without waiting on the open.
TTF_Font* OpenFontFile(const std::string& path, int size, int index) {
  std::FILE* stream = OpenRegularFileStream(path);
  if (!stream) {
    SDL_SetError("cannot open %s: %s", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  // SDL_TRUE makes rw close the stream; the stream is closed here only when rw could not be made.
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    return nullptr;
  }
  // A freesrc of 1 gives rw to SDL_ttf, which closes it along with the font.
  return TTF_OpenFontIndexRW(rw, 1, size, index);
}

// Faces the game names after Windows fonts; all are Japanese gothic faces.
bool IsWindowsJapaneseFace(const std::wstring& face) {
  return face.empty() || face.find(L"Gothic") != std::wstring::npos || face.find(L"ゴシック") != std::wstring::npos ||
         face.find(L"MS ") != std::wstring::npos || face.find(L"ＭＳ") != std::wstring::npos ||
         face.find(L"Meiryo") != std::wstring::npos || face.find(L"メイリオ") != std::wstring::npos;
}

// Coverage 0..255 of every pixel of a rendered text surface.
std::vector<uint8_t> Coverage(SDL_Surface* surface) {
  std::vector<uint8_t> cover(static_cast<size_t>(surface->w) * surface->h, 0);
  // One byte per pixel is the palette surface of solid rendering.
  if (surface->format->BytesPerPixel == 1) {
    // Solid rendering: index 0 is the background.
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by pitch, which can exceed the width.
      const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      for (int x = 0; x < surface->w; ++x) cover[size_t(y) * surface->w + x] = row[x] ? 255 : 0;
    }
    return cover;
  }
  // Blended surfaces are converted to ARGB8888 so coverage is the top byte of each pixel. If
  // conversion fails, the mask stays all zero and the text comes out blank.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return cover;
  for (int y = 0; y < argb->h; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) cover[size_t(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_FreeSurface(argb);
  return cover;
}

struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> cover;
};

// Renders in white and keeps only coverage, so Render applies the colours itself. False when
// SDL_ttf returns no surface.
bool RenderMask(TTF_Font* font, const std::string& utf8, bool smooth, Mask* out) {
  const SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* surface = smooth ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                                : TTF_RenderUTF8_Solid(font, utf8.c_str(), white);
  if (!surface) return false;
  out->width = surface->w;
  out->height = surface->h;
  out->cover = Coverage(surface);
  SDL_FreeSurface(surface);
  return true;
}

// Text without line breaks: the game draws one line per call.
std::string OneLine(const std::wstring& text) {
  std::wstring line;
  line.reserve(text.size());
  for (wchar_t c : text) {
    // Breaks are dropped, not turned into spaces: "a\nb" measures and draws as "ab".
    if (c != L'\n' && c != L'\r') line.push_back(c);
  }
  return WideToUtf8(line);
}

}  // namespace

// Stop joins a still-running worker; destroying a joinable std::thread would call std::terminate.
FontLibrary::~FontLibrary() { Stop(); }

bool FontLibrary::Start() {
  if (started_) return true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "text: %s\n", TTF_GetError());
    return false;
  }
  // Nothing else calls fontconfig until FinishLookup has joined the worker.
  if (!lookedUp_ && !lookup_.joinable()) {
    // The worker writes japaneseFace_ and japaneseFound_. Readers must call FinishLookup first,
    // whose join orders those writes before their reads.
    lookup_ = std::thread([this]() {
      FcInit();
      japaneseFound_ = FindJapaneseFace(&japaneseFace_.path, &japaneseFace_.index);
    });
  }
  started_ = true;
  return true;
}

void FontLibrary::FinishLookup() {
  if (lookedUp_) return;
  if (lookup_.joinable()) {
    lookup_.join();
  } else {
    // Reached when no worker was ever started, for example FileFor called before Start.
    FcInit();
    japaneseFound_ = FindJapaneseFace(&japaneseFace_.path, &japaneseFace_.index);
  }
  lookedUp_ = true;
}

std::wstring FontLibrary::Problem() {
  FinishLookup();
  const std::wstring install = L"; install the fonts-ipafont-gothic package";
  // Checked in order: a file that failed to open, then no font at all, then a font without
  // Japanese letters.
  if (!unopened_.empty())
    return L"the font file " + Utf8ToWide(unopened_) + L" cannot be read, so texts are blank" + install;
  if (japaneseFace_.path.empty()) return L"no font was found, so every text is blank" + install;
  if (!japaneseFound_) {
    return L"no font with Japanese letters was found (the game asks for " + Utf8ToWide(kJapaneseFace) +
           L"), so Japanese text is blank" + install;
  }
  return std::wstring();
}

void FontLibrary::Stop() {
  // The join comes before the started_ check, so the worker never outlives the library.
  if (lookup_.joinable()) FinishLookup();
  if (!started_) return;
  for (auto& entry : fonts_) {
    if (entry.second.body) TTF_CloseFont(entry.second.body);
    if (entry.second.edge) TTF_CloseFont(entry.second.edge);
  }
  fonts_.clear();
  // nextId_ is not reset, so ids from before a restart stay unknown afterwards.
  TTF_Quit();
  started_ = false;
}

FontLibrary::FontFile FontLibrary::Locate(const std::wstring& face) {
  auto it = files_.find(face);
  // Fallback answers are cached too, so each face name reaches fontconfig at most once.
  if (it != files_.end()) return it->second;
  FinishLookup();
  FontFile file;
  const bool found = !IsWindowsJapaneseFace(face) && MatchFamily(WideToUtf8(face), true, &file.path, &file.index);
  if (!found) file = japaneseFace_;
  files_[face] = file;
  return file;
}

std::string FontLibrary::FileFor(const std::wstring& face) { return Locate(face).path; }

int FontLibrary::Create(const std::wstring& face, int size, int thickness, int fontType, int edgeSize, bool italic) {
  if (!started_ && !Start()) return -1;
  FontFile file = Locate(face);
  // The path is empty only when the search found no font at all.
  if (file.path.empty()) return -1;
  Font font;
  // A size of 0 or below falls back to 16.
  font.body = OpenFontFile(file.path, size > 0 ? size : 16, file.index);
  if (!font.body) {
    std::fprintf(stderr, "text: %s\n", TTF_GetError());
    // Kept for Problem to report.
    unopened_ = file.path;
    return -1;
  }
  // fontType 0 is solid and plain, 1 solid and edged, 2 smooth and plain, 3 smooth and edged; any
  // other value acts as 0.
  font.smooth = fontType == 2 || fontType == 3;
  const bool edged = fontType == 1 || fontType == 3;
  int style = TTF_STYLE_NORMAL;
  // A thickness of 7 or more draws bold.
  if (thickness > kBoldThickness) style |= TTF_STYLE_BOLD;
  if (italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font.body, style);
  TTF_SetFontHinting(font.body, font.smooth ? TTF_HINTING_LIGHT : TTF_HINTING_MONO);
  if (edged) {
    font.edgeSize = edgeSize > 0 ? edgeSize : kDefaultEdgeSize;
    // The outline is a per-font setting, so the edge needs its own copy of the font. If that copy
    // fails to open, the font is drawn without an edge and Reach returns 0.
    font.edge = OpenFontFile(file.path, size > 0 ? size : 16, file.index);
    if (font.edge) {
      TTF_SetFontStyle(font.edge, style);
      TTF_SetFontHinting(font.edge, font.smooth ? TTF_HINTING_LIGHT : TTF_HINTING_MONO);
      TTF_SetFontOutline(font.edge, font.edgeSize);
    }
  }
  // Ids start at 1 and are never reused, so -1 can only mean failure.
  int id = nextId_++;
  fonts_[id] = font;
  return id;
}

void FontLibrary::Destroy(int id) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return;
  if (it->second.body) TTF_CloseFont(it->second.body);
  if (it->second.edge) TTF_CloseFont(it->second.edge);
  fonts_.erase(it);
}

int FontLibrary::Reach(int id) const {
  auto it = fonts_.find(id);
  return it != fonts_.end() && it->second.edge ? it->second.edgeSize : 0;
}

int FontLibrary::Width(int id, const std::wstring& text) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return 0;
  std::string utf8 = OneLine(text);
  int w = 0, h = 0;
  // Empty text or a sizing failure measures 0. Only the body font is measured; the edge is not
  // counted.
  if (utf8.empty() || TTF_SizeUTF8(it->second.body, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool FontLibrary::Render(int id, const std::wstring& text, uint32_t color, uint32_t edgeColor, ImagePixels* out,
                         int* offsetX, int* offsetY) {
  auto it = fonts_.find(id);
  if (it == fonts_.end()) return false;
  const Font& font = it->second;
  std::string utf8 = OneLine(text);
  Mask body;
  if (utf8.empty() || !RenderMask(font.body, utf8, font.smooth, &body)) return false;
  Mask edge;
  // If the edge fails to render, the body is still drawn, without an edge.
  const bool edged = font.edge && RenderMask(font.edge, utf8, font.smooth, &edge);
  const int e = edged ? font.edgeSize : 0;
  // The body sits at (e, e) in the picture, and the canvas covers both masks. A 50x20 body with e
  // = 1 gives at least 52x22.
  out->width = edged ? std::max(edge.width, body.width + 2 * e) : body.width;
  out->height = edged ? std::max(edge.height, body.height + 2 * e) : body.height;
  out->rgba.assign(static_cast<size_t>(out->width) * out->height * 4, 0);
  // Colours are read as 0xRRGGBB; the top byte is ignored.
  const float bodyRgb[3] = {float((color >> 16) & 255), float((color >> 8) & 255), float(color & 255)};
  const float edgeRgb[3] = {float((edgeColor >> 16) & 255), float((edgeColor >> 8) & 255), float(edgeColor & 255)};
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) {
      const int bx = x - e, by = y - e;
      float b = 0, ed = 0;
      if (bx >= 0 && by >= 0 && bx < body.width && by < body.height)
        b = body.cover[size_t(by) * body.width + bx] / 255.0f;
      if (edged && x < edge.width && y < edge.height) ed = edge.cover[size_t(y) * edge.width + x] / 255.0f;
      // The body lies over its edge; colours are stored premultiplied.
      const float edgeShare = ed * (1.0f - b);
      uint8_t* px = &out->rgba[(size_t(y) * out->width + x) * 4];
      // Adding 0.5 rounds to the nearest value instead of truncating.
      for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(bodyRgb[c] * b + edgeRgb[c] * edgeShare + 0.5f);
      px[3] = static_cast<uint8_t>((b + edgeShare) * 255.0f + 0.5f);
    }
  }
  *offsetX = -e;
  *offsetY = -e;
  // The -e offsets shift the picture up and left, so the body lands on the draw position.
  return true;
}
