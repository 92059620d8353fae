// Fonts through SDL2_ttf, their files found by fontconfig. The game asks for
// Windows faces ("MS Gothic" and the like); a Japanese-capable font of this
// machine stands in for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <thread>

#include "platform/backend.h"

struct _TTF_Font;

class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Starts the font library, and on a worker thread fontconfig, which reads
  // its configuration and font caches (tens of milliseconds at a cold start),
  // with the search for the face standing in for the Japanese faces: the
  // first font made waits for the worker.
  bool Start();
  void Stop();
  // -1 when no font file could be opened.
  int Create(const std::wstring& face, int size, int thickness, int fontType, int edgeSize, bool italic);
  void Destroy(int id);
  // The text in its colours as premultiplied RGBA. (offsetX, offsetY) is
  // where the picture's top-left corner goes relative to the draw position
  // (negative when an edge reaches out of the text box). False for empty
  // text or an unknown font.
  bool Render(int id, const std::wstring& text, uint32_t color, uint32_t edgeColor, ImagePixels* out, int* offsetX,
              int* offsetY);
  int Width(int id, const std::wstring& text);
  // How far left of and above its draw position a font's text can reach
  // (the edge of edged fonts); 0 for an unknown font.
  int Reach(int id) const;

  // The font file standing in for a face (for tests and the log).
  std::string FileFor(const std::wstring& face);
  // Why texts are drawn blank, in whole or in part (no font at all, none
  // with Japanese letters, a font file that would not open), with what to
  // install; empty when the Japanese faces have a font.
  std::wstring Problem();

 private:
  struct Font {
    _TTF_Font* body = nullptr;
    _TTF_Font* edge = nullptr;  // the outline font of edged types, else null
    int edgeSize = 0;
    bool smooth = false;
  };
  struct FontFile {
    std::string path;
    int index = 0;
  };
  FontFile Locate(const std::wstring& face);
  // Waits for the worker's search, or searches here when none ran.
  void FinishLookup();

  bool started_ = false;
  std::thread lookup_;
  bool lookedUp_ = false;
  FontFile japaneseFace_;       // found by the search
  bool japaneseFound_ = false;  // and it has Japanese letters
  std::string unopened_;        // the last font file that would not open
  std::map<int, Font> fonts_;
  std::map<std::wstring, FontFile> files_;
  int nextId_ = 1;
};
