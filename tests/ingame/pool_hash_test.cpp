#include <functional>

#include "ingame/pool_hash.h"
#include "ingame/run_hash.h"
#include "play/pools_fixture.h"
#include "presentation/conversation.h"
#include "weapons/lasers.h"

namespace {

// The pools fixture seeds the generator and notes it as the state the last
// step left, so the whole hash never reads what an earlier test's step left.
class PoolHashTest : public PoolsTest {};

uint64_t PoolHash() {
  RunHasher hasher;
  HashPlayPoolContents(&hasher);
  return hasher.Value();
}

void FillPools() {
  const Point at = {1, 2};
  gEnemyBullets.PushBack(EnemyBullet{BULLET_SMALL, COLOR_R, 101, 3, 0, at, at, 0, 0, 0, 2, 0});
  SpawnStarCircle(&at, 2, 0);
  SpawnEffect(EFFECT_SMOKE, 0, 0, &at, 0, 1);
  SpawnPlayerShot(SHOT_MAIN, &at, 0, 0);
  SpawnScorePopup(&at, 100, 0);
  SpawnBalloon(BALLOON_HYPER, &at, 1);
  const HitShape shape = {0, 0, 5};
  const int owner = 101;
  SpawnHitZone(&at, &shape, 0, &owner, 1);
}

TEST_F(PoolHashTest, TheSameContentsHashAlikeAndAnyChangeShows) {
  FillPools();
  const uint64_t first = PoolHash();
  const uint64_t whole = HashRunState();
  EmptyEverything();
  SeedRandom(0);
  FillPools();
  EXPECT_EQ(PoolHash(), first);
  EXPECT_EQ(HashRunState(), whole);

  gStars[1].pos.x = std::nextafter(gStars[1].pos.x, 10.0f);
  EXPECT_NE(PoolHash(), first);
  EXPECT_NE(HashRunState(), whole);
  gStars[1].pos.x = std::nextafter(gStars[1].pos.x, -10.0f);
  EXPECT_EQ(PoolHash(), first);

  gEffects[0].timer += 1;
  EXPECT_NE(PoolHash(), first);
  gEffects[0].timer -= 1;
  gEnemyBullets[0].age += 1;
  EXPECT_NE(PoolHash(), first);
  gEnemyBullets[0].age -= 1;
  gBalloons[0].side = 0;
  EXPECT_NE(PoolHash(), first);
}

TEST_F(PoolHashTest, TheOrderOfThePoolShows) {
  const Point a = {1, 2}, b = {3, 4};
  SpawnDecorStar(&a);
  SpawnDecorStar(&b);
  const uint64_t forward = PoolHash();
  gStars.Clear();
  SpawnDecorStar(&b);
  SpawnDecorStar(&a);
  EXPECT_NE(PoolHash(), forward);
}

// One missile, one laser, one bullet trail and one word on the field; each
// row changes a field that a stage's mover may change and must show in the
// whole run hash, then puts it back.
TEST_F(PoolHashTest, EveryWeaponFieldTheWordsTheSceneAndTheGeneratorShow) {
  const Point at = {1, 2};
  gMissiles.push_back(MakeMissile(1, 7, at, 0.5f, 2.0f, nullptr));
  gLasers.push_back(Laser{10, 101, 3, at, 0.25f});
  SpawnBulletTrail(100, &at, 0.5f, nullptr);
  gWordLetters.push_back(WordLetter{4, 0, 1.0f, 10.0f, 20.0f, 12.0f});
  gScreenShake.active = 1;
  gScreenFlash.active = 1;
  // A flash start sets the fade and a stage start leaves it as the last flash
  // did; a value of its own here lets +1 then -1 come back exactly.
  gScreenFlash.fade = 0.5f;
  gConversationActive = 1;
  const uint64_t whole = HashRunState();

  struct Change {
    const char* what;
    std::function<void(float)> apply;  // applies +1 or -1
  };
  const Change kChanges[] = {
      {"missile phase frames", [](float d) { gMissiles.front().phaseFrames += static_cast<int>(d); }},
      {"missile origin", [](float d) { gMissiles.front().origin.y += d; }},
      {"missile player shape", [](float d) { gMissiles.front().playerShape.radius += d; }},
      {"missile shot shape", [](float d) { gMissiles.front().shotShape.halfWidth += d; }},
      {"missile aux value", [](float d) { gMissiles.front().auxValue += d; }},
      {"missile alpha", [](float d) { gMissiles.front().alpha += d; }},
      {"missile scale", [](float d) { gMissiles.front().scale += d; }},
      {"laser angle", [](float d) { gLasers.front().angle += d; }},
      {"trail point", [](float d) { gBulletTrails.front().points[17].y += d; }},
      {"trail heading", [](float d) { gBulletTrails.front().heading += d; }},
      {"trail head index", [](float d) { gBulletTrails.front().headIndex += static_cast<int>(d); }},
      {"word letter age", [](float d) { gWordLetters.front().age += static_cast<int>(d); }},
      {"shake amplitude", [](float d) { gScreenShake.amplitude += static_cast<int>(d); }},
      {"flash fade", [](float d) { gScreenFlash.fade += d; }},
      {"conversation action", [](float d) { gConversation.actionIndex += static_cast<int>(d); }},
      {"difficulty", [](float d) { gDifficulty += static_cast<int>(d); }},
  };
  for (const Change& change : kChanges) {
    change.apply(1.0f);
    EXPECT_NE(HashRunState(), whole) << change.what;
    change.apply(-1.0f);
    EXPECT_EQ(HashRunState(), whole) << change.what;
  }

  RandomInt(10);
  NoteGameStepRandomState();
  EXPECT_NE(HashRunState(), whole) << "one draw from the shared generator";
  gConversationActive = 0;
  gMissiles.clear();
  gLasers.clear();
  gBulletTrails.clear();
}

// The generator as a game step leaves it: only what was drawn up to the
// step's end counts, not a draw made after it.
// What a spent shake, flash or conversation left behind is read by nothing:
// two runs may differ there and still be the same run.
TEST_F(PoolHashTest, WhatASpentShakeFlashOrConversationLeftDoesNotShow) {
  gConversationActive = 0;
  const uint64_t whole = HashRunState();
  gScreenShake.amplitude = 9;
  gScreenFlash.strength = 0.5f;
  gConversation.actionIndex = 3;
  EXPECT_EQ(HashRunState(), whole);
  gConversation.actionIndex = 0;
}

TEST_F(PoolHashTest, TheGeneratorHashesAlikeOnlyAfterTheSameDraws) {
  SeedRandom(0);
  NoteGameStepRandomState();
  const uint64_t seeded = HashRunState();
  RandomInt(5);
  EXPECT_EQ(HashRunState(), seeded) << "drawn after the step's end";
  NoteGameStepRandomState();
  const uint64_t afterOne = HashRunState();
  EXPECT_NE(afterOne, seeded);
  SeedRandom(0);
  NoteGameStepRandomState();
  EXPECT_EQ(HashRunState(), seeded);
  RandomInt(99);  // the bound does not matter, the draw does
  NoteGameStepRandomState();
  EXPECT_EQ(HashRunState(), afterOne);
}

}  // namespace
