// Helpers for the growable arrays of picture handles that the pools draw
// from: a bounds-checked lookup (a missing picture is the empty handle, which
// draws nothing) and loading and releasing whole arrays.
#pragma once

#include <string>
#include <vector>

#include "app/row_list.h"

constexpr int NO_PICTURE = -1;

// Pictures for one array of a set: frames 0..frames-1 of a file-name pattern
// holding one "%d" (a pattern without one names a single file, frames 1).
struct PictureRun {
  int array;
  const wchar_t* pattern;
  int frames;
};

// The handle at `index`, or NO_PICTURE when the array has no such entry.
inline int PictureAt(const std::vector<int>& pictures, int index) {
  if (index < 0 || index >= static_cast<int>(pictures.size())) return NO_PICTURE;
  return pictures[static_cast<size_t>(index)];
}

// Appends the handle of one picture file (NO_PICTURE when it fails to load).
void AppendPicture(std::vector<int>* pictures, const std::wstring& path);
// Appends frames 0..count-1 of a pattern holding one "%d".
void AppendPictureFrames(std::vector<int>* pictures, const wchar_t* pattern, int count);
// Appends frames first..last of a pattern holding one "%d".
void AppendPictureRange(std::vector<int>* pictures, const wchar_t* pattern, int first, int last);
// Empties every array of the set (without releasing: the last free did),
// then appends the runs in list order, their patterns under `folder`; a run
// naming an array the set does not have loads nothing.
template <typename Arrays>
void LoadPictureRuns(Arrays* arrays, const wchar_t* folder, RowList<PictureRun> runs);
void LoadPictureRuns(std::vector<int>* arrays, int arrayCount, const wchar_t* folder, RowList<PictureRun> runs);
// Releases every handle of the arrays and empties them.
template <typename Arrays>
void FreePictureArrays(Arrays* arrays);
void FreePictures(std::vector<int>* pictures);

template <typename Arrays>
void LoadPictureRuns(Arrays* arrays, const wchar_t* folder, RowList<PictureRun> runs) {
  LoadPictureRuns(arrays->data(), static_cast<int>(arrays->size()), folder, runs);
}

template <typename Arrays>
void FreePictureArrays(Arrays* arrays) {
  for (std::vector<int>& pictures : *arrays) FreePictures(&pictures);
}
