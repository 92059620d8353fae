// Stage 3's mid-boss and boss: what their spawn codes build, the hat's
// cycle with its armour, gloves, cards and pigeons, the boss's intro and
// three forms with their fire by difficulty, the form breaks and the flags
// the timeline reads, and the deaths with their rewards.
#include <cmath>
#include <vector>

#include "play/enemy_parts.h"
#include "play/enemy_types.h"
#include "play/hit_zones.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stage3_fixture.h"
#include "stages/stage3/stage3_background.h"

namespace {

// Each test starts from what Stage3StartedTest::SetUp leaves. The static helpers below put the hat
// with its gloves, or the boss, straight into a chosen state and frame, so a test can begin in the
// middle of the fight instead of playing up to it.
class Stage3BossTest : public Stage3StartedTest {
 protected:
  void SetUp() override { Stage3StartedTest::SetUp(); }

  // The hat at (0, -50) in `state` at `frame`, with both gloves placed by one update.
  static Enemy& HatWithGloves(int state, int frame) {
    // The hat takes ENEMY_ID_BOSS when it spawns, as the spawn test below checks, so
    // FindEnemyById(ENEMY_ID_BOSS) at the end finds it again.
    Enemy& hat = Spawn(S3_MID_BOSS, {0.0f, -50.0f});
    hat.state = state;
    hat.stateFrame = frame;
    // Stage3SpawnEnemy appends each glove, so gEnemies.back() is the glove just built. Its side is
    // set right away: side 0 is the glove that sits at negative x, and side 1 the one at positive
    // x.
    Stage3SpawnEnemy(S3_GLOVE);
    gEnemies.back().side = 0;
    Stage3SpawnEnemy(S3_GLOVE);
    gEnemies.back().side = 1;
    // The hat is returned through a fresh lookup by the boss id, made after both gloves are
    // appended, rather than through the reference taken before them.
    return *FindEnemyById(ENEMY_ID_BOSS);
  }

  // The boss always spawns at index 0, so the reference taken there is the boss. The code is
  // overwritten so a test can enter any of its forms directly. hittable is forced to 1 although a
  // fresh spawn leaves it at 0.
  static Enemy& Boss(int code, int state, int frame) {
    Stage3SpawnEnemy(S3_BOSS);
    Enemy& boss = gEnemies[0];
    boss.pos = {0.0f, -200.0f};
    boss.code = code;
    boss.state = state;
    boss.stateFrame = frame;
    boss.hittable = 1;
    return boss;
  }

  // This is a linear scan for the first glove on the given side. It returns nullptr once no glove
  // of that side is left, for example after the gloves have left with the hat.
  static Enemy* Glove(uint8_t side) {
    for (Enemy& e : gEnemies) {
      if (e.code == S3_GLOVE && e.side == side) return &e;
    }
    return nullptr;
  }
};

// ---- spawns ------------------------------------------------------------------------

TEST_F(Stage3BossTest, EachBossCodeBuildsItsRecordsAsTheStageSays) {
  // row is the expected type row in gEnemyTypes. built is how many records the code appends: 3 for
  // the sword and the lion (the group and two parts), 1 for every other code.
  struct Case {
    int code;
    int row;
    int layer;
    uint8_t hittable;
    float alpha;
    float scale;
    size_t built;
    bool bossId;  // id 11, the counter not advanced
  };
  const Case kCases[] = {
      {S3_MID_BOSS, 55, 1, 0, 0.0f, 1.0f, 1, true}, {S3_GLOVE, 56, 1, 0, 1.0f, 1.0f, 1, false},
      {S3_CARD, 57, 1, 1, 0.0f, 2.0f, 1, false},    {S3_HAT_PIGEON, 58, 1, 1, 1.0f, 1.0f, 1, false},
      {S3_SWORD, 66, 1, 0, 1.0f, 0.0f, 3, false},   {S3_DOLL, 69, 1, 1, 1.0f, 1.0f, 1, false},
      {S3_CAGE, 70, 1, 0, 1.0f, 1.0f, 1, false},    {S3_FIREBALL, 75, 1, 1, 1.0f, 1.0f, 1, false},
      {S3_CHAIR, 76, 1, 1, 1.0f, 1.0f, 1, false},   {S3_LION, 72, 0, 0, 1.0f, 1.0f, 3, false},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    // One record is placed first, so each new record lands at index 1 and the spawn's returned
    // index can be checked as 1.
    AppendEnemy(MakeEnemyRecord(NextEnemyId(), 48, 100, 1));
    const int counter = gStage.enemyIdCounter;
    EXPECT_EQ(Stage3SpawnEnemy(c.code), 1) << c.code << " is appended";
    ASSERT_EQ(gEnemies.size(), 1 + c.built) << c.code;
    const Enemy& e = gEnemies[1];
    // Worked example for the sword: built 3 moves the counter by 3 and the group takes counter +
    // 1. The mid-boss instead takes ENEMY_ID_BOSS and moves the counter by 0.
    const int ids = c.bossId ? 0 : static_cast<int>(c.built);
    EXPECT_EQ(gStage.enemyIdCounter, counter + ids) << c.code;
    EXPECT_EQ(e.id, c.bossId ? ENEMY_ID_BOSS : counter + 1) << c.code;
    EXPECT_EQ(e.type, c.row) << c.code;
    EXPECT_EQ(e.code, c.code) << c.code;
    EXPECT_EQ(e.layer, c.layer) << c.code;
    EXPECT_EQ(e.hittable, c.hittable) << c.code;
    EXPECT_FLOAT_EQ(e.alpha, c.alpha) << c.code;
    EXPECT_FLOAT_EQ(e.scale, c.scale) << c.code;
    // Each record's hp comes straight from its type row, so the hp check follows the row column
    // and needs no separate value.
    EXPECT_EQ(e.hp, gEnemyTypes[c.row].hp) << c.code;
  }
  // The hat comes armoured and flashing; the glove waits off the field.
  gEnemies.clear();
  // The value Stage3SpawnEnemy returns is the new record's index. With the list cleared, that
  // index is 0.
  const Enemy& hat = gEnemies[static_cast<size_t>(Stage3SpawnEnemy(S3_MID_BOSS))];
  EXPECT_EQ(hat.armoured, 1);
  EXPECT_EQ(hat.hitFlash, 101);
  const Enemy& glove = gEnemies[static_cast<size_t>(Stage3SpawnEnemy(S3_GLOVE))];
  EXPECT_FLOAT_EQ(glove.pos.x, -1000.0f);
}

TEST_F(Stage3BossTest, TheBossGoesInFrontAndItsGroupsLinkTheirParts) {
  AppendEnemy(MakeEnemyRecord(NextEnemyId(), 48, 100, 1));
  const int counter = gStage.enemyIdCounter;
  // The boss is placed at index 0 ahead of the record already there, and it returns that index.
  // Its id does not use the counter.
  EXPECT_EQ(Stage3SpawnEnemy(S3_BOSS), 0);
  const Enemy& boss = gEnemies[0];
  EXPECT_EQ(boss.id, ENEMY_ID_BOSS);
  EXPECT_EQ(gStage.enemyIdCounter, counter);
  EXPECT_EQ(boss.type, 65);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(boss.gaugeAlways, 1);
  EXPECT_EQ(boss.gaugePlace, 1);
  // Index 1 is expected to hold a bat once the boss sits in front.
  EXPECT_EQ(gEnemies[1].code, S3_BAT);

  gEnemies.clear();
  // The sword group sits at s and its two runners follow at s + 1 and s + 2. The links go both
  // ways: childIds[0] and childIds[1] hold the runners' ids, and each runner's parentId holds the
  // group's id.
  const size_t s = static_cast<size_t>(Stage3SpawnEnemy(S3_SWORD));
  for (size_t k = 1; k <= 2; ++k) {
    EXPECT_EQ(gEnemies[s].childIds[k - 1], gEnemies[s + k].id);
    EXPECT_EQ(gEnemies[s + k].code, S3_SWORD_RUNNER);
    EXPECT_EQ(gEnemies[s + k].type, 67);
    EXPECT_EQ(gEnemies[s + k].parentId, gEnemies[s].id);
    EXPECT_EQ(gEnemies[s + k].partMode, PART_FREE);
    EXPECT_EQ(gEnemies[s + k].hittable, 0);
  }

  gEnemies.clear();
  // The lion group is laid out as the group, then the body on layer 0, then the upper part on
  // layer 1. The upper part is a boss part mounted 115 along x.
  const size_t l = static_cast<size_t>(Stage3SpawnEnemy(S3_LION));
  const Enemy& body = gEnemies[l + 1];
  const Enemy& upper = gEnemies[l + 2];
  EXPECT_EQ(body.code, S3_LION_BODY);
  EXPECT_EQ(body.type, 74);
  EXPECT_EQ(body.layer, 0);
  EXPECT_EQ(upper.code, S3_LION_UPPER);
  EXPECT_EQ(upper.type, 73);
  EXPECT_EQ(upper.layer, 1);
  EXPECT_EQ(upper.bossPart, 1);
  EXPECT_FLOAT_EQ(upper.mount.x, 115.0f);
  // All three lion records face -pi/2. A pigeon heading pi/2 moves toward +y, as a later test
  // shows, so -pi/2 points the other way.
  for (const Enemy* e : {static_cast<const Enemy*>(&gEnemies[l]), &body, &upper}) {
    EXPECT_FLOAT_EQ(e->angle, -MATH_PI_F / 2.0f);
    EXPECT_EQ(e->hittable, 0);
  }
  EXPECT_EQ(body.parentId, gEnemies[l].id);
  EXPECT_EQ(upper.parentId, gEnemies[l].id);
}

// ---- mid-boss ------------------------------------------------------------------------

TEST_F(Stage3BossTest, TheHatFadesInAndCyclesThroughItsStates) {
  // Starting from state 0, 1800 updates record each state change in order. The expected cycle is
  // fade-in, circling (110), rise (200), bobbing (210), flock (300), 100, and then circling again.
  Enemy& hat = HatWithGloves(0, 0);
  std::vector<int> states = {0};
  for (int i = 0; i < 1800; ++i) {
    UpdateEnemies();
    if (hat.state != states.back()) states.push_back(hat.state);
    // On the first frame of circling, the fade-in must already be complete: alpha is 1 and the hat
    // can be hit.
    if (hat.state == 110 && hat.stateFrame == 1) {
      EXPECT_EQ(hat.hittable, 1);
      EXPECT_FLOAT_EQ(hat.alpha, 1.0f);
    }
  }
  ASSERT_GE(states.size(), 7u);
  EXPECT_EQ(states[1], 110);
  EXPECT_EQ(states[2], 200);
  EXPECT_EQ(states[3], 210);
  EXPECT_EQ(states[4], 300);
  EXPECT_EQ(states[5], 100);
  // The second circling may be 110 or 111, because the two states turn the gloves opposite ways
  // and the test does not pin the choice.
  EXPECT_TRUE(states[6] == 110 || states[6] == 111);
  // By the end the armour is off, since the first flock's end removed it and nothing later in the
  // cycle restores it.
  EXPECT_EQ(hat.armoured, 0);
}

// The armour goes at the end of the first flock only; the link level rises after every flock.
TEST_F(Stage3BossTest, TheHatsFlockEndsItsArmourAndRaisesTheLinkLevel) {
  // At flock frame 100 a single update ends the flock, going to state 100. The first time it
  // removes the armour and raises the link level from 0 to 1. The second time it only raises the
  // level, to 2.
  Enemy& hat = HatWithGloves(300, 100);
  gStage.linkDamageLevel = 0;
  UpdateEnemies();
  EXPECT_EQ(hat.state, 100);
  EXPECT_EQ(hat.armoured, 0);
  EXPECT_EQ(gStage.linkDamageLevel, 1);
  hat.state = 300;
  hat.stateFrame = 100;
  UpdateEnemies();
  EXPECT_EQ(gStage.linkDamageLevel, 2);
  EXPECT_EQ(hat.armoured, 0);

  // A circling hat at frame 200 starts the chain timer when it updates.
  hat.state = 110;
  hat.stateFrame = 200;
  gStage.chainTimerRunning = 0;
  UpdateEnemies();
  EXPECT_EQ(gStage.chainTimerRunning, 1);
}

// The pigeon's speed field holds its turn per frame, and baseAngle minus pi/2 gives its offset
// from straight down.
TEST_F(Stage3BossTest, TheHatLetsOutAFlockOfPigeonsByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<float> headings;  // offsets from straight down, in release order
    std::vector<float> turns;     // the turn per frame of each (Easy's first pair flies straight)
  };
  // On Normal, Hard and Super, the k-th pigeon out from the centre turns k × 0.0035 per frame,
  // with its side's sign. For example, Hard's outermost pair at ±0.625 is the fifth out, so it
  // turns ±0.0175. Easy is shifted one step: its ±0.1 pair turns 0.
  const Case kCases[] = {
      {DIFFICULTY_EASY,
       {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f},
       {0.0f, 0.0f, 0.0035f, -0.0035f, 0.007f, -0.007f, 0.0105f, -0.0105f}},
      {DIFFICULTY_NORMAL,
       {-0.4f, -0.3f, -0.2f, -0.1f, 0.1f, 0.2f, 0.3f, 0.4f},
       {-0.014f, -0.0105f, -0.007f, -0.0035f, 0.0035f, 0.007f, 0.0105f, 0.014f}},
      {DIFFICULTY_HARD,
       {-0.625f, -0.5f, -0.375f, -0.25f, -0.125f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f},
       {-0.0175f, -0.014f, -0.0105f, -0.007f, -0.0035f, 0.0035f, 0.007f, 0.0105f, 0.014f, 0.0175f}},
      {DIFFICULTY_SUPER,
       {-0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f},
       {-0.021f, -0.0175f, -0.014f, -0.0105f, -0.007f, -0.0035f, 0.0035f, 0.007f, 0.0105f, 0.014f, 0.0175f, 0.021f}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& hat = Spawn(S3_MID_BOSS, {30.0f, -120.0f});
    hat.state = 300;
    hat.stateFrame = 50;
    // Calling Stage3UpdateEnemy once at flock frame 50 releases the whole flock in a single call.
    // Every pigeon starts at the hat's x of 30 and can be hit.
    Stage3UpdateEnemy(&hat);
    const std::vector<Enemy*> pigeons = RecordsOf(S3_HAT_PIGEON);
    ASSERT_EQ(pigeons.size(), c.headings.size()) << c.difficulty;
    for (size_t i = 0; i < pigeons.size(); ++i) {
      EXPECT_NEAR(pigeons[i]->baseAngle - MATH_PI_F / 2.0f, c.headings[i], 1e-4f) << c.difficulty << " pigeon " << i;
      EXPECT_NEAR(pigeons[i]->speed, c.turns[i], 1e-5f) << c.difficulty << " pigeon " << i;
      EXPECT_FLOAT_EQ(pigeons[i]->pos.x, 30.0f);
      EXPECT_EQ(pigeons[i]->hittable, 1);
    }
  }
}

TEST_F(Stage3BossTest, AHatPigeonFiresToBothSidesAndFliesOffTheField) {
  struct Case {
    int difficulty;
    std::vector<int> right;
    std::vector<int> left;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, {0, 20, 40}, {10, 30, 50}},
      {DIFFICULTY_NORMAL, {0, 18, 36}, {9, 27, 45}},
      {DIFFICULTY_HARD, {0, 16, 32, 48}, {8, 24, 40}},
      {DIFFICULTY_SUPER, {0, 12, 24, 36, 48}, {6, 18, 30, 42}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& pigeon = Spawn(S3_HAT_PIGEON, {0.0f, 0.0f});
    pigeon.baseAngle = MATH_PI_F / 2.0f;
    std::vector<int> right;
    std::vector<int> left;
    for (int i = 0; i <= 50; ++i) {
      // The frame is read before the update, so each recorded number is the pigeon's frame on
      // entering the update that fired.
      const int frame = pigeon.stateFrame;
      const float heading = pigeon.baseAngle;
      const size_t before = gEnemyBullets.Count();
      UpdateEnemies();
      if (gEnemyBullets.Count() == before) continue;
      // Only the first bullet added in the frame is classed. It counts as right when it leans
      // toward heading + pi/2. For a pigeon heading pi/2 (down), that means the -x side.
      const float fired = gEnemyBullets[before].moveAngle;
      (std::cos(fired - (heading + MATH_PI_F / 2.0f)) > 0.0f ? right : left).push_back(frame);
    }
    // Each difficulty alternates sides at a fixed step: Easy every 10 frames, Normal 9, Hard 8,
    // Super 6. In every case the right side fires first, at frame 0.
    EXPECT_EQ(right, c.right) << c.difficulty;
    EXPECT_EQ(left, c.left) << c.difficulty;
    EXPECT_NEAR(pigeon.pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pigeon.pos.y, 153.0f, 1e-3f) << "3 pixels a frame for 51 frames";
  }
  // A curving pigeon turns its heading every frame and is gone once off the field.
  gEnemies.clear();
  Enemy& pigeon = Spawn(S3_HAT_PIGEON, {0.0f, 0.0f});
  pigeon.baseAngle = MATH_PI_F / 2.0f;
  // A speed of 0.01 is taken as the turn. One update adds it to baseAngle, and the drawn angle
  // follows the heading.
  pigeon.speed = 0.01f;
  UpdateEnemies();
  EXPECT_NEAR(pigeon.baseAngle, MATH_PI_F / 2.0f + 0.01f, 1e-5f);
  EXPECT_FLOAT_EQ(pigeon.angle, pigeon.baseAngle);
  int frames = 0;
  // The 1000-frame cap only keeps the loop finite. The curving pigeon must leave the field, and be
  // erased, well before that.
  while (CountCode(S3_HAT_PIGEON) > 0 && frames < 1000) {
    UpdateEnemies();
    ++frames;
  }
  EXPECT_LT(frames, 1000);
}

TEST_F(Stage3BossTest, TheGlovesSlideInBesideTheHatAndLeaveWithoutIt) {
  HatWithGloves(0, 0);
  Enemy* hat = FindEnemyById(ENEMY_ID_BOSS);
  struct Case {
    int hatFrame;  // as the gloves see it
    float d;
  };
  // The gloves' distance from the hat is 500 − 2 × frame, down to a floor of 160. Frame 1 gives
  // 498, frame 100 gives 300, and frame 170 reaches 160, which is still held at frame 250.
  for (const Case& c : {Case{1, 498.0f}, Case{100, 300.0f}, Case{170, 160.0f}, Case{250, 160.0f}}) {
    // Setting the hat one frame back means the update hands the gloves the case's frame.
    hat->stateFrame = c.hatFrame - 1;
    UpdateEnemies();
    EXPECT_FLOAT_EQ(Glove(0)->pos.x, -c.d) << c.hatFrame;
    EXPECT_FLOAT_EQ(Glove(1)->pos.x, c.d) << c.hatFrame;
    // The hat sits at y -50, so a glove at -10 hangs 40 below it. The left glove faces -pi and the
    // right one faces 0.
    EXPECT_FLOAT_EQ(Glove(0)->pos.y, -10.0f);
    EXPECT_FLOAT_EQ(Glove(0)->angle, -MATH_PI_F);
    EXPECT_FLOAT_EQ(Glove(1)->angle, 0.0f);
  }
  // Once the hat is erased, one update is enough for both gloves to remove themselves.
  EraseEnemyAt(FindEnemyIndexById(ENEMY_ID_BOSS));
  UpdateEnemies();
  EXPECT_EQ(CountCode(S3_GLOVE), 0);
}

// Cards (one id each) and the gloves' own bullets while they circle the hat.
TEST_F(Stage3BossTest, CirclingGlovesThrowCardsAndFireByDifficulty) {
  // Each card takes one id, so two gloves account for 2 × cardsPerGlove on the id counter. A frame
  // in which new type-900 bullets appear counts as one volley, however many gloves fired in it.
  struct Case {
    int difficulty;
    int cardsPerGlove;
    int shotsPerGlove;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, 16, 0}, {DIFFICULTY_NORMAL, 25, 0}, {DIFFICULTY_HARD, 36, 10}, {DIFFICULTY_SUPER, 50, 16}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& hat = HatWithGloves(110, 0);
    const int counter = gStage.enemyIdCounter;
    int volleys = 0;
    // 399 updates from circling frame 0 must all stay within state 110. Only then do the counts
    // belong to that one state.
    for (int i = 0; i < 399; ++i) {
      const int before = BulletsOf(900);
      UpdateEnemies();
      volleys += BulletsOf(900) > before ? 1 : 0;
    }
    EXPECT_EQ(hat.state, 110);
    EXPECT_EQ(gStage.enemyIdCounter - counter, 2 * c.cardsPerGlove) << c.difficulty;
    EXPECT_EQ(volleys, c.shotsPerGlove) << c.difficulty;
  }
}

TEST_F(Stage3BossTest, CirclingGlovesTurnTogetherOneWayOrTheOther) {
  for (int state : {110, 111}) {
    gEnemies.clear();
    Enemy& hat = HatWithGloves(state, 0);
    UpdateEnemies();
    // Frame 1: the turn rate starts at 0.01 and gains 0.001.
    const float turn = state == 110 ? -0.011f : 0.011f;
    EXPECT_NEAR(Glove(0)->angle, -MATH_PI_F + turn, 1e-5f) << state;
    EXPECT_NEAR(Glove(1)->angle, turn, 1e-5f) << state;
    EXPECT_NEAR(Glove(1)->pos.x, hat.pos.x + 160.0f * std::cos(turn), 1e-3f);
    EXPECT_NEAR(Glove(1)->pos.y, hat.pos.y + 160.0f * std::sin(turn) + 40.0f, 1e-3f);
    // A circling update emits one effect of each silkhand kind. The effects are cleared before the
    // next state runs, so each pass counts its own.
    EXPECT_EQ(EffectsOf(EFFECT_SILKHAND), 1);
    EXPECT_EQ(EffectsOf(EFFECT_SILKHAND_B), 1);
    gEffects.Clear();
  }
}

// While the hat bobs the gloves aim at the heroine and throw cards in a loose spread.
TEST_F(Stage3BossTest, BobbingGlovesThrowCardsOnTheFramesOfTheirDifficulty) {
  struct Case {
    int difficulty;
    int cardsPerGlove;
    int shotsPerGlove;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, 15, 0}, {DIFFICULTY_NORMAL, 19, 0}, {DIFFICULTY_HARD, 29, 14}, {DIFFICULTY_SUPER, 29, 24}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    HatWithGloves(210, 0);
    const int counter = gStage.enemyIdCounter;
    int volleys = 0;
    // 299 updates of bobbing from frame 0. Normal gets only 19 cards per glove to Hard's 29, and
    // Super gains extra bullet volleys but no extra cards.
    for (int i = 0; i < 299; ++i) {
      const int before = BulletsOf(900);
      UpdateEnemies();
      volleys += BulletsOf(900) > before ? 1 : 0;
    }
    EXPECT_EQ(gStage.enemyIdCounter - counter, 2 * c.cardsPerGlove) << c.difficulty;
    EXPECT_EQ(volleys, c.shotsPerGlove) << c.difficulty;
  }
  // In the rise the gloves fire but throw no cards.
  gEnemies.clear();
  UseDifficulty(DIFFICULTY_SUPER);
  HatWithGloves(200, 0);
  const int counter = gStage.enemyIdCounter;
  // During the 99 frames of the rise, the id counter must not move, which shows no card was built.
  for (int i = 0; i < 99; ++i) UpdateEnemies();
  EXPECT_EQ(gStage.enemyIdCounter, counter);
}

TEST_F(Stage3BossTest, ABobbingGlovesCardSpreadsByOneDrawAroundTheGlove) {
  UseDifficulty(DIFFICULTY_HARD);
  HatWithGloves(210, 9);
  // The generator is seeded, drawn once to learn the value the card will get, and then reseeded,
  // so the update makes that same first draw.
  SeedRandom(4321);
  const int r = RandomInt(20);
  SeedRandom(4321);
  UpdateEnemies();  // the gloves see hat frame 10
  std::vector<const Enemy*> cards;
  for (const Enemy& e : gEnemies) {
    if (e.code == S3_CARD) cards.push_back(&e);
  }
  ASSERT_EQ(cards.size(), 2u);
  // The card's heading is the draw ÷ 40 + the glove's angle − 0.25. For example, a draw of 10
  // gives exactly the glove's angle. cards[0] is glove 0's card because glove 0 throws first.
  EXPECT_NEAR(cards[0]->baseAngle, static_cast<float>(r) / 40.0f + Glove(0)->angle - 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(cards[0]->angle, cards[0]->baseAngle);
  EXPECT_EQ(cards[0]->hittable, 0);
  EXPECT_FLOAT_EQ(cards[0]->pos.x, Glove(0)->pos.x);
}

TEST_F(Stage3BossTest, ACardShrinksIntoSightThenBouncesOnceAndHurtsOnContact) {
  Enemy& card = Spawn(S3_CARD, {0.0f, 0.0f});
  card.baseAngle = 0.0f;
  // A card spawns at scale 2 with alpha 0. For 9 updates it stays in state 0 and adds no hit zone.
  // The 10th update brings it to scale 1, state 10, and makes it hittable.
  for (int i = 0; i < 9; ++i) UpdateEnemies();
  EXPECT_EQ(card.state, 0);
  EXPECT_EQ(gHitZones.Count(), 0u);
  UpdateEnemies();
  EXPECT_EQ(card.state, 10);
  EXPECT_EQ(card.hittable, 1);
  EXPECT_FLOAT_EQ(card.scale, 1.0f);
  // The zones are cleared first, so the count reflects this one update alone.
  ClearHitZones();
  UpdateEnemies();
  ASSERT_EQ(gHitZones.Count(), 1u);
  EXPECT_FLOAT_EQ(gHitZones[0].shape.radius, 10.0f);
  EXPECT_EQ(gHitZones[0].value, 1);
  EXPECT_EQ(gHitZones[0].ownerId, card.id);

  // Past the right edge: it turns back to the left.
  card.pos = {251.0f, 0.0f};
  SeedRandom(77);
  const int r = RandomInt(20);
  SeedRandom(77);
  UpdateEnemies();
  EXPECT_EQ(card.state, 20);
  EXPECT_NEAR(card.baseAngle, -MATH_PI_F + static_cast<float>(r) / 40.0f - 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(card.angle, card.baseAngle);
  EXPECT_EQ(BulletsOf(960), BulletsPerVolley(960));
}

// At a corner every edge test runs: two bounces and two bursts in one frame,
// the last heading kept.
TEST_F(Stage3BossTest, ACardAtACornerBouncesTwiceInOneFrame) {
  // Placed at (-260, -310), the card is past two edges at once. It bounces twice and fires a 960
  // volley for each bounce.
  Enemy& card = Spawn(S3_CARD, {-260.0f, -310.0f});
  card.state = 10;
  card.baseAngle = -2.0f;
  const int perVolley = BulletsPerVolley(960);
  // The first draw is thrown away so the second can be predicted. The heading that stays is the
  // one set by the second bounce: second ÷ 40 − 0.25 around 0.
  SeedRandom(5);
  RandomInt(20);
  const int second = RandomInt(20);
  SeedRandom(5);
  UpdateEnemies();
  EXPECT_EQ(BulletsOf(960), 2 * perVolley);
  EXPECT_NEAR(card.baseAngle, static_cast<float>(second) / 40.0f - 0.25f, 1e-5f);
}

TEST_F(Stage3BossTest, ABouncedCardIsHeldToTheTopSpeedOfItsDifficulty) {
  // The cap is listed in the loop's difficulty order. 1000 for the last entry sits far above any
  // speed reached here, so it does not bind.
  const float kTop[] = {4.0f, 5.0f, 6.0f, 1000.0f};
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    gEnemies.clear();
    UseDifficulty(difficulty);
    Enemy& card = Spawn(S3_CARD, {0.0f, 0.0f});
    card.state = 20;
    card.speed = 7.0f;
    card.baseAngle = 0.0f;
    // A bounced card at speed 7 gains 0.1 in one update, reaching 7.1, and is then held to the
    // cap. Easy ends at 4, and the last entry keeps 7.1.
    UpdateEnemies();
    EXPECT_FLOAT_EQ(card.speed, std::min(7.1f, kTop[difficulty])) << difficulty;
  }
}

TEST_F(Stage3BossTest, TheHatsDeathEndsTheMidBossAndPaysItsKill) {
  Enemy& hat = HatWithGloves(110, 0);
  gStage.bossKilled = 0;
  const int before = static_cast<int>(gStars.Count());
  // Killing the hat returns true, sets bossKilled and adds stars. It plays one fast linework,
  // eight large explosions and one large ring.
  EXPECT_TRUE(Stage3DestroyEnemy(&hat, DESTROY_KILLED));
  EXPECT_EQ(gStage.bossKilled, 1);
  EXPECT_GT(static_cast<int>(gStars.Count()), before);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(EffectsOf(EFFECT_EXPLOSION_LARGE), 8);
  EXPECT_EQ(EffectsOf(EFFECT_RING_LARGE), 1);

  // The effects are cleared between kills so each count belongs to one death. A glove plays seven
  // large explosions and a linework, and a card plays one small ring.
  gEffects.Clear();
  EXPECT_TRUE(Stage3DestroyEnemy(Glove(1), DESTROY_KILLED));
  EXPECT_EQ(EffectsOf(EFFECT_EXPLOSION_LARGE), 7);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), 1);

  gEffects.Clear();
  Enemy& card = Spawn(S3_CARD, {0.0f, 0.0f});
  EXPECT_TRUE(Stage3DestroyEnemy(&card, DESTROY_KILLED));
  EXPECT_EQ(EffectsOf(EFFECT_RING_SMALL), 1);
}

// ---- boss: intro -----------------------------------------------------------------

TEST_F(Stage3BossTest, TheIntroComesDownAndWaitsForTheTalkBeforeTheFirstForm) {
  Stage3SpawnEnemy(S3_BOSS);
  Enemy& boss = gEnemies[0];
  boss.pos = {0.0f, -350.0f};
  // While a conversation is active the boss does not leave the intro. After 260 frames it is only
  // 201 lower, so the descent stops before the wait ends.
  gConversationActive = 1;
  for (int i = 0; i < 260; ++i) UpdateEnemies();
  EXPECT_FLOAT_EQ(boss.pos.y, -350.0f + 201.0f);
  EXPECT_EQ(boss.code, S3_BOSS);
  EXPECT_EQ(boss.hittable, 0);
  gConversationActive = 0;
  // The update after the talk ends switches the boss to its first form in state 200, with 8000 hp
  // and the armour on.
  UpdateEnemies();
  EXPECT_EQ(boss.code, S3_BOSS_FIRST);
  EXPECT_EQ(boss.state, 200);
  EXPECT_EQ(boss.hp, 8000);
  EXPECT_EQ(boss.maxHp, 8000);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);

  // Without a talk the first form comes at frame 200 exactly.
  gEnemies.clear();
  Stage3SpawnEnemy(S3_BOSS);
  Enemy& quick = gEnemies[0];
  // With no talk, 200 updates still leave the intro, and the 201st update switches to the first
  // form.
  for (int i = 0; i < 200; ++i) UpdateEnemies();
  EXPECT_EQ(quick.code, S3_BOSS);
  UpdateEnemies();
  EXPECT_EQ(quick.code, S3_BOSS_FIRST);
}

// ---- boss: first form ------------------------------------------------------------

// Each run ends in a pause; each pause starts the next run the other way.
TEST_F(Stage3BossTest, TheFirstFormRunsFromSideToSide) {
  Enemy& boss = Boss(S3_BOSS_FIRST, 200, 0);
  boss.age = 1;  // clear of the cages and the dolls
  // The first update puts the boss on its run, and its position is taken as the start.
  UpdateEnemies();
  const Point start = boss.pos;
  // The runs are states 200 and 201, and the pauses are 101 and 100. The run in state 200 heads +x
  // and ends in 101. Then 201 heads -x with subState counting the runs, and it ends in 100, left
  // of -49. Through all of it y stays near -200.
  for (int i = 0; i < 300; ++i) UpdateEnemies();
  EXPECT_EQ(boss.state, 101);
  EXPECT_GT(boss.pos.x, start.x + 49.0f);
  EXPECT_LT(boss.pos.y, -179.0f);
  for (int i = 0; i < 200; ++i) UpdateEnemies();
  EXPECT_EQ(boss.state, 201);
  EXPECT_EQ(boss.subState, 1);
  for (int i = 0; i < 300; ++i) UpdateEnemies();
  EXPECT_EQ(boss.state, 100);
  EXPECT_LT(boss.pos.x, -49.0f);
}

TEST_F(Stage3BossTest, TheFirstFormsKnifeFansComeByDifficulty) {
  struct Case {
    int difficulty;
    int volleyFrames;
    int pairsPerFrame;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, 0, 0}, {DIFFICULTY_NORMAL, 20, 1}, {DIFFICULTY_HARD, 20, 2}, {DIFFICULTY_SUPER, 31, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    // Frame 199 of a run, so the fans fall inside frames 200 to 260 of this window.
    Enemy& boss = Boss(S3_BOSS_FIRST, 200, 199);
    boss.age = 1;
    const int perPair = BulletsPerVolley(1300) + BulletsPerVolley(1305);
    const std::vector<int> frames = FireFrames(boss, 1300, 70);
    EXPECT_EQ(static_cast<int>(frames.size()), c.volleyFrames) << c.difficulty;
    if (!frames.empty()) {
      EXPECT_GE(frames.front(), 200);
      EXPECT_LE(frames.back(), 260);
    }
    // The total bullet count is volley frames × pairs per frame × (one 1300 volley + one 1305
    // volley). Hard fires two pairs on 20 frames, while Super fires one pair on 31 frames.
    EXPECT_EQ(static_cast<int>(gEnemyBullets.Count()), c.volleyFrames * c.pairsPerFrame * perPair) << c.difficulty;
  }
}

// The armour goes at the second run; the link level rises at runs 3, 5, 7.
TEST_F(Stage3BossTest, TheFirstFormsPausesDropTheArmourAndRaiseTheLinkLevel) {
  struct Case {
    int subStateBefore;
    uint8_t armoured;
    int levelRaises;
  };
  // subState counts the runs already made. From 1 onward the armour comes off. The link level
  // rises after runs 2, 4 and 6, and the chain timer starts at every pause's end.
  const Case kCases[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 1}, {6, 0, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& boss = Boss(S3_BOSS_FIRST, 100, 200);
    boss.age = 1;
    boss.armoured = 1;
    boss.subState = c.subStateBefore;
    gStage.linkDamageLevel = 0;
    gStage.chainTimerRunning = 0;
    Stage3UpdateEnemy(&boss);
    EXPECT_EQ(boss.state, 200) << c.subStateBefore;
    EXPECT_EQ(boss.armoured, c.armoured) << c.subStateBefore;
    EXPECT_EQ(gStage.linkDamageLevel, c.levelRaises) << c.subStateBefore;
    EXPECT_EQ(gStage.chainTimerRunning, 1);
  }
}

// The boss helper keeps the boss at index 0, so erasing index 1 repeatedly leaves only the boss.
void DropAllButTheBoss() {
  while (gEnemies.size() > 1) EraseEnemyAt(1);
}

// Super alternates a left and a right side cage with a top cage; a doll
// falls on the same age as a cage launch only then fails to come.
TEST_F(Stage3BossTest, TheFirstFormsCagesAndDollsComeByItsAge) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& boss = Boss(S3_BOSS_FIRST, 100, 0);
  // The side cage's y is the heroine's y plus a draw − 60. With y at 150 that keeps it within 90
  // to 210.
  gPlayer.y = 150.0f;
  boss.age = 500;
  // On Super, age 500 launches a top cage dropped from y -400 facing down, together with a side
  // cage from the left, x -350.
  Stage3UpdateEnemy(&boss);
  auto tops = RecordsOf(S3_CAGE);
  auto sides = RecordsOf(S3_SIDE_CAGE);
  ASSERT_EQ(tops.size(), 1u);
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_FLOAT_EQ(sides[0]->pos.x, -350.0f);
  EXPECT_EQ(sides[0]->side, 0);
  EXPECT_FLOAT_EQ(sides[0]->angle, 0.0f);
  EXPECT_GE(sides[0]->pos.y, 90.0f);
  EXPECT_LE(sides[0]->pos.y, 210.0f);
  EXPECT_LE(tops[0]->pos.x, -40.0f);
  EXPECT_FLOAT_EQ(tops[0]->pos.y, -400.0f);
  EXPECT_FLOAT_EQ(tops[0]->angle, MATH_PI_F / 2.0f);

  DropAllButTheBoss();
  // With the heroine at 400, the side cage is held at 250. Age 900 brings the right side cage, at
  // x 350.
  gPlayer.y = 400.0f;  // the side cage is held within -250 .. 250
  boss.age = 900;
  Stage3UpdateEnemy(&boss);
  sides = RecordsOf(S3_SIDE_CAGE);
  ASSERT_EQ(sides.size(), 1u);
  EXPECT_FLOAT_EQ(sides[0]->pos.x, 350.0f);
  EXPECT_EQ(sides[0]->side, 1);
  EXPECT_FLOAT_EQ(sides[0]->pos.y, 250.0f);
  EXPECT_EQ(CountCode(S3_APPEARING_DOLL), 0) << "no doll in a frame that launched cages";

  struct Case {
    int age;
    int dolls;
    uint8_t side;
  };
  // Age 525 sends a doll on side 0 and age 450 sends one on side 1, while age 526 sends none. Each
  // doll appears in the type-69 row, with alpha 0, not yet hittable.
  for (const Case& c : {Case{525, 1, 0}, Case{450, 1, 1}, Case{526, 0, 0}}) {
    DropAllButTheBoss();
    boss.age = c.age;
    Stage3UpdateEnemy(&boss);
    const auto dolls = RecordsOf(S3_APPEARING_DOLL);
    ASSERT_EQ(static_cast<int>(dolls.size()), c.dolls) << c.age;
    if (dolls.empty()) continue;
    EXPECT_EQ(dolls[0]->side, c.side) << c.age;
    EXPECT_FLOAT_EQ(dolls[0]->alpha, 0.0f);
    EXPECT_EQ(dolls[0]->hittable, 0);
    EXPECT_EQ(dolls[0]->type, 69);
  }
}

// The top cage's x is drawn before the side cage's y, and a doll's x before its y.
TEST_F(Stage3BossTest, TheFirstFormsCagesAndDollsDrawTheirPlacesInOrder) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& boss = Boss(S3_BOSS_FIRST, 100, 0);
  gPlayer.y = 100.0f;
  boss.age = 900;
  SeedRandom(2024);
  // The draws must be made in spawn order: the top cage's RandomInt(160) comes before the side
  // cage's RandomInt(120). At age 900 the top cage's x is its draw + 120 − 80.
  const int top = RandomInt(160);
  const int side = RandomInt(120);
  SeedRandom(2024);
  Stage3UpdateEnemy(&boss);
  EXPECT_FLOAT_EQ(RecordsOf(S3_CAGE)[0]->pos.x, static_cast<float>(top) + 120.0f - 80.0f);
  EXPECT_FLOAT_EQ(RecordsOf(S3_SIDE_CAGE)[0]->pos.y, static_cast<float>(side) + 100.0f - 60.0f);

  DropAllButTheBoss();
  boss.age = 975;
  SeedRandom(7);
  // A doll's x is its RandomInt(480) draw − 240, and its y is its RandomInt(80) draw − 250.
  const int x = RandomInt(480);
  const int y = RandomInt(80);
  SeedRandom(7);
  Stage3UpdateEnemy(&boss);
  const Enemy* doll = RecordsOf(S3_APPEARING_DOLL)[0];
  EXPECT_FLOAT_EQ(doll->pos.x, static_cast<float>(x) - 240.0f);
  EXPECT_FLOAT_EQ(doll->pos.y, static_cast<float>(y) - 250.0f);
}

TEST_F(Stage3BossTest, TheFirstFormsTopCagesByDifficulty) {
  struct Case {
    int difficulty;
    int age;
    int tops;
  };
  // Hard launches two top cages at age 600 and none at 500. Normal launches one at 500 and Easy
  // one at 900. No side cage comes on these difficulties.
  const Case kCases[] = {
      {DIFFICULTY_HARD, 600, 2}, {DIFFICULTY_HARD, 500, 0}, {DIFFICULTY_NORMAL, 500, 1}, {DIFFICULTY_EASY, 900, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S3_BOSS_FIRST, 100, 0);
    boss.age = c.age;
    // With the heroine at x 230, a single top cage must land at x 150 or more but stays within
    // -200 to 200. A pair sits one on each side, at 80 or more and at -80 or less.
    gPlayer.x = 230.0f;
    Stage3UpdateEnemy(&boss);
    const auto tops = RecordsOf(S3_CAGE);
    ASSERT_EQ(static_cast<int>(tops.size()), c.tops) << c.difficulty;
    EXPECT_EQ(CountCode(S3_SIDE_CAGE), 0);
    for (const Enemy* cage : tops) {
      EXPECT_LE(cage->pos.x, 200.0f);
      EXPECT_GE(cage->pos.x, -200.0f);
    }
    if (c.tops == 2) {
      EXPECT_GE(tops[0]->pos.x, 80.0f);
      EXPECT_LE(tops[1]->pos.x, -80.0f);
    }
    if (c.tops == 1) {
      EXPECT_GE(tops[0]->pos.x, 150.0f) << "over the heroine";
    }
  }
}

// ---- boss: breaks ------------------------------------------------------------------

TEST_F(Stage3BossTest, EachFormBreakKeepsTheRecordAndTheKillEndsIt) {
  Enemy& boss = Boss(S3_BOSS_FIRST, 201, 50);
  boss.subState = 4;
  gStage.bossFormBroken = 0;
  gStage.bossKilled = 0;
  gStage3Background.phase = 1;
  // Breaking the first form returns false and keeps the record. It becomes the second form in
  // state 1200 with 6000 hp, not hittable, with bossFormBroken set and the background phase left
  // at 1.
  EXPECT_FALSE(Stage3DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(boss.code, S3_BOSS);
  EXPECT_EQ(boss.state, 1200);
  EXPECT_EQ(boss.stateFrame, 0);
  EXPECT_EQ(boss.subState, 0);
  EXPECT_EQ(boss.hp, 6000);
  EXPECT_EQ(boss.maxHp, 6000);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(gStage.bossFormBroken, 1);
  EXPECT_EQ(gStage3Background.phase, 1);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);

  gStage.bossFormBroken = 0;
  // The second break, from sword state 1011, moves on to the third form in state 0 with 6000 hp
  // and sets the background phase to 110. It still does not count as a kill.
  boss.state = 1011;
  EXPECT_FALSE(Stage3DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(boss.code, S3_BOSS_THIRD);
  EXPECT_EQ(boss.state, 0);
  EXPECT_EQ(boss.hp, 6000);
  EXPECT_EQ(gStage.bossFormBroken, 1);
  EXPECT_EQ(gStage3Background.phase, 110);
  EXPECT_EQ(gStage.bossKilled, 0);

  const size_t stars = gStars.Count();
  // The destroy in the third form returns true, sets bossKilled and pays out stars.
  EXPECT_TRUE(Stage3DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(gStage.bossKilled, 1);
  EXPECT_GT(gStars.Count(), stars);
}

// The frame after a break still moves the boss one step on the heading and
// speed the beaten form left it, before frame 1 sets the new leg.
TEST_F(Stage3BossTest, AfterEachBreakTheBossDriftsOnFrameZero) {
  struct Case {
    int code;
    int state;
    int nextCode;
  };
  for (const Case& c : {Case{S3_BOSS_FIRST, 200, S3_BOSS}, Case{S3_BOSS, 1011, S3_BOSS_THIRD}}) {
    gEnemies.clear();
    Enemy& boss = Boss(c.code, c.state, 50);
    boss.pos = {100.0f, -200.0f};
    boss.speed = 2.0f;
    boss.baseAngle = 0.0f;
    EXPECT_FALSE(Stage3DestroyEnemy(&boss, DESTROY_KILLED));
    ASSERT_EQ(boss.code, c.nextCode);
    ASSERT_EQ(boss.stateFrame, 0);
    // On frame 0 the boss still moves one step of speed 2 along heading 0, from x 100 to 102 with
    // y unchanged. A new leg is set only from frame 1.
    Stage3UpdateEnemy(&boss);
    EXPECT_FLOAT_EQ(boss.pos.x, 102.0f) << c.nextCode;
    EXPECT_FLOAT_EQ(boss.pos.y, -200.0f) << c.nextCode;
  }
}

// ---- boss: second form -----------------------------------------------------------

TEST_F(Stage3BossTest, TheSecondFormSpiralsDollsByDifficultyAndThenDropsItsArmour) {
  struct Case {
    int difficulty;
    int dolls;
  };
  for (const Case& c : {Case{DIFFICULTY_EASY, 17}, Case{DIFFICULTY_NORMAL, 21}, Case{DIFFICULTY_HARD, 26},
                        Case{DIFFICULTY_SUPER, 26}}) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S3_BOSS, 1200, 0);
    boss.pos = {100.0f, -200.0f};
    boss.hittable = 0;
    int sent = 0;
    // 1001 updates from state 1200. Any update that moves the id counter has built one doll, which
    // must be the last record, in state 100, with side 1 only when its auxValue is positive.
    for (int i = 0; i < 1001; ++i) {
      const int counter = gStage.enemyIdCounter;
      UpdateEnemies();
      if (gStage.enemyIdCounter == counter) continue;
      ++sent;
      const Enemy& doll = gEnemies.back();
      EXPECT_EQ(doll.code, S3_DOLL);
      EXPECT_EQ(doll.state, 100);
      EXPECT_EQ(doll.side == 1, doll.auxValue > 0.0f);
    }
    // Easy sends 17 dolls, Normal 21, and Hard and Super 26 each. After that the boss reaches (0,
    // 0), enters state 1000, can be hit, and is unarmoured.
    EXPECT_EQ(sent, c.dolls) << c.difficulty;
    EXPECT_NEAR(boss.pos.x, 0.0f, 1e-3f) << "it came to the centre";
    EXPECT_NEAR(boss.pos.y, 0.0f, 1e-3f);
    EXPECT_EQ(boss.state, 1000);
    EXPECT_EQ(boss.hittable, 1);
    EXPECT_EQ(boss.armoured, 0);
  }
}

TEST_F(Stage3BossTest, TheSecondFormsSwordArcsByDifficulty) {
  struct Case {
    int difficulty;
    int swords;
    int firstWait;
    int lastWait;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, 7, 0, 180},
                         {DIFFICULTY_NORMAL, 7, 0, 180},
                         {DIFFICULTY_HARD, 9, 10, 170},
                         {DIFFICULTY_SUPER, 14, 0, 180}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S3_BOSS, 1000, 50);
    boss.pos = {200.0f, -100.0f};
    // One call at sword frame 50 lays out the whole arc. Each sword waits for its stateFrame: 0 to
    // 180 on most difficulties, 10 to 170 on Hard. Each sword comes with two runners.
    Stage3UpdateEnemy(&boss);
    const auto swords = RecordsOf(S3_SWORD);
    ASSERT_EQ(static_cast<int>(swords.size()), c.swords) << c.difficulty;
    EXPECT_EQ(swords.front()->stateFrame, c.firstWait);
    EXPECT_EQ(swords.back()->stateFrame, c.lastWait);
    for (const Enemy* s : swords) {
      EXPECT_LE(s->pos.x, 225.0f);
      EXPECT_EQ(s->state, 0);
    }
    EXPECT_EQ(CountCode(S3_SWORD_RUNNER), 2 * c.swords);
  }
  // The even state's arc starts right of the boss's centre line, the odd's left.
  for (int state : {1000, 1001}) {
    gEnemies.clear();
    UseDifficulty(DIFFICULTY_NORMAL);
    Enemy& boss = Boss(S3_BOSS, state, 50);
    Stage3UpdateEnemy(&boss);
    // The arc has radius 120 around the boss at (0, -200). For k = -3 it gives dx = 120·cos(-1.05
    // − pi/2) ≈ -104.1 and y ≈ -200 − 59.7 = -259.7. State 1001 mirrors x to about +104.1.
    const Enemy* first = RecordsOf(S3_SWORD).front();  // k = -3: a = -1.05 - pi/2
    const float dx = 120.0f * std::cos(-1.05f - MATH_PI_F / 2.0f);
    EXPECT_NEAR(first->pos.x, state == 1000 ? dx : -dx, 1e-3f) << state;
    EXPECT_NEAR(first->pos.y, -200.0f + 120.0f * std::sin(-1.05f - MATH_PI_F / 2.0f), 1e-3f);
  }
}

// Three sword cycles, each with its move, then the dolls again, armoured.
TEST_F(Stage3BossTest, TheSecondFormRunsThreeSwordCyclesAndReturnsToTheDolls) {
  Enemy& boss = Boss(S3_BOSS, 1000, 0);
  gStage.linkDamageLevel = 0;
  std::vector<int> states = {1000};
  for (int i = 0; i < 1000; ++i) {
    Stage3UpdateEnemy(&boss);
    // The frame is advanced by hand because the loop calls Stage3UpdateEnemy directly instead of
    // UpdateEnemies.
    boss.stateFrame += 1;
    if (boss.state != states.back()) states.push_back(boss.state);
  }
  // Each sword state is followed by its move state: 1000 to 1010, then 1001 to 1011, then 1002 to
  // 1012. The third move leads back to the dolls in 1200, with the armour back on and the link
  // level raised once.
  EXPECT_EQ(states, (std::vector<int>{1000, 1010, 1001, 1011, 1002, 1012, 1200}));
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(gStage.linkDamageLevel, 1);
}

// ---- boss: third form ------------------------------------------------------------

TEST_F(Stage3BossTest, TheThirdFormBringsTheLionWithTheCutin) {
  Enemy& boss = Boss(S3_BOSS_THIRD, 0, 0);
  boss.hittable = 0;
  boss.pos = {150.0f, -100.0f};
  gCutinRunning = 0;
  // 300 updates leave the third form waiting in state 0 with no lion. The extra direct call after
  // them is the one that switches.
  for (int i = 0; i < 300; ++i) UpdateEnemies();
  EXPECT_EQ(boss.state, 0);
  EXPECT_EQ(CountCode(S3_LION), 0);
  // The switch places the boss at (0, -250) in state 100, armoured and not hittable, starts the
  // cut-in, and spawns the lion at (450, -50) in its state 0.
  Stage3UpdateEnemy(&boss);
  EXPECT_NEAR(boss.pos.x, 0.0f, 1e-3f);
  EXPECT_NEAR(boss.pos.y, -250.0f, 1e-3f);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(gCutinRunning, 1);
  const auto lions = RecordsOf(S3_LION);
  ASSERT_EQ(lions.size(), 1u);
  EXPECT_FLOAT_EQ(lions[0]->pos.x, 450.0f);
  EXPECT_FLOAT_EQ(lions[0]->pos.y, -50.0f);
  EXPECT_EQ(lions[0]->state, 0);
}

TEST_F(Stage3BossTest, TheThirdFormsCyclesDropTheArmourAndRaiseTheLinkLevel) {
  struct Case {
    int subStateBefore;
    uint8_t armoured;
    int levelRaises;
  };
  // The armour stays on until subState 3. The link level rises when subState is 4 or 6. Every
  // cycle's end moves the boss to 104 at frame 0, hittable, steps chainInterval up from 2 to 3,
  // and starts the chain timer.
  const Case kCases[] = {{0, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 1}, {5, 0, 0}, {6, 0, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& boss = Boss(S3_BOSS_THIRD, 103, 500);
    boss.armoured = 1;
    boss.hittable = 0;
    boss.subState = c.subStateBefore;
    gStage.linkDamageLevel = 0;
    gStage.chainInterval = 2;
    Stage3UpdateEnemy(&boss);
    EXPECT_EQ(boss.state, 104);
    EXPECT_EQ(boss.stateFrame, 0);
    EXPECT_EQ(boss.hittable, 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.subStateBefore;
    EXPECT_EQ(gStage.linkDamageLevel, c.levelRaises) << c.subStateBefore;
    EXPECT_EQ(gStage.chainInterval, 3);
    EXPECT_EQ(gStage.chainTimerRunning, 1);
  }
}

TEST_F(Stage3BossTest, TheThirdFormsKnifeFansComeByDifficulty) {
  struct Case {
    int difficulty;
    int volleyFrames;
    int pairsPerFrame;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, 0, 0}, {DIFFICULTY_NORMAL, 20, 1}, {DIFFICULTY_HARD, 31, 1}, {DIFFICULTY_SUPER, 20, 2}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    // Frame 399 of state 100, with the boss at (-100, -200). The frame is stepped by hand because
    // Stage3UpdateEnemy is called directly.
    Enemy& boss = Boss(S3_BOSS_THIRD, 100, 399);
    const int perPair = BulletsPerVolley(1300) + BulletsPerVolley(1305);
    boss.pos = {-100.0f, -200.0f};
    int frames = 0;
    for (int i = 0; i < 70; ++i) {
      const size_t before = gEnemyBullets.Count();
      Stage3UpdateEnemy(&boss);
      boss.stateFrame += 1;
      frames += gEnemyBullets.Count() > before ? 1 : 0;
    }
    EXPECT_EQ(frames, c.volleyFrames) << c.difficulty;
    EXPECT_EQ(static_cast<int>(gEnemyBullets.Count()), c.volleyFrames * c.pairsPerFrame * perPair) << c.difficulty;
  }
}

}  // namespace
