// The figure of stage 4's last boss form: the anchor's attack cycle on each
// difficulty, the parts hung on it, the hammers and the shields, and the
// anchor's sinking exit that takes its parts along.
#include <cmath>
#include <vector>

#include "play/hit_zones.h"
#include "play/player.h"
#include "play/screen_fx.h"
#include "stage4_fixture.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Tests the last form of stage 4: an anchor record with four part records, running a state machine
// of 0 (fade-in rise), 100 (throwing shields), 200, 300 and 400 (hammer attack cycles) and 900
// (sinking exit). The fixture places the heroine, spawns the figure, forces the anchor into a
// state, runs the anchor's update on its own, and spawns hammers. Tests either step whole frames
// with Steps() or call one update directly, and the direct-call loops add 1 to stateFrame
// themselves after each call. Random draws are checked by seeding, drawing the expected values,
// then reseeding so the code under test sees the same sequence.
constexpr float kPi = MATH_PI_F;

// Builds on the started-stage fixture, so every test begins with stage 4 running and a fresh
// record list.
class Stage4FigureTest : public Stage4StartedTest {
 protected:
  // The heroine is put at (0, 200), the height the Normal side hammers are expected to come in at.
  void SetUp() override {
    Stage4StartedTest::SetUp();
    gPlayer.x = 0.0f;
    gPlayer.y = 200.0f;
  }

  // The figure as the last form places it; its records are looked up by id.
  static int Figure(Point at = {0.0f, -80.0f}) {
    Enemy& anchor = Spawn(S4_FIGURE, at);
    return anchor.id;
  }

  // Slot 1 holds the head, slot 2 the right arm (side 0) and slot 3 the left arm (side 1), as the
  // part tests assert; slot 0 is the body.
  static Enemy& Part(int anchorId, int slot) { return WithId(WithId(anchorId).childIds[slot]); }

  // An anchor put straight into a state (the other four records stay with it).
  static Enemy& AnchorIn(int state, int subState = 0) {
    Enemy& anchor = WithId(Figure());
    // Full alpha skips the fade-in, and stateFrame 0 makes any cycle count from its start.
    anchor.alpha = 1.0f;
    anchor.state = state;
    anchor.subState = subState;
    anchor.stateFrame = 0;
    return anchor;
  }

  // The anchor's updates alone, from its current frame, `n` times.
  static void RunAnchor(Enemy* anchor, int n) {
    // The update sees frame f and only then is the frame advanced, so a call that switches state
    // and resets stateFrame to 0 leaves it at 1 for the next call.
    for (int i = 0; i < n; ++i) {
      UpdateFigureAnchor(anchor);
      anchor->stateFrame += 1;
    }
  }

  // Speed 5 matches what the anchor gives the hammers it spawns, so these behave like spawned
  // ones.
  static Enemy& Hammer(int code, Point at, float heading, uint8_t side) {
    Enemy& hammer = Spawn(S4_HAMMER, at);
    hammer.code = code;
    hammer.baseAngle = hammer.angle = heading;
    hammer.side = side;
    hammer.speed = 5.0f;
    return hammer;
  }

  static int Smoke() { return EffectsOf(EFFECT_SMOKE); }
};

// ---- the anchor ------------------------------------------------------------------------

TEST_F(Stage4FigureTest, TheAnchorRisesAsItFadesInThenGuardsWithShields) {
  const int id = Figure();
  Enemy& anchor = WithId(id);
  EXPECT_FLOAT_EQ(anchor.alpha, 0.0f);
  int frames = 0;
  // The cap of 120 frames stops the loop if the anchor never leaves state 0.
  while (anchor.state == 0 && frames < 120) {
    Steps();
    ++frames;
  }
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 101);
  EXPECT_EQ(anchor.state, 100);
  EXPECT_FLOAT_EQ(anchor.alpha, 1.0f);
  // The anchor rises one unit per frame from -80 (y grows downward), so after 100 frames it sits
  // at -180.
  EXPECT_FLOAT_EQ(anchor.pos.y, -80.0f - static_cast<float>(frames));
  for (int slot = 0; slot < 4; ++slot) EXPECT_FLOAT_EQ(Part(id, slot).alpha, 1.0f) << slot;
  // In state 100 the anchor itself cannot be hit.
  EXPECT_EQ(anchor.hittable, 0);
}

TEST_F(Stage4FigureTest, TheAnchorThrowsShieldsAtItsDifficultysPace) {
  struct Case {
    int difficulty;
    int period;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, 80}, {DIFFICULTY_NORMAL, 60}, {DIFFICULTY_HARD, 50}, {DIFFICULTY_SUPER, 40}};
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    Enemy& anchor = AnchorIn(100);
    // Starting at 1 matches the frame count after the first whole step of the cycle.
    anchor.stateFrame = 1;
    int shields = 0;
    while (anchor.state == 100) {
      const size_t before = RecordsOf(S4_SHIELD).size();
      const int frame = anchor.stateFrame;
      RunAnchor(&anchor, 1);
      // A frame without a new shield is skipped; only throwing frames are checked.
      if (RecordsOf(S4_SHIELD).size() == before) continue;
      ++shields;
      // A shield is thrown when the frame ends a period: on Normal (60) that is frames 59, 119,
      // 179 and so on.
      EXPECT_EQ(frame % c.period, c.period - 1) << c.difficulty;
      const Enemy* shield = RecordsOf(S4_SHIELD).back();
      EXPECT_FLOAT_EQ(shield->pos.y, -250.0f);
      // The x must be a whole multiple of 40 within ±240, so shields land on one of 13 columns
      // from -240 to 240.
      const float column = shield->pos.x / 40.0f;
      EXPECT_FLOAT_EQ(column, std::round(column));
      EXPECT_LE(std::fabs(shield->pos.x), 240.0f);
      EXPECT_FLOAT_EQ(shield->baseAngle, kPi / 2.0f);
      EXPECT_FLOAT_EQ(shield->angle, kPi / 2.0f);
    }
    // The phase covers frames 1 to 400, so Easy throws 400/80 = 5 shields and Hard 400/50 = 8
    // (frames 49 to 399).
    EXPECT_EQ(shields, 400 / c.period) << c.difficulty;
  }
}

TEST_F(Stage4FigureTest, SuperAlternatesTopAndSideHammerCyclesAndNeverEntersTheOthersCycle) {
  struct Case {
    int difficulty;
    int subState;
    int next;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, 0, 200},  {DIFFICULTY_NORMAL, 1, 200}, {DIFFICULTY_HARD, 1, 200},
      {DIFFICULTY_SUPER, 0, 300}, {DIFFICULTY_SUPER, 1, 400},  {DIFFICULTY_SUPER, 2, 300},
  };
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    Enemy& anchor = AnchorIn(100, c.subState);
    // Frame 400 ends the shield phase; Easy, Normal and Hard always go to 200 and keep subState,
    // while Super goes to 300 on an even subState and 400 on an odd one, then adds 1.
    anchor.stateFrame = 400;
    UpdateFigureAnchor(&anchor);
    EXPECT_EQ(anchor.state, c.next) << c.difficulty << " " << c.subState;
    EXPECT_EQ(anchor.stateFrame, 0);
    EXPECT_EQ(anchor.subState, c.difficulty == DIFFICULTY_SUPER ? c.subState + 1 : c.subState);
  }
  // On the shield frame it does nothing else.
  UseDifficulty(DIFFICULTY_SUPER);
  gEnemies.clear();
  Enemy& anchor = AnchorIn(100);
  // On Super, 439 % 40 is 39, a throwing frame, and the anchor stays in 100 even though the frame
  // is past 400.
  anchor.stateFrame = 439;
  UpdateFigureAnchor(&anchor);
  EXPECT_EQ(anchor.state, 100);
}

TEST_F(Stage4FigureTest, TheHammerPairOfEachDifficulty) {
  struct Hammered {
    int code;
    Point at;
    float heading;
    uint8_t side;
  };
  struct Case {
    const char* what;
    int difficulty;
    int subState;
    Hammered first;
    Hammered second;
  };
  // Side hammers come in at this height because SetUp put the heroine there.
  const float y = 200.0f;  // the heroine's height
  const Case kCases[] = {
      {"easy",
       DIFFICULTY_EASY,
       0,
       {S4_HAMMER, {220.0f, -400.0f}, kPi / 2.0f, 0},
       {S4_HAMMER, {-220.0f, -400.0f}, kPi / 2.0f, 1}},
      {"normal", DIFFICULTY_NORMAL, 0, {S4_SIDE_HAMMER, {400.0f, y}, kPi, 0}, {S4_SIDE_HAMMER, {-400.0f, y}, 0.0f, 1}},
      {"hard even",
       DIFFICULTY_HARD,
       2,
       {S4_HAMMER, {200.0f, -400.0f}, kPi / 2.0f, 0},
       {S4_HAMMER, {-200.0f, -400.0f}, kPi / 2.0f, 1}},
      {"hard odd", DIFFICULTY_HARD, 3, {S4_SIDE_HAMMER, {400.0f, y}, kPi, 0}, {S4_SIDE_HAMMER, {-400.0f, y}, 0.0f, 1}},
  };
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    Enemy& anchor = AnchorIn(200, c.subState);
    // In state 200 the pair is spawned at frame 100.
    anchor.stateFrame = 100;
    UpdateFigureAnchor(&anchor);
    std::vector<Enemy*> hammers = RecordsOf(S4_HAMMER);
    // Top hammers are gathered before side hammers; each case spawns only one kind, so index 0 is
    // the right (side 0) hammer.
    for (Enemy* e : RecordsOf(S4_SIDE_HAMMER)) hammers.push_back(e);
    ASSERT_EQ(hammers.size(), 2u) << c.what;
    const Hammered* expected[2] = {&c.first, &c.second};
    for (int k = 0; k < 2; ++k) {
      const Enemy* h = hammers[static_cast<size_t>(k)];
      EXPECT_EQ(h->code, expected[k]->code) << c.what;
      EXPECT_FLOAT_EQ(h->pos.x, expected[k]->at.x) << c.what;
      EXPECT_FLOAT_EQ(h->pos.y, expected[k]->at.y) << c.what;
      EXPECT_FLOAT_EQ(h->baseAngle, expected[k]->heading) << c.what;
      EXPECT_FLOAT_EQ(h->angle, expected[k]->heading) << c.what;
      EXPECT_EQ(h->side, expected[k]->side) << c.what;
      EXPECT_FLOAT_EQ(h->speed, 5.0f) << c.what;
      // Whichever code a hammer has, its type is S4_ROW_HAMMER.
      EXPECT_EQ(h->type, S4_ROW_HAMMER) << c.what;
    }
    // Only Hard moves subState on, so its even and odd values alternate top pairs at ±200 with
    // side pairs from ±400.
    EXPECT_EQ(anchor.subState, c.difficulty == DIFFICULTY_HARD ? c.subState + 1 : c.subState) << c.what;
    EXPECT_TRUE(gMissiles.empty()) << "no missiles on the hammer frame";
  }
}

TEST_F(Stage4FigureTest, ASidePairComesInAtTheHeroinesHeightClamped) {
  UseDifficulty(DIFFICULTY_NORMAL);
  const float heights[][2] = {{-100.0f, -100.0f}, {280.0f, 240.0f}, {-290.0f, -240.0f}};
  for (const auto& h : heights) {
    gEnemies.clear();
    // The pair's height follows the heroine's y clamped to [-240, 240]: 280 becomes 240 and -290
    // becomes -240.
    gPlayer.y = h[0];
    Enemy& anchor = AnchorIn(200);
    anchor.stateFrame = 100;
    UpdateFigureAnchor(&anchor);
    const std::vector<Enemy*> pair = RecordsOf(S4_SIDE_HAMMER);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_FLOAT_EQ(pair[0]->pos.y, h[1]);
    EXPECT_FLOAT_EQ(pair[1]->pos.y, h[1]);
  }
}

// Counted over a whole attack cycle; a pair is two missiles.
TEST_F(Stage4FigureTest, EachAttackCycleFiresItsMissilePairsAndReturnsToShields) {
  struct Case {
    const char* what;
    int difficulty;
    int state;
    int subState;
    int length;
    int pairs;
    int hammers;
  };
  const Case kCases[] = {
      {"easy", DIFFICULTY_EASY, 200, 0, 400, 8, 2},
      {"normal", DIFFICULTY_NORMAL, 200, 0, 400, 12, 2},
      {"hard", DIFFICULTY_HARD, 200, 0, 400, 16, 2},
      {"super from above", DIFFICULTY_SUPER, 300, 1, 800, 38, 4},
      {"super from the sides", DIFFICULTY_SUPER, 400, 2, 500, 18, 4},
  };
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    gEnemies.clear();
    // Missiles are cleared first so the count covers this cycle alone.
    gMissiles.clear();
    Enemy& anchor = AnchorIn(c.state, c.subState);
    // The cycle keeps its state for exactly `length` frames; one more update returns it to 100.
    RunAnchor(&anchor, c.length);
    EXPECT_EQ(anchor.state, c.state) << c.what;
    RunAnchor(&anchor, 1);
    EXPECT_EQ(anchor.state, 100) << c.what;
    // Super's top cycle runs 800 frames and fires 38 pairs (76 missiles), against 16 pairs in
    // Hard's 400.
    EXPECT_EQ(static_cast<int>(gMissiles.size()), 2 * c.pairs) << c.what;
    const size_t hammers = RecordsOf(S4_HAMMER).size() + RecordsOf(S4_SIDE_HAMMER).size();
    EXPECT_EQ(hammers, static_cast<size_t>(c.hammers)) << c.what;
  }
}

TEST_F(Stage4FigureTest, SupersTopHammersAlternateSidesAndShieldsFollowEarlyInTheCycle) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& anchor = AnchorIn(300, 1);
  RunAnchor(&anchor, 120);
  // Shields keep coming in the opening frames of this cycle, on the 40-frame Super pace.
  EXPECT_EQ(RecordsOf(S4_SHIELD).size(), 3u) << "shields on frames 39, 79 and 119";
  RunAnchor(&anchor, 400);
  const std::vector<Enemy*> hammers = RecordsOf(S4_HAMMER);
  ASSERT_EQ(hammers.size(), 4u);
  const uint8_t sides[4] = {0, 1, 0, 1};
  for (int k = 0; k < 4; ++k) {
    const Enemy* h = hammers[static_cast<size_t>(k)];
    EXPECT_EQ(h->side, sides[k]);
    if (sides[k] == 0) {
      // Right hammers land between 120 and 220 and left ones between -220 and -120, so the
      // position varies within a band rather than being fixed at ±220.
      EXPECT_GE(h->pos.x, 120.0f);
      EXPECT_LE(h->pos.x, 220.0f);
    } else {
      EXPECT_LE(h->pos.x, -120.0f);
      EXPECT_GE(h->pos.x, -220.0f);
    }
    EXPECT_FLOAT_EQ(h->baseAngle, kPi / 2.0f);
  }
}

// Each missile's angle is drawn before the missile draws its own speed.
TEST_F(Stage4FigureTest, AMissilePairDrawsEachAngleBeforeItsMissilesSpeed) {
  UseDifficulty(DIFFICULTY_HARD);
  Enemy& anchor = AnchorIn(200);
  // The missiles spawn 50 units to each side of and 50 above the anchor: from (10, -100) the right
  // one starts at (60, -150) and the left one at x -40.
  anchor.pos = {10.0f, -100.0f};
  // Frame 120 of Hard's cycle is a firing frame.
  anchor.stateFrame = 120;
  SeedRandom(2024);
  const int a1 = RandomInt(20);
  const int s1 = RandomInt(10);
  const int a2 = RandomInt(20);
  const int s2 = RandomInt(10);
  // Reseeding hands the update the same four draws taken above, in the same order.
  SeedRandom(2024);
  UpdateFigureAnchor(&anchor);
  ASSERT_EQ(gMissiles.size(), 2u);
  const Missile& right = gMissiles.front();
  const Missile& left = gMissiles.back();
  EXPECT_FLOAT_EQ(right.pos.x, 60.0f);
  EXPECT_FLOAT_EQ(right.pos.y, -150.0f);
  // The draw is centred and scaled to half a radian: a draw of 14 gives (14 - 10) / 10 * 0.5 =
  // 0.2.
  EXPECT_NEAR(right.moveAngle, (static_cast<float>(a1) - 10.0f) / 10.0f * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(right.speed, 8.0f + static_cast<float>(s1) * 0.5f);
  EXPECT_FLOAT_EQ(left.pos.x, -40.0f);
  // The left missile uses the same spread turned by π, so it heads the other way.
  EXPECT_NEAR(left.moveAngle, (static_cast<float>(a2) - 10.0f) / 10.0f * 0.5f + kPi, 1e-5f);
  EXPECT_FLOAT_EQ(left.speed, 8.0f + static_cast<float>(s2) * 0.5f);
}

TEST_F(Stage4FigureTest, TheAnchorSinksAndFadesAndTakesItsPartsWithIt) {
  const int id = Figure();
  Enemy& anchor = WithId(id);
  anchor.alpha = 1.0f;
  anchor.state = 900;
  std::vector<int> parts;
  // The part ids are copied first, since the anchor record is removed before the final checks.
  for (int slot = 0; slot < 4; ++slot) parts.push_back(anchor.childIds[slot]);
  Steps(100);
  ASSERT_TRUE(IsLive(id));
  // Sinking moves the anchor down one unit per frame (from -80 to 20 in 100 frames) while alpha
  // falls 0.005 per frame, from 1 to 0.5.
  EXPECT_NEAR(anchor.pos.y, 20.0f, 1e-3f);
  EXPECT_NEAR(anchor.alpha, 0.5f, 1e-3f);
  // The head's tolerance is wider, as it follows the anchor's fade rather than sharing its value.
  EXPECT_NEAR(WithId(parts[1]).alpha, 0.5f, 1e-2f) << "the head fades with it";
  Steps(101);
  // By 201 frames the anchor is gone and every part has gone with it.
  EXPECT_FALSE(IsLive(id));
  for (int part : parts) EXPECT_FALSE(IsLive(part)) << part;
}

// ---- the parts -------------------------------------------------------------------------

TEST_F(Stage4FigureTest, APartWhoseAnchorIsGoneRemovesItself) {
  const int codes[] = {S4_FIGURE_BODY, S4_FIGURE_HEAD, S4_FIGURE_ARM};
  for (int code : codes) {
    gEnemies.clear();
    const int id = Figure();
    Enemy* part = RecordsOf(code).front();
    // The part's parent id is changed to one that is not the anchor's, and a false return from the
    // update means the part removes itself.
    part->parentId = id + 100;
    EXPECT_FALSE(Stage4UpdateEnemy(part)) << code;
  }
}

TEST_F(Stage4FigureTest, TheHeadFloatsAboveTheAnchorOnLegsOf150Frames) {
  const int id = Figure();
  Enemy& anchor = WithId(id);
  anchor.state = 100;
  anchor.alpha = 1.0f;
  Enemy& head = Part(id, 1);
  ASSERT_EQ(head.code, S4_FIGURE_HEAD);
  // Frame 1 of a 150-frame leg is when the head draws its next target.
  head.stateFrame = 1;
  SeedRandom(8);
  const float tx = static_cast<float>(RandomInt(10)) - 5.0f;
  // The target is a small offset around (-5, -55): one draw for x and one for y, in that order.
  const float ty = static_cast<float>(RandomInt(10)) - 55.0f;
  SeedRandom(8);
  for (int i = 0; i < 150; ++i) {
    UpdateFigureHead(&head);
    head.stateFrame += 1;
  }
  EXPECT_NEAR(head.pivot.x, tx, 1e-3f);
  EXPECT_NEAR(head.pivot.y, ty, 1e-3f);
  // The head's position is the anchor's position plus its pivot, so it follows the anchor as it
  // moves.
  EXPECT_NEAR(head.pos.x, anchor.pos.x + tx, 1e-3f);
  EXPECT_NEAR(head.pos.y, anchor.pos.y + ty, 1e-3f);
  EXPECT_FLOAT_EQ(head.alpha, 1.0f);
}

TEST_F(Stage4FigureTest, TheArmsLeaveTheFieldDuringAnAttackAndSwayBackAfter) {
  const int id = Figure();
  Enemy& anchor = WithId(id);
  anchor.alpha = 1.0f;
  anchor.state = 200;
  Enemy& right = Part(id, 2);
  Enemy& left = Part(id, 3);
  ASSERT_EQ(right.side, 0);
  ASSERT_EQ(left.side, 1);
  const int attackStates[] = {200, 300, 400};
  for (int state : attackStates) {
    anchor.state = state;
    right.pivot.x = 350.0f;
    left.pivot.x = -350.0f;
    // In any attack state each arm's pivot moves 3 units outward per update: 350 becomes 353 and
    // -350 becomes -353.
    UpdateFigureArm(&right);
    UpdateFigureArm(&left);
    EXPECT_FLOAT_EQ(right.pivot.x, 353.0f) << state;
    EXPECT_FLOAT_EQ(left.pivot.x, -353.0f) << state;
  }
  // Another 60 updates would carry 353 to 533, but the pivot is clamped at ±500.
  for (int i = 0; i < 60; ++i) {
    UpdateFigureArm(&right);
    UpdateFigureArm(&left);
  }
  EXPECT_FLOAT_EQ(right.pivot.x, 500.0f) << "it stops at 500";
  EXPECT_FLOAT_EQ(left.pivot.x, -500.0f);
  EXPECT_FLOAT_EQ(right.pos.x, anchor.pos.x + 500.0f);

  anchor.state = 100;
  for (Enemy* arm : {&right, &left}) {
    // Back in state 100 each arm sways back over 100 frames, counted from frame 1 as the head's
    // leg is.
    arm->stateFrame = 1;
    for (int i = 0; i < 100; ++i) {
      UpdateFigureArm(arm);
      arm->stateFrame += 1;
    }
  }
  // The arm returns to within 10 of x ±250, with its y between 90 and 110.
  EXPECT_NEAR(right.pivot.x, 250.0f, 10.0f + 1e-3f);
  EXPECT_GE(right.pivot.y, 90.0f - 1e-3f);
  EXPECT_LE(right.pivot.y, 110.0f + 1e-3f);
  EXPECT_NEAR(left.pivot.x, -250.0f, 10.0f + 1e-3f);
}

// ---- hammers ---------------------------------------------------------------------------

TEST_F(Stage4FigureTest, ATopHammerSwingsInFallsAndStrikesTheFloor) {
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& hammer = Hammer(S4_HAMMER, {100.0f, -400.0f}, kPi / 2.0f, 0);
  const int id = hammer.id;
  Steps();
  // The first step moves the hammer 4.75 units, less than its speed of 5, and there is no hit zone
  // while it swings in.
  EXPECT_NEAR(hammer.pos.y, -400.0f + 4.75f, 1e-4f);
  EXPECT_EQ(ZoneOf(id), nullptr);
  Steps(49);
  EXPECT_EQ(hammer.state, 0);
  Steps();
  // On the 50th frame it stops and stands armoured and hittable before falling.
  EXPECT_EQ(hammer.state, 100);
  EXPECT_EQ(hammer.hittable, 1);
  EXPECT_EQ(hammer.armoured, 1);
  EXPECT_FLOAT_EQ(hammer.speed, 0.0f);
  int frames = 0;
  while (hammer.state == 100 && frames < 200) {
    Steps();
    ++frames;
    if (hammer.state == 100) {
      // While falling it stays above y 200; it strikes once it reaches that line.
      EXPECT_LT(hammer.pos.y, 200.0f);
    }
  }
  ASSERT_EQ(hammer.state, 200);
  EXPECT_GE(hammer.pos.y, 200.0f);
  EXPECT_EQ(hammer.armoured, 0);
  // A strike leaves 11 smoke puffs and removes the armour.
  EXPECT_EQ(Smoke(), 11);
  EXPECT_EQ(EffectsOf(EFFECT_BOMBER_LARGE), 0) << "the blast is Hard and Super only";
  const HitZone* zone = ZoneOf(id);
  ASSERT_NE(zone, nullptr);
  // The hit zone is a 310 by 110 box turned to the hammer's heading.
  EXPECT_FLOAT_EQ(zone->shape.halfWidth, 155.0f);
  EXPECT_FLOAT_EQ(zone->shape.halfHeight, 55.0f);
  EXPECT_FLOAT_EQ(zone->angle, kPi / 2.0f);

  // The strike lasts 100 frames on Normal before the hammer backs out.
  Steps(99);
  EXPECT_EQ(hammer.state, 200);
  EXPECT_NE(ZoneOf(id), nullptr);
  Steps();
  EXPECT_EQ(hammer.state, 300);
  EXPECT_EQ(hammer.hittable, 0);
  const float struckY = hammer.pos.y;
  // It backs out for 120 frames with no hit zone, then is removed.
  Steps(119);
  ASSERT_TRUE(IsLive(id));
  EXPECT_LT(hammer.pos.y, struckY) << "it backs out the way it came";
  EXPECT_EQ(ZoneOf(id), nullptr);
  Steps();
  EXPECT_FALSE(IsLive(id));
}

TEST_F(Stage4FigureTest, OnSuperAHammerBacksOutOnTheFrameAfterItsStrike) {
  UseDifficulty(DIFFICULTY_SUPER);
  // Starting 0.1 above the line in state 100 makes the strike come on the very next step.
  Enemy& hammer = Hammer(S4_HAMMER, {0.0f, 199.9f}, kPi / 2.0f, 0);
  hammer.state = 100;
  hammer.speed = 0.0f;
  Steps();
  ASSERT_EQ(hammer.state, 200);
  EXPECT_EQ(EffectsOf(EFFECT_BOMBER_LARGE), 1);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), 1);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  Steps();
  // On Super, state 300 follows the strike after one frame, not the 100 frames seen on Normal.
  EXPECT_EQ(hammer.state, 300);
  EXPECT_EQ(hammer.hittable, 0);
}

TEST_F(Stage4FigureTest, ASideHammerStrikesPastItsLineFromEitherSide) {
  struct Case {
    uint8_t side;
    Point at;
    float heading;
    float strikeX;  // the strike comes once x passes this
    float smokeX;   // its smoke lies beyond the head, on the far side
  };
  const Case kCases[] = {
      {0, {161.0f, 50.0f}, kPi, 160.0f, -1.0f},
      {1, {-161.0f, 50.0f}, 0.0f, -160.0f, 1.0f},
  };
  for (const Case& c : kCases) {
    UseDifficulty(DIFFICULTY_HARD);
    gEnemies.clear();
    gEffects.Clear();
    Enemy& hammer = Hammer(S4_SIDE_HAMMER, c.at, c.heading, c.side);
    hammer.state = 100;
    hammer.speed = 0.0f;
    Steps();
    // From 161 the first step covers only 0.2 units toward the line at 160; within three more
    // steps it is past the line.
    EXPECT_EQ(hammer.state, 100) << "0.2 px is not enough";
    Steps(3);
    ASSERT_EQ(hammer.state, 200) << static_cast<int>(c.side);
    EXPECT_EQ(Smoke(), 11);
    for (size_t i = 0; i < gEffects.Count(); ++i) {
      if (gEffects[i].type != EFFECT_SMOKE) continue;
      // With smokeX as -1 for the right hammer, each puff must lie more than 99 units to its left,
      // beyond the head; the left hammer mirrors this.
      EXPECT_GT((gEffects[i].pos.x - hammer.pos.x) * c.smokeX, 99.0f);
    }
    // Hard adds the large blast that Normal leaves out.
    EXPECT_EQ(EffectsOf(EFFECT_BOMBER_LARGE), 1);
  }
}

// ---- shields ---------------------------------------------------------------------------

TEST_F(Stage4FigureTest, AShieldDropsInFiresItsBeamAndVolleyThenFallsAway) {
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& shield = Spawn(S4_SHIELD, {80.0f, -250.0f});
  shield.baseAngle = shield.angle = kPi / 2.0f;
  const int id = shield.id;
  EXPECT_FLOAT_EQ(shield.alpha, 0.0f);
  int frames = 0;
  // The shield fades in while dropping 2 units per frame, for 20 or 21 frames.
  while (shield.state == 0 && frames < 30) {
    Steps();
    ++frames;
  }
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
  EXPECT_NEAR(shield.pos.y, -250.0f + 2.0f * static_cast<float>(frames), 1e-3f);
  EXPECT_EQ(shield.hittable, 1);
  EXPECT_EQ(shield.armoured, 1);
  // The beam and the volley come ten frames into the guard state.
  Steps(9);
  EXPECT_EQ(LasersOf(3000), 0);
  Steps();
  EXPECT_EQ(LasersOf(3000), 1);
  EXPECT_GT(BulletsOf(3500), 0);
  EXPECT_FLOAT_EQ(shield.angle, kPi / 2.0f) << "not turned on Normal";
  const float heldY = shield.pos.y;
  // Guarding lasts 200 frames, with the shield still and no hit zone.
  Steps(189);
  EXPECT_EQ(shield.state, 100);
  EXPECT_FLOAT_EQ(shield.pos.y, heldY) << "it holds still while guarding";
  EXPECT_EQ(ZoneOf(id), nullptr);
  Steps();
  EXPECT_EQ(shield.state, 200);
  // On leaving, the shield moves to layer 2, loses its armour and turns up to 0.25 radians from
  // straight down.
  EXPECT_EQ(shield.layer, 2);
  EXPECT_EQ(shield.armoured, 0);
  EXPECT_NEAR(shield.baseAngle, kPi / 2.0f, 0.25f + 1e-4f);
  Steps();
  const HitZone* zone = ZoneOf(id);
  ASSERT_NE(zone, nullptr);
  // From the next frame it has a circular zone of radius 30 and falls until it is removed; the
  // 1000-frame cap stops the loop if it never is.
  EXPECT_FLOAT_EQ(zone->shape.radius, 30.0f);
  int fall = 0;
  while (IsLive(id) && fall < 1000) {
    Steps();
    ++fall;
  }
  EXPECT_FALSE(IsLive(id));
}

// On Hard and Super the beam's turn is drawn before the beam is fired.
TEST_F(Stage4FigureTest, OnHardAShieldTurnsItsBeamByADrawnAngle) {
  UseDifficulty(DIFFICULTY_HARD);
  Enemy& shield = Spawn(S4_SHIELD, {0.0f, -200.0f});
  shield.baseAngle = shield.angle = kPi / 2.0f;
  shield.state = 100;
  // Frame 10 of the guard state is the firing frame.
  shield.stateFrame = 10;
  SeedRandom(17);
  const int r = RandomInt(100);
  SeedRandom(17);
  UpdateShield(&shield);
  // One draw turns the beam up to 0.15 radians either way: a draw of 75 adds (75 - 50) / 50 * 0.15
  // = 0.075.
  const float turned = kPi / 2.0f + (static_cast<float>(r) - 50.0f) / 50.0f * 0.15f;
  EXPECT_NEAR(shield.angle, turned, 1e-5f);
  ASSERT_EQ(LasersOf(3000), 1);
  // The beam leaves along the turned angle the shield now holds.
  EXPECT_NEAR(gLasers.front().angle, turned, 1e-5f);
}

}  // namespace
