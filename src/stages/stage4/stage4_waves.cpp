// Stage 4's wave lists: the diving and laser gunships, the swooping pairs
// and the side crossers of the first two sections with the carriers and a
// closing rain of straight divers, the falling bombs under the mid-boss's
// approach, and the jets and gunships that come while its parts fight.
// Only the rain of bombs follows the difficulty; the enemies' own behaviours
// carry the rest.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;

// ---- placements ------------------------------------------------------------------

Enemy* Place(int code, Point at) {
  Enemy* e = SpawnStage4TimelineEnemy(code);
  if (e != nullptr) e->pos = at;
  return e;
}

void DivingGunship(Point at, float speed) {
  if (Enemy* e = Place(S4_DIVING_GUNSHIP, at)) e->speed = speed;
}

void StraightDiver(Point at, float speed) {
  if (Enemy* e = Place(S4_DIVING_GUNSHIP, at)) {
    e->code = S4_STRAIGHT_DIVER;
    e->speed = speed;
  }
}

void LaserGunship(float x) {
  if (Enemy* e = Place(S4_LASER_GUNSHIP, {x, -350.0f})) {
    e->state = 100;
    e->armoured = 1;
  }
}

void Swooper(Point at, float speed, float swing) {
  if (Enemy* e = Place(S4_SWOOPER, at)) {
    e->speed = speed;
    e->auxValue = swing;
  }
}

// Side 1 enters from the left heading right, side 0 from the right heading left.
void SideCrosser(Point at, uint8_t side) {
  if (Enemy* e = Place(S4_SIDE_CROSSER, at)) {
    e->code = S4_SIDE_CROSSER;
    e->side = side;
    e->baseAngle = side == 1 ? 0.0f : kPi;
    e->speed = 1.5f;
  }
}

void Carrier(Point at, float speed, uint8_t side) {
  if (Enemy* e = Place(S4_CARRIER, at)) {
    e->speed = speed;
    e->side = side;
  }
}

void Jet(Point at, float heading) {
  if (Enemy* e = Place(S4_JET, at)) {
    e->baseAngle = heading;
    e->angle = heading;
    e->speed = 12.0f;
  }
}

// The gunship sinks in slowly, counting its three guns.
void Gunship(float x) {
  if (Enemy* e = Place(S4_GUNSHIP, {x, -400.0f})) {
    e->subState = 3;
    e->baseAngle = kPi / 2.0f;
    e->angle = e->baseAngle;
    e->speed = 0.4f;
    e->state = 100;
  }
}

// The draws are x, then the frame it starts its fall on (the spawn draws nothing).
void FallingBomb() {
  const float x = static_cast<float>(RandomInt(500) - 250);
  const int startFrame = RandomInt(100);
  if (Enemy* e = Place(S4_FALLING_BOMB, {x, -360.0f})) {
    e->code = S4_FALLING_BOMB;
    e->baseAngle = kPi / 2.0f;
    e->angle = kPi / 2.0f;
    e->speed = 6.0f;
    e->stateFrame = startFrame;
  }
  PlaySeWithCooldown(SE_S4_BURST, 20);
}

// ---- caution signs -------------------------------------------------------------------

void CautionSign(int type, Point at) { SpawnEffect(type, 7, 0.0f, &at, 0, -1); }

// Three signs pointing into the field from the side the wave enters by.
void SideArrow(Point at, int type = EFFECT_CAUTION) {
  const float s = at.x > 0.0f ? 1.0f : -1.0f;
  CautionSign(type, at);
  CautionSign(type, {at.x + 48.0f * s, at.y - 48.0f});
  CautionSign(type, {at.x + 48.0f * s, at.y + 48.0f});
}

// Three signs pointing down.
void TopArrow(Point at, int type) {
  CautionSign(type, at);
  CautionSign(type, {at.x - 48.0f, at.y - 48.0f});
  CautionSign(type, {at.x + 48.0f, at.y - 48.0f});
}

// A zig-zag line of eleven signs across the field, rows 0 (top) to 4.
void SignRow(int row) {
  for (int i = -5; i <= 5; ++i) {
    const float zig = i % 2 == 0 ? -24.0f : 24.0f;
    CautionSign(EFFECT_CAUTION, {48.0f * static_cast<float>(i), -300.0f + 150.0f * static_cast<float>(row) + zig});
  }
}

// ---- timing ---------------------------------------------------------------------------

// The run index k when t = start + step * k for k below count, else -1.
int RunIndex(int t, int start, int step, int count) {
  if (t < start || (t - start) % step != 0) return -1;
  const int k = (t - start) / step;
  return k < count ? k : -1;
}

// How often the bombs fall: every 20, 15, 10 or 8 frames from Easy to Super.
int BombPeriod() {
  static const int kPeriods[4] = {20, 15, 10, 8};
  return kPeriods[StageDifficulty()];
}

// ---- the swooping pairs -----------------------------------------------------------

// One swooping fighter of a pair list: the frame after the pair's own frame h,
// where it starts, how fast it goes and which way it swings.
struct SwoopPart {
  int delay;
  Point at;
  float speed;
  float swing;
};

// Ten pairs 30 frames apart from `first`; all parts of one pair come before the next pair's.
template <int N>
void SwoopingPairs(int t, int first, const SwoopPart (&parts)[N]) {
  for (int k = 0; k < 10; ++k) {
    const int h = first + 30 * k;
    for (const SwoopPart& p : parts) {
      if (t == h + p.delay) Swooper(p.at, p.speed, p.swing);
    }
  }
}

const SwoopPart kFirstWaveSwoops[] = {
    {-200, {400.0f, -350.0f}, 5.0f, -2.5f},
    {0, {-400.0f, -350.0f}, 5.0f, 2.5f},
    {800, {-450.0f, -400.0f}, 5.5f, 2.5f},
    {1000, {450.0f, -400.0f}, 5.5f, -2.5f},
};

const SwoopPart kSecondWaveSwoops[] = {
    {-250, {400.0f, -350.0f}, 5.0f, -2.5f},
    {0, {-400.0f, -350.0f}, 5.0f, 2.5f},
};

// ---- the ends of the sections ---------------------------------------------------------

void EndSecondWaves() {
  SetStageSection(6);
  gChainTimerRunning = 0;
  gChainInterval = 2;
}

// Section 3's carriers: each announced by an arrow fifty frames ahead.
void SecondWaveCarriers(int t) {
  if (t == 700) SideArrow({178.0f, -250.0f});
  if (t == 750) Carrier({350.0f, -250.0f}, -0.75f, 0);
  if (t == 950) SideArrow({-178.0f, -100.0f});
  if (t == 1000) Carrier({-350.0f, -100.0f}, 0.75f, 1);
  if (t == 1650) SideArrow({178.0f, 220.0f});
  if (t == 1700) Carrier({350.0f, 220.0f}, -0.75f, 0);
  if (t == 1950) SideArrow({-178.0f, -150.0f});
  if (t == 2000) Carrier({-350.0f, -150.0f}, 0.75f, 1);
}

}  // namespace

Enemy* SpawnStage4TimelineEnemy(int code) {
  if (!IsPlayableStageIndex(gStageIndex) || CurrentStageDefinition()->spawnEnemy == nullptr) return nullptr;
  const int index = CurrentStageDefinition()->spawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &gEnemies[static_cast<size_t>(index)];
}

// Section 2 in list order: the events of one frame run as written.
void RunStage4FirstWaves() {
  const int t = gSectionFrame;
  if (int k = RunIndex(t, 100, 50, 7); k >= 0) DivingGunship({70.0f * static_cast<float>(k - 3), -350.0f}, 4.0f);
  if (int k = RunIndex(t, 300, 50, 7); k >= 0) DivingGunship({-70.0f * static_cast<float>(k - 3), -350.0f}, 4.0f);
  if (t == 700) LaserGunship(120.0f);
  if (t == 900) LaserGunship(-120.0f);
  if (t == 2300) {
    LaserGunship(-120.0f);
    LaserGunship(120.0f);
  }
  SwoopingPairs(t, 1200, kFirstWaveSwoops);
  if (t == 1400) SideArrow({-178.0f, 225.0f});
  if (RunIndex(t, 1500, 40, 8) >= 0) SideCrosser({-300.0f, 260.0f}, 1);
  if (t == 1700) SideArrow({178.0f, -200.0f});
  if (RunIndex(t, 1800, 40, 8) >= 0) SideCrosser({300.0f, -230.0f}, 0);
  if (t >= 2400 && gEnemies.empty()) SetStageSection(3);
}

void RunStage4SecondWaves() {
  if (gSectionFrame == 50) TopArrow({200.0f, -232.0f}, EFFECT_CAUTION_SHORT);
  if (RunIndex(gSectionFrame, 100, 45, 10) >= 0) StraightDiver({200.0f, -350.0f}, 2.0f);
  if (gSectionFrame == 250) TopArrow({-200.0f, -232.0f}, EFFECT_CAUTION_SHORT);
  if (RunIndex(gSectionFrame, 300, 45, 10) >= 0) StraightDiver({-200.0f, -350.0f}, 2.0f);
  SecondWaveCarriers(gSectionFrame);
  SwoopingPairs(gSectionFrame, 950, kSecondWaveSwoops);
  if (gSectionFrame == 1500) SideArrow({-178.0f, -260.0f});
  if (RunIndex(gSectionFrame, 1600, 40, 12) >= 0) SideCrosser({-300.0f, -260.0f}, 1);
  if (gSectionFrame == 1900) SideArrow({178.0f, -50.0f});
  if (RunIndex(gSectionFrame, 2000, 40, 12) >= 0) SideCrosser({300.0f, -50.0f}, 0);
  // An empty field cuts the wait short; the rain of divers then starts in this same call.
  if (gSectionFrame >= 2400 && gSectionFrame <= 2899 && gEnemies.empty()) gSectionFrame = 3500;
  if (RunIndex(gSectionFrame, 3500, 20, 25) >= 0) {
    const float x = static_cast<float>(RandomInt(480) - 240);
    StraightDiver({x, -400.0f}, 4.0f);
  }
  if (gSectionFrame >= 4000) EndSecondWaves();
}

void RunStage4BombRain(int firstSign, int firstBomb, int lastBomb) {
  const int t = gSectionFrame;
  if (t >= firstSign && t <= firstSign + 40 && (t - firstSign) % 10 == 0) SignRow((t - firstSign) / 10);
  if (t >= firstBomb && t <= lastBomb && t % BombPeriod() == 0) FallingBomb();
}

// Section 7 (side -1) mirrored by section 8 (side 1): the gunships on the
// pod's side, the jets from the other side across.
void RunStage4PodPhaseWaves(float side) {
  const int t = gSectionFrame;
  const float jetHeading = side < 0.0f ? 3.0f * kPi / 4.0f : kPi / 4.0f;
  if (t == 200) Gunship(200.0f * side);
  if (t == 500) Gunship(400.0f * side);
  if (t == 1500) Gunship(100.0f * side);
  if (t == 2000) Gunship(300.0f * side);
  if (t == 1000) Jet({-100.0f * side, -350.0f}, jetHeading);
  if (t == 1100) Jet({-60.0f * side, -390.0f}, jetHeading);
  if (t == 1200) Jet({-20.0f * side, -430.0f}, jetHeading);
}

void RunStage4CoreWaves() {
  const int t = gSectionFrame;
  RunStage4BombRain(500, 600, 900);
  // The right partners of the last two pairs stand 50 short of the mirror.
  static const Point kJetPairs[4][2] = {
      {{-300, -350}, {300, -350}},
      {{-350, -310}, {350, -310}},
      {{-400, -270}, {350, -270}},
      {{-450, -230}, {400, -230}},
  };
  if (int k = RunIndex(t, 1000, 100, 4); k >= 0) {
    Jet(kJetPairs[k][0], kPi / 4.0f);
    Jet(kJetPairs[k][1], 3.0f * kPi / 4.0f);
  }
  if (t == 1500) {
    Gunship(200.0f);
    Gunship(-200.0f);
  }
}
