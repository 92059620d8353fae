// The small steps stage 4's behaviours share: spawning through the stage's
// own table and placing effects.
#include "play/effects.h"
#include "stages/stage4/stage4.h"

Enemy* SpawnStage4Enemy(int code) {
  const int index = Stage4SpawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}

void Stage4Effect(int type, const Point& at, int layer) { SpawnEffect(type, 7, 0.0f, &at, 0, layer); }
