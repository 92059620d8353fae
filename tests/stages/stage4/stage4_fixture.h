// Stage 4's tests: the shared stage fixture set up at stage 4, with what
// stage 4's run went through besides (the background's camera phases and
// sway cue).
#pragma once

#include <functional>
#include <vector>

#include "app/sound.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_weapons.h"
#include "support/stage_fixture.h"

struct Stage4Run : StageRun {
  std::vector<int> cameraPhases;    // the background's camera phases, in the order set
  std::vector<int> backgroundCues;  // the background's sway cue, in the order set
};

class Stage4Test : public StageTestOf<4> {
 protected:
  // Plays from the stage's first frame until it has exited, `stop` holds
  // after a frame, or `maxFrames` have run; `afterFrame` may stand in for
  // what the field's behaviours would do, before the frame is observed.
  static Stage4Run PlayStage4(const Script& script, bool invincible, int maxFrames = 50000,
                              const std::function<bool()>& stop = nullptr,
                              const std::function<void()>& afterFrame = nullptr) {
    Stage4Run run;
    PlayInto(
        &run, S4_ROW_BOSS, script, invincible, maxFrames,
        [&] {
          NoteChange(&run.cameraPhases, gStage4Background.cameraPhase);
          NoteChange(&run.backgroundCues, gStage4Background.swayCue);
        },
        stop, afterFrame);
    return run;
  }
};

using Stage4StartedTest = StartedStageTestOf<4, Stage4Test>;
