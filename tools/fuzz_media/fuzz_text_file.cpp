// The text-file reader over any bytes (UTF-16 with its mark, UTF-8 with its
// mark, or the Japanese code page): tokens, numbers and lines as the game's
// readers scan them, each read ending within the buffer it was given.
#include <cstdint>
#include <cwchar>
#include <string>

#include "../fuzz_records/fuzz_check.h"
#include "fuzz_file.h"
#include "platform/backend.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (InstallHeadlessBackends(), true);
  FUZZ_CHECK(ready);
  const std::string path = FuzzFolder() + "/text.txt";
  WriteFuzzFile(path, data, size);
  const int file = OpenFileForRead(std::wstring(path.begin(), path.end()).c_str(), 0);
  if (file == 0) return 0;
  wchar_t token[256] = L"";
  wchar_t line[16];
  int number = 0;
  float real = 0;
  double wide = 0;
  // Each pass reads something or reaches the end, so the input bounds the loop.
  for (size_t pass = 0; pass <= size && !IsFileAtEnd(file); ++pass) {
    switch (pass % 4) {
      case 0: ScanFileFormatted(file, L"%s\n", token); break;
      case 1: ScanFileFormatted(file, L"posX\t= %d\n", &number); break;
      case 2: ScanFileFormatted(file, L"%f %lf", &real, &wide); break;
      default:
        if (ReadFileLine(file, line, 16) == 0) FUZZ_CHECK(std::wcslen(line) < 16);
        break;
    }
    FUZZ_CHECK(std::wcslen(token) < 256);
  }
  DeleteHandle(file);
  return 0;
}
