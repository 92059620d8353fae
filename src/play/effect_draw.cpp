// Drawing of the effects by type, and their picture files.
#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/shots.h"

// Picture lists by array number, filled by LoadEffectImages and read through Picture(FROM_EFFECTS,
// ...).
EffectImageSet gEffectImages;

namespace {

// Where a picture comes from: the effect arrays, the shot arrays or the enemy arrays.
enum PictureSource { FROM_EFFECTS, FROM_SHOTS, FROM_ENEMIES };

// How the picture index is chosen.
enum IndexRule {
  INDEX_FIXED,           // the step's offset
  INDEX_VARIANT,         // variant
  INDEX_VARIANT_IS_6,    // 1 when variant is 6, else 0
  INDEX_VARIANT_IS_0,    // 1 when variant is 0, else 0
  INDEX_TYPE,            // type - offset
  INDEX_HIT_FRAME,       // min(timer / 3, 2) + offset
  INDEX_LATE,            // 1 once timer > 2
  INDEX_FLAME_FRAME,     // min(timer / 6, 5)
  INDEX_FOUR_BY_TWO,     // (timer / 2) mod 4
  INDEX_STYLE_CATAPULT,  // 3, 7, 9 for styles 2, 3, 4; 5 otherwise
};

// One picture drawn with the blend `mode` at opacity alpha * k, at the
// effect's scale times `scale` (times `altScale` on every other pair of
// frames when set), at the effect's angle plus `turn`.
struct DrawStep {
  // BLEND_NONE marks an unused step; RunStep returns without drawing or setting any blend.
  int mode;
  int k;
  PictureSource source;
  // Index into the picture arrays that `source` selects.
  int array;
  IndexRule index;
  // Its meaning depends on `index`: the picture itself for INDEX_FIXED, subtracted from the type
  // for INDEX_TYPE, added to the frame for INDEX_HIT_FRAME.
  int offset;
  double scale;
  // 0 leaves `scale` in use on every frame; RunStep reads only a positive value as set.
  double altScale;
  double turn;
  // Passed unchanged as the last argument of DrawImageRotated.
  int mirror;
};

// Holds a reference to the effect, so it is only valid during the single draw call that
// DrawEffects makes with it.
struct DrawContext {
  const Effect& effect;
  int x;
  int y;
};

// Example: type 25 uses INDEX_HIT_FRAME with offset 3, so timer 7 gives min(2, 2) + 3 = 5, one of
// the style pictures 3 to 5 of array 24.
int PictureIndex(const DrawStep& step, const Effect& e) {
  switch (step.index) {
    case INDEX_FIXED: return step.offset;
    case INDEX_VARIANT: return e.variant;
    case INDEX_VARIANT_IS_6: return e.variant == 6 ? 1 : 0;
    case INDEX_VARIANT_IS_0: return e.variant == 0 ? 1 : 0;
    case INDEX_TYPE: return e.type - step.offset;
    case INDEX_HIT_FRAME: return std::min(e.timer / 3, 2) + step.offset;
    case INDEX_LATE: return e.timer > 2 ? 1 : 0;
    case INDEX_FLAME_FRAME: return std::min(e.timer / 6, 5);
    case INDEX_FOUR_BY_TWO: return (e.timer / 2) % 4;
    // Reads the player's current style, not anything stored in the effect.
    case INDEX_STYLE_CATAPULT:
      if (gPlayer.style == STYLE_AGGRESSIVE) return 3;
      if (gPlayer.style == STYLE_DEFENSIVE) return 7;
      if (gPlayer.style == STYLE_MANIAC) return 9;
      return 5;
  }
  // Reached only for a value outside IndexRule.
  return -1;
}

// Resolves an array number and index to a picture handle through PictureAt, in the global array of
// the given source.
int Picture(PictureSource source, int array, int index) {
  switch (source) {
    case FROM_EFFECTS: return PictureAt(gEffectImages[static_cast<size_t>(array)], index);
    case FROM_SHOTS: return PictureAt(gShotImages[static_cast<size_t>(array)], index);
    case FROM_ENEMIES: return PictureAt(gEnemyImages[static_cast<size_t>(array)], index);
  }
  // Reached only for a value outside PictureSource.
  return NO_PICTURE;
}

// True for the second pair of each four frames: timers 2, 3, 6 and 7 give true, timers 0, 1, 4 and
// 5 false.
bool OddPair(const Effect& e) { return (e.timer / 2) % 2 != 0; }

// The opacity is alpha times k, cut toward zero: alpha 0.5 with k 144 gives 72.
void Blend(int mode, const Effect& e, int k) { SetBlendMode(mode, static_cast<int>(e.alpha * static_cast<float>(k))); }

void RunStep(const DrawContext& c, const DrawStep& step) {
  if (step.mode == BLEND_NONE) return;
  Blend(step.mode, c.effect, step.k);
  // Row 41 to 44 has scale 0.5 and altScale 0.4: timers 0 and 1 draw at 0.5, timers 2 and 3 at
  // 0.4.
  const double factor = step.altScale > 0 && OddPair(c.effect) ? step.altScale : step.scale;
  const int picture = Picture(step.source, step.array, PictureIndex(step, c.effect));
  DrawImageRotated(c.x, c.y, c.effect.scale * factor, c.effect.angle + step.turn, picture, 1, step.mirror);
}

// ---- draw forms ----------------------------------------------------------------

struct DrawRow;
using DrawForm = void (*)(const DrawContext& c, const DrawRow& row);

// One row of the draw table: a form and its numbers. `steps` serve the plain
// forms; `factors` the explosion, ring, smoke and blast forms.
struct DrawRow {
  DrawForm form;
  // Only DrawPlain runs both steps; DrawBlast reads just steps[0].mode, as the blend of its blast
  // picture.
  DrawStep steps[2];
  // Per form: explosion scale in [0]; ring outer and inner factors; smoke scale and frame length;
  // blast glow scale, then blast scale on even and odd frame pairs.
  double factors[3];
  // Picture array of the flame and blast forms.
  int array;
  // Glow opacity factors of a blast, for even and odd frame pairs.
  int k[2];
};

// The second step draws over the first.
void DrawPlain(const DrawContext& c, const DrawRow& row) {
  RunStep(c, row.steps[0]);
  RunStep(c, row.steps[1]);
}

// Two pictures of the same frame over each other, the first half-transparent, the second added.
void DrawExplosion(const DrawContext& c, const DrawRow& row) {
  // The frame moves on every four game frames, so timer 13 gives frame 3.
  const int frame = c.effect.timer / 4;
  // The explosion uses a fixed opacity and factors[0] as an absolute scale, so the effect's alpha,
  // scale and angle do not affect it.
  SetBlendMode(BLEND_ALPHA, 128);
  DrawImageRotated(c.x, c.y, row.factors[0], 0, Picture(FROM_EFFECTS, 3, frame), 1, 0);
  SetBlendMode(BLEND_ADD, 255);
  DrawImageRotated(c.x, c.y, row.factors[0], 0, Picture(FROM_EFFECTS, 1, frame), 1, 0);
}

// The ring pair: the outer ring grows as the scale falls and fades with it.
void DrawRing(const DrawContext& c, const DrawRow& row) {
  // Type 4 (factors 2, 2) at scale 0.25: outer ring at opacity 63 and size 1.5, inner ring at size
  // 0.5.
  const float s = c.effect.scale;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(s * 255));
  DrawImageRotated(c.x, c.y, (1 - s) * row.factors[0], 0, Picture(FROM_EFFECTS, 4, 1), 1, 0);
  SetBlendMode(BLEND_ALPHA, 255);
  DrawImageRotated(c.x, c.y, s * row.factors[1], 0, Picture(FROM_EFFECTS, 4, 0), 1, 0);
}

// Smoke: four frames of `factors[1]` game frames each.
void DrawSmoke(const DrawContext& c, const DrawRow& row) {
  Blend(BLEND_ALPHA, c.effect, 255);
  // factors[1] is cut to an int: type 9 has 3, so timer 7 gives (7 / 3) % 4 = 2.
  const int frame = (c.effect.timer / static_cast<int>(row.factors[1])) % 4;
  DrawImageRotated(c.x, c.y, c.effect.scale * row.factors[0], 0, Picture(FROM_EFFECTS, 11, frame), 1, 0);
}

// The caution sign blinks between full and half opacity every five frames.
void DrawCaution(const DrawContext& c, const DrawRow&) {
  Blend(BLEND_ALPHA, c.effect, (c.effect.timer / 5) % 2 == 0 ? 255 : 128);
  DrawImageRotated(c.x, c.y, c.effect.scale * 0.75, c.effect.angle, Picture(FROM_EFFECTS, 15, 0), 1, 0);
}

// Flames, added and tinted as they fade: red (46) or blue (52).
void DrawFlame(const DrawContext& c, const DrawRow& row) {
  // Only EFFECT_FLAME_B counts as blue; any other type drawn by this form is red.
  const bool blue = c.effect.type == EFFECT_FLAME_B;
  Blend(BLEND_ADD, c.effect, blue ? 192 : 255);
  // As alpha falls, the two channels other than the flame's colour drop: a red flame at alpha 0.5
  // gets brightness (255, 127, 127).
  const int a = static_cast<int>(c.effect.alpha * (blue ? 128.0f : 255.0f));
  if (blue) {
    SetDrawBrightness(a, a, 255);
  } else {
    SetDrawBrightness(255, a, a);
  }
  // Frames 0 to 5, matching the six pictures each flame list loads.
  const int frame = std::min(c.effect.timer / 6, 5);
  DrawImageRotated(c.x, c.y, c.effect.scale * 0.5, c.effect.angle, Picture(FROM_EFFECTS, row.array, frame), 1, 0);
}

// Blasts flicker every two frames: a glow (picture 1) under the blast (picture 0).
void DrawBlast(const DrawContext& c, const DrawRow& row) {
  const bool odd = OddPair(c.effect);
  // Type 47 on an odd pair: glow at opacity alpha * 144 and scale 1.5, then the blast at scale
  // 1.7.
  Blend(BLEND_ALPHA, c.effect, row.k[odd ? 1 : 0]);
  DrawImageRotated(c.x, c.y, c.effect.scale * row.factors[0], c.effect.angle, Picture(FROM_EFFECTS, row.array, 1), 1,
                   0);
  // The blast picture's blend comes from steps[0].mode, as set by Blast().
  Blend(row.steps[0].mode, c.effect, 255);
  DrawImageRotated(c.x, c.y, c.effect.scale * row.factors[odd ? 2 : 1], c.effect.angle,
                   Picture(FROM_EFFECTS, row.array, 0), 1, 0);
}

// Wings follow the heroine (61, 62) or the boss (63, 64); `pos` is their offset.
void DrawWing(const DrawContext& c, const DrawRow&) {
  // Takes every type at or after EFFECT_WING_LEFT_B as a boss wing, so the boss wing types have to
  // stay after the heroine's.
  const bool ofBoss = c.effect.type >= EFFECT_WING_LEFT_B;
  Point anchor = {gPlayer.x, gPlayer.y};
  if (ofBoss) {
    const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
    // With no boss found, the boss wings draw nothing this frame.
    if (!boss) return;
    anchor = boss->pos;
  }
  // `pos` is an offset from the anchor, so the position from ScreenPoint in `c` goes unused and
  // the point is mapped again here.
  const Point at = {anchor.x + c.effect.pos.x, anchor.y + c.effect.pos.y};
  int x = 0, y = 0;
  FieldToScreen(&at, &x, &y, 1);
  SetDrawBrightness(255, 255, 255);
  Blend(BLEND_ALPHA, c.effect, 255);
  const bool left = c.effect.type == EFFECT_WING_LEFT || c.effect.type == EFFECT_WING_LEFT_B;
  // Array 61 holds picture 0 for a left wing and picture 1 for a right one.
  DrawImageRotated(x, y, c.effect.scale * 0.75, c.effect.angle, Picture(FROM_EFFECTS, 61, left ? 0 : 1), 1, 0);
}

// Adds white over the whole 800 by 600 screen, at alpha as opacity; position, scale and angle do
// not matter.
void DrawWhiteOut(const DrawContext& c, const DrawRow&) {
  Blend(BLEND_ADD, c.effect, 255);
  DrawRectangle(0, 0, 800, 600, MakeColorCode(255, 255, 255), 1);
}

// Ice: five frame pairs of the stage-5 ice pictures, huge.
void DrawIce(const DrawContext& c, const DrawRow&) {
  // k cycles 0 to 4 every two frames. Each time it draws odd picture 2k+1 blended, then even
  // picture 2k added, so pictures 0 to 9 of enemy array 152 are used.
  const int k = (c.effect.timer / 2) % 5;
  Blend(BLEND_ALPHA, c.effect, 255);
  DrawImageRotated(c.x, c.y, c.effect.scale * 15, c.effect.angle, Picture(FROM_ENEMIES, 152, 2 * k + 1), 1, 0);
  Blend(BLEND_ADD, c.effect, 255);
  DrawImageRotated(c.x, c.y, c.effect.scale * 15, c.effect.angle, Picture(FROM_ENEMIES, 152, 2 * k), 1, 0);
}

// The row of every type that no group names.
void DrawNothing(const DrawContext&, const DrawRow&) {}

// BLEND_NONE makes RunStep skip the step.
constexpr DrawStep kNoStep = {BLEND_NONE, 0, FROM_EFFECTS, 0, INDEX_FIXED, 0, 0, 0, 0, 0};

// By default a step has scale 1, no alternate scale, no turn and mirror 0.
DrawStep Step(int mode, int k, PictureSource source, int array, IndexRule index, int offset = 0, double scale = 1,
              double altScale = 0, double turn = 0, int mirror = 0) {
  return {mode, k, source, array, index, offset, scale, altScale, turn, mirror};
}
// A row with one picture gets kNoStep as its second step, so it draws once.
DrawRow Plain(DrawStep first, DrawStep second = kNoStep) { return {DrawPlain, {first, second}, {0, 0, 0}, 0, {0, 0}}; }
// factors[2] stays 0; the forms built here read at most two factors.
DrawRow Form(DrawForm form, double f0 = 0, double f1 = 0) { return {form, {kNoStep, kNoStep}, {f0, f1, 0}, 0, {0, 0}}; }
DrawRow Flame(int array) { return {DrawFlame, {kNoStep, kNoStep}, {0, 0, 0}, array, {0, 0}}; }
// The blast's blend is stored in an otherwise empty step, since DrawRow has no mode field of its
// own.
DrawRow Blast(int array, int k0, int k1, double glow, int blastMode, double blast0, double blast1) {
  DrawStep mode = kNoStep;
  mode.mode = blastMode;
  return {DrawBlast, {mode, kNoStep}, {glow, blast0, blast1}, array, {k0, k1}};
}

// An inclusive range of types, first to last, that share one row.
struct DrawGroup {
  int first;
  int last;
  DrawRow row;
};

// The draw table by effect type (types 0, 3, 7, 17, 38 and 39 draw nothing).
const DrawGroup kDrawGroups[] = {
    {1, 1, Form(DrawExplosion, 1)},
    {2, 2, Form(DrawExplosion, 1.5)},
    {4, 4, Form(DrawRing, 2, 2)},
    {5, 5, Form(DrawRing, 1, 1)},
    {6, 6, Form(DrawRing, 4, 1)},
    {8, 8, Form(DrawSmoke, 0.5, 5)},
    {9, 9, Form(DrawSmoke, 0.35, 3)},
    {10, 10, Form(DrawSmoke, 0.75, 5)},
    {11, 11, Form(DrawSmoke, 1, 5)},
    {12, 12, Form(DrawSmoke, 1.5, 5)},
    {13, 14, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 13, INDEX_VARIANT_IS_6))},
    {15, 16, Form(DrawCaution)},
    {18, 23, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 17, INDEX_TYPE, 18))},
    {24, 24, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 24, INDEX_HIT_FRAME, 0))},
    {25, 25, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 24, INDEX_HIT_FRAME, 3))},
    {26, 26, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 26, INDEX_HIT_FRAME, 0))},
    {27, 27, Plain(Step(BLEND_ALPHA, 144, FROM_SHOTS, 9, INDEX_FIXED, 1))},
    {28, 28, Plain(Step(BLEND_ALPHA, 144, FROM_SHOTS, 9, INDEX_STYLE_CATAPULT))},
    {29, 29, Plain(Step(BLEND_ALPHA, 144, FROM_SHOTS, 2, INDEX_FOUR_BY_TWO))},
    {30, 32, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 31, INDEX_VARIANT))},
    {33, 35, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 33, INDEX_VARIANT_IS_0))},
    {36, 36, Plain(Step(BLEND_ADD, 255, FROM_EFFECTS, 31, INDEX_VARIANT, 0, 2, 0, 0, 1))},
    {37, 37, Form(DrawWhiteOut)},
    {40, 40,
     Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 40, INDEX_FIXED, 0),
           Step(BLEND_ADD, 255, FROM_EFFECTS, 40, INDEX_FIXED, 1))},
    {41, 44, Plain(Step(BLEND_ALPHA, 255, FROM_ENEMIES, 30, INDEX_TYPE, 33, 0.5, 0.4))},
    {45, 45, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 45, INDEX_FIXED, 0))},
    {46, 46, Flame(46)},
    {47, 47, Blast(53, 192, 144, 1.5, BLEND_ALPHA, 2, 1.7)},
    {48, 48, Blast(53, 192, 144, 1, BLEND_ALPHA, 1, 0.85)},
    {49, 49, Plain(Step(BLEND_ALPHA, 192, FROM_ENEMIES, 56, INDEX_FIXED, 1))},
    {50, 50, Plain(Step(BLEND_ALPHA, 192, FROM_ENEMIES, 56, INDEX_FIXED, 1, 1, 0, M_PI, 1))},
    {51, 51, Plain(Step(BLEND_ADD, 128, FROM_EFFECTS, 51, INDEX_LATE, 0, 0.75))},
    {52, 52, Flame(52)},
    {53, 53, Blast(53, 192, 144, 1, BLEND_ALPHA, 1, 0.85)},
    {54, 54, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 54, INDEX_FIXED, 0, 1.5))},
    {55, 55, Blast(55, 192, 144, 3, BLEND_ADD, 3.5, 3.75)},
    {56, 56, Plain(Step(BLEND_ALPHA, 255, FROM_ENEMIES, 109, INDEX_FIXED, 0))},
    {57, 57, Blast(55, 192, 144, 5, BLEND_ADD, 5.25, 5.5)},
    {58, 58, Plain(Step(BLEND_ADD, 128, FROM_EFFECTS, 58, INDEX_LATE, 0, 0.75))},
    {59, 59, Blast(59, 144, 128, 0.75, BLEND_ALPHA, 1, 0.85)},
    {60, 60, Plain(Step(BLEND_ADD, 64, FROM_EFFECTS, 60, INDEX_LATE, 0, 4))},
    {61, 64, Form(DrawWing)},
    {65, 65,
     Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 65, INDEX_FIXED, 1, 1.5),
           Step(BLEND_ADD, 255, FROM_EFFECTS, 65, INDEX_FIXED, 0, 1.5))},
    {66, 66, Form(DrawIce)},
    {67, 67, Blast(67, 192, 144, 1, BLEND_ALPHA, 1, 0.85)},
    {68, 68, Plain(Step(BLEND_ALPHA, 255, FROM_EFFECTS, 68, INDEX_FIXED, 0))},
};

struct DrawTable {
  DrawRow rows[EFFECT_TYPE_COUNT];
  DrawTable() {
    // Every type starts as DrawNothing, so any type in no group draws nothing.
    for (DrawRow& row : rows) row = Form(DrawNothing);
    for (const DrawGroup& group : kDrawGroups) {
      // A later group overwrites an earlier one for any type both name. `rows` is indexed without
      // a check, so a group's `last` has to stay below EFFECT_TYPE_COUNT.
      for (int type = group.first; type <= group.last; ++type) rows[type] = group.row;
    }
  }
};

const DrawRow& DrawRowOfType(int type) {
  // Built on the first call and kept for the rest of the program.
  static const DrawTable table;
  // A type out of range is clamped to the first or last row: -3 draws as type 0, which draws
  // nothing.
  return table.rows[std::clamp(type, 0, EFFECT_TYPE_COUNT - 1)];
}

// Screen mode puts (0, 0) at the centre: pos (-50, 20) maps to (350, 320). Any other mode goes
// through FieldToScreen.
void ScreenPoint(const Effect& e, int* x, int* y) {
  if (e.mode == EFFECT_COORD_SCREEN) {
    *x = static_cast<int>(e.pos.x) + 400;
    *y = static_cast<int>(e.pos.y) + 300;
    return;
  }
  FieldToScreen(&e.pos, x, y, 1);
}

// ---- picture files -------------------------------------------------------------

// One file list of the effect arrays: a pattern with "%d" for frames
// 0..count-1, or a single file (count 0).
struct EffectPictureList {
  int array;
  const wchar_t* file;
  // 0 for a single file; otherwise the number of frames of the pattern.
  int count;
};
// Lists for the same array append in order, so the five array-31 files become pictures 0 to 4 in
// the order given, which INDEX_VARIANT picks by variant.
const EffectPictureList kEffectPictures[] = {
    {1, L".\\model\\EFFECT\\expR0%d.bmp", 8},
    {3, L".\\model\\EFFECT\\expRB0%d.bmp", 8},
    {4, L".\\model\\EFFECT\\expRR0%d.bmp", 2},
    {11, L".\\model\\EFFECT\\smkW0%d.bmp", 4},
    {17, L".\\model\\EFFECT\\star0%d.bmp", 6},
    {31, L".\\model\\EFFECT\\emitR.bmp", 0},
    {31, L".\\model\\EFFECT\\emitB.bmp", 0},
    {31, L".\\model\\EFFECT\\emitG.bmp", 0},
    {31, L".\\model\\EFFECT\\emitY.bmp", 0},
    {31, L".\\model\\EFFECT\\emitY.bmp", 0},
    {13, L".\\model\\EFFECT\\linework0%d.bmp", 2},
    // 33 and 24 follow the play style (below)
    {26, L".\\model\\EFFECT\\shothit0%dF.bmp", 3},
    {15, L".\\model\\EFFECT\\caution.bmp", 0},
    {40, L".\\model\\EFFECT\\sonic0%d.bmp", 2},
    {45, L".\\model\\EFFECT\\02aura.bmp", 0},
    {46, L".\\model\\EFFECT\\flame0%d.bmp", 6},
    {51, L".\\model\\EFFECT\\03sword0%d.bmp", 2},
    {58, L".\\model\\EFFECT\\04dart0%d.bmp", 2},
    {52, L".\\model\\EFFECT\\flameB0%d.bmp", 6},
    {54, L".\\model\\EFFECT\\04aura.bmp", 0},
    {53, L".\\model\\EFFECT\\04explosion0%d.bmp", 2},
    {59, L".\\model\\EFFECT\\04tank0%d.bmp", 2},
    {55, L".\\model\\EFFECT\\04bomber0%d.bmp", 2},
    {60, L".\\model\\EFFECT\\05rush0%d.bmp", 2},
    {61, L".\\model\\EFFECT\\wing_zuli0%d.bmp", 2},
    {65, L".\\model\\EFFECT\\05impact0%d.bmp", 2},
    {67, L".\\model\\EFFECT\\04explosion0%d.bmp", 2},
    {68, L".\\model\\EFFECT\\sphere0F.bmp", 0},
};
// This counts lists from zero, so the style pictures load just before the array-26 list.
constexpr int kStyleListsAfter = 11;  // the style-dependent arrays load after the first eleven lists

void LoadPictureList(const EffectPictureList& list) {
  std::vector<int>* pictures = &gEffectImages[static_cast<size_t>(list.array)];
  if (list.count == 0) {
    AppendPicture(pictures, list.file);
  } else {
    AppendPictureFrames(pictures, list.file, list.count);
  }
}

// The hyper sphere (33) and the hyper shot hits (24, pictures 3 to 5) of the run's play style.
void LoadStylePictures(int style) {
  // The style's sphere becomes picture 0 and sphere1 picture 1, so INDEX_VARIANT_IS_0 draws
  // sphere1 for variant 0 and the style sphere for any other variant.
  std::vector<int>* sphere = &gEffectImages[33];
  if (style == STYLE_AGGRESSIVE) {
    AppendPicture(sphere, L".\\model\\EFFECT\\sphere0A.bmp");
  } else if (style == STYLE_DEFENSIVE) {
    AppendPicture(sphere, L".\\model\\EFFECT\\sphere0D.bmp");
  } else if (style == STYLE_MANIAC) {
    AppendPicture(sphere, L".\\add\\sphere0M.bmp");
  } else {
    AppendPicture(sphere, L".\\model\\EFFECT\\sphere0.bmp");
  }
  AppendPicture(sphere, L".\\model\\EFFECT\\sphere1.bmp");
  std::vector<int>* hits = &gEffectImages[24];
  // Pictures 0 to 2 are the same for every style; 3 to 5 come from the style's files and are
  // reached through the offset 3 of type 25.
  AppendPictureRange(hits, L".\\model\\EFFECT\\shothit0%d.bmp", 0, 2);
  const wchar_t* hyperHits = L".\\model\\EFFECT\\shothit0%d.bmp";
  if (style == STYLE_AGGRESSIVE) hyperHits = L".\\model\\EFFECT\\shothit0%dA.bmp";
  if (style == STYLE_DEFENSIVE) hyperHits = L".\\model\\EFFECT\\shothit0%dD.bmp";
  if (style == STYLE_MANIAC) hyperHits = L".\\add\\shothit0%dM.bmp";
  AppendPictureRange(hits, hyperHits, 3, 5);
}

}  // namespace

// Effects draw in gEffects order, so a later effect draws over an earlier one; an effect with a
// negative timer is skipped.
void DrawEffects(int layer) {
  for (const Effect& effect : gEffects) {
    if (effect.layer != layer || effect.timer < 0) continue;
    int x = 0, y = 0;
    ScreenPoint(effect, &x, &y);
    const DrawRow& row = DrawRowOfType(effect.type);
    // The row goes along with the context, so each form reads its own numbers.
    row.form({effect, x, y}, row);
    // No type leaks its blending or tint into the next.
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BLEND_NONE, 255);
  }
}

void LoadEffectImages() {
  // The lists append, so clearing first makes a reload start again from picture 0.
  for (std::vector<int>& pictures : gEffectImages) pictures.clear();
  int listIndex = 0;
  for (const EffectPictureList& list : kEffectPictures) {
    // listIndex counts up before each list loads, so the style pictures load once, before list 11.
    if (listIndex++ == kStyleListsAfter) LoadStylePictures(gRunSettings.style);
    LoadPictureList(list);
  }
}

// Releases every effect picture array through FreePictureArrays.
void FreeEffectImages() { FreePictureArrays(&gEffectImages); }
