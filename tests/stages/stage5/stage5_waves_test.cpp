// Stage 5's timeline: the intro, the wave sections by frame and what every
// spawn is given, the early ends on an empty field, the mid-boss and the
// bumpers with the background cues, the boss sections, the wait for the
// final form and its fight, the last talk and the all clear that reaches
// the ending, and the game over. Then the stage started by the in-game
// scene, played headless.
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "app/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "play/formations.h"
#include "presentation/conversation.h"
#include "presentation/ending.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "records/save_files.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

constexpr float kPi = MATH_PI_F;

class Stage5WavesTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gRunSettings.skipDialogue = 1;
  }
  void TearDown() override {
    if (shipSoundArmed_) {
      gSeHandles[SE_S5_SHIP] = savedShipSound_;
      gSeReady[SE_S5_SHIP] = 1;
      gConfig.seVolume = savedVolume_;
    }
    Stage5StartedTest::TearDown();
  }

  // Any one enemy on the field keeps a section from ending.
  static void KeepFieldBusy() { Spawn(S5_FIGHTER, {0.0f, 0.0f}); }

  static Enemy& BossRecord(int code, int state) {
    Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S5_ROW_BOSS, code, 1);
    boss.state = state;
    InsertEnemyAtFront(boss);
    return gEnemies[0];
  }

  // The ship's sound gets a stand-in handle with an open gate, so that a request can be seen.
  void ArmShipSound() {
    savedShipSound_ = gSeHandles[SE_S5_SHIP];
    savedVolume_ = gConfig.seVolume;
    shipSoundArmed_ = true;
    gSeHandles[SE_S5_SHIP] = 2000;
    gSeReady[SE_S5_SHIP] = 1;
    gSeCooldown[SE_S5_SHIP] = 0;
    gConfig.seVolume = 10;
  }

 private:
  int savedShipSound_ = 0;
  uint8_t savedVolume_ = 0;
  bool shipSoundArmed_ = false;
};

// ---- the intro and the ends of the wave sections -----------------------------------

TEST_F(Stage5WavesTest, TheIntroShowsTheFinalStageWordAndWaitsForAnEmptyField) {
  ASSERT_EQ(gStage.stageSection, SECTION_INTRO);
  TickNext(99);
  EXPECT_TRUE(gWordLetters.empty());
  TickNext(1);
  const size_t titleLetters = gWordLetters.size();
  EXPECT_GT(titleLetters, 0u) << "FINAL STAGE";
  TickNext(20);
  EXPECT_GT(gWordLetters.size(), titleLetters) << "GET READY";
  TickNext(79);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO);
  KeepFieldBusy();
  TickNext(50);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO) << "an enemy holds it past frame 200";
  gEnemies.clear();
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 2);
  EXPECT_EQ(gStage.sectionFrame, 0);
}

// From its last wave's start on, a section ends on the first empty frame,
// even before the rest of that wave has come.
TEST_F(Stage5WavesTest, EachWaveSectionEndsOnTheFirstEmptyFrameFromItsLastWaveOn) {
  struct Case {
    int section;
    int firstFrame;  // the first frame it may end on
    int next;
  };
  for (const Case& c : {Case{2, 3000, 3}, Case{3, 600, 4}, Case{4, 3200, 7}}) {
    gEnemies.clear();
    EnterSection(c.section, c.firstFrame - 2);
    TickNext(1);
    ASSERT_EQ(gStage.stageSection, c.section) << c.section << ": not before, even on an empty field";
    gEnemies.clear();
    if (c.section == 3) {
      // Frame 600 spawns nothing; the field is empty.
      TickNext(1);
    } else {
      TickNext(1);
      ASSERT_EQ(gStage.stageSection, c.section) << c.section << ": its frame's spawn is on the field";
      gEnemies.clear();
      TickNext(1);
    }
    EXPECT_EQ(gStage.stageSection, c.next) << c.section;
    EXPECT_EQ(gStage.sectionFrame, 0);
  }
}

TEST_F(Stage5WavesTest, TheMixedWavesEndWithTheWarningAndTheChainTimerStopped) {
  EnterSection(4, 3500);
  gStage.chainTimerRunning = 1;
  TickNext(1);
  ASSERT_EQ(gStage.stageSection, 7);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_FALSE(gWordLetters.empty()) << "WARNING";
}

// Both first craft gone from frame 200 to 400, the counter jumps to 500
// and the three craft come in the same step.
TEST_F(Stage5WavesTest, TheSecondCraftGroupComesAtOnceWhenTheFirstIsGone) {
  struct Case {
    int frame;     // ticked to on an empty field
    int expected;  // the section frame after it
    int craft;     // heavy craft then on the field
  };
  for (const Case& c : {Case{199, 199, 0}, Case{200, 500, 3}, Case{400, 500, 3}, Case{401, 401, 0}}) {
    gEnemies.clear();
    EnterSection(3, c.frame - 1);
    TickNext(1);
    EXPECT_EQ(gStage.sectionFrame, c.expected) << c.frame;
    EXPECT_EQ(CountCode(S5_HEAVY_CRAFT), c.craft) << c.frame;
  }
  gEnemies.clear();
  EnterSection(3, 449);
  TickNext(51);
  EXPECT_EQ(CountCode(S5_HEAVY_CRAFT), 3) << "without the skip they come at 500";
}

// ---- the wave lists --------------------------------------------------------------

// Every record each section makes, at its frame and place, the same on
// every difficulty; the words and the music come at their frames.
TEST_F(Stage5WavesTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  const std::vector<TimelineRow> kRows = {
      // Section 2: the first waves.
      {2, 100, 20, 30, S5_FIGHTER, D, -350},
      {2, 1200, 20, 20, S5_ORBITING_FIGHTER, -1000, -1000},
      {2, 1900, 20, 20, S5_ORBITING_FIGHTER, -1000, -1000},
      {2, 300, 0, 1, S5_CARRIER, 120, -350},
      {2, 500, 0, 1, S5_CARRIER, -120, -350},
      {2, 800, 0, 1, S5_CARRIER, -50, -350},
      {2, 1500, 0, 1, S5_CARRIER, -160, -350},
      {2, 2300, 0, 1, S5_CARRIER, 120, -350},
      {2, 2400, 0, 1, S5_CARRIER, -120, -350},
      {2, 600, 0, 1, S5_SHIP_HEAD, 220, 460},
      {2, 3000, 25, 30, S5_GUNNER, D, D},
      // Section 3: the heavy craft.
      {3, 100, 0, 1, S5_HEAVY_CRAFT, -140, -350},
      {3, 100, 0, 1, S5_HEAVY_CRAFT, 140, -350},
      {3, 500, 0, 1, S5_HEAVY_CRAFT, 0, -420},
      {3, 500, 0, 1, S5_HEAVY_CRAFT, 160, -380},
      {3, 500, 0, 1, S5_HEAVY_CRAFT, -160, -380},
      // Section 4: the mixed waves.
      {4, 100, 20, 30, S5_FIGHTER, D, -350},
      {4, 100, 0, 1, S5_SHIP_HEAD, -220, 460},
      {4, 600, 20, 20, S5_ORBITING_GUNNER, -1000, -1000},
      {4, 1000, 0, 1, S5_HEAVY_CRAFT, 200, -350},
      {4, 1000, 0, 1, S5_HEAVY_CRAFT, 300, -250},
      {4, 1400, 20, 20, S5_ORBITING_FIGHTER, -1000, -1000},
      {4, 2000, 20, 20, S5_ORBITING_FIGHTER, -1000, -1000},
      {4, 1700, 0, 1, S5_HEAVY_CRAFT, -80, -350},
      {4, 1800, 0, 1, S5_HEAVY_CRAFT, 120, -350},
      {4, 2400, 0, 1, S5_HEAVY_CRAFT, 200, -350},
      {4, 2400, 0, 1, S5_HEAVY_CRAFT, 300, -250},
      {4, 2700, 25, 30, S5_GUNNER, D, D},
      // Section 7: the mid-boss.
      {7, 100, 0, 1, S5_MID_BOSS, 0, -500},
      // Section 9: two ships, then 150 bumpers cycling through the four rocks.
      {9, 100, 0, 1, S5_SHIP_HEAD, 220, 460},
      {9, 100, 0, 1, S5_SHIP_HEAD, -220, 460},
      {9, 300, 80, 38, S5_BUMPER, D, -350},
      {9, 320, 80, 38, S5_BUMPER + 1, D, -350},
      {9, 340, 80, 37, S5_BUMPER + 2, D, -350},
      {9, 360, 80, 37, S5_BUMPER_LAST, D, -350},
  };
  // What comes with a record: a carrier's eight satellites at the centre, a
  // ship's two segments and tail, a heavy craft's two side guns.
  std::vector<TimelineRow> rows = kRows;
  for (const TimelineRow& r : kRows) {
    if (r.code == S5_CARRIER) rows.push_back({r.section, r.frame, 0, 8, S5_CARRIER_SATELLITE, 0, 0});
    if (r.code == S5_SHIP_HEAD) rows.push_back({r.section, r.frame, 0, 2, S5_SHIP_SEGMENT, D, D});
    if (r.code == S5_SHIP_HEAD) rows.push_back({r.section, r.frame, 0, 1, S5_SHIP_TAIL, D, D});
    if (r.code == S5_HEAVY_CRAFT) rows.push_back({r.section, r.frame, 0, 2, S5_SIDE_GUN, D, D});
  }
  // Section 9 ends at 4000 on a busy field, whatever is left; the others hold on it.
  const TimelineTable table = {
      rows,
      {{1, 200}, {2, 3800}, {3, 600}, {4, 3500}, {7, 600}, {9, 4000}},
      {{1, 2}, {9, SECTION_BOSS_TALK}},
      {S5_MID_BOSS_SEGMENT, S5_MID_BOSS_TIP},
      {WordAt(1, 100, WORD_FINAL_STAGE, {0, -30}), WordAt(1, 120, WORD_GET_READY, {0, 30})},
      {{9, 4000, BGM_STAGE5_EVENT, 0}},
  };
  ExpectTimelineAsTable(table);
}

// Within a frame the events run in list order: the fighter before the
// carrier at 300 and the orbiter before it at 1500 (section 2), the fighter
// before the ship and before the orbiting gunner (section 4).
TEST_F(Stage5WavesTest, EventsOfOneFrameComeInListOrder) {
  struct Case {
    int section;
    int frame;
    int first;
    int then;
  };
  const Case kCases[] = {{2, 300, S5_FIGHTER, S5_CARRIER},
                         {2, 1500, S5_ORBITING_FIGHTER, S5_CARRIER},
                         {4, 100, S5_FIGHTER, S5_SHIP_TAIL},
                         {4, 600, S5_FIGHTER, S5_ORBITING_GUNNER},
                         {4, 1700, S5_ORBITING_FIGHTER, S5_HEAVY_CRAFT}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    ASSERT_GE(gEnemies.size(), 2u) << c.section << " " << c.frame;
    EXPECT_EQ(gEnemies[0].code, c.first) << c.section << " " << c.frame;
    EXPECT_EQ(gEnemies[1].code, c.then) << c.section << " " << c.frame;
    EXPECT_LT(gEnemies[0].id, gEnemies[1].id);
  }
}

// ---- what each spawn is given ----------------------------------------------------

// Even ones from the left swaying one way, odd ones from the right; the
// draws are x, then (gunners) the height, then the speed.
TEST_F(Stage5WavesTest, ScatteredFightersAndGunnersDrawTheirPlaceAndSpeedInOrder) {
  struct Case {
    int section;
    int frame;
    int code;
    bool even;
  };
  const Case kCases[] = {{2, 100, S5_FIGHTER, true}, {2, 120, S5_FIGHTER, false}, {4, 140, S5_FIGHTER, true},
                         {2, 3000, S5_GUNNER, true}, {2, 3025, S5_GUNNER, false}, {4, 2725, S5_GUNNER, false}};
  for (const Case& c : kCases) {
    for (int seed : {1, 2, 3}) {
      gEnemies.clear();
      SeedRandom(seed);
      const float spread = static_cast<float>(RandomInt(240));
      const float y = c.code == S5_GUNNER ? -300.0f - static_cast<float>(RandomInt(100)) : -350.0f;
      const float speed = static_cast<float>(RandomInt(20)) / 5.0f + 12.0f;
      SeedRandom(seed);
      EnterSection(c.section, c.frame - 1);
      TickNext(1);
      ASSERT_EQ(gEnemies.size(), 1u);
      const Enemy& e = gEnemies[0];
      EXPECT_EQ(e.code, c.code);
      EXPECT_FLOAT_EQ(e.pos.x, c.even ? -spread : spread) << c.section << " " << c.frame;
      EXPECT_FLOAT_EQ(e.pos.y, y);
      EXPECT_FLOAT_EQ(e.speed, speed);
      EXPECT_FLOAT_EQ(e.baseAngle, kPi / 2.0f);
      EXPECT_FLOAT_EQ(e.angle, kPi / 2.0f);
      EXPECT_FLOAT_EQ(e.auxValue, 1.0f);
      EXPECT_EQ(e.side, c.even ? 1 : 0);
    }
  }
}

// The squadrons circle a centre at radius 350, starting off the field; the
// age staggers their animation.
TEST_F(Stage5WavesTest, OrbitingSquadronsGetTheirCentreTurnAndStaggeredAge) {
  struct Case {
    int section;
    int frame;
    int code;
    float heading;
    float turn;
    Point centre;
    int age;
  };
  const Case kCases[] = {
      {2, 1200, S5_ORBITING_FIGHTER, 0.0f, -0.1f, {100, 100}, 0},
      {2, 1260, S5_ORBITING_FIGHTER, 0.0f, -0.1f, {100, 100}, 30},
      {2, 1900, S5_ORBITING_FIGHTER, -kPi, 0.1f, {-100, 100}, 0},
      {4, 620, S5_ORBITING_GUNNER, -kPi, 0.1f, {-100, 100}, 10},
      {4, 1400, S5_ORBITING_FIGHTER, kPi / 2.0f, -0.1f, {-100, 100}, 0},
      {4, 2380, S5_ORBITING_FIGHTER, 0.0f, -0.1f, {100, 100}, 190},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    const std::vector<const Enemy*> squadron = OfCode(c.code);
    ASSERT_EQ(squadron.size(), 1u) << c.section << " " << c.frame;
    const Enemy& e = *squadron[0];
    EXPECT_EQ(e.state, 0);
    EXPECT_FLOAT_EQ(e.pos.x, -1000.0f);
    EXPECT_FLOAT_EQ(e.pos.y, -1000.0f);
    EXPECT_FLOAT_EQ(e.baseAngle, c.heading);
    EXPECT_FLOAT_EQ(e.angle, 0.0f);
    EXPECT_FLOAT_EQ(e.speed, 350.0f);
    EXPECT_FLOAT_EQ(e.auxValue, c.turn);
    EXPECT_FLOAT_EQ(e.pivot.x, c.centre.x);
    EXPECT_FLOAT_EQ(e.pivot.y, c.centre.y);
    EXPECT_EQ(e.age, c.age);
  }
}

TEST_F(Stage5WavesTest, ACarrierComesArmouredWithEightSatellitesOnItsRing) {
  struct Case {
    int frame;
    Point at;
    float speed;
    float sway;
    uint8_t side;
  };
  const Case kCases[] = {{300, {120, -350}, 10, 2, 0}, {500, {-120, -350}, 10, -2, 0},
                         {800, {-50, -350}, 9, 2, 0},  {1500, {-160, -350}, 10, 2, 1},
                         {2300, {120, -350}, 9, 2, 0}, {2400, {-120, -350}, 9, -2, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(2, c.frame - 1);
    TickNext(1);
    const std::vector<const Enemy*> carriers = OfCode(S5_CARRIER);
    ASSERT_EQ(carriers.size(), 1u) << c.frame;
    const Enemy& carrier = *carriers[0];
    EXPECT_FLOAT_EQ(carrier.pos.x, c.at.x);
    EXPECT_FLOAT_EQ(carrier.pos.y, c.at.y);
    EXPECT_FLOAT_EQ(carrier.speed, c.speed);
    EXPECT_FLOAT_EQ(carrier.auxValue, c.sway);
    EXPECT_EQ(carrier.side, c.side);
    EXPECT_FLOAT_EQ(carrier.angle, 0.0f);
    EXPECT_EQ(carrier.armoured, 1);
    const std::vector<const Enemy*> ring = OfCode(S5_CARRIER_SATELLITE);
    ASSERT_EQ(ring.size(), 8u);
    for (size_t j = 0; j < ring.size(); ++j) {
      const Enemy& s = *ring[j];
      EXPECT_FLOAT_EQ(s.baseAngle, MATH_TWO_PI_F * static_cast<float>(j) / 8.0f);
      EXPECT_FLOAT_EQ(s.angle, 0.0f);
      EXPECT_FLOAT_EQ(s.speed, 100.0f);
      EXPECT_FLOAT_EQ(s.pos.x, 0.0f);
      EXPECT_EQ(s.linkId, carrier.id);
    }
  }
}

TEST_F(Stage5WavesTest, HeavyCraftComeInTheirGroupsWithTheirHeadingsAndSpeeds) {
  struct Craft {
    Point at;
    float heading;
    float speed;
  };
  struct Case {
    int section;
    int frame;
    std::vector<Craft> craft;
  };
  const float down = kPi / 2.0f;
  const float slant = 3.0f * kPi / 4.0f;
  const Case kCases[] = {
      {3, 100, {{{-140, -350}, down, 12}, {{140, -350}, down, 12}}},
      {3, 500, {{{0, -420}, down, 14}, {{160, -380}, down, 14}, {{-160, -380}, down, 14}}},
      {4, 1000, {{{200, -350}, slant, 10}, {{300, -250}, slant, 10}}},
      {4, 1800, {{{120, -350}, down, 10}}},
      {4, 2400, {{{200, -350}, slant, 10}, {{300, -250}, slant, 10}}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    if (c.section == 3) KeepFieldBusy();
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    const std::vector<const Enemy*> craft = OfCode(S5_HEAVY_CRAFT);
    ASSERT_EQ(craft.size(), c.craft.size()) << c.section << " " << c.frame;
    for (size_t i = 0; i < craft.size(); ++i) {
      EXPECT_FLOAT_EQ(craft[i]->pos.x, c.craft[i].at.x) << c.frame << " " << i;
      EXPECT_FLOAT_EQ(craft[i]->pos.y, c.craft[i].at.y);
      EXPECT_FLOAT_EQ(craft[i]->baseAngle, c.craft[i].heading);
      EXPECT_FLOAT_EQ(craft[i]->angle, c.craft[i].heading);
      EXPECT_FLOAT_EQ(craft[i]->speed, c.craft[i].speed);
    }
  }
}

// Caution signs mark where a ship will climb up; its head starts below the field.
TEST_F(Stage5WavesTest, ShipsClimbFromBelowBehindTheirCautionSigns) {
  struct Case {
    int section;
    int frame;
    std::vector<Point> signs;
    std::vector<float> heads;
  };
  const std::vector<Point> right = {{220, 276}, {316, 276}, {124, 276}, {268, 228}, {172, 228}};
  const std::vector<Point> left = {{-220, 276}, {-124, 276}, {-316, 276}, {-172, 228}, {-268, 228}};
  std::vector<Point> both = right;
  both.insert(both.end(), left.begin(), left.end());
  const Case kCases[] = {{2, 600, right, {220.0f}},
                         {4, 100, left, {-220.0f}},
                         {4, 1300, {{220, 228}, {268, 276}, {172, 276}}, {}},
                         {9, 100, both, {220.0f, -220.0f}}};
  ArmShipSound();
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEffects.Clear();
    gSeReady[SE_S5_SHIP] = 1;
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    std::vector<Point> signs;
    for (const Effect& e : gEffects) {
      if (e.type != EFFECT_CAUTION) continue;
      signs.push_back(e.pos);
      EXPECT_EQ(e.variant, 7);
      EXPECT_EQ(e.timer, 0);
    }
    ASSERT_EQ(signs.size(), c.signs.size()) << c.section << " " << c.frame;
    for (size_t i = 0; i < signs.size(); ++i) {
      EXPECT_FLOAT_EQ(signs[i].x, c.signs[i].x) << c.section << " " << c.frame << " sign " << i;
      EXPECT_FLOAT_EQ(signs[i].y, c.signs[i].y);
    }
    const std::vector<const Enemy*> heads = OfCode(S5_SHIP_HEAD);
    ASSERT_EQ(heads.size(), c.heads.size());
    for (size_t i = 0; i < heads.size(); ++i) {
      EXPECT_FLOAT_EQ(heads[i]->pos.x, c.heads[i]);
      EXPECT_FLOAT_EQ(heads[i]->pos.y, 460.0f);
      EXPECT_FLOAT_EQ(heads[i]->speed, 1.0f);
    }
    EXPECT_EQ(gSeReady[SE_S5_SHIP], c.heads.empty() ? 1 : 0) << "the ship's sound";
  }
}

// Section 9 sends a ship up from each side on the same frame: the first one's
// sound closes the gate, so the second one's request plays nothing.
TEST_F(Stage5WavesTest, TwoShipsOnOneFrameStartTheShipSoundOnce) {
  TempFolder folder;
  WriteFileBytes(folder.Path() + "/ship.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const int sound = LoadSoundFile((folder.WidePath() + L"/ship.wav").c_str(), 1);
  ASSERT_NE(sound, -1);
  ArmShipSound();
  gSeHandles[SE_S5_SHIP] = sound;
  EnterSection(9, 99);
  TickNext(1);
  ASSERT_EQ(OfCode(S5_SHIP_HEAD).size(), 2u);
  const HandleEntry* entry = FindHandle(sound, HandleKind::Sound);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(HeadlessSound().Find(entry->backendId)->playCount, 1);
  DeleteHandle(sound, 0);
}

// The n-th bumper: x drawn, then its slant; even ones drift right, odd ones
// left; the code cycles through the four rocks.
TEST_F(Stage5WavesTest, BumpersDrawTheirPlaceAndSlantAndCycleThroughTheRocks) {
  for (int n = 0; n < 6; ++n) {
    gEnemies.clear();
    SeedRandom(20 + n);
    const float x = static_cast<float>(RandomInt(400) - 200);
    const float tilt = static_cast<float>(RandomInt(10)) * 0.025f;
    SeedRandom(20 + n);
    EnterSection(9, 300 + 20 * n - 1);
    TickNext(1);
    ASSERT_EQ(gEnemies.size(), 1u) << n;
    const Enemy& b = gEnemies[0];
    EXPECT_EQ(b.code, S5_BUMPER + n % 4);
    EXPECT_EQ(b.type, S5_ROW_BUMPER);
    EXPECT_FLOAT_EQ(b.pos.x, x);
    EXPECT_FLOAT_EQ(b.pos.y, -350.0f);
    EXPECT_FLOAT_EQ(b.speed, 2.0f);
    EXPECT_EQ(b.armoured, 1);
    const bool even = n % 2 == 0;
    EXPECT_FLOAT_EQ(b.baseAngle, even ? kPi / 3.0f - tilt : 2.0f * kPi / 3.0f + tilt) << n;
    EXPECT_EQ(b.side, even ? 1 : 0);
  }
}

// ---- the mid-boss and the bumpers --------------------------------------------------

TEST_F(Stage5WavesTest, TheMidBossComesUnseenAtFrame100AndTheCameraTiltsUp) {
  EnterSection(7, 0);
  gStage.bossKilled = 0;
  gStage5Background.phase = 0;
  TickNext(99);
  EXPECT_TRUE(gEnemies.empty());
  TickNext(1);
  const Enemy* head = FindEnemyById(ENEMY_ID_BOSS);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->code, S5_MID_BOSS);
  EXPECT_FLOAT_EQ(head->pos.x, 0.0f);
  EXPECT_FLOAT_EQ(head->pos.y, -500.0f);
  EXPECT_FLOAT_EQ(head->angle, kPi / 2.0f);
  EXPECT_FLOAT_EQ(head->scale, 0.0f);
  EXPECT_FLOAT_EQ(head->alpha, 0.0f);
  EXPECT_EQ(head->hittable, 0);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.chainInterval, 2);
  EXPECT_EQ(gStage5Background.phase, 100);
}

// The break pays and clears but keeps the section; the kill moves on to the
// bumpers, and the camera turns up the tube.
TEST_F(Stage5WavesTest, TheMidBossBreakClearsTheFieldAndItsDeathLeadsToTheBumpers) {
  EnterSection(7, 150);
  KeepFieldBusy();
  gStage.chainTimerRunning = 1;
  gPlayer.hyper = 1;
  gStage.bossFormBroken = 1;
  const int bonus = gPlayer.bonusScore;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 7);
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gStage.bossFormBroken, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gPlayer.bonusScore, bonus + BOSS_BONUS_BREAK_HYPER);

  KeepFieldBusy();
  gStage.bossLinkActive = 1;
  gStage.bossKilled = 1;
  gStage5Background.timer = 900;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 9);
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.chainInterval, 1);
  EXPECT_EQ(gStage5Background.phase, 200);
  EXPECT_EQ(gStage5Background.timer, 0);
  EXPECT_EQ(gPlayer.bonusScore, bonus + BOSS_BONUS_BREAK_HYPER + BOSS_BONUS_KILL);
}

// The bumpers last at most 4000 frames; from 3500 an empty field ends them.
TEST_F(Stage5WavesTest, TheBumpersEndAt4000OrFrom3500OnAnEmptyField) {
  struct Case {
    int frame;
    bool busy;
    bool ends;
  };
  for (const Case& c :
       {Case{3499, false, false}, Case{3500, true, false}, Case{3500, false, true}, Case{4000, true, true}}) {
    gEnemies.clear();
    if (c.busy) KeepFieldBusy();
    EnterSection(9, c.frame - 1);
    TickNext(1);
    EXPECT_EQ(gStage.stageSection, c.ends ? SECTION_BOSS_TALK : 9) << c.frame << " " << c.busy;
  }
}

TEST_F(Stage5WavesTest, AfterTheBumpersTheBossIsNearToTheEventMusicOverTheEarth) {
  EnterSection(9, 499);
  TickNext(1);
  EXPECT_EQ(gStage.chainTimerRunning, 1) << "the chain timer runs from frame 500";
  KeepFieldBusy();
  gPlayer.hyper = 1;
  gStage.bossLinkActive = 0;
  EnterSection(9, 3999);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  EXPECT_TRUE(gEnemies.empty()) << "what is left goes down with the field clear";
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gStage5Background.phase, 300);
  EXPECT_EQ(gBgm.requested, BGM_STAGE5_EVENT);
  EXPECT_EQ(gBgm.loop, 0);
}

// ---- the boss ------------------------------------------------------------------------

TEST_F(Stage5WavesTest, TheBossComesAtFrame250AndTheFightStartsAfterTheTalk) {
  EnterSection(SECTION_BOSS_TALK, 0);
  KeepFieldBusy();
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 1;
  TickNext(249);
  EXPECT_EQ(FindEnemyById(ENEMY_ID_BOSS), nullptr);
  gConversationActive = 1;  // the pre-boss talk
  TickNext(1);
  ASSERT_EQ(gEnemies[0].id, ENEMY_ID_BOSS) << "the boss goes to the front";
  EXPECT_EQ(gEnemies[0].code, S5_BOSS);
  EXPECT_FLOAT_EQ(gEnemies[0].pos.x, 0.0f);
  EXPECT_FLOAT_EQ(gEnemies[0].pos.y, -350.0f);
  EXPECT_EQ(gEnemies[0].hittable, 0);
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.pauseEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  TickNext(100);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  gConversationActive = 0;
  gStage.linkDamageLevel = 3;
  TickNext(1);
  ExpectBossFightOpened(BGM_BOSS5);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
}

TEST_F(Stage5WavesTest, WithTheTalksSkippedTheFightStartsOnFrame251) {
  EnterSection(SECTION_BOSS_TALK, 249);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
}

// A break pays, clears and stays; the break into the final form also
// silences the music and holds the fight while the final form talks.
TEST_F(Stage5WavesTest, OnlyTheBreakIntoTheFinalFormLeavesTheBossFight) {
  EnterSection(SECTION_BOSS_FIGHT, 10);
  BossRecord(S5_BOSS_SECOND, 0);
  KeepFieldBusy();
  gStage.chainTimerRunning = 1;
  gStage.linkDamageLevel = 2;
  gStage.bossFormBroken = 1;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
  ASSERT_EQ(gEnemies.size(), 1u) << "only the boss stays";
  EXPECT_EQ(gStage.bossFormBroken, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.linkDamageLevel, 0);

  gEnemies[0].code = S5_BOSS_FINAL;
  KeepFieldBusy();
  gBgm.requested = BGM_BOSS5;
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 1;
  gStage.bossKilled = 1;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK_2);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.pauseEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_FADE_OUT);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_RIGHT].state, PORTRAIT_FADE_OUT);
}

TEST_F(Stage5WavesTest, TheThirdFormsClearRequestClearsTheField) {
  EnterSection(SECTION_BOSS_FIGHT, 10);
  BossRecord(S5_BOSS_THIRD, 100);
  KeepFieldBusy();
  gStage.chainTimerRunning = 1;
  gStage.bossClearRequest = 1;
  const int bonus = gPlayer.bonusScore;
  TickNext(1);
  EXPECT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gStage.bossClearRequest, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gPlayer.bonusScore, bonus) << "no bonus for a clear request";
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
}

// No time-out: the wait lasts until the final form stands ready.
TEST_F(Stage5WavesTest, TheFinalFightOpensOnlyWhenTheFinalFormIsReady) {
  EnterSection(SECTION_BOSS_TALK_2, 0);
  gStage.chainInterval = 2;
  TickNext(3000);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK_2) << "no final form";
  Enemy& boss = BossRecord(S5_BOSS_FINAL, 40);
  TickNext(50);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK_2);
  boss.state = 100;
  gBgm.requested = BGM_FINAL_BOSS;
  gStage.linkDamageLevel = 4;
  for (SidePortrait& p : gSidePortraits) p.visible = 0;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_SUB_BOSS);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.combatEnabled, 1);
  EXPECT_EQ(gStage.pauseEnabled, 1);
  EXPECT_EQ(gStage.fireEnabled, 1);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
  EXPECT_EQ(gStage.chainInterval, 2);
  EXPECT_EQ(gBgm.requested, BGM_FINAL_BOSS) << "the music is the final form's";
  for (const SidePortrait& p : gSidePortraits) {
    EXPECT_EQ(p.visible, 1);
    EXPECT_EQ(p.state, PORTRAIT_FADE_IN);
  }
}

// Its death pays 500000, hyper or not, without counting a boss beaten
// without hyper; then the field is cleared and everything stops.
TEST_F(Stage5WavesTest, TheFinalFormsDeathPaysItsOwnBonusAndStopsEverything) {
  for (uint8_t hyper : {0, 1}) {
    EnterSection(SECTION_SUB_BOSS, 10);
    gEnemies.clear();
    KeepFieldBusy();
    gPlayer.hyper = hyper;
    gStage.playerMoveEnabled = gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 1;
    const int bonus = gPlayer.bonusScore;
    const int withoutHyper = gPlayer.bossesWithoutHyper;
    gWordLetters.clear();
    TickNext(5);
    EXPECT_EQ(gStage.stageSection, SECTION_SUB_BOSS);
    gStage.bossKilled = 1;
    TickNext(1);
    EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
    EXPECT_EQ(gStage.bossKilled, 0);
    EXPECT_EQ(gPlayer.bonusScore, bonus + 500000) << "hyper " << int(hyper);
    EXPECT_EQ(gPlayer.bossesWithoutHyper, withoutHyper);
    EXPECT_FALSE(gWordLetters.empty());
    EXPECT_TRUE(gEnemies.empty());
    EXPECT_EQ(gStage.playerMoveEnabled, 0);
    EXPECT_EQ(gStage.combatEnabled, 0);
    EXPECT_EQ(gStage.pauseEnabled, 0);
    EXPECT_EQ(gStage.fireEnabled, 0);
    EXPECT_EQ(gBgm.requested, BGM_NONE);
    EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_FADE_OUT);
  }
}

// ---- the end -------------------------------------------------------------------------

// ---- through the in-game scene ---------------------------------------------------

// The last talk over, the result passed: a live all clear runs the ending.
TEST_F(Stage5WavesTest, ALiveAllClearGoesOnFromTheResultIntoTheEnding) {
  const SystemData savedSystemData = gSystemData;  // the clear may unlock Maniac
  gSceneIndex = SCENE_GAME;
  gSceneInitRequest = 0;
  SetStageSection(SECTION_BOSS_DOWN);
  gStage.sectionFrame = 99;
  int frames = 0;
  for (; frames < 3000 && !gEndingActive && gSceneIndex == SCENE_GAME; ++frames) {
    HoldKeys(gStage.stageSection == SECTION_RESULT ? PassResult(frames) : ActionMask(0));
    RunFrame();
  }
  HeadlessInput().ReleaseAllKeys();
  EXPECT_EQ(gEndingActive, 1) << "after " << frames << " frames";
  EXPECT_EQ(gStage.endReason, END_ALL_CLEAR);
  EXPECT_EQ(gStage.stageSection, SECTION_NONE);
  FreeEnding();
  gSystemData = savedSystemData;
}

// The stage started by the scene runs its intro and first waves headless,
// with a hunting heroine who cannot be hit; the first waves last at least
// 3000 frames.
TEST_F(Stage5Test, TheSceneStartsTheStageAndRunsItsFirstWavesHeadless) {
  std::vector<int> sections;
  std::set<int> codes;
  bool exited = false;
  PlayScene(
      Hunter, true, 2500,
      [&] {
        if (sections.empty() || sections.back() != gStage.stageSection) sections.push_back(gStage.stageSection);
        for (const Enemy& e : gEnemies) codes.insert(e.code);
      },
      &exited);
  EXPECT_FALSE(exited);
  EXPECT_GT(gStage.stageFrame, 2000);
  EXPECT_EQ(sections, (std::vector<int>{SECTION_INTRO, 2}));
  for (int code : {S5_FIGHTER, S5_CARRIER, S5_CARRIER_SATELLITE, S5_SHIP_HEAD, S5_ORBITING_FIGHTER}) {
    EXPECT_EQ(codes.count(code), 1u) << "code " << code;
  }
  EXPECT_EQ(gRun.stageIndex, 5);
  EXPECT_EQ(gStage.endReason, END_NONE);
}

}  // namespace
