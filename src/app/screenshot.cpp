// Screenshots of the presented frame, one per Print Screen press, numbered
// from the first number not yet taken so earlier runs' pictures are kept.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/display.h"
#include "app/save_folder.h"
#include "platform/kit.h"
#include "platform/paths.h"

ScreenshotState gScreenshot = {};

namespace {

constexpr int kMaxScreenshotNumber = 1000000;
constexpr const char* kScreenshotNotice = "ANNOUNCE_SAVE_ERROR_SCREENSHOT";

// "<save folder>\Screenshots\screenNNN.bmp", at least three digits.
std::wstring ScreenshotPath(int number) {
  wchar_t name[32];
  std::swprintf(name, sizeof(name) / sizeof(name[0]), L"\\screen%03d.bmp", number);
  return SaveFilePath(SCREENSHOT_FOLDER) + name;
}

}  // namespace

void PollScreenshotKey() {
  const bool down = IsKeyDown(KEY_CODE_PRINT_SCREEN);
  if (down && gScreenshot.keyLatch == 0) {
    gScreenshot.keyLatch = 1;
    gScreenshot.pendingRequests = 1;
  } else if (!down && gScreenshot.keyLatch == 1) {
    gScreenshot.keyLatch = 0;
  }
}

int FindFirstFreeScreenshotNumber() {
  if (gSaveDir.empty()) return 0;
  int number = 0;
  while (number < kMaxScreenshotNumber && FileExists(ScreenshotPath(number))) ++number;
  return number;
}

void SaveScreenshot() {
  if (gScreenshot.pendingRequests < 1) return;
  // A picture that could not be written is told each time, as the player
  // asked for it, and the request (and its number) is used up all the same.
  if (gSaveDir.empty()) {
    TellWriteFailure(kScreenshotNotice, L"", ENOENT, SaveAskedBy::kPlayer);
  } else {
    const std::wstring path = ScreenshotPath(gScreenshot.fileCounter);
    errno = 0;
    if (SaveDrawScreen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, path.c_str(), SAVE_TYPE_BMP, 80, 1, -1) != 0) {
      const char* const unread = "the screen could not be read";
      if (errno != 0) TellWriteFailure(kScreenshotNotice, path, errno, SaveAskedBy::kPlayer);
      else TellWriteFailure(kScreenshotNotice, path, unread, unread, SaveAskedBy::kPlayer);
    }
  }
  gScreenshot.fileCounter += 1;
  gScreenshot.pendingRequests -= 1;
}
