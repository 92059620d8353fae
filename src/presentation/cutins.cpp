// The cut-ins the stages hold and the freeze they put on play.
#include "presentation/cutins.h"

#include "play/stage_definition.h"

uint8_t gCutinRunning = 0;
std::vector<uint8_t> gCutinActive;

int CutinCount() { return StageRowsEnd(&StageDefinition::firstCutin, &StageDefinition::cutins); }

const CutinFunctions* FindCutin(int id) {
  return FindStageRow(id, &StageDefinition::firstCutin, &StageDefinition::cutins);
}

// Must run before any StartCutin: while there are no flags, every index fails the size check.
void SizeCutinFlags() { gCutinActive.assign(static_cast<size_t>(CutinCount()), 0); }

void StartCutin(int index) {
  const CutinFunctions* cutin = FindCutin(index);
  // A negative index turns into a huge size_t and fails the bound. Starting a cut-in that already
  // runs calls its start again, which restarts it from frame 0.
  if (cutin == nullptr || static_cast<size_t>(index) >= gCutinActive.size()) return;
  cutin->start();
  gCutinActive[index] = 1;
  gCutinRunning = 1;
}

void UpdateCutins() {
  // Cleared first and set again only when some update reports that its cut-in goes on, so play
  // resumes on the frame the last cut-in ends.
  gCutinRunning = 0;
  for (size_t id = 0; id < gCutinActive.size(); ++id) {
    if (gCutinActive[id] != 1) continue;
    const CutinFunctions* cutin = FindCutin(static_cast<int>(id));
    if (cutin != nullptr && cutin->update()) {
      gCutinRunning = 1;
    } else {
      // A cut-in that has ended, or whose number has no functions, loses its flag; an ended
      // cut-in's update has already freed its pictures.
      gCutinActive[id] = 0;
    }
  }
}

void DrawCutins() {
  for (size_t id = 0; id < gCutinActive.size(); ++id) {
    if (gCutinActive[id] != 1) continue;
    if (const CutinFunctions* cutin = FindCutin(static_cast<int>(id))) cutin->draw();
  }
}

void FreeRunningCutins() {
  for (size_t id = 0; id < gCutinActive.size(); ++id) {
    if (gCutinActive[id] != 1) continue;
    if (const CutinFunctions* cutin = FindCutin(static_cast<int>(id))) cutin->free();
  }
}
