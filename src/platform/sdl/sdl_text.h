// Fonts through SDL2_ttf, their files found by fontconfig. The game asks for
// Windows faces ("MS Gothic" and the like); a Japanese-capable font of this
// machine stands in for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/backend.h"

struct _TTF_Font;

class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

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

  // The font file standing in for a face (for tests and the log).
  std::string FileFor(const std::wstring& face);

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

  bool started_ = false;
  std::map<int, Font> fonts_;
  std::map<std::wstring, FontFile> files_;
  int nextId_ = 1;
};
