// Helpers for tests that read the headless backend's recorded draw calls.
#pragma once

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"

// A blank picture `width` pixels wide and 4 high: its width names it in the recorded draws.
inline int MakeBlankPicture(int width) { return CreateBlankImage(width, 4, 0); }

// The backend texture behind a kit handle, as recorded draws name it.
inline int TextureOfHandle(int handle) {
  HandleEntry* entry = FindAnyHandle(handle);
  return entry ? entry->backendId : -1;
}

inline void StartDrawRecording() {
  Headless().ClearRecorded();
  Headless().SetRecording(true);
}

inline std::vector<RecordedDraw> RecordedOfKind(RecordedDraw::Kind kind) {
  std::vector<RecordedDraw> draws;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind == kind) draws.push_back(draw);
  }
  return draws;
}
