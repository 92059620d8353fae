/*
 * Stars go through free flight, then homing on the heroine, then pickup, all held in gStars and
 * stepped once per game step by UpdateStars, which hands each star to StepStar. StepStar picks the
 * step by kind and the attracted flag: decorative stars only rise and fade, the rest fly free
 * until attracted flips, then home in. A homing star that reaches the heroine is paid out by
 * PickUpStar, which reads StarPickupValue for the points and updates gPlayer's chain, counts and
 * gauge. DrawStars reads the picture arrays LoadStarImages fills, by each kind's row of
 * kStarLooks.
 */
#include "play/stars.h"

#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/popups.h"

Pool<Star> gStars;
StarImageSet gStarImages;

namespace {

constexpr float kUp = -MATH_PI_F / 2;
constexpr float kFieldFloor = 360;  // stars below this are lost
constexpr float kBounceX = 300;     // free stars bounce off x = +-300
constexpr float kGravity = 0.25f;
constexpr float kBurstDrag = 0.9f;
constexpr int kBurstFreeFrames = 30;  // a burst star homes in from this age
constexpr int kDecorLife = 50;
constexpr float kFallWhileDown = 2;  // homing stars fall while the heroine is down
constexpr int kPickupHeatStep = 2;
constexpr int kPickupHeatMax = 200;
constexpr int kStarGetCooldown = 3;

// Velocity of a star that rises straight up at `speed`, as the spawners form
// it from the angle -pi/2 (so x carries the float rounding of that angle).
Point RisingVelocity(float speed) {
  return {static_cast<float>(std::cos(double(kUp))) * speed, static_cast<float>(std::sin(double(kUp))) * speed};
}

Star MakeStar(int kind, const Point& pos, Point vel, float attractSpeed) {
  Star star = {};
  star.kind = kind;
  star.age = 0;
  star.pos = pos;
  star.angle = kUp;
  star.attracted = 0;
  star.vel = vel;
  star.attractSpeed = attractSpeed;
  return star;
}

// Star points of one pickup: min(chain * num / den + base, cap), by kind
// and play style (Orthodox and Maniac share a column).
struct PickupRule {
  int num;
  int den;
  int base;
  int cap;
};
enum StyleColumn { COLUMN_ORTHODOX_MANIAC, COLUMN_AGGRESSIVE, COLUMN_DEFENSIVE, COLUMN_COUNT };
// Rows are STAR_SMALL..STAR_BURST in order, so the row is kind - STAR_SMALL. Example: a big star
// at chain 250 pays 250 + 100 = 350 for Orthodox, capped to 300 for Aggressive, and 250 / 2 + 100
// = 225 for Defensive.
const PickupRule kPickupRules[][COLUMN_COUNT] = {
    /* STAR_SMALL */ {{1, 1, 1, 100}, {1, 1, 1, 100}, {1, 1, 1, 100}},
    /* STAR_BIG   */ {{1, 1, 100, 500}, {1, 1, 100, 300}, {1, 2, 100, 1000}},
    /* STAR_BURST */ {{2, 1, 500, 2000}, {2, 1, 500, 3000}, {1, 1, 500, 1000}},
};

StyleColumn ColumnOfStyle(int style) {
  if (style == STYLE_AGGRESSIVE) return COLUMN_AGGRESSIVE;
  if (style == STYLE_DEFENSIVE) return COLUMN_DEFENSIVE;
  return COLUMN_ORTHODOX_MANIAC;
}

void CountPickup(Player* player, int kind) {
  switch (kind) {
    case STAR_SMALL:
      player->smallStars += 1;
      player->hyperGauge = std::min(player->hyperGauge + PlayStyleRow(player->style).gaugeGain, HYPER_GAUGE_MAX);
      break;
    case STAR_BIG: player->bigStars += 1; break;
    case STAR_BURST: player->burstStars += 1; break;
    default: break;
  }
}

void PickUpStar(const Star& star) {
  Player* player = &gPlayer;
  // The value and the popup use the chain and heat from before this pickup; both rise only
  // afterwards.
  const int chain = player->chain;
  const int value = StarPickupValue(star.kind, chain, player->style);
  CountPickup(player, star.kind);
  player->stageScore += value;
  const Point at = {player->x, player->y};
  SpawnScorePopup(&at, value, player->pickupHeat);
  player->pickupHeat = std::min(player->pickupHeat + kPickupHeatStep, kPickupHeatMax);
  player->starsSinceRbitGain += 1;
  player->chain = chain + 1;
  player->maxChain = std::max(player->maxChain, player->chain);
  player->chainTimer = CHAIN_TIMER_FULL;
  PlaySeWithCooldown(SE_STAR_GET, kStarGetCooldown);
}

// A decorative star rises, stops, holds and is gone at age 50.
bool StepDecorStar(Star* star) {
  // For decorative stars, attracted means it has stopped rising; age counts from spawn, so the
  // star is gone 50 steps after it spawned, whenever it stopped.
  if (star->attracted) {
    if (star->age >= kDecorLife) return false;
  } else {
    star->pos.x += star->vel.x;
    star->pos.y += star->vel.y;
    star->vel.y += kGravity;
    // From vel.y = -5, gravity 0.25 gives 0 after 20 steps, so the flag flips on the 21st step.
    if (star->vel.y > 0) star->attracted = 1;
  }
  star->age += 1;
  return true;
}

// A free star flies out (burst) or rises and falls back (small, big) until it homes in.
bool StepFreeStar(Star* star) {
  star->pos.x += star->vel.x;
  star->pos.y += star->vel.y;
  if (star->kind == STAR_BURST) {
    star->vel.x *= kBurstDrag;
    star->vel.y *= kBurstDrag;
    // The age check comes before the increment, so the burst star starts homing on its 31st step.
    if (star->age >= kBurstFreeFrames) star->attracted = 1;
  } else {
    star->vel.y += kGravity;
    if (star->vel.y > 0) star->attracted = 1;
  }
  // Speed is flipped only while moving outward, so a star already past the edge is not turned back
  // and forth each step.
  if ((star->pos.x < -kBounceX && star->vel.x < 0) || (star->pos.x > kBounceX && star->vel.x > 0)) {
    star->vel.x = -star->vel.x;
  }
  if (star->pos.y > kFieldFloor) return false;
  star->age += 1;
  return true;
}

bool StepHomingStar(Star* star) {
  // While the heroine is not active, homing stars ignore her and drift down 2 per step until they
  // fall past the floor.
  if (gPlayer.state != PLAYER_ACTIVE) {
    star->pos.y += kFallWhileDown;
    if (star->pos.y > kFieldFloor) return false;
    star->age += 1;
    return true;
  }
  star->angle = static_cast<float>(std::atan2(double(gPlayer.y - star->pos.y), double(gPlayer.x - star->pos.x)));
  star->pos.x += static_cast<float>(std::cos(double(star->angle))) * star->attractSpeed;
  star->pos.y += static_cast<float>(std::sin(double(star->angle))) * star->attractSpeed;
  static const HitShape kStarReach = {0, 0, 20};
  static const HitShape kHeroinePoint = {0, 0, 1};
  const Point heroine = {gPlayer.x, gPlayer.y};
  // Pickup when a reach of 20 around the star touches a point of radius 1 at the heroine.
  if (HitTestShapes(&star->pos, &heroine, &kStarReach, &kHeroinePoint, 0, 0)) {
    PickUpStar(*star);
    return false;
  }
  star->age += 1;
  return true;
}

bool StepStar(Star* star) {
  if (star->kind == STAR_DECOR) return StepDecorStar(star);
  if (!star->attracted) return StepFreeStar(star);
  return StepHomingStar(star);
}

// Picture array and scale of each kind.
struct StarLook {
  int array;
  double scale;
};
const StarLook kStarLooks[] = {{0, 0}, {1, 0.4}, {2, 0.4}, {3, 0.5}, {3, 0.75}};

double StarScale(const Star& star) {
  const StarLook& look = kStarLooks[star.kind];
  // Decorative stars shrink away over their last 20 frames.
  if (star.kind == STAR_DECOR && star.age >= 30) return look.scale * (kDecorLife - star.age) / 20.0;
  return look.scale;
}

const wchar_t* const kStarPicturePatterns[] = {nullptr, L".\\model\\STAR\\starS0%d.bmp",
                                               L".\\model\\STAR\\starG0%d.bmp", L".\\model\\STAR\\starY0%d.bmp"};
constexpr int kStarFrames = 6;

}  // namespace

int StarPickupValue(int kind, int chain, int style) {
  // Decorative and unknown kinds pay nothing.
  if (kind < STAR_SMALL || kind > STAR_BURST) return 0;
  const PickupRule& rule = kPickupRules[kind - STAR_SMALL][ColumnOfStyle(style)];
  return std::min(chain * rule.num / rule.den + rule.base, rule.cap);
}

void LoadStarImages() {
  // Freeing first keeps repeated stage starts from piling up frames; array 0 stays empty.
  FreePictureArrays(&gStarImages);
  for (int array = 1; array <= 3; ++array) {
    AppendPictureFrames(&gStarImages[static_cast<size_t>(array)], kStarPicturePatterns[array], kStarFrames);
  }
}

void SpawnStarBurst(const Point* position, int rings, uint8_t hyper) {
  if (hyper == 1) rings += 1;
  for (int ring = 1; ring <= rings; ++ring) {
    // Ring r holds 4r - 3 stars at speed (count - 1) * 3 * 0.8^(r - 1): ring 1 is one still star,
    // ring 2 five at 9.6, ring 3 nine at 15.36.
    const int count = 4 * ring - 3;
    const float speed = static_cast<float>(count - 1) * 3.0f * std::pow(0.8f, static_cast<float>(ring - 1));
    for (int j = 0; j < count; ++j) {
      Point vel = {0, -4};
      // With a single ring the one star just rises at 4.
      if (rings != 1) {
        float a = static_cast<float>(j) / static_cast<float>(count) * MATH_TWO_PI_F;
        // Odd rings are turned half a turn, so neighbouring rings do not start at the same angle.
        if (ring % 2 == 1) a += MATH_PI_F;
        vel = {static_cast<float>(std::cos(double(a))) * speed, static_cast<float>(std::sin(double(a))) * speed};
      }
      gStars.PushFront(MakeStar(STAR_BURST, *position, vel, 5.5f));
    }
  }
}

void SpawnStarCircle(const Point* position, int count, uint8_t flag) {
  int kind = STAR_SMALL;
  if (flag == 1) {
    count *= 2;
    kind = STAR_BIG;
  }
  if (count <= 0) return;
  // One star sits on the centre, up to five on a radius of 20, more on a radius of 30; the first
  // is placed straight above the centre.
  const float radius = count == 1 ? 0.0f : (count <= 5 ? 20.0f : 30.0f);
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(count) * MATH_TWO_PI_F - MATH_PI_F / 2;
    const Point at = {position->x + static_cast<float>(std::cos(double(a))) * radius,
                      position->y + static_cast<float>(std::sin(double(a))) * radius};
    gStars.PushBack(MakeStar(kind, at, RisingVelocity(5), 7.5f));
  }
}

void SpawnDecorStar(const Point* position) {
  gStars.PushBack(MakeStar(STAR_DECOR, *position, RisingVelocity(5), 7.5f));
}

void SpawnStar(const Point* position) {
  // gPlayer.hyper is read at spawn; the kind does not change later.
  gStars.PushBack(MakeStar(gPlayer.hyper ? STAR_BIG : STAR_SMALL, *position, RisingVelocity(5), 7.5f));
}

void SpawnCancelStar(const Point* position, int kind) {
  // Unlike RisingVelocity, this velocity is exactly (0, -5).
  gStars.PushBack(MakeStar(kind, *position, Point{0, -5}, 7.5f));
}

void UpdateStars() {
  // StepStar returns false for a star that was picked up, fell past the floor or finished fading.
  gStars.Sweep([](Star& star) { return StepStar(&star); });
}

void DrawStars(const StarImageSet& images) {
  for (const Star& star : gStars) {
    // Homing stars draw at alpha 96, free ones opaque.
    SetBlendMode(BLEND_ALPHA, star.attracted ? 96 : 255);
    if (star.kind < STAR_DECOR || star.kind > STAR_BURST) continue;
    // The picture advances every 3 steps through the 6 frames.
    const int picture = PictureAt(images[static_cast<size_t>(kStarLooks[star.kind].array)], (star.age / 3) % 6);
    int x = 0, y = 0;
    FieldToScreen(&star.pos, &x, &y, 1);
    DrawImageRotated(x, y, StarScale(star), 0, picture, 1, 0);
  }
  SetBlendMode(BLEND_NONE, 255);
}
