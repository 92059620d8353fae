// Every formation of the table flown in a headless run of the heroine's game
// step with a scripted input: the units fly in from the heroine, take their
// places, and fire. The expected values were worked out from the formation
// rules independently of this code (double precision; compared within 0.01).
#include <ostream>
#include <string>

#include "formations_fixture.h"

namespace {

// One absolute tolerance applies to positions and angles alike, so an aim 0.01 rad off fails just
// as a coordinate 0.01 off does.
constexpr float kTolerance = 0.01f;

// One stretch of the script: the same action word is held for `frames` consecutive player steps. A
// row that lists fewer than three segments leaves the rest zero-filled, so they have 0 frames and
// the step loop skips them.
struct Segment {
  int frames;
  ActionMask word;
};

// Where a unit should be at the end of the run, and its aimAngle.
struct UnitPlace {
  float x;
  float y;
  float aim;
};

// One Rbit shot of the last volley. `kind` is compared exactly and the rest within kTolerance.
// Rows in which nothing fires give `{}` here, and the test never reads those values because their
// last volley stays empty.
struct ShotSeen {
  int kind;
  float x;
  float y;
  float angle;
};

// One row of kCases, run as its own test. `id` and `rbits` go to FlyFormation, and a nonzero
// `hyper` turns the hyper on with a full gauge before the script starts.
struct FormationCase {
  const char* name;
  int id;
  int rbits;
  int hyper;
  // Played in order, segment by segment; the stage frame carries on across segments.
  Segment script[3];
  int activeUnits;      // at the end
  int inFormation;      // of them, sitting on their places
  // Indexes gPlayer.units directly. It is only read when activeUnits is above 0, so the rows
  // without units can leave it at 0.
  int lastSlot;         // the last active slot
  UnitPlace places[3];  // slots 0, 1 and the last active one, at the end
  int shots;            // Rbit shots of the whole run
  int lastVolleyFrame;  // stage frame of the last one, -1 for none
  // The number of Rbit shots in the last step that produced any. It is checked with an ASSERT, so
  // a wrong count ends the test before the first and last shots are compared.
  int lastVolleySize;
  ShotSeen firstOfLastVolley;
  ShotSeen lastOfLastVolley;
};

// Sword shots (kind 7) spin with the stage frame whatever angle the unit passes.
// The script words are in hex: 0x10 shot, 0x40 slow, 0x1 up, 0x2 down, 0x4 left, 0x8 right.
const FormationCase kCases[] = {
    {"Front, six", 1, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-7.480f, 100.468f, -1.696f}, {7.480f, 100.468f, -1.446f}, {35.106f, 111.342f, -0.946f}}, 48, 88, 6, {3, -7.480f, 100.468f, -1.696f}, {3, 35.106f, 111.342f, -0.946f}},
    {"Front, twelve: the outer pair at 1.375", 1, 12, 0, {{90, 0x10}}, 12, 12, 11, {{-7.480f, 100.468f, -1.696f}, {7.480f, 100.468f, -1.446f}, {58.854f, 148.327f, -0.196f}}, 96, 88, 12, {3, -7.480f, 100.468f, -1.696f}, {3, 58.854f, 148.327f, -0.196f}},
    {"Ria", 2, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-7.480f, 219.532f, 1.696f}, {7.480f, 219.532f, 1.446f}, {35.106f, 208.658f, 0.946f}}, 54, 81, 6, {3, -7.480f, 219.532f, 1.696f}, {3, 35.106f, 208.658f, 0.946f}},
    {"Obit turns with the stage frame", 3, 6, 0, {{90, 0x10}}, 6, 6, 5, {{1.047f, 219.991f, 3.124f}, {-10.892f, 219.003f, 3.324f}, {56.544f, 139.931f, 7.513f}}, 102, 85, 6, {3, 5.229f, 219.772f, 3.054f}, {3, 55.007f, 136.036f, 7.443f}},
    {"Fire", 4, 6, 0, {{90, 0x10}}, 6, 6, 5, {{5.978f, 80.898f, -1.571f}, {-5.978f, 80.898f, -1.571f}, {-27.266f, 101.465f, -1.571f}}, 36, 78, 6, {3, 5.978f, 80.898f, -1.571f}, {3, -27.266f, 101.465f, -1.571f}},
    {"Fire in slow mode", 4, 6, 0, {{90, 0x50}}, 6, 6, 5, {{2.989f, 80.898f, -1.571f}, {-2.989f, 80.898f, -1.571f}, {-13.633f, 101.465f, -1.571f}}, 36, 78, 6, {3, 2.989f, 80.898f, -1.571f}, {3, -13.633f, 101.465f, -1.571f}},
    {"Support", 5, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-14.944f, 258.877f, -1.571f}, {14.944f, 258.877f, -1.571f}, {68.164f, 233.169f, -1.571f}}, 36, 78, 6, {3, -14.944f, 258.877f, -1.571f}, {3, 68.164f, 233.169f, -1.571f}},
    {"Shell in slow mode", 6, 8, 0, {{90, 0x50}}, 8, 8, 7, {{-58.660f, 177.731f, 2.842f}, {58.660f, 177.731f, 0.300f}, {58.660f, 142.269f, -0.300f}}, 88, 88, 8, {3, -58.660f, 177.731f, 2.842f}, {3, 58.660f, 142.269f, -0.300f}},
    {"TwinCannon", 7, 8, 0, {{90, 0x10}}, 8, 8, 7, {{-131.750f, 122.703f, -1.571f}, {108.250f, 122.703f, -1.571f}, {131.750f, 122.703f, -1.571f}}, 64, 81, 8, {3, -131.750f, 122.703f, -1.571f}, {3, 131.750f, 122.703f, -1.571f}},
    {"3way with UP held", 8, 6, 0, {{30, 0x10}, {60, 0x11}}, 6, 6, 5, {{-57.449f, -181.305f, -2.321f}, {45.054f, -192.851f, -0.821f}, {57.449f, -181.305f, -0.821f}}, 48, 80, 6, {3, -57.449f, -129.555f, -2.321f}, {3, 57.449f, -129.555f, -0.821f}},
    {"Back", 9, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-51.530f, 209.520f, 1.571f}, {68.470f, 209.520f, 1.571f}, {51.530f, 209.520f, 1.571f}}, 62, 88, 6, {3, -51.530f, 209.520f, 1.571f}, {3, 51.530f, 209.520f, 1.571f}},
    {"Wall", 10, 10, 0, {{90, 0x10}}, 10, 10, 9, {{-20.000f, 100.000f, -1.571f}, {20.000f, 100.000f, -1.571f}, {180.000f, 100.000f, -1.571f}}, 54, 78, 10, {3, -20.000f, 100.000f, -1.571f}, {3, 180.000f, 100.000f, -1.571f}},
    {"Umbrella steered down-left, then firing", 11, 6, 0, {{10, 0x6}, {80, 0x18}}, 6, 6, 5, {{308.350f, 148.978f, -0.865f}, {318.522f, 159.150f, -0.705f}, {333.398f, 183.666f, -0.385f}}, 36, 78, 6, {3, 308.350f, 148.978f, -0.865f}, {3, 333.398f, 183.666f, -0.385f}},
    {"TwinTail with UP and LEFT held", 12, 6, 0, {{90, 0x15}}, 6, 6, 5, {{-256.237f, -270.656f, 1.780f}, {-227.706f, -279.926f, 0.658f}, {-212.843f, -266.543f, 0.358f}}, 73, 84, 6, {3, -256.237f, -270.656f, 1.780f}, {3, -212.843f, -266.543f, 0.358f}},
    {"Niagara", 13, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-20.000f, -132.212f, 1.571f}, {20.000f, -147.788f, 1.571f}, {100.000f, -158.186f, 1.571f}}, 26, 80, 6, {3, -20.000f, -132.212f, 1.571f}, {3, 100.000f, -158.186f, 1.571f}},
    {"Trap left behind", 14, 6, 0, {{20, 0x8}, {70, 0x10}}, 6, 6, 5, {{-0.000f, 132.748f, -1.571f}, {45.682f, 133.626f, -0.524f}, {-45.682f, 133.626f, 3.665f}}, 66, 84, 6, {5, -0.000f, 136.887f, -1.571f}, {5, -49.265f, 131.557f, 3.665f}},
    {"Sword turned right", 15, 6, 0, {{5, 0x10}, {40, 0x18}}, 6, 4, 5, {{205.729f, 177.634f, 2.513f}, {179.841f, 196.443f, 2.513f}, {126.746f, 219.804f, 2.342f}}, 30, 44, 4, {7, 205.729f, 177.634f, 5.529f}, {7, 128.064f, 234.061f, 5.529f}},
    {"Sword in the hyper", 15, 6, 1, {{60, 0x10}}, 6, 6, 5, {{0.000f, 130.000f, 4.712f}, {0.000f, 90.000f, 4.712f}, {0.000f, -70.000f, 4.712f}}, 129, 58, 6, {8, 0.000f, 130.000f, 4.712f}, {8, 0.000f, -70.000f, 4.712f}},
    {"Catapult aimed in slow mode", 16, 6, 0, {{30, 0x48}, {80, 0x10}}, 6, 6, 5, {{-0.000f, 138.000f, 5.725f}, {19.053f, 149.000f, 5.725f}, {-19.053f, 149.000f, 5.725f}}, 3, 104, 1, {9, 0.000f, 160.000f, 5.725f}, {9, 0.000f, 160.000f, 5.725f}},
    {"Catapult in the hyper", 16, 6, 1, {{80, 0x10}}, 6, 6, 5, {{-0.000f, 138.000f, 4.712f}, {19.053f, 149.000f, 4.712f}, {-19.053f, 149.000f, 4.712f}}, 4, 78, 1, {10, 0.000f, 160.000f, 4.712f}, {10, 0.000f, 160.000f, 4.712f}},
    {"Bringer fires only while turned", 17, 6, 0, {{40, 0x14}, {20, 0x10}}, 6, 6, 5, {{-135.729f, 177.634f, 0.628f}, {-109.841f, 196.443f, 0.628f}, {-6.287f, 271.679f, 0.628f}}, 11, 38, 1, {3, -109.925f, 201.486f, 0.733f}, {3, -109.925f, 201.486f, 0.733f}},
    {"Halo widened in slow mode", 18, 6, 0, {{90, 0x50}}, 6, 6, 5, {{180.000f, 160.000f, 6.283f}, {90.000f, 315.885f, 7.330f}, {90.000f, 4.115f, 11.519f}}, 270, 88, 6, {5, 176.326f, 144.573f, 6.196f}, {5, 74.803f, -0.416f, 11.432f}},
    {"Wing with DOWN held", 19, 6, 0, {{90, 0x12}}, 6, 6, 5, {{-25.981f, 300.000f, 4.189f}, {25.981f, 300.000f, -1.047f}, {67.550f, 300.000f, -1.047f}}, 68, 84, 6, {3, -25.981f, 300.000f, 4.189f}, {3, 67.550f, 300.000f, -1.047f}},
    {"Wiper", 20, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-54.000f, 145.000f, 3.142f}, {54.000f, 145.000f, 3.142f}, {150.000f, 145.000f, 3.142f}}, 164, 87, 6, {7, -53.836f, 141.864f, 4.650f}, {7, 149.310f, 131.829f, 4.650f}},
    {"Wiper in the hyper", 20, 10, 1, {{90, 0x10}}, 10, 4, 9, {{-54.000f, 145.000f, 3.142f}, {54.000f, 145.000f, 3.142f}, {53.657f, 22.090f, 0.473f}}, 112, 87, 4, {8, -53.836f, 141.864f, 3.037f}, {8, 113.507f, 135.592f, 3.037f}},
    {"Unarmed", 21, 6, 0, {{30, 0x10}}, 0, 0, 0, {{0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}}, 0, -1, 0, {}, {}},
    {"Parasol steered up-right", 22, 6, 0, {{5, 0x9}, {85, 0x10}}, 6, 6, 5, {{-29.600f, 199.772f, 2.356f}, {-39.772f, 189.600f, 2.356f}, {-54.648f, 165.084f, 2.356f}}, 30, 75, 6, {3, -29.600f, 199.772f, 2.356f}, {3, -54.648f, 165.084f, 2.356f}},
    {"Shield tilted by UP, kept while firing", 23, 6, 0, {{10, 0x1}, {80, 0x12}}, 6, 6, 5, {{-42.426f, 300.000f, 0.000f}, {42.426f, 300.000f, 0.000f}, {70.711f, 300.000f, 0.000f}}, 156, 87, 6, {5, -42.426f, 300.000f, 0.000f}, {5, 70.711f, 300.000f, 0.000f}},
    {"Cross", 24, 6, 0, {{90, 0x10}}, 6, 6, 5, {{5.000f, 190.000f, 1.571f}, {-5.000f, 190.000f, 1.571f}, {-30.000f, 152.000f, 3.142f}}, 102, 85, 6, {3, 5.000f, 190.000f, 1.571f}, {3, -30.000f, 152.000f, 3.142f}},
    {"Wave", 25, 6, 0, {{90, 0x10}}, 6, 6, 5, {{-30.000f, 170.000f, -2.320f}, {30.000f, 170.000f, -0.821f}, {58.232f, 173.493f, -0.821f}}, 66, 88, 4, {3, -30.000f, 170.000f, -2.318f}, {3, 58.232f, 173.493f, -0.824f}},
    {"Familiar", 26, 6, 0, {{30, 0x10}}, 0, 0, 0, {{0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}}, 0, -1, 0, {}, {}},
    {"Child after a run to the right", 27, 6, 0, {{30, 0x8}, {60, 0x10}}, 6, 6, 5, {{143.750f, 160.000f, -1.571f}, {115.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}}, 30, 84, 6, {3, 143.750f, 160.000f, -1.571f}, {3, 0.000f, 160.000f, -1.571f}},
    {"Chainsaw steered left", 28, 8, 0, {{5, 0x4}, {85, 0x10}}, 8, 8, 7, {{142.486f, 183.575f, 0.000f}, {52.550f, 179.850f, 0.000f}, {219.250f, 173.490f, 0.000f}}, 305, 88, 8, {5, 127.535f, 183.953f, 0.000f}, {5, 210.013f, 175.871f, 0.000f}},
    {"Chainsaw in the hyper", 28, 6, 1, {{90, 0x10}}, 6, 6, 5, {{35.362f, -73.729f, -1.571f}, {23.523f, 96.259f, -1.571f}, {11.839f, -209.988f, -1.571f}}, 228, 88, 6, {6, 35.929f, -51.302f, -1.571f}, {6, 16.007f, -201.228f, -1.571f}},
    {"Scissors opened by DOWN", 29, 6, 0, {{12, 0x12}, {78, 0x10}}, 6, 6, 5, {{-32.918f, 247.214f, 0.000f}, {32.918f, 247.214f, 0.000f}, {167.082f, 264.651f, 0.000f}}, 220, 88, 6, {5, -32.918f, 247.214f, 0.000f}, {5, 167.082f, 264.651f, 0.000f}},
    {"Comet", 30, 6, 0, {{30, 0x10}}, 0, 0, 0, {{0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}}, 0, -1, 0, {}, {}},
    {"Satellite", 31, 6, 0, {{30, 0x10}}, 0, 0, 0, {{0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}, {0.000f, 160.000f, -1.571f}}, 0, -1, 0, {}, {}},
    {"Final", 49, 12, 0, {{90, 0x10}}, 12, 12, 11, {{6.000f, 106.000f, -1.544f}, {-6.000f, 106.000f, -1.598f}, {-8.500f, 170.000f, -1.625f}}, 100, 80, 12, {13, 6.000f, 106.000f, -1.544f}, {13, -8.500f, 170.000f, -1.625f}},
};

// Names the case in failure messages.
void PrintTo(const FormationCase& c, std::ostream* out) { *out << c.id << " " << c.name; }

// Joins the formations fixture with the googletest parameter interface, so each row of kCases runs
// as a separate test. SetUp has already started the test stage with play word 0.
class FormationFlightTest : public FormationsTest, public ::testing::WithParamInterface<FormationCase> {};

// The `what` label ("slot 0", "last slot") goes into each failure message to show which unit is
// off.
void ExpectPlace(const RbitUnit& unit, const UnitPlace& want, const std::string& what) {
  EXPECT_NEAR(unit.x, want.x, kTolerance) << what;
  EXPECT_NEAR(unit.y, want.y, kTolerance) << what;
  EXPECT_NEAR(unit.aimAngle, want.aim, kTolerance) << what;
}

// Compares one recorded shot: the kind exactly, and the position and angle within kTolerance.
void ExpectShot(const PlayerShot& shot, const ShotSeen& want, const std::string& what) {
  EXPECT_EQ(shot.kind, want.kind) << what;
  EXPECT_NEAR(shot.pos.x, want.x, kTolerance) << what;
  EXPECT_NEAR(shot.pos.y, want.y, kTolerance) << what;
  EXPECT_NEAR(shot.angle, want.angle, kTolerance) << what;
}

// Sets up the case, plays its script step by step while it keeps a running count and the last
// non-empty volley, then checks the units and shots at the end against the row.
TEST_P(FormationFlightTest, UnitsFlyToTheirPlacesAndFireAsTheFormationSays) {
  const FormationCase& c = GetParam();
  // Every unit starts flying from the heroine's point, aimed straight up, with the ring radius at
  // 0, so each case begins from the same freshly switched-in state.
  FlyFormation(c.id, c.rbits);
  // EnterFinalFormation ends the hyper, as the final-formation test in formations_test shows. The
  // hyper switch below therefore has to come after this call.
  if (c.id == FORMATION_FINAL) EnterFinalFormation(&gPlayer);
  if (c.hyper) {
    gPlayer.hyper = 1;
    gPlayer.hyperGauge = HYPER_GAUGE_MAX;
  }
  // These stay at 0, -1 and empty when no step fires, which matches the rows that expect no shots
  // and a frame of -1.
  int shots = 0;
  int lastVolleyFrame = -1;
  std::vector<PlayerShot> lastVolley;
  for (const Segment& segment : c.script) {
    for (int i = 0; i < segment.frames; ++i) {
      // Cleared every step so that RbitShots sees only the shots of this step. Without this, shots
      // would pile up and be counted again in later steps.
      gPlayerShots.Clear();
      // Read before the step, so the recorded frame is the one the volley was fired in, whatever
      // the step does to the counter.
      const int frame = gStageFrame;
      StepPlayer(segment.word);
      const std::vector<PlayerShot> fired = RbitShots();
      // A step without Rbit shots leaves the last volley as it was. Quiet steps at the end of the
      // script therefore do not erase it.
      if (fired.empty()) continue;
      shots += static_cast<int>(fired.size());
      lastVolleyFrame = frame;
      // Replaces the previous volley, so only the latest non-empty one is kept.
      lastVolley = fired;
    }
  }
  int active = 0;
  int inFormation = 0;
  for (const RbitUnit& unit : gPlayer.units) {
    // Inactive units add 0, so `active` counts only the live slots.
    active += unit.active;
    // `&&` binds tighter than `?:`, so this reads (active && in formation) ? 1 : 0. A unit that is
    // inactive but still marked in formation is not counted.
    inFormation += unit.active && unit.state == RBIT_IN_FORMATION ? 1 : 0;
  }
  EXPECT_EQ(active, c.activeUnits);
  EXPECT_EQ(inFormation, c.inFormation);
  // The rows for formations without Rbits expect 0 active units; their places are not checked.
  if (c.activeUnits > 0) {
    ExpectPlace(gPlayer.units[0], c.places[0], "slot 0");
    ExpectPlace(gPlayer.units[1], c.places[1], "slot 1");
    // The third expected place goes with the row's own lastSlot, for example slot 11 in the
    // twelve-unit Front and Final rows.
    ExpectPlace(gPlayer.units[c.lastSlot], c.places[2], "last slot");
  }
  EXPECT_EQ(shots, c.shots);
  EXPECT_EQ(lastVolleyFrame, c.lastVolleyFrame);
  ASSERT_EQ(static_cast<int>(lastVolley.size()), c.lastVolleySize);
  // Empty only when no step fired. In that case lastVolleySize was 0 and there is no shot to
  // compare.
  if (!lastVolley.empty()) {
    ExpectShot(lastVolley.front(), c.firstOfLastVolley, "first shot of the last volley");
    ExpectShot(lastVolley.back(), c.lastOfLastVolley, "last shot of the last volley");
  }
}

// Builds a test name that googletest accepts: the id, an underscore, then only the ASCII letters
// and digits of the case name. For example, id 4 "Fire in slow mode" becomes "4_Fireinslowmode".
std::string CaseName(const ::testing::TestParamInfo<FormationCase>& info) {
  std::string name = std::to_string(info.param.id) + "_";
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const char ch = *p;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) name += ch;
  }
  return name;
}

// One test for each row of kCases, named by CaseName. PrintTo above is what labels a row in
// failure messages.
INSTANTIATE_TEST_SUITE_P(EveryFormation, FormationFlightTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
