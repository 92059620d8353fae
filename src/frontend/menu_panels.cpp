// Panel fades, row slides and the background particles of the menu scene.
#include <cmath>

#include "frontend/menu.h"
#include "platform/kit.h"

namespace {

// At 0.1 per frame, a full fade in or out takes ten frames.
constexpr float kPanelStep = 0.1f;
// A flash starting at 1 fades out over 40 frames.
constexpr float kFlashStep = 0.025f;
constexpr int kRowStagger = 4;  // frames between the starts of two rows
// A leaving row stops at this offset, 20 px past its rest position.
constexpr int kSlideOut = -20;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kParticleLife = 300;

// The range is inclusive at both ends. It is used with the upper bounds 899, 499 and 599 so that a
// whole run of state values keeps one panel lit.
bool InRange(int state, int low, int high) { return state >= low && state <= high; }

// After each 0.1 step the value is clamped to 0..1, so repeated float steps cannot overshoot
// either end.
void StepAlpha(float* alpha, bool rising) {
  *alpha += rising ? kPanelStep : -kPanelStep;
  if (*alpha > 1.0f) *alpha = 1.0f;
  if (*alpha < 0.0f) *alpha = 0.0f;
}

// A highlight rises while its page shows and otherwise stays where it is.
void RiseOnly(float* alpha, bool rising) {
  if (rising) StepAlpha(alpha, true);
}

void TowardZero(float* value) {
  // Moves a signed value one step toward 0 without crossing it. For example, 0.25 goes to 0.15,
  // then 0.05, then 0; -0.05 goes straight to 0.
  if (*value > 0.0f) *value = *value - kPanelStep < 0.0f ? 0.0f : *value - kPanelStep;
  if (*value < 0.0f) *value = *value + kPanelStep > 0.0f ? 0.0f : *value + kPanelStep;
}

// Rows enter one after another (20 -> 0) while the page shows and slide out
// together (0 -> -20) once it is left.
void StepRowSlides(int32_t* slides, int count, bool showing, bool stagger) {
  for (int i = 0; i < count; ++i) {
    if (showing) {
      // Row i may start only once stateFrames exceeds 4·i, so row 0 moves at once and row 3 starts
      // on frame 13 of the state. Without stagger, every row moves together.
      const bool started = !stagger || gMenu.stateFrames > kRowStagger * i;
      if (started && slides[i] > 0) --slides[i];
    } else if (slides[i] > kSlideOut) {
      // Leaving rows slide out together, one pixel a frame, until they reach -20, whatever their
      // stagger.
      --slides[i];
    }
  }
}

// A panel slides in (20 -> 0) while shown and back out (-> 20) when left.
void StepPanelSlide(int32_t* slide, bool showing) {
  // The slide counts down to 0 while shown and up to SLIDE_START while hidden, one step a frame.
  if (showing && *slide > 0) --*slide;
  if (!showing && *slide < SLIDE_START) ++*slide;
}

void StepAlphas(int s) {
  // Each alpha rises while its condition holds and falls otherwise. Some panels share a condition
  // across several states so they stay lit; the shop, for instance, stays lit through its preview,
  // buy and trophy states.
  StepAlpha(&gMenu.titleAlpha, s <= MENU_MAIN);
  StepAlpha(&gMenu.dimAlpha, s > MENU_MAIN);
  StepAlpha(&gMenu.mainAlpha, InRange(s, MENU_MAIN, 899));
  // mainRaise rises whenever the state is anything but exactly MENU_MAIN.
  StepAlpha(&gMenu.mainRaise, s != MENU_MAIN);
  StepAlpha(&gMenu.difficultyAlpha, s == MENU_DIFFICULTY);
  // Highlights are only ever raised here, so leaving a page keeps their value. The room cursor
  // code resets roomHighlight to 0.
  RiseOnly(&gMenu.difficultyHighlight, s == MENU_DIFFICULTY);
  StepAlpha(&gMenu.slotAlpha, s == MENU_SLOT_LIST);
  StepAlpha(&gMenu.saveAlpha, s == MENU_CONQUEST_SAVES);
  StepAlpha(&gMenu.nameAlpha, s == MENU_NAME_ENTRY);
  StepAlpha(&gMenu.settingsAlpha, InRange(s, MENU_SETTINGS, 499));
  StepAlpha(&gMenu.styleAlpha, s == MENU_STYLE);
  StepAlpha(&gMenu.formationAlpha, s == MENU_FORMATION);
  StepAlpha(&gMenu.deleteAlpha, s == MENU_DELETE);
  StepAlpha(&gMenu.stageAlpha, s == MENU_CONQUEST_STAGE);
  StepAlpha(&gMenu.replayAlpha, InRange(s, MENU_REPLAY_FILES, 599));
  StepAlpha(&gMenu.replayStageAlpha, s == MENU_REPLAY_STAGES);
  StepAlpha(&gMenu.roomAlpha, s == MENU_ROOM);
  RiseOnly(&gMenu.roomHighlight, s == MENU_ROOM);
  // The R-point counter is shown in both the room and the shop.
  StepAlpha(&gMenu.pointsAlpha, s == MENU_ROOM || s == MENU_SHOP);
  StepAlpha(&gMenu.shopAlpha, s == MENU_SHOP || s == MENU_SHOP_PREVIEW || s == MENU_SHOP_BUY || s == MENU_SHOP_TROPHY);
  StepAlpha(&gMenu.buyAlpha, s == MENU_SHOP_BUY);
  StepAlpha(&gMenu.trophyListAlpha, s == MENU_TROPHY_LIST || s == MENU_TROPHY_DETAIL);
  StepAlpha(&gMenu.trophyDetailAlpha, s == MENU_TROPHY_DETAIL);
  StepAlpha(&gMenu.transferAlpha, s == MENU_TRANSFER);
  StepAlpha(&gMenu.recordAlpha, s == MENU_RECORD);
  StepAlpha(&gMenu.configAlpha, s == MENU_CONFIG);
  StepAlpha(&gMenu.keyConfigAlpha, s == MENU_KEY_CONFIG);
  StepAlpha(&gMenu.manualAlpha, s == MENU_MANUAL);
  // The flash decays by 0.025 every frame down to 0, whatever the state.
  gMenu.flashAlpha -= kFlashStep;
  if (gMenu.flashAlpha < 0.0f) gMenu.flashAlpha = 0.0f;
  // Scroll offsets ease back to rest at 0 by 0.1 a frame, from either side.
  TowardZero(&gMenu.mainScroll);
  TowardZero(&gMenu.formationScroll);
}

void StepSlides(int s) {
  // The row counts are 4 difficulty, 12 config, 17 key-config and 11 record rows. Each slide array
  // must hold at least that many.
  StepRowSlides(gMenu.difficultySlide, 4, s == MENU_DIFFICULTY, true);
  StepRowSlides(gMenu.settingsSlide, SETTINGS_ITEM_COUNT, InRange(s, MENU_SETTINGS, 499), true);
  StepRowSlides(gMenu.configSlide, 12, s == MENU_CONFIG, true);
  StepRowSlides(gMenu.keyConfigSlide, 17, s == MENU_KEY_CONFIG, true);
  StepRowSlides(gMenu.recordSlide, 11, s == MENU_RECORD, true);
  // The delete panel is a single row with no stagger.
  StepRowSlides(&gMenu.deleteSlide, 1, s == MENU_DELETE, false);
  // One stage slide serves both the conquest stage list and the replay stage list.
  StepPanelSlide(&gMenu.stageSlide, s == MENU_CONQUEST_STAGE || s == MENU_REPLAY_STAGES);
  StepPanelSlide(&gMenu.noReplaySlide, s == MENU_NO_REPLAYS);
  StepPanelSlide(&gMenu.replayDetailSlide, s == MENU_REPLAY_FILES);
  StepPanelSlide(&gMenu.buySlide, s == MENU_SHOP_BUY);
  StepPanelSlide(&gMenu.transferSlide, s == MENU_TRANSFER);
}

}  // namespace

void UpdateMenuPanels() {
  // Alphas are stepped before slides. Both read the state the page handler has already set this
  // frame.
  StepAlphas(gMenu.state);
  StepSlides(gMenu.state);
}

void SpawnMenuParticle() {
  MenuParticle particle = {};
  particle.x = 400.0f;
  particle.y = 300.0f;
  // spawnAngle is kept in whole degrees and converted to radians for cos and sin.
  particle.angle = static_cast<float>(gMenu.spawnAngle) * kTwoPi / 360.0f;
  particle.speed = 2.0f;
  particle.growth = 0.0025f;
  gMenu.particles.push_back(particle);
  // The next angle advances by 30 plus RandomInt(60) and is wrapped into 0..359. For example, 340
  // with a roll of 45 gives 415, which wraps to 55.
  gMenu.spawnAngle = static_cast<int16_t>((gMenu.spawnAngle + 30 + RandomInt(60)) % 360);
}

void UpdateMenuParticles() {
  std::vector<MenuParticle>& particles = gMenu.particles;
  // i advances only when the particle is kept, because erase shifts the next particle into slot i.
  for (size_t i = 0; i < particles.size();) {
    MenuParticle& p = particles[i];
    p.x += std::cos(p.angle) * p.speed;
    p.y += std::sin(p.angle) * p.speed;
    // Alpha rises 0.005 per update and caps at 1, so a full rise takes 200 updates.
    p.alpha = p.alpha + 0.005f > 1.0f ? 1.0f : p.alpha + 0.005f;
    p.scale += p.growth;
    // A particle is kept while its age is at most 300, and it is erased on the update after its
    // age passes that.
    if (p.age <= kParticleLife) {
      ++p.age;
      ++i;
    } else {
      particles.erase(particles.begin() + static_cast<long>(i));
    }
  }
}

void DrawMenuParticles() {
  for (const MenuParticle& p : gMenu.particles) {
    SetBlendMode(BLEND_ALPHA, static_cast<int>(p.alpha * 255.0f));
    // Each particle sets its own alpha; blending is reset once, after the loop.
    DrawImageRotatedF(p.x, p.y, p.scale, p.angle, gMenu.images.star, 1);
  }
  SetBlendMode(BLEND_NONE, 255);
}
