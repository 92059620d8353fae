// Stage 3's tests: the shared stage fixture set up at stage 3, with what
// stage 3's run went through besides (the background's phases) and the
// helpers for its weapons.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_weapons.h"
#include "support/stage_fixture.h"

struct Stage3Run : StageRun {
  std::set<int> backgroundPhases;  // every stage-3 background phase seen
};

class Stage3Test : public StageTestOf<3> {
 protected:
  // Plays from the stage's first frame until it has exited, `stop` holds
  // after a frame, or `maxFrames` have run.
  static Stage3Run PlayStage3(const Script& script, bool invincible, int maxFrames = 50000,
                              const std::function<bool()>& stop = nullptr) {
    Stage3Run run;
    PlayInto(
        &run, S3_ROW_BOSS, script, invincible, maxFrames, [&] { run.backgroundPhases.insert(gStage3Background.phase); },
        stop);
    return run;
  }

  // The stateFrames (as the update saw them) on which pattern `id` was
  // fired, over `frames` updates of every enemy.
  static std::vector<int> FireFrames(const Enemy& e, int id, int frames) {
    std::vector<int> fired;
    for (int i = 0; i < frames; ++i) {
      const int frame = e.stateFrame;
      const int before = BulletsOf(id);
      UpdateEnemies();
      if (BulletsOf(id) > before) fired.push_back(frame);
    }
    return fired;
  }

  // The bullets one call of the pattern pushes on the current difficulty
  // (taken off the field again; the random draws it made stay drawn).
  static int BulletsPerVolley(int patternId) {
    constexpr int kProbeOwner = 987654;
    const size_t before = gEnemyBullets.Count();
    const Point origin = {0.0f, -100.0f};
    Enemy owner = MakeEnemyRecord(kProbeOwner, 48, 0, 1);
    Stage3FireBulletPattern(patternId, &origin, 1.0f, 0.0f, &owner);
    const int pushed = static_cast<int>(gEnemyBullets.Count() - before);
    gEnemyBullets.RemoveIf([](const EnemyBullet& b) { return b.ownerId == kProbeOwner; });
    return pushed;
  }
};

using Stage3StartedTest = StartedStageTestOf<3, Stage3Test>;
