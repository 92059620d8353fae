// The small steps stage 5's behaviours and its destroy entry share.
#include "play/effects.h"
#include "play/player.h"
#include "play/stars.h"
#include "stages/stage5/stage5.h"

Enemy* SpawnStage5Enemy(int code) {
  const int index = Stage5SpawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}

int Stage5StarKind() { return gPlayer.hyper ? STAR_BIG : STAR_SMALL; }

void Stage5Effect(int type, const Point& at) { SpawnEffect(type, 7, 0.0f, &at, 0, -1); }
