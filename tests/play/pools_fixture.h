// A fixture for the tests of the play field's pools: the program reset, a
// live run at the test stage with its stage started (every pool empty), the
// heroine standing bare and active at her start point, and helpers that make
// pictures and read the recorded draws.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "ingame/ingame_scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/words.h"
#include "support/play_lifetimes.h"
#include "support/recorded_draws.h"
#include "support/sprite_geometry.h"
#include "weapons/bullet_trails.h"
#include "weapons/missiles.h"

class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    StartRun(0, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    StartFreshStage();
    // The stage start's seed, which the full start gives along with the pictures.
    SeedStageRandom();
    ForgetPictures();
    // The pools are tested against a bare heroine, not the run's.
    gPlayer = Player{};
    gPlayer.state = PLAYER_ACTIVE;
    gPlayer.x = PLAYER_START_X;
    gPlayer.y = PLAYER_START_Y;
    gPlayer.style = STYLE_ORTHODOX;
    gPlayer.lives = 2;
    gPlayer.currentFormation = FORMATION_FRONT;
  }

  void TearDown() override {
    EmptyEverything();
    Headless().SetRecording(false);
    Headless().ClearRecorded();
  }

  static void EmptyEverything() {
    gEnemyBullets.Clear();
    gHitZones.Clear();
    gPlayerShots.Clear();
    gStars.Clear();
    gEffects.Clear();
    gScorePopups.Clear();
    gBalloons.Clear();
    gEnemies.clear();
    gMissiles.clear();
    gBulletTrails.clear();
    gWordLetters.clear();
    ForgetPictures();
  }

  // Other tests may leave handles of earlier kit sessions in the picture sets.
  static void ForgetPictures() {
    for (std::vector<int>& pictures : gStarImages) pictures.clear();
    for (std::vector<int>& pictures : gShotImages) pictures.clear();
    for (std::vector<int>& pictures : gEffectImages) pictures.clear();
  }

  // A blank picture `width` pixels wide and 4 high.
  static int MakePicture(int width) { return MakeBlankPicture(width); }

  static int TextureOf(int handle) { return TextureOfHandle(handle); }

  static void StartRecording() { StartDrawRecording(); }

  static std::vector<RecordedDraw> Sprites() { return RecordedOfKind(RecordedDraw::Kind::Sprite); }

  // Width of a drawn sprite's quad (its top edge), i.e. picture width x scale.
  static float DrawnWidth(const RecordedDraw& draw) { return SpriteTopEdgeLength(draw); }
  static float CentreX(const RecordedDraw& draw) { return SpriteCentreX(draw); }
  static float CentreY(const RecordedDraw& draw) { return SpriteCentreY(draw); }

  static EnemyBullet MakeBullet(int type, int color, Point pos, int ownerId = 101) {
    EnemyBullet bullet = {};
    bullet.type = type;
    bullet.color = color;
    bullet.ownerId = ownerId;
    bullet.pos = pos;
    bullet.origin = pos;
    return bullet;
  }

  static Enemy MakeEnemy(int id, Point pos, int hp, float radius = 20) {
    Enemy enemy = {};
    enemy.id = id;
    enemy.pos = pos;
    enemy.hp = hp;
    enemy.maxHp = hp;
    enemy.hittable = 1;
    enemy.shape = {0, 0, radius};
    enemy.angle = MATH_PI_F / 2;
    enemy.scale = 1;
    enemy.alpha = 1;
    return enemy;
  }

  // One int field of every record of a pool, in pool order.
  template <typename T, typename Field>
  static std::vector<int> Column(const Pool<T>& pool, Field field) {
    std::vector<int> values;
    for (const T& record : pool) values.push_back(record.*field);
    return values;
  }
  static std::vector<int> StarKinds() { return Column(gStars, &Star::kind); }
  static std::vector<int> EffectTypes() { return Column(gEffects, &Effect::type); }
};
