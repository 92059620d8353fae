// Stage 3's rides: the Ferris wheel turning, its gondolas firing, breaking
// and collapsing with the wheel, and the tent dropping in, sweeping its fire
// and fading, with its pigeons perched on it and then flying at the heroine.
#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "play/screen_fx.h"
#include "stage3_fixture.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"

namespace {

// Each test builds its rides by hand on the started stage and drives them with Step, so the tests
// count frames in enemy updates rather than through the stage timeline.
class Stage3RidesTest : public Stage3StartedTest {
 protected:
  // One Step advances every enemy on the field by one update and runs nothing else.
  static void Step() { UpdateEnemies(); }

  // A gondola on its own (no spoke), at rest where it is put.
  static Enemy& LoneGondola(Point at, uint8_t side) {
    // A bare record made with MakeEnemyRecord rather than Spawn, so no hub or spoke is created
    // with it. It starts armoured, as the firing test expects until frame 300.
    Enemy g = MakeEnemyRecord(NextEnemyId(), S3_ROW_GONDOLA, S3_GONDOLA, 0);
    g.pos = at;
    g.side = side;
    g.armoured = 1;
    // The reference points into gEnemies, so appending more enemies can leave it dangling.
    // PlaceTent re-finds its tent by id for that reason.
    return gEnemies[static_cast<size_t>(AppendEnemy(g))];
  }

  // A tent as the timeline places it, with `pigeons` pigeons perched on its roof.
  static Enemy& PlaceTent(Point at, uint8_t side, int pigeons) {
    Enemy& tent = Spawn(S3_TENT, at);
    tent.side = side;
    tent.armoured = 1;
    // The id is kept because spawning the pigeons appends to gEnemies and may move the tent
    // record.
    const int tentId = tent.id;
    for (int k = 0; k < pigeons; ++k) {
      // Pigeons sit at angles of -pi/4 plus k quarter-turns. Their mount is an offset on an
      // ellipse 50 wide and 40 tall whose centre is 100 above the tent. For k = 2, a = pi/4 and
      // the mount is about (35.36, -71.72). They start off the field, invisible and unhittable,
      // until an update places them.
      const float a = -MATH_PI_F / 4.0f + static_cast<float>(k) * MATH_PI_F / 4.0f;
      Enemy& pigeon = Spawn(S3_PIGEON, {-1000.0f, -1000.0f});
      pigeon.linkId = tentId;
      pigeon.mount = {50.0f * std::cos(a), -100.0f + 40.0f * std::sin(a)};
      pigeon.baseAngle = a;
      pigeon.alpha = 0.0f;
      pigeon.hittable = 0;
    }
    return *FindEnemyById(tentId);
  }
};

// ---- Ferris wheel -----------------------------------------------------------------

TEST_F(Stage3RidesTest, TheHubTurnsByItsSideAndTheSpokesHoldTheGondolasRoundIt) {
  for (uint8_t side : {0, 1}) {
    gEnemies.clear();
    Enemy& hub = Spawn(S3_WHEEL, {100.0f, -800.0f});
    hub.side = side;
    hub.speed = 0.5f;
    // After one update the hub angle has moved off pi/2 by 0.0035 rad: up on side 1, down on side
    // 0. The hub's y has moved down by its speed, from -800 to -799.5.
    Step();
    EXPECT_NEAR(hub.angle, MATH_PI_F / 2.0f + (side == 1 ? 0.0035f : -0.0035f), 1e-6f);
    EXPECT_FLOAT_EQ(hub.pos.y, -799.5f);
    // Spawning a wheel lays out the hub at index 0, twelve spokes at 1..12 and twelve gondolas at
    // 13..24. Each spoke sits 220 from the moved hub at its baseAngle plus the hub angle. A
    // gondola only has to hang within 60 px of its spoke.
    for (int k = 0; k < 12; ++k) {
      const Enemy& spoke = gEnemies[static_cast<size_t>(1 + k)];
      const Enemy& gondola = gEnemies[static_cast<size_t>(13 + k)];
      const float a = spoke.baseAngle + hub.angle;
      EXPECT_NEAR(spoke.pos.x, 100.0f + 220.0f * std::cos(a), 1e-3f) << k;
      EXPECT_NEAR(spoke.pos.y, -799.5f + 220.0f * std::sin(a), 1e-3f) << k;
      const float dx = gondola.pos.x - spoke.pos.x;
      const float dy = gondola.pos.y - spoke.pos.y;
      EXPECT_LT(std::sqrt(dx * dx + dy * dy), 60.0f) << "gondola " << k << " hangs from its spoke";
    }
  }
}

TEST_F(Stage3RidesTest, TheWheelCollapsesAtY300AndTakesItsSpokesAndGondolasWithoutReward) {
  // Starting at y 299, the first update brings the hub to 299.5 with all 25 parts still present.
  // The second update reaches 300 and triggers the collapse.
  Enemy& hub = Spawn(S3_WHEEL, {0.0f, 299.0f});
  hub.speed = 0.5f;
  Step();
  ASSERT_EQ(gEnemies.size(), 25u);
  const Point origin = {0.0f, 0.0f};
  // Gondola 13 fires pattern 550 so that bullets are on the field to be turned into stars by the
  // collapse.
  Stage3FireBulletPattern(550, &origin, 1.0f, 0.0f, &gEnemies[13]);
  const size_t bullets = gEnemyBullets.Count();
  ASSERT_GT(bullets, 0u);
  Enemy other = MakeEnemyRecord(NextEnemyId(), S3_ROW_BAT, S3_BAT, 1);
  other.pos = {0.0f, -200.0f};
  AppendEnemy(other);  // an enemy of another group stays
  gConfig.motionBlur = 1;
  // Clearing the stars makes the later star count equal to the converted bullets alone.
  gStars.Clear();
  Step();
  ASSERT_EQ(gEnemies.size(), 1u) << "hub, spokes and gondolas leave in the same frame";
  EXPECT_EQ(gEnemies[0].code, S3_BAT);
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
  EXPECT_EQ(gStars.Count(), bullets) << "only the bullets turned into stars";
  EXPECT_EQ(EffectsOf(EFFECT_RING), 12) << "each gondola shows its explosion";
  EXPECT_EQ(EffectsOf(EFFECT_RING_LARGE), 1);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(gScreenFlash.active, 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD);
  EXPECT_EQ(gScreenShake.active, 1);
}

TEST_F(Stage3RidesTest, AGondolaFiresBySideAndDifficulty) {
  struct Case {
    int difficulty;
    uint8_t side;
    float y;
    std::vector<int> frames;  // in frames 0..299
  };
  // Frames are the stateFrame values seen before each update. Side 0 fires single shots, for
  // example Super at 20, 100, 180 and 260, 80 apart. Side 1 on Hard and Super fires bursts of
  // three shots 10 frames apart.
  const Case kCases[] = {
      {DIFFICULTY_NORMAL, 0, 0.0f, {70, 220}},
      {DIFFICULTY_NORMAL, 0, 150.0f, {}},  // only above y 150
      {DIFFICULTY_EASY, 0, 0.0f, {70, 220}},
      {DIFFICULTY_SUPER, 0, 0.0f, {20, 100, 180, 260}},
      {DIFFICULTY_HARD, 1, 0.0f, {5, 15, 25, 155, 165, 175}},
      {DIFFICULTY_SUPER, 1, 0.0f, {5, 15, 25, 125, 135, 145, 245, 255, 265}},
      {DIFFICULTY_EASY, 1, 0.0f, {20, 170}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gDifficulty = c.difficulty;
    Enemy& g = LoneGondola({0.0f, c.y}, c.side);
    // Side 0 is checked against pattern 550 and side 1 against 555. After 300 updates stateFrame
    // reads 300, so the next Step removes the armour.
    EXPECT_EQ(FireFrames(g, c.side == 0 ? 550 : 555, 300), c.frames) << c.difficulty << " side " << int(c.side);
    EXPECT_EQ(g.armoured, 1);
    Step();
    EXPECT_EQ(g.armoured, 0) << "its armour goes at frame 300";
  }
}

TEST_F(Stage3RidesTest, AShotGondolaStaysBrokenSmokingAndSilent) {
  Enemy& g = LoneGondola({0.0f, 0.0f}, 1);
  const Point origin = {0.0f, 0.0f};
  // The gondola fires first so that it has bullets on the field when it is shot.
  Stage3FireBulletPattern(555, &origin, 1.0f, 0.0f, &g);
  const size_t bullets = gEnemyBullets.Count();
  // stateFrame is set to 5 to show that breaking does not reset it.
  g.stateFrame = 5;
  // With DESTROY_KILLED the call returns false and the record stays. With DESTROY_WITH_PARENT, at
  // the end of this test, it returns true and the gondola is erased.
  EXPECT_FALSE(Stage3DestroyEnemy(&g, DESTROY_KILLED)) << "it stays";
  EXPECT_EQ(g.state, S3_GONDOLA_BROKEN);
  EXPECT_EQ(g.hittable, 0);
  EXPECT_EQ(g.stateFrame, 5) << "its frame runs on";
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
  EXPECT_GT(gStars.Count(), bullets) << "its bullets and its reward";
  gEffects.Clear();
  std::vector<int> smoked;
  for (int i = 0; i < 40; ++i) {
    const int frame = g.stateFrame;
    const int before = EffectsOf(EFFECT_SMOKE_SMALL);
    // Starting from stateFrame 5, the 40 updates cover frames 5..44, and smoke comes at 20 and 40.
    // Reseeding just before frame 20 fixes the draws of the first smoke so its place can be
    // recomputed afterwards.
    if (frame == 20) SeedRandom(3);
    Step();
    if (EffectsOf(EFFECT_SMOKE_SMALL) > before) smoked.push_back(frame);
  }
  EXPECT_EQ(smoked, (std::vector<int>{20, 40}));
  EXPECT_EQ(gEnemyBullets.Count(), 0u) << "a broken gondola fires nothing";
  SeedRandom(3);
  // The gondola is at the origin and gEffects was cleared, so effect 0 is that smoke and its
  // position is the offset itself: x in -20..19, y in -30..9.
  const float dx = static_cast<float>(RandomInt(40) - 20);
  const float dy = static_cast<float>(RandomInt(40) - 20 - 10);
  EXPECT_FLOAT_EQ(gEffects[0].pos.x, dx) << "x drawn before y";
  EXPECT_FLOAT_EQ(gEffects[0].pos.y, dy);

  Enemy& other = LoneGondola({0.0f, 0.0f}, 0);
  EXPECT_TRUE(Stage3DestroyEnemy(&other, DESTROY_WITH_PARENT)) << "a gondola whose spoke went is erased";
}

// ---- tent and pigeons -----------------------------------------------------------

TEST_F(Stage3RidesTest, TheTentDropsInFadingInAndLandsAtFrame100) {
  Enemy& tent = PlaceTent({150.0f, -400.0f}, 0, 0);
  // The tent's picture is the record spawned right after it, at index 1.
  const Enemy& picture = gEnemies[1];
  // The tent holds still for its first 11 updates. From the 12th update its fall grows by 0.08
  // each update, so the first step is 0.08. By the 101st update it has made 90 steps, totalling
  // 0.08 × 4095 = 327.6.
  for (int i = 0; i < 11; ++i) Step();
  EXPECT_FLOAT_EQ(tent.pos.y, -400.0f) << "still for its first frames";
  EXPECT_FLOAT_EQ(tent.alpha, 0.1f);
  EXPECT_FLOAT_EQ(picture.alpha, 0.1f) << "the picture copies the body";
  Step();
  EXPECT_NEAR(tent.pos.y, -399.92f, 1e-4f);
  for (int i = 12; i < 100; ++i) Step();
  EXPECT_EQ(tent.state, 0);
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 0);
  Step();  // frame 100
  EXPECT_EQ(tent.state, 100);
  EXPECT_EQ(tent.layer, 1);
  EXPECT_FLOAT_EQ(tent.alpha, 1.0f);
  EXPECT_NEAR(tent.pos.y, -400.0f + 0.08f * 90.0f * 91.0f / 2.0f, 1e-2f);
  // The landing update puts the tent on layer 1 and the picture on layer 0, raises thirteen small
  // smokes and shakes the screen.
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 13) << "dust round the tent";
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(picture.layer, 0);
  EXPECT_FLOAT_EQ(picture.pos.y, tent.pos.y - 50.0f) << "the picture rides 50 px above the body";
}

TEST_F(Stage3RidesTest, TheLandedTentSweepsItsFireInBurstsByDifficulty) {
  struct Case {
    int difficulty;
    int frames;
    int volleys;
    int first;
    int last;
  };
  // Easy fires later and needs 300 frames to show its 15 volleys. Hard matches Super.
  const Case kCases[] = {{DIFFICULTY_NORMAL, 200, 15, 110, 158},
                         {DIFFICULTY_SUPER, 200, 25, 110, 198},
                         {DIFFICULTY_HARD, 200, 25, 110, 198},
                         {DIFFICULTY_EASY, 300, 15, 150, 198}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gDifficulty = c.difficulty;
    Enemy& tent = PlaceTent({0.0f, -100.0f}, 1, 0);
    // Setting state 100 skips the drop, so the tent starts out as landed.
    tent.state = 100;
    const std::vector<int> fired = FireFrames(tent, 600, c.frames);
    ASSERT_EQ(static_cast<int>(fired.size()), c.volleys) << c.difficulty;
    EXPECT_EQ(fired.front(), c.first);
    EXPECT_EQ(fired.back(), c.last);
    // Side 1 turns 0.02 rad per update. After 200 updates that is 4.0 rad, which remainder folds
    // to 4.0 - 2pi, about -2.283.
    const double turned = std::remainder(0.02 * c.frames, 6.283185307179586);
    EXPECT_NEAR(tent.baseAngle, turned, 1e-3) << "side 1 turns clockwise, kept within -pi..pi";
  }
}

TEST_F(Stage3RidesTest, TheTentLosesItsArmourAt300StopsAt1000AndFadesAway) {
  Enemy& tent = PlaceTent({0.0f, -100.0f}, 0, 0);
  tent.state = 100;
  tent.alpha = 1.0f;
  // The update run at stateFrame 299 keeps the armour and the one at 300 removes it. Forcing 1000
  // sends the tent into state 200.
  tent.stateFrame = 299;
  Step();
  EXPECT_EQ(tent.armoured, 1);
  Step();
  EXPECT_EQ(tent.armoured, 0);
  tent.stateFrame = 1000;
  Step();
  EXPECT_EQ(tent.state, 200);
  EXPECT_EQ(tent.hittable, 0);
  int frames = 0;
  // The 200-update cap turns a tent that never leaves into a failure instead of an endless loop.
  while (!gEnemies.empty() && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 100, 1) << "one hundredth of its alpha a frame, the picture with it";
}

TEST_F(Stage3RidesTest, PigeonsPerchOnTheTentThenTakeOffWhenItLands) {
  // Tent at index 0, picture at 1, pigeons at 2 and 3. The pigeon at 3 is k = 1, with angle 0 and
  // mount (50, -100).
  Enemy& tent = PlaceTent({-150.0f, -400.0f}, 0, 2);
  Enemy& pigeon = gEnemies[3];
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_FLOAT_EQ(pigeon.pos.x, tent.pos.x + pigeon.mount.x);
  EXPECT_FLOAT_EQ(pigeon.pos.y, tent.pos.y + pigeon.mount.y);
  EXPECT_FLOAT_EQ(pigeon.alpha, tent.alpha);
  EXPECT_EQ(pigeon.hittable, 0);
  // Updates 51..101 carry the tent to its landing update.
  for (int i = 50; i <= 100; ++i) Step();
  ASSERT_EQ(tent.state, 100);
  EXPECT_EQ(pigeon.state, 100) << "the pigeons see the landing in the same frame";
  EXPECT_FLOAT_EQ(pigeon.alpha, 1.0f);
  const Point perch = pigeon.pos;
  Step();
  // At full size already, a perched pigeon takes off in a single frame.
  EXPECT_EQ(pigeon.state, 200);
  EXPECT_EQ(pigeon.hittable, 1);
  EXPECT_FLOAT_EQ(pigeon.scale, 1.0f);
  // On the take-off update the pigeon moves 0.5 along its baseAngle plus 0.225 downward. For angle
  // 0 that is x + 0.5 and y + 0.225.
  EXPECT_NEAR(pigeon.pos.x, perch.x + 0.5f * std::cos(pigeon.baseAngle), 1e-4f);
  EXPECT_NEAR(pigeon.pos.y, perch.y + 0.225f + 0.5f * std::sin(pigeon.baseAngle), 1e-4f);
}

// A perched pigeon is already at full size, so its take-off ends on its first
// frame and the wing sound of the take-off's second frame never comes; one
// that started smaller would flap it.
TEST_F(Stage3RidesTest, APigeonAtFullSizeTakesOffWithoutItsWingSound) {
  // The handle, volume and ready flag are shared globals, so they are saved here and restored at
  // the end. The ready flag is set to 1 before each case and reads 0 afterwards only when the wing
  // sound was played.
  const int savedHandle = gSeHandles[SE_S3_WINGS];
  const uint8_t savedVolume = gConfig.seVolume;
  gSeHandles[SE_S3_WINGS] = 1030;  // a stand-in that plays nothing
  gConfig.seVolume = 10;
  for (float startScale : {1.0f, 0.5f}) {
    gEnemies.clear();
    PlaceTent({0.0f, -100.0f}, 0, 1);
    // Index 2 is the only pigeon, after the tent and its picture.
    Enemy& pigeon = gEnemies[2];
    pigeon.scale = startScale;
    // A landed tent lets the pigeon take off on the next update with no drop first.
    gEnemies[0].state = 100;  // the tent has landed
    gSeReady[SE_S3_WINGS] = 1;
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(gSeReady[SE_S3_WINGS], startScale < 1.0f ? 0 : 1) << startScale;
  }
  gSeHandles[SE_S3_WINGS] = savedHandle;
  gSeReady[SE_S3_WINGS] = 1;
  gConfig.seVolume = savedVolume;
}

TEST_F(Stage3RidesTest, APigeonWhoseTentIsGoneTakesOffToo) {
  PlaceTent({0.0f, -100.0f}, 0, 1);
  Step();
  // The picture at index 1 is erased before the tent, so the tent is still at index 0 when it
  // goes. The pigeon then moves to index 0 and has no tent left to follow.
  EraseEnemyAt(1);
  EraseEnemyAt(0);
  Step();
  EXPECT_EQ(gEnemies[0].state, 100);
}

TEST_F(Stage3RidesTest, AFlyingPigeonShootsByDifficultyThenDivesAtTheHeroineAndLeaves) {
  struct Case {
    int difficulty;
    bool aimedShot;  // pattern 650 with the feathers
  };
  for (const Case& c : {Case{DIFFICULTY_EASY, false}, Case{DIFFICULTY_NORMAL, false}, Case{DIFFICULTY_HARD, true},
                        Case{DIFFICULTY_SUPER, true}}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gDifficulty = c.difficulty;
    Enemy& pigeon = Spawn(S3_PIGEON, {0.0f, -200.0f});
    // State 200 starts the pigeon in flight, with no tent.
    pigeon.state = 200;
    const std::vector<int> fired = FireFrames(pigeon, 650, 200);
    const std::vector<int> want = c.aimedShot ? std::vector<int>{10, 160} : std::vector<int>{};
    EXPECT_EQ(fired, want) << c.difficulty;
    EXPECT_FLOAT_EQ(pigeon.pos.y, -200.0f) << "it hovers until frame 200";
  }
  // The heroine is straight below, so at frame 200 the pigeon aims at pi/2 with speed 2 and moves
  // from -200 to -198. The pigeon checked is the one from the last, Super, case.
  gPlayer.x = 0.0f;
  gPlayer.y = 200.0f;
  Enemy& pigeon = gEnemies[0];
  Step();  // frame 200
  EXPECT_FLOAT_EQ(pigeon.baseAngle, MATH_PI_F / 2.0f);
  EXPECT_FLOAT_EQ(pigeon.speed, 2.0f);
  EXPECT_NEAR(pigeon.pos.y, -198.0f, 1e-4f);
  int frames = 0;
  while (!gEnemies.empty() && frames < 400) {
    Step();
    ++frames;
  }
  // At 2 px per update straight down, 275 updates carry it about 550 px, to near y 352.
  EXPECT_NEAR(frames, 275, 1) << "gone once off the field";
}

}  // namespace
