/*
 * Loads picture files into handle arrays and releases them; every load ends in AppendPicture, and
 * the pattern loads first format each frame number into the file name.
 */
#include "play/picture_lists.h"

#include <cwchar>

#include "platform/kit.h"

void AppendPicture(std::vector<int>* pictures, const std::wstring& path) {
  pictures->push_back(LoadImageFile(path.c_str(), 0));
}

void AppendPictureFrames(std::vector<int>* pictures, const wchar_t* pattern, int count) {
  // A count of zero or less makes last fall below first, so nothing is appended.
  AppendPictureRange(pictures, pattern, 0, count - 1);
}

void AppendPictureRange(std::vector<int>* pictures, const wchar_t* pattern, int first, int last) {
  for (int i = first; i <= last; ++i) {
    wchar_t path[260];
    std::swprintf(path, sizeof(path) / sizeof(path[0]), pattern, i);
    AppendPicture(pictures, path);
  }
}

void LoadPictureRuns(std::vector<int>* arrays, int arrayCount, const wchar_t* folder, RowList<PictureRun> runs) {
  for (int i = 0; i < arrayCount; ++i) arrays[i].clear();
  for (const PictureRun& run : runs) {
    if (run.array < 0 || run.array >= arrayCount) continue;
    AppendPictureFrames(&arrays[run.array], (std::wstring(folder) + run.pattern).c_str(), run.frames);
  }
}

void FreePictures(std::vector<int>* pictures) {
  // Failed loads stay in the array as NO_PICTURE, so they are skipped here rather than deleted.
  for (int handle : *pictures) {
    if (handle != NO_PICTURE) DeleteHandle(handle, 0);
  }
  pictures->clear();
}
