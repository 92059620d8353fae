// The drawing of stage 5's mid-boss head and of the boss in every form:
// the head's rush glow and its shake after a crash, the boss's flickering
// aura and the frames each form shows while it stands, casts, flies or talks.
#include <cmath>

#include "platform/kit.h"
#include "play/pause_menu.h"
#include "stages/stage5/stage5.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kAuraPicture = 14;

bool Blink2(const Enemy* e) { return (e->age / 2) % 2 == 0; }

// The head glows while it rushes: the second part of the first form's rush, every rush of the second.
bool Rushing(const Enemy* head) {
  if (head->code == S5_MID_BOSS) return head->state == 200 && head->stateFrame > 100;
  return head->code == S5_MID_BOSS_RAGING && head->state >= 100 && head->state < 200;
}

// 0, 1, 2, 1 over n: idle.
int Cycle4(int n) {
  const int f = n % 4;
  return f == 3 ? 1 : f;
}
// 3, 4, 5, 4 over n: flying.
int Step4(int n) { return 3 + Cycle4(n); }
// 0, 1, then 2, 3, 4, 3 over and over: a cast opening and swinging.
int Swing(int n) {
  if (n <= 1) return n;
  return 2 + Cycle4(n - 2);
}

struct Pose {
  int picture;
  int mirror;
};

Pose Flying(const Enemy* boss) {
  const int facingLeft = std::cos(static_cast<double>(boss->baseAngle)) <= 0.0 ? 1 : 0;
  return {Step4(boss->age / 8), facingLeft};
}
Pose Casting(int frames, int mirror) { return {Swing(frames / 8) + 6, mirror}; }
Pose Idle(const Enemy* boss) { return {Cycle4(boss->age / 8), 0}; }

Pose FirstFormPose(const Enemy* b) {
  if (b->state == 100) return Casting(b->stateFrame, 0);
  if (b->state == 200) return Flying(b);
  return Idle(b);
}

Pose SecondFormPose(const Enemy* b) {
  if (b->state == 0 && b->stateFrame >= 300) return Casting(b->stateFrame - 300, 0);
  return Flying(b);
}

Pose ThirdFormPose(const Enemy* b) {
  if (b->state == 100) return Casting(b->stateFrame % 200, b->side);
  if (b->state == 300 && b->stateFrame >= 100) return Casting(b->stateFrame - 100, 0);
  return Flying(b);
}

// The final form talks with its own idle frames, 11 to 13.
Pose FinalFormPose(const Enemy* b) {
  if (b->state == 100 && b->stateFrame > 60) return Casting(b->stateFrame - 60, b->side);
  if ((b->state >= 10 && b->state <= 99) || (b->state == 100 && b->stateFrame <= 60)) {
    return {Cycle4(b->age / 8) + 11, 0};
  }
  return Flying(b);
}

Pose BossPose(const Enemy* b) {
  switch (b->code) {
    case S5_BOSS_FIRST: return FirstFormPose(b);
    case S5_BOSS_SECOND: return SecondFormPose(b);
    case S5_BOSS_THIRD: return ThirdFormPose(b);
    case S5_BOSS_FINAL: return FinalFormPose(b);
    default: return Idle(b);
  }
}

// The last aura angle of each fighting form: a paused frame shows it again
// without drawing from the shared generator, so a pause leaves replays alone.
float gAuraAngles[4];

float* AuraAngleOf(int code) {
  switch (code) {
    case S5_BOSS_FIRST: return &gAuraAngles[0];
    case S5_BOSS_SECOND: return &gAuraAngles[1];
    case S5_BOSS_THIRD: return &gAuraAngles[2];
    case S5_BOSS_FINAL: return &gAuraAngles[3];
    default: return nullptr;
  }
}

void DrawAura(const Enemy* boss, float* angle, int x, int y) {
  if (!gPauseMenu.open) *angle = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
  const bool even = boss->age % 2 == 0;
  const double base = boss->code == S5_BOSS_FINAL ? 2.5 : 1.5;
  SetBlendMode(BLEND_ADD, 255);
  DrawStage5Picture(S5_ROW_BOSS, kAuraPicture, x, y, even ? base : base + 0.25, static_cast<double>(*angle),
                    even ? 1 : 0);
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

void DrawStage5MidBossHead(const Enemy* head, int x, int y) {
  const double s = static_cast<double>(head->scale);
  const double a = static_cast<double>(head->angle);
  if (Rushing(head)) {
    const bool on = Blink2(head);
    SetBlendMode(BLEND_ADD, on ? 192 : 225);
    DrawStage5Picture(S5_ROW_MID_BOSS, 6, x, y, s * (on ? 1.0 : 0.85), a, 0);
    SetBlendMode(BLEND_NONE, 255);
  }
  const int f = (head->age / 10) % 3;
  if (head->scale < 1.0f || head->alpha < 1.0f) {
    const int b = static_cast<int>(255.0f * head->alpha);
    SetDrawBrightness(b, b, b);
    DrawStage5Picture(S5_ROW_MID_BOSS, f, x, y, s, a, 0);
    SetDrawBrightness(255, 255, 255);
    return;
  }
  // After a crash the head shakes while the glow fades.
  const double shake = 0.75 * static_cast<double>(head->auxValue) *
                       std::sin(kTwoPi * static_cast<double>(head->age % 40) / 40.0);
  DrawStage5Picture(S5_ROW_MID_BOSS, f, x, y, 1.0, a + shake, 0);
}

void DrawStage5Boss(const Enemy* boss, int x, int y) {
  float* auraAngle = AuraAngleOf(boss->code);
  if (auraAngle != nullptr && boss->state >= 100) DrawAura(boss, auraAngle, x, y);
  const Pose pose = BossPose(boss);
  DrawStage5Picture(S5_ROW_BOSS, pose.picture, x, y, 0.75, 0.0, pose.mirror);
}
