// Stage 1's wave sections as event lists: chickens from above in loose
// streams, big chickens, two trains on their rails announced by caution
// signs, and a pair of railway signals. Section 4 ends in the boss entry.
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "stages/stage1/stage1.h"
#include "stages/timeline.h"

namespace {

enum WaveAction {
  CHICKEN,      // x = sign * R(range) + offset, y = R(60) - 30 - 360
  BIG_CHICKEN,  // at (x, y)
  TRAIN,        // `code` at (x, y), nine rails at y = railY
  CAUTION,      // three signs pointing in from the side at (x, y)
  SIGNAL_PAIR,  // both signals
  JUMP,         // the section frame jumps to `code`
};

// An event fires on frames first, first + period, ... last (period 0: once).
struct WaveEvent {
  int first;
  int last;
  int period;
  WaveAction action;
  int code;
  float x;
  float y;
  float extra;  // CHICKEN: the sign (+1 or -1); TRAIN: the rails' y
};

constexpr WaveEvent Once(int frame, WaveAction action, int code, float x, float y, float extra = 0.0f) {
  return {frame, frame, 0, action, code, x, y, extra};
}
// A chicken whose x is sign * R(range) + offset.
constexpr WaveEvent Chicken(int first, int last, int period, int range, float offset, float sign = 1.0f) {
  return {first, last, period, CHICKEN, range, offset, 0.0f, sign};
}

const WaveEvent kSection2[] = {
    Chicken(100, 100, 0, 500, -250.0f),
    Chicken(150, 150, 0, 500, -250.0f),
    Chicken(200, 200, 0, 500, -250.0f),
    Chicken(300, 500, 50, 500, -250.0f),
    Once(500, JUMP, 900, 0, 0),
    Once(1000, BIG_CHICKEN, 200, 150.0f, -500.0f),
    Chicken(1200, 1500, 100, 300, 0.0f, -1.0f),
    Once(1500, JUMP, 1700, 0, 0),
    Once(1800, BIG_CHICKEN, 200, -150.0f, -500.0f),
    Chicken(2000, 2300, 100, 300, 0.0f),
};

const WaveEvent kSection3[] = {
    Chicken(100, 500, 100, 100, -300.0f),           Chicken(150, 450, 100, 100, 200.0f),
    Once(350, CAUTION, 0, -178.0f, -200.0f),        Once(400, TRAIN, 400, -400.0f, -230.0f, -200.0f),
    Once(750, CAUTION, 0, 178.0f, -20.0f),          Once(800, TRAIN, 401, 400.0f, -20.0f, 0.0f),
    Once(1200, BIG_CHICKEN, 200, -120.0f, -500.0f), Once(1200, BIG_CHICKEN, 200, 120.0f, -500.0f),
    Chicken(1800, 2600, 200, 100, -300.0f),         Chicken(1900, 2500, 200, 100, 200.0f),
};

const WaveEvent kSection4[] = {
    Once(50, SIGNAL_PAIR, 0, 360.0f, -180.0f), Once(100, BIG_CHICKEN, 200, 0.0f, -450.0f),
    Chicken(400, 1000, 200, 100, -300.0f),     Chicken(500, 900, 200, 100, 200.0f),
    Once(1150, CAUTION, 0, 178.0f, 250.0f),    Once(1200, TRAIN, 401, 400.0f, 220.0f, 250.0f),
    Once(1550, CAUTION, 0, -178.0f, -200.0f),  Once(1600, TRAIN, 400, -400.0f, -230.0f, -200.0f),
};

bool FiresNow(const WaveEvent& event, int frame) {
  if (frame < event.first || frame > event.last) return false;
  return event.period == 0 ? frame == event.first : (frame - event.first) % event.period == 0;
}

Enemy* Place(int code, float x, float y) {
  Enemy* e = SpawnStage1Enemy(code);
  if (e != nullptr) e->pos = {x, y};
  return e;
}

// The x is drawn before the y.
void PlaceChicken(const WaveEvent& event) {
  const float x = event.extra * static_cast<float>(RandomInt(event.code)) + event.x;
  const float y = static_cast<float>(RandomInt(60) - 30 - 360);
  Enemy* chicken = Place(S1_CHICKEN, x, y);
  if (chicken == nullptr) return;
  chicken->speed = 9.0f;
  chicken->side = x > 0.0f ? 1 : 0;
}

// The engine, then nine rails under its path, each linked to it.
void PlaceTrain(const WaveEvent& event) {
  const Enemy* engine = Place(event.code, event.x, event.y);
  if (engine == nullptr) return;
  const int engineId = engine->id;
  for (int i = -4; i <= 4; ++i) {
    Enemy* rail = Place(S1_RAIL, 64.0f * static_cast<float>(i) + 32.0f, event.extra);
    if (rail != nullptr) rail->linkId = engineId;
  }
}

// Three signs: one at the point, two further out above and below it.
void PlaceCautionSigns(const WaveEvent& event) {
  const float out = event.x < 0.0f ? -48.0f : 48.0f;
  const Point signs[3] = {{event.x, event.y}, {event.x + out, event.y - 48.0f}, {event.x + out, event.y + 48.0f}};
  for (const Point& at : signs) SpawnEffect(EFFECT_CAUTION, 7, 0.0f, &at, 0, -1);
}

void PlaceSignals(const WaveEvent& event) {
  if (Enemy* left = Place(S1_SIGNAL, -event.x, event.y)) left->side = 0;
  if (Enemy* right = Place(S1_SIGNAL, event.x, event.y)) right->side = 1;
}

void Run(const WaveEvent& event) {
  switch (event.action) {
    case CHICKEN: PlaceChicken(event); break;
    case BIG_CHICKEN: Place(event.code, event.x, event.y); break;
    case TRAIN: PlaceTrain(event); break;
    case CAUTION: PlaceCautionSigns(event); break;
    case SIGNAL_PAIR: PlaceSignals(event); break;
    case JUMP: gSectionFrame = event.code; break;
  }
}

// Runs the events due this frame in list order. A jump ends the list: the
// events it skips over are not placed.
template <size_t N>
void RunEvents(const WaveEvent (&events)[N]) {
  const int frame = gSectionFrame;
  for (const WaveEvent& event : events) {
    if (!FiresNow(event, frame)) continue;
    Run(event);
    if (event.action == JUMP) return;
  }
}

}  // namespace

void RunStage1WaveSection() {
  switch (gStageSection) {
    case 2:
      RunEvents(kSection2);
      if (gSectionFrame == 2300) SetStageSection(3);
      break;
    case 3:
      RunEvents(kSection3);
      // Ends early once no big chicken is left.
      if (gSectionFrame >= 1800 && (CountType10Enemies() == 0 || gSectionFrame >= 2600)) SetStageSection(4);
      break;
    case 4:
      RunEvents(kSection4);
      if (gSectionFrame >= 1800 && gEnemies.empty()) EnterStage1Boss();
      break;
    default: break;
  }
}
