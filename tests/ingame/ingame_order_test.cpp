// The two fixed orders of the in-game scene that replays and the picture
// depend on: the parts of one game step, and the layers of the field's draw.
// Both are seen through the test stage's record, whose steps are taken over
// by recorders for the length of a test (the fixture puts them back).
#include <string>
#include <vector>

#include "play/play_core_fixture.h"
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
      ", shake hold " + std::to_string(gScreenShake.holdFrames) + ", stage frame " + std::to_string(gStageFrame));
  return false;
}

void RecordBackgroundUpdate() { Log("background: stage frame " + std::to_string(gStageFrame)); }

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
  gCombatEnabled = 1;
  gPlayerHittable = 0;
  gEndReason = END_NONE;
  gPlayer.frame = 0;
  gStageFrame = 0;
  RunGameStep();
  const std::vector<std::string> kOrder = {
      "enemies: player frame 1, zones 0, shake hold 5",
      "timeline: zones 1, target hit, shake hold 4, stage frame 0",
      "background: stage frame 0",
  };
  EXPECT_EQ(gOrderLog, kOrder);
  EXPECT_EQ(gStageFrame, 1);
}

// ---- the field's draw -----------------------------------------------------------------

// Each recorder draws a blank picture whose width names what drew it.
constexpr int kBackgroundMark = 11;
constexpr int kEnemyLayerMark[4] = {20, 21, 22, 23};
constexpr int kStarMark = 30;
constexpr int kMissileMark = 40;
constexpr int kLaserMark = 41;
constexpr int kTrailMark = 42;
constexpr int kBulletMark = 43;

std::vector<int> gMarkPictures;  // by width

void DrawMark(int width) { DrawImage(0, 0, gMarkPictures[static_cast<size_t>(width)], 1); }
void DrawBackgroundMark() { DrawMark(kBackgroundMark); }
void DrawEnemyMark(Enemy* enemy) { DrawMark(kEnemyLayerMark[enemy->layer]); }
void DrawMissileMark(Missile*) { DrawMark(kMissileMark); }
void DrawLaserMark(Laser*) { DrawMark(kLaserMark); }
void DrawTrailMark(BulletTrail*) { DrawMark(kTrailMark); }

std::string NameOfWidth(int width) {
  switch (width) {
    case kBackgroundMark: return "background";
    case kStarMark: return "stars";
    case kMissileMark: return "missiles";
    case kLaserMark: return "lasers";
    case kTrailMark: return "trails";
    case kBulletMark: return "bullets";
    default: break;
  }
  if (width >= kEnemyLayerMark[0] && width <= kEnemyLayerMark[3]) {
    return "enemy layer " + std::to_string(width - kEnemyLayerMark[0]);
  }
  return "";
}

// The background, the enemy layers 3, 0, 1, 2 with the stars after layer 2,
// then the weapons: missiles, lasers, trails, bullets.
TEST_F(InGameOrderTest, TheFieldIsDrawnInItsLayerOrder) {
  EmptyFieldObjects(1);
  gMarkPictures.assign(50, -1);
  for (int width : {kBackgroundMark, 20, 21, 22, 23, kStarMark, kMissileMark, kLaserMark, kTrailMark, kBulletMark}) {
    gMarkPictures[static_cast<size_t>(width)] = MakeBlankPicture(width);
  }
  std::vector<std::pair<int, int>> textureWidths;
  for (size_t width = 0; width < gMarkPictures.size(); ++width) {
    if (gMarkPictures[width] != -1)
      textureWidths.push_back({TextureOfHandle(gMarkPictures[width]), static_cast<int>(width)});
  }
  EditStageDefinition(0)->drawBackground = DrawBackgroundMark;
  EditStageDefinition(0)->drawEnemy = DrawEnemyMark;
  EditStageDefinition(0)->drawMissile = DrawMissileMark;
  EditStageDefinition(0)->drawLaser = DrawLaserMark;
  EditStageDefinition(0)->drawBulletTrail = DrawTrailMark;
  for (std::vector<int>& pictures : gStarImages) pictures.assign(6, gMarkPictures[kStarMark]);
  for (std::vector<int>& pictures : gBulletImages) pictures.assign(16, gMarkPictures[kBulletMark]);
  // One record of each kind, the enemy layers spawned in another order than drawn.
  for (int layer : {2, 1, 0, 3}) {
    Enemy e = MakeEnemyRecord(NextEnemyId(), 6, 100, layer);
    e.pos = {0.0f, -100.0f};
    AppendEnemy(e);
  }
  Star star = {};
  star.kind = STAR_SMALL;
  gStars.PushBack(star);
  gMissiles.push_back(Missile{});
  gLasers.push_back(Laser{});
  gBulletTrails.push_back(BulletTrail{});
  const Point bulletAt = {0.0f, 0.0f};
  Enemy owner = MakeEnemyRecord(NextEnemyId(), 6, 100, 1);
  TestStageFireBulletPattern(100, &bulletAt, 0.0f, &owner);

  StartDrawRecording();
  DrawInGameFrame();
  Headless().SetRecording(false);
  std::vector<std::string> drawn;
  for (const RecordedDraw& draw : RecordedOfKind(RecordedDraw::Kind::Sprite)) {
    for (const auto& tw : textureWidths) {
      if (tw.first == draw.sprite.texture) drawn.push_back(NameOfWidth(tw.second));
    }
  }
  const std::vector<std::string> kOrder = {
      "background", "enemy layer 3", "enemy layer 0", "enemy layer 1", "enemy layer 2",
      "stars",      "missiles",      "lasers",        "trails",        "bullets",
  };
  EXPECT_EQ(drawn, kOrder);
}

}  // namespace
