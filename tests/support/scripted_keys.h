// What a scripted player needs, shared by the play fixtures and the golden
// replay recorder: holding the keys of an action word on the headless
// input, and the x a hunting heroine lines up under.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/config.h"
#include "app/input.h"
#include "platform/headless/headless_backend.h"
#include "play/enemies.h"
#include "play/player.h"

// The action word's bit of each action, in action order.
inline uint16_t ActionBitOf(int action) {
  static const uint16_t kBits[ACTION_COUNT] = {ACTION_BIT_UP,          ACTION_BIT_DOWN,
                                               ACTION_BIT_LEFT,        ACTION_BIT_RIGHT,
                                               ACTION_BIT_ACCEPT,      ACTION_BIT_CANCEL,
                                               ACTION_BIT_SHOT,        ACTION_BIT_HYPER,
                                               ACTION_BIT_SLOW,        ACTION_BIT_FORMATION_CYCLE,
                                               ACTION_BIT_FORMATION_A, ACTION_BIT_FORMATION_B,
                                               ACTION_BIT_FORMATION_C, ACTION_BIT_PAUSE};
  return kBits[action];
}

// Holds exactly the keys of the action bits in the word (live input).
inline void HoldActionKeys(ActionMask word) {
  HeadlessInput().ReleaseAllKeys();
  for (int action = 0; action < ACTION_COUNT; ++action) {
    if (word & ActionBitOf(action)) HeadlessInput().SetKey(gConfig.keys[action], true);
  }
}

// The x the heroine lines up under: the boss while it can be hit, else the
// lowest enemy that can, else the centre.
inline float HuntTargetX() {
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss != nullptr && boss->hittable) return boss->pos.x;
  const Enemy* lowest = nullptr;
  for (const Enemy& e : gEnemies) {
    if (!e.hittable || std::fabs(e.pos.x) > 240.0f || e.pos.y < -300.0f || e.pos.y > gPlayer.y - 40.0f) continue;
    if (lowest == nullptr || e.pos.y > lowest->pos.y) lowest = &e;
  }
  return lowest != nullptr ? lowest->pos.x : 0.0f;
}
