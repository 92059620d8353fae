// The HUD and system pictures of a stage, loaded at stage start by the run's
// play style and released at stage exit. The heroine, the auras, the popups,
// the balloons, the sprite words, the pause menu and the result screen draw
// from them too.
#include <cwchar>
#include <string>

#include "app/run_settings.h"
#include "platform/kit.h"
#include "play/hud.h"

HudImages gHudImages = {};

namespace {

const wchar_t kSystem[] = L".\\model\\SYSTEM\\";

int Load(const std::wstring& path) { return LoadImageFile(path.c_str(), 0); }

void LoadNumbered(int32_t* handles, int first, int count, const std::wstring& folder, const wchar_t* pattern) {
  for (int i = 0; i < count; ++i) {
    wchar_t name[64];
    std::swprintf(name, 64, pattern, first + i);
    handles[i] = Load(folder + name);
  }
}

// The hyper pictures and digits of a play style: the names end in a
// full-width letter for Aggressive and Defensive; Maniac's live in ".\add\".
void LoadStyleHyperPictures(int style) {
  std::wstring folder = kSystem;
  std::wstring suffix;
  std::wstring fontFolder = std::wstring(kSystem) + L"ハイパーフォントＳ\\";
  if (style == STYLE_AGGRESSIVE || style == STYLE_DEFENSIVE) {
    suffix = style == STYLE_AGGRESSIVE ? L"Ａ" : L"Ｄ";
    fontFolder = std::wstring(kSystem) + L"ハイパーフォント" + suffix + L"\\";
  } else if (style == STYLE_MANIAC) {
    folder = L".\\add\\";
    suffix = L"Ｍ";
    fontFolder = L".\\add\\ハイパーフォントＭ\\";
  }
  gHudImages.hyper = Load(folder + L"ハイパー" + suffix + L".bmp");
  gHudImages.hyperReady = Load(folder + L"ハイパー準備" + suffix + L".bmp");
  gHudImages.hyperLimit = Load(folder + L"ハイパーリミット円" + suffix + L".bmp");
  LoadNumbered(gHudImages.hyperFont, 0, 10, fontFolder, L"hypfont0%d.bmp");
  LoadNumbered(gHudImages.hyperFont + 10, 10, 12, fontFolder, L"hypfont%d.bmp");
}

void LoadScorePictures() {
  const std::wstring score = std::wstring(kSystem) + L"スコア表示\\";
  LoadNumbered(gHudImages.scoreDigits, 0, 10, score, L"score%d.bmp");
  gHudImages.scoreFrame = Load(score + L"score.bmp");
  gHudImages.scoreLabel = Load(score + L"score_point.bmp");
  gHudImages.lifeLabel = Load(score + L"life.bmp");
  gHudImages.lifeIcon = Load(score + L"lifePoint.bmp");
  const std::wstring star = std::wstring(kSystem) + L"星スコア\\";
  gHudImages.starScoreLabel = Load(star + L"score_point.bmp");
  LoadNumbered(gHudImages.starScoreDigits, 0, 10, star, L"score%d.bmp");
}

void LoadGaugePictures() {
  const std::wstring gauges = std::wstring(kSystem) + L"計器類\\";
  gHudImages.chainPointer = Load(gauges + L"chainPointer.bmp");
  gHudImages.chainPointerStopped = Load(gauges + L"chainPointerS.bmp");
  gHudImages.chainScale = Load(gauges + L"chainScale.bmp");
  gHudImages.hyperGaugeBack = Load(gauges + L"hypGauge.bmp");
  LoadNumbered(gHudImages.hyperRing, 0, HYPER_RING_PICTURES, gauges, L"hypScale%02d.bmp");
  const std::wstring chain = std::wstring(kSystem) + L"チェイン表示\\";
  LoadNumbered(gHudImages.chainDigits, 0, 10, chain, L"chain_num%d.bmp");
  gHudImages.chainLabel = Load(chain + L"chain.bmp");
}

void LoadTextPictures() {
  LoadNumbered(gHudImages.balloons, 0, 4, std::wstring(kSystem) + L"吹き出し\\", L"balloon%02d.bmp");
  const std::wstring telop = std::wstring(kSystem) + L"テロップ\\";
  LoadNumbered(gHudImages.telopLetters, 0, 10, telop, L"font0%d.bmp");
  LoadNumbered(gHudImages.telopLetters + 10, 10, TELOP_LETTER_COUNT - 10, telop, L"font%d.bmp");
  gHudImages.pauseLabels = Load(std::wstring(kSystem) + L"ポーズ.bmp");
  gHudImages.itemNames = Load(std::wstring(kSystem) + L"項目名.bmp");
  gHudImages.result = Load(std::wstring(kSystem) + L"リザルト.bmp");
  gHudImages.result2 = Load(std::wstring(kSystem) + L"リザルト2.bmp");
  gHudImages.gradation = Load(L".\\model\\MENU\\gradation.bmp");
}

}  // namespace

void LoadHudImages(int style) {
  gHudImages.hitBox = Load(std::wstring(kSystem) + L"当たり判定.bmp");
  gHudImages.hyperFinal = Load(std::wstring(kSystem) + L"ハイパーＦ.bmp");
  LoadStyleHyperPictures(style);
  gHudImages.sideFrame = Load(std::wstring(kSystem) + L"サイド.bmp");
  gHudImages.sidePattern = Load(std::wstring(kSystem) + L"サイド模様.bmp");
  gHudImages.sideLogo = Load(std::wstring(kSystem) + L"サイドロゴ.bmp");
  gHudImages.enemyGauge = Load(std::wstring(kSystem) + L"敵ゲージ.bmp");
  LoadScorePictures();
  LoadGaugePictures();
  LoadTextPictures();
}

void FreeHudImages() {
  // The record is nothing but handles: release each and mark it empty.
  int32_t* handles = reinterpret_cast<int32_t*>(&gHudImages);
  const size_t count = sizeof(HudImages) / sizeof(int32_t);
  for (size_t i = 0; i < count; ++i) {
    if (handles[i] != -1) DeleteHandle(handles[i], 0);
    handles[i] = -1;
  }
}
