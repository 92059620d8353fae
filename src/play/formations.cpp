// The formation table and the Rbit operations the heroine's control calls.
//
// The Rbit update and draw callbacks of each formation belong with the
// formation behaviours; until those are in place every defined formation
// gets a stand-in pair that leaves the units where they are and draws nothing.
#include "play/formations.h"

#include <cwchar>
#include <string>

#include "app/sound.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "records/run_settings.h"

Formation gFormations[FORMATION_ROW_COUNT];
RbitUpdateFunction gRbitUpdateTable[FORMATION_ROW_COUNT];
RbitDrawFunction gRbitDrawTable[FORMATION_ROW_COUNT];
std::vector<int> gRbitImages;

namespace {

struct FormationRowData {
  int id;
  const wchar_t* name;
  const wchar_t* stem;   // picture stem; null: the unarmed form picture and the "no entry" caption
  int32_t price;
  float heroineSpeed;
  float rbitSpeed;
  uint8_t mainShot;
  int32_t firePeriod;
  int32_t shotKind;
  float damageFalloff;
  int32_t extraKillStars;
  int32_t traits;
};

// Filled in this order: ids 1 to 31, then 49. Names of 26, 27 and 28 end in a blank.
const FormationRowData kFormationRows[] = {
    {1, L"フロント", L"front", 0, 5.75f, 6.75f, 1, 11, 3, 0.02f, 0, 50},
    {2, L"リア", L"ria", 0, 5.75f, 6.75f, 1, 9, 3, 0.0f, 0, 50},
    {3, L"オービット", L"obit", 500, 4.0f, 6.75f, 1, 5, 3, 0.0f, 0, 656},
    {4, L"ファイア", L"fire", 0, 3.6f, 6.75f, 1, 13, 3, 0.03f, 1, 522},
    {5, L"サポート", L"support", 500, 4.0f, 6.75f, 1, 13, 3, 0.04f, 0, 520},
    {6, L"シェル", L"shell", 0, 5.75f, 6.75f, 1, 8, 3, 0.0f, 1, 32},
    {7, L"ツインカノン", L"twincannon", 500, 5.75f, 6.75f, 1, 9, 3, 0.02f, 0, 12},
    {8, L"３ウェイ", L"3way", 800, 5.75f, 6.75f, 1, 10, 3, 0.0f, 0, 12},
    {9, L"バック", L"back", 0, 5.75f, 6.75f, 1, 8, 3, 0.02f, 1, 12},
    {10, L"ウォール", L"wall", 800, 4.0f, 6.75f, 1, 13, 3, 0.0f, 0, 560},
    {11, L"アンブレラ", L"umbrella", 800, 5.75f, 6.75f, 1, 13, 3, 0.0f, 1, 208},
    {12, L"ツインテール", L"twintail", 800, 7.5f, 6.75f, 1, 7, 3, 0.02f, 0, 260},
    {13, L"ナイアガラ", L"niagara", 1000, 4.0f, 6.75f, 1, 10, 3, 0.0f, 1, 544},
    {14, L"トラップ", L"trap", 1000, 7.5f, 6.75f, 1, 6, 5, 0.0f, 2, 1344},
    {15, L"ソード", L"sword", 1000, 5.75f, 6.75f, 0, 2, 7, 0.0f, 2, 1216},
    {16, L"カタパルト", L"catapult", 2000, 4.0f, 6.75f, 1, 26, 0, 0.04f, 2, 584},
    {17, L"ブリンガー", L"bringer", 1500, 4.0f, 6.75f, 0, 5, 11, 0.06f, 2, 704},
    {18, L"ハイロゥ", L"halo", 2000, 5.75f, 6.75f, 1, 2, 5, 0.0f, 1, 1152},
    {19, L"ウィング", L"wing", 1000, 5.75f, 6.75f, 1, 6, 3, 0.03f, 0, 32},
    {20, L"ワイパー", L"wiper", 1200, 5.75f, 6.75f, 1, 3, 7, 0.03f, 1, 1024},
    {21, L"すっぴん", L"unarmed", 100, 7.5f, 6.75f, 1, 9999, 0, 0.0f, 3, 0},
    {22, L"パラソル", L"parasol", 1000, 5.75f, 6.75f, 1, 15, 3, 0.02f, 1, 192},
    {23, L"シールド", L"shield", 800, 4.0f, 6.75f, 1, 3, 5, 0.0f, 1, 1600},
    {24, L"クロス", L"cross", 1500, 7.5f, 6.75f, 1, 5, 3, 0.0f, 1, 256},
    {25, L"ウェーブ", L"wave", 2000, 5.75f, 6.75f, 1, 8, 3, 0.03f, 0, 32},
    {26, L"ファミリア ", nullptr, 1500, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 0, 0},
    {27, L"チャイルド ", L"child", 1500, 5.75f, 7.5f, 1, 12, 3, 0.05f, 0, 320},
    {28, L"チェーンソー ", L"chainsaw", 1500, 4.0f, 6.75f, 0, 2, 5, 0.02f, 1, 1728},
    {29, L"シザーズ", L"scissors", 1200, 5.75f, 6.75f, 0, 2, 5, 0.03f, 2, 1088},
    {30, L"コメット", nullptr, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 2, 0},
    {31, L"サテライト", nullptr, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 1, 0},
    {49, L"ファイナル", nullptr, 9999, 5.75f, 6.75f, 0, 10, 13, 0.0f, 0, 0},
};

const Formation kUndefinedFormation = {};

void KeepRbitsInPlace(Player*) {}
void DrawNoRbits(Player*, std::vector<int>*) {}

void CopyText(wchar_t* out, const std::wstring& text) {
  std::wcsncpy(out, text.c_str(), 255);
  out[255] = L'\0';
}

void FillRow(const FormationRowData& data) {
  Formation& row = gFormations[data.id];
  row = Formation{};
  CopyText(row.name, data.name);
  row.defined = 1;
  const std::wstring folder = L".\\model\\FORM\\";
  CopyText(row.formPicture, folder + L"form_" + (data.stem ? data.stem : L"unarmed") + L".bmp");
  CopyText(row.captionPicture, folder + L"caption_" + (data.stem ? data.stem : L"noentry") + L".bmp");
  row.price = data.price;
  row.heroineSpeed = data.heroineSpeed;
  row.rbitSpeed = data.rbitSpeed;
  row.mainShot = data.mainShot;
  row.firePeriod = data.firePeriod;
  row.shotKind = data.shotKind;
  row.damageFalloff = data.damageFalloff;
  row.extraKillStars = data.extraKillStars;
  row.traits = data.traits;
  gRbitUpdateTable[data.id] = KeepRbitsInPlace;
  gRbitDrawTable[data.id] = DrawNoRbits;
}

int ReinforcementThreshold(int count) {
  switch (gDifficulty) {
    case DIFFICULTY_EASY: return (count + 2) * 10;
    case DIFFICULTY_HARD: return (count + 2) * 20;
    case DIFFICULTY_SUPER: return 30 * count + 40;
    default: return (count + 2) * 15;
  }
}

}  // namespace

void InitFormationTable() {
  for (int id = 0; id < FORMATION_ROW_COUNT; ++id) {
    gFormations[id].defined = 0;
    gRbitUpdateTable[id] = nullptr;
    gRbitDrawTable[id] = nullptr;
  }
  for (const FormationRowData& data : kFormationRows) FillRow(data);
}

const Formation& FormationRow(int id) {
  if (id < 0 || id >= FORMATION_ROW_COUNT) return kUndefinedFormation;
  return gFormations[id];
}

void LoadRbitImages(std::vector<int>* pictures) {
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_f0%d.bmp", 3);
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_fl0%d.bmp", 3);
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_fr0%d.bmp", 3);
}

void FreeRbitImages(std::vector<int>* pictures) { FreePictures(pictures); }

void AddRbit(Player* player, RbitUnit* units) {
  // Valid runs keep even counts and stop at the style's maximum; a count
  // from a damaged file must still never reach past the twelve units.
  if (player->rbitCount >= RBIT_UNIT_COUNT || player->rbitCount < 0) return;
  player->rbitCount += 1;
  RbitUnit& unit = units[player->rbitCount - 1];
  unit.active = 1;
  unit.state = RBIT_FLYING;
  unit.x = player->rbitCount % 2 == 0 ? 200.0f : -200.0f;
  unit.y = 320.0f;
}

void UpdateRbitReinforcement(Player* player, RbitUnit* units) {
  if (player->formationIds[0] == FORMATION_UNARMED) return;
  const int count = player->rbitCount;
  if (count >= PlayStyleRow(player->style).maxRbits) return;
  if (player->starsSinceRbitGain < ReinforcementThreshold(count)) return;
  AddRbit(player, units);
  AddRbit(player, units);
  PlaySe(SE_RBIT_GAIN);
  player->starsSinceRbitGain = 0;
  const Point at = {player->x, player->y};
  SpawnBalloon(BALLOON_RBITS, &at, player->x > 0.0f ? 0 : 1);
}
