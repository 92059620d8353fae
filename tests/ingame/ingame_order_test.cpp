// The fixed orders of the in-game scene that replays and the picture depend
// on: the parts of one game step, the pools' turns within it, the layers
// of the field's draw, and which layers are drawn over the field in each
// state of the stage.
// Both are seen through the test stage's record, whose steps are taken over
// by recorders for the length of a test (the fixture puts them back).
#include <algorithm>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

#include "play/hud.h"
#include "play/play_core_fixture.h"
#include "play/player_draw.h"
#include "presentation/ending.h"
#include "support/case_names.h"
#include "support/recorded_draws.h"

namespace {

std::vector<std::string> gOrderLog;

void Log(const std::string& line) { gOrderLog.push_back(line); }

// ---- the game step ------------------------------------------------------------------

constexpr int kTargetHp = 1000;

// The enemy pass sees the zones of the last frame already gone, and puts its own.
bool RecordEnemyPass(Enemy* enemy) {
  Log("enemies: player frame " + std::to_string(gPlayer.frame) + ", zones " + std::to_string(gHitZones.Count()) +
      ", shake hold " + std::to_string(gScreenShake.holdFrames));
  const HitShape shape = {0.0f, 0.0f, 10.0f};
  SpawnHitZone(&enemy->pos, &shape, 0.0f, &enemy->id, 1);
  return true;
}

// The timeline comes after the collisions, with this frame's zones still standing.
bool RecordTimeline() {
  const Enemy* target = gEnemies.empty() ? nullptr : &gEnemies[0];
  const bool hit = target != nullptr && target->hp < kTargetHp;
  Log(std::string("timeline: zones ") + std::to_string(gHitZones.Count()) + ", target " + (hit ? "hit" : "whole") +
      ", shake hold " + std::to_string(gScreenShake.holdFrames) + ", stage frame " + std::to_string(gStage.stageFrame));
  return false;
}

void RecordBackgroundUpdate() { Log("background: stage frame " + std::to_string(gStage.stageFrame)); }

class InGameOrderTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    StartStage();
    gOrderLog.clear();
    savedStars_ = gStarImages;
    savedBullets_ = gBulletImages;
  }
  void TearDown() override {
    gStarImages = savedStars_;
    gBulletImages = savedBullets_;
    PlayCoreTest::TearDown();
  }

 private:
  StarImageSet savedStars_;
  BulletImageSet savedBullets_;
};

// The heroine first; the zones emptied before the pools run; the shake
// stepped before the collisions; the collisions before the timeline; then
// the background; the frame counters last.
TEST_F(InGameOrderTest, TheGameStepRunsItsPartsInTheirOrder) {
  EmptyFieldObjects(1);
  EditStageDefinition(0)->updateEnemy = RecordEnemyPass;
  EditStageDefinition(0)->timeline = RecordTimeline;
  EditStageDefinition(0)->updateBackground = RecordBackgroundUpdate;
  Enemy target = MakeEnemyRecord(NextEnemyId(), 6, 100, 1);
  target.pos = {0.0f, -100.0f};
  target.hp = target.maxHp = kTargetHp;
  target.hittable = 1;
  target.shape = {0.0f, 0.0f, 60.0f};
  AppendEnemy(target);
  const Point shotAt = {0.0f, -100.0f};
  SpawnPlayerShot(SHOT_MAIN, &shotAt, -MATH_PI_F / 2.0f, 0);
  const Point oldZoneAt = {200.0f, 200.0f};
  const HitShape oldZone = {0.0f, 0.0f, 5.0f};
  const int owner = 1;
  SpawnHitZone(&oldZoneAt, &oldZone, 0.0f, &owner, 1);
  StartScreenShake(5, 3);
  gStage.combatEnabled = 1;
  gStage.playerHittable = 0;
  gStage.endReason = END_NONE;
  gPlayer.frame = 0;
  gStage.stageFrame = 0;
  RunGameStep();
  const std::vector<std::string> kOrder = {
      "enemies: player frame 1, zones 0, shake hold 5",
      "timeline: zones 1, target hit, shake hold 4, stage frame 0",
      "background: stage frame 0",
  };
  EXPECT_EQ(gOrderLog, kOrder);
  EXPECT_EQ(gStage.stageFrame, 1);
}

// ---- the pools among themselves --------------------------------------------------------

// The first record of each pool, by the age (the effect: timer) it had
// before the step; a pool whose record moved on has had its turn.
struct PoolSample {
  const char* name;
  int (*age)();
  int before;
};

int EnemyAge() { return gEnemies[0].age; }
int ShotAge() { return gPlayerShots[0].age; }
int BulletAge() { return gEnemyBullets[0].age; }
int MissileAge() { return gMissiles.front().age; }
int LaserAge() { return gLasers.front().age; }
int TrailAge() { return gBulletTrails.front().age; }
int StarAge() { return gStars[0].age; }
int EffectTimer() { return gEffects[0].timer; }
int PopupAge() { return gScorePopups[0].age; }

std::vector<PoolSample> gPoolSamples;

// "<who>: <the pools that have had their turn>"
void LogTurnsTaken(const std::string& who) {
  std::string line = who + ":";
  for (const PoolSample& sample : gPoolSamples) {
    if (sample.age() != sample.before) line += std::string(" ") + sample.name;
  }
  Log(line);
}

// Each pool's step, taken over: it notes its turn and keeps its record.
bool Turn(const char* pool) {
  LogTurnsTaken(pool);
  return true;
}
bool EnemyTurn(Enemy*) { return Turn("enemies"); }
bool BulletTurn(EnemyBullet*) { return Turn("bullets"); }
bool MissileTurn(Missile*) { return Turn("missiles"); }
bool LaserTurn(Laser*) { return Turn("lasers"); }
bool TrailTurn(BulletTrail*) { return Turn("trails"); }
// The column spawner asks the stage for its enemies in the effects' turn.
int EffectTurn(int) {
  if (gOrderLog.empty() || gOrderLog.back().rfind("effects", 0) != 0) LogTurnsTaken("effects");
  return ENEMY_SPAWN_NONE;
}

// Enemies, shots, bullets, missiles, lasers, trails, stars, effects, popups:
// each pool's random draws come in this order, which replays repeat.
TEST_F(InGameOrderTest, ThePoolsTakeTheirTurnsInTheirOrder) {
  EmptyFieldObjects(1);
  StageDefinition* stage = EditStageDefinition(0);
  stage->updateEnemy = EnemyTurn;
  stage->moveBullet = BulletTurn;
  stage->updateMissile = MissileTurn;
  stage->updateLaser = LaserTurn;
  stage->updateBulletTrail = TrailTurn;
  stage->spawnEnemy = EffectTurn;
  stage->timeline = [] { return false; };
  Enemy enemy = MakeEnemyRecord(NextEnemyId(), 6, 100, 1);
  enemy.pos = {-200.0f, -300.0f};
  AppendEnemy(enemy);
  const Point shotAt = {200.0f, 0.0f};
  SpawnPlayerShot(SHOT_MAIN, &shotAt, -MATH_PI_F / 2.0f, 0);
  EnemyBullet bullet = {};
  bullet.behaviour = 0;
  bullet.pos = {100.0f, -300.0f};
  gEnemyBullets.PushBack(bullet);
  gMissiles.push_back(Missile{});
  gLasers.push_back(Laser{});
  gBulletTrails.push_back(BulletTrail{});
  Star star = {};
  star.kind = STAR_SMALL;
  star.pos = {-200.0f, 0.0f};
  gStars.PushBack(star);
  const Point columnAt = {0.0f, -300.0f};
  SpawnEffect(EFFECT_SPAWN_COLUMNS, 7, 0.0f, &columnAt, 0, 0);
  gEffects[0].timer = 50;  // the frame it spawns its column
  const Point popupAt = {0.0f, 200.0f};
  SpawnScorePopup(&popupAt, 10, 0);
  gPoolSamples = {{"enemies", EnemyAge, 0},    {"shots", ShotAge, 0},       {"bullets", BulletAge, 0},
                  {"missiles", MissileAge, 0}, {"lasers", LaserAge, 0},     {"trails", TrailAge, 0},
                  {"stars", StarAge, 0},       {"effects", EffectTimer, 0}, {"popups", PopupAge, 0}};
  for (PoolSample& sample : gPoolSamples) sample.before = sample.age();
  gStage.endReason = END_NONE;
  RunGameStep();
  LogTurnsTaken("after the step");
  const std::vector<std::string> kOrder = {
      "enemies:",
      "bullets: enemies shots",
      "missiles: enemies shots bullets",
      "lasers: enemies shots bullets missiles",
      "trails: enemies shots bullets missiles lasers",
      "effects: enemies shots bullets missiles lasers trails stars",
      "after the step: enemies shots bullets missiles lasers trails stars effects popups",
  };
  EXPECT_EQ(gOrderLog, kOrder);
}

// ---- the field's draw -----------------------------------------------------------------

// Every picture a layer can draw is a blank picture of its own, named by the layer.
std::vector<std::pair<int, std::string>> gMarkNames;  // texture, layer

int Mark(const std::string& layer) {
  const int picture = MakeBlankPicture(8);
  gMarkNames.push_back({TextureOfHandle(picture), layer});
  return picture;
}

std::string LayerOfTexture(int texture) {
  for (const auto& mark : gMarkNames) {
    if (mark.first == texture) return mark.second;
  }
  return "";
}

int gBackgroundMark = -1;
int gEnemyLayerMarks[4] = {-1, -1, -1, -1};
int gMissileMark = -1;
int gLaserMark = -1;
int gTrailMark = -1;

void DrawBackgroundMark() { DrawImage(0, 0, gBackgroundMark, 1); }
void DrawEnemyMark(Enemy* enemy) { DrawImage(0, 0, gEnemyLayerMarks[enemy->layer], 1); }
void DrawMissileMark(Missile*) { DrawImage(0, 0, gMissileMark, 1); }
void DrawLaserMark(Laser*) { DrawImage(0, 0, gLaserMark, 1); }
void DrawTrailMark(BulletTrail*) { DrawImage(0, 0, gTrailMark, 1); }

template <typename Arrays>
void MarkAll(Arrays* arrays, const std::string& layer) {
  const int picture = Mark(layer);
  for (std::vector<int>& pictures : *arrays) pictures.assign(16, picture);
}

class InGameDrawOrderTest : public InGameOrderTest {
 protected:
  void SetUp() override {
    InGameOrderTest::SetUp();
    savedHud_ = gHudImages;
    savedPlayer_ = gPlayerImages;
    savedEffects_ = gEffectImages;
    savedShots_ = gShotImages;
  }
  void TearDown() override {
    gHudImages = savedHud_;
    gPlayerImages = savedPlayer_;
    gEffectImages = savedEffects_;
    gShotImages = savedShots_;
    gMarkNames.clear();
    InGameOrderTest::TearDown();
  }

 private:
  HudImages savedHud_;
  PlayerImageSet savedPlayer_;
  EffectImageSet savedEffects_;
  ShotImageSet savedShots_;
};

// Every call of the field's draw list, back to front: what each draws shows
// under everything after it.
TEST_F(InGameDrawOrderTest, TheFieldIsDrawnInItsLayerOrder) {
  EmptyFieldObjects(1);
  StageDefinition* stage = EditStageDefinition(0);
  gBackgroundMark = Mark("background");
  for (int layer = 0; layer < 4; ++layer) gEnemyLayerMarks[layer] = Mark("enemy layer " + std::to_string(layer));
  gMissileMark = Mark("missiles");
  gLaserMark = Mark("lasers");
  gTrailMark = Mark("trails");
  stage->drawBackground = DrawBackgroundMark;
  stage->drawEnemy = DrawEnemyMark;
  stage->drawMissile = DrawMissileMark;
  stage->drawLaser = DrawLaserMark;
  stage->drawBulletTrail = DrawTrailMark;
  // One effect in each layer: the stage-2 aura lies in 0, the stage-4 aura in 1, the final shot hit in 2.
  gEffectImages[45].assign(4, Mark("effects layer 0"));
  gEffectImages[54].assign(4, Mark("effects layer 1"));
  gEffectImages[26].assign(4, Mark("effects layer 2"));
  const int aura = Mark("hyper aura");
  gHudImages.hyperReady = gHudImages.hyperLimit = aura;
  for (int& picture : gHudImages.hyperFont) picture = aura;
  const int popups = Mark("popups");
  gHudImages.starScoreLabel = popups;
  for (int& picture : gHudImages.starScoreDigits) picture = popups;
  const int balloons = Mark("balloons");
  for (int& picture : gHudImages.balloons) picture = balloons;
  gPlayerImages[PLAYER_SEQUENCE_SET].assign(12, Mark("heroine"));
  MarkAll(&gStarImages, "stars");
  gHudImages.enemyGauge = Mark("gauges");
  MarkAll(&gShotImages, "shots");
  MarkAll(&gBulletImages, "bullets");

  // One record of each kind, the enemy layers spawned in another order than drawn.
  for (int layer : {2, 1, 0, 3}) {
    Enemy e = MakeEnemyRecord(NextEnemyId(), 6, 100, layer);
    e.pos = {0.0f, -100.0f};
    e.gauge = e.gaugeAlways = e.hittable = 1;  // each shows its gauge
    AppendEnemy(e);
  }
  const Point at = {0.0f, 0.0f};
  for (int type : {26, 54, 45}) SpawnEffect(type, 7, 0.0f, &at, 0, -1);
  gPlayer.state = PLAYER_ACTIVE;
  gPlayer.invincibility = 0;
  gPlayer.hyper = 0;
  gPlayer.hyperGauge = HYPER_READY_GAUGE;  // the ready aura, which draws no random turn
  gPlayer.readyGlow = 1.0f;
  SpawnScorePopup(&at, 123, 0);
  gScorePopups[0].alpha = 1.0f;
  SpawnBalloon(0, &at, 0);
  gBalloons[0].alpha = 1.0f;
  Star star = {};
  star.kind = STAR_SMALL;
  gStars.PushBack(star);
  gMissiles.push_back(Missile{});
  SpawnPlayerShot(SHOT_MAIN, &at, -MATH_PI_F / 2.0f, 0);
  gLasers.push_back(Laser{});
  gBulletTrails.push_back(BulletTrail{});
  Enemy owner = MakeEnemyRecord(NextEnemyId(), 6, 100, 1);
  TestStageFireBulletPattern(100, &at, 0.0f, &owner);

  StartDrawRecording();
  DrawInGameFrame();
  Headless().SetRecording(false);
  std::vector<std::string> drawn;  // one entry per run of draws of the same layer
  for (const RecordedDraw& draw : RecordedOfKind(RecordedDraw::Kind::Sprite)) {
    const std::string layer = LayerOfTexture(draw.sprite.texture);
    if (!layer.empty() && (drawn.empty() || drawn.back() != layer)) drawn.push_back(layer);
  }
  const std::vector<std::string> kOrder = {
      "background",    "enemy layer 3",   "effects layer 1", "enemy layer 0", "hyper aura",
      "enemy layer 1", "effects layer 0", "popups",          "balloons",      "heroine",
      "enemy layer 2", "stars",           "effects layer 2", "gauges",        "missiles",
      "shots",         "lasers",          "trails",          "bullets",
  };
  EXPECT_EQ(drawn, kOrder);
}

// ---- what is drawn over the field --------------------------------------------------------

// Each layer over the field is told by a shape or picture of its own.
struct OverlayMarks {
  int hud;
  int words;
  int sideColumns;
  int conversation;
};

constexpr uint32_t kFieldGreen = 0x206020;
constexpr uint32_t kMidbossBand = 0xFF9B55;  // the stage-4 mid-boss cut-in's band
constexpr uint32_t kResultBox = 0xFF9040;
constexpr uint32_t kEndingBack = 0xFFDCA5;
constexpr uint32_t kPauseShade = 0x000000;
constexpr uint32_t kFadeGrey = 0x101010;

std::string OverlayOf(const RecordedDraw& draw, const OverlayMarks& marks) {
  if (draw.kind == RecordedDraw::Kind::Shape && draw.shape.kind == ShapeKind::FilledRect) {
    const ShapeDraw& s = draw.shape;
    const bool wholeScreen = s.x1 == 0 && s.y1 == 0 && s.x2 == 800 && s.y2 == 600;
    if (wholeScreen && s.color == kFieldGreen) return "field";
    if (s.color == kMidbossBand) return "cut-ins";
    if (wholeScreen && s.color == kResultBox) return "result screen";
    if (s.x1 == 150 && s.x2 == 650 && s.color == kEndingBack) return "ending";
    if (wholeScreen && s.color == kPauseShade) return "pause menu";
    if (wholeScreen && s.color == kFadeGrey) return "fade";
  }
  if (draw.kind == RecordedDraw::Kind::Sprite) {
    if (draw.sprite.texture == TextureOfHandle(marks.hud)) return "HUD";
    if (draw.sprite.texture == TextureOfHandle(marks.words)) return "words";
    if (draw.sprite.texture == TextureOfHandle(marks.sideColumns)) return "side columns";
    if (draw.sprite.texture == TextureOfHandle(marks.conversation)) return "conversation";
  }
  return "";
}

// One state of the frame's draw: the section, whether the result screen is
// up and whether the fade covers only the field; and the layers drawn, in
// their order, with every other layer up (a cut-in, the ending, a word, the
// pause menu, a fade, a conversation).
struct OverlayCase {
  const char* what;
  int section;
  bool resultScreen;
  bool fadeFieldOnly;
  const char* layers;
};

void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.what; }

class InGameOverlayTest : public InGameDrawOrderTest, public ::testing::WithParamInterface<OverlayCase> {
 protected:
  void TearDown() override {
    FreeRunningCutins();
    ResetFade();
    InGameDrawOrderTest::TearDown();
  }

  // Every layer up, each drawing only its mark among the pictures.
  OverlayMarks RaiseEveryOverlay(const OverlayCase& c) {
    std::fill(reinterpret_cast<int32_t*>(&gHudImages), reinterpret_cast<int32_t*>(&gHudImages + 1), -1);
    OverlayMarks marks = {MakeBlankPicture(8), MakeBlankPicture(9), MakeBlankPicture(10), MakeBlankPicture(11)};
    gHudImages.scoreFrame = marks.hud;
    for (int32_t& letter : gHudImages.telopLetters) letter = marks.words;
    gHudImages.sideFrame = gHudImages.sidePattern = gHudImages.sideLogo = marks.sideColumns;
    StartCutin(CUTIN_STAGE4_MIDBOSS);
    gStage.stageSection = c.section;
    gResultScreen.active = c.resultScreen ? 1 : 0;
    gResultScreen.alpha = 1.0f;
    StartEnding();
    gEnding.state = ENDING_ROLL;
    const Point at = {0.0f, 0.0f};
    SpawnWord(&at, WORD_FINAL_ATTACK);
    gPauseMenu.open = 1;
    gPauseMenu.alpha = 1.0f;
    gStage.fadeFieldOnly = c.fadeFieldOnly ? 1 : 0;
    gFade = Fade{1, FADE_OUT, FADE_SPEED_SLOW, 0.5f, 0};
    gConversationActive = 1;
    gConversation.portraits[L"mark.bmp"] = marks.conversation;
    ConversationStand stand = {};
    std::wcsncpy(stand.file, L"mark.bmp", CONV_TEXT_CAPACITY - 1);
    gConversation.stands.push_back(stand);
    return marks;
  }
};

TEST_P(InGameOverlayTest, DrawsItsLayersInTheirOrder) {
  const OverlayCase& c = GetParam();
  const OverlayMarks marks = RaiseEveryOverlay(c);
  StartDrawRecording();
  DrawInGameFrame();
  Headless().SetRecording(false);
  std::string drawn;  // one name per run of draws of the same layer
  std::string last;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    const std::string layer = OverlayOf(draw, marks);
    if (layer.empty() || layer == last) continue;
    drawn += (drawn.empty() ? "" : ", ") + layer;
    last = layer;
  }
  EXPECT_EQ(drawn, c.layers);
}

// The result screen takes the HUD's place whenever it is up; without it the
// HUD shows in every section but 0 and 20. The fade lies under the side
// columns and the conversation when it covers only the field, over them when
// it covers the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, InGameOverlayTest,
    ::testing::Values(
        OverlayCase{"section 0", 0, false, true,
                    "field, cut-ins, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"intro 1", 1, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"wave 2", 2, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"wave 11", 11, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"boss fight 12", 12, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"sub boss 13", 13, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"boss talk 15", 15, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"boss talk 16", 16, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"clear talk 17", 17, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"last talk 18", 18, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"boss down 19", 19, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"result 20", 20, false, true,
                    "field, cut-ins, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"game over 21", 21, false, true,
                    "field, cut-ins, HUD, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"section 0 result screen", 0, true, true,
                    "field, cut-ins, result screen, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"intro 1 result screen", 1, true, true,
                    "field, cut-ins, result screen, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"boss down 19 result screen", 19, true, true,
                    "field, cut-ins, result screen, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"result 20 result screen", 20, true, true,
                    "field, cut-ins, result screen, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"game over 21 result screen", 21, true, true,
                    "field, cut-ins, result screen, ending, words, pause menu, fade, side columns, conversation"},
        OverlayCase{"wave 2 whole screen fade", 2, false, false,
                    "field, cut-ins, HUD, ending, words, pause menu, side columns, conversation, fade"},
        OverlayCase{"game over 21 whole screen fade", 21, false, false,
                    "field, cut-ins, HUD, ending, words, pause menu, side columns, conversation, fade"},
        OverlayCase{"result 20 result screen whole screen fade", 20, true, false,
                    "field, cut-ins, result screen, ending, words, pause menu, side columns, conversation, fade"}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return NameFromLabel(info.param.what); });

}  // namespace
