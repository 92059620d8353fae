// The formation table: one row per formation id with its menu name and
// pictures, its shop price, the heroine's and the Rbits' speeds, the Rbit
// fire rhythm and shot kind, the extra stars of every kill, the trait bits of
// the all-clear trophies, and the Rbit update and draw callbacks. The rows
// below are the only place these values are written.
#include <cwchar>
#include <string>

#include "platform/kit.h"
#include "play/formation_behaviours.h"
#include "play/formations.h"
#include "play/picture_lists.h"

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
  RbitUpdateFunction update;
  RbitDrawFunction draw;
};

// Filled in this order: ids 1 to 31, then 49. Names of 26, 27 and 28 end in a blank.
const FormationRowData kFormationRows[] = {
    {1, L"フロント", L"front", 0, 5.75f, 6.75f, 1, 11, 3, 0.02f, 0, 50, UpdateFormationFront, DrawRbits},
    {2, L"リア", L"ria", 0, 5.75f, 6.75f, 1, 9, 3, 0.0f, 0, 50, UpdateFormationRia, DrawRbits},
    {3, L"オービット", L"obit", 500, 4.0f, 6.75f, 1, 5, 3, 0.0f, 0, 656, UpdateFormationObit, DrawRbits},
    {4, L"ファイア", L"fire", 0, 3.6f, 6.75f, 1, 13, 3, 0.03f, 1, 522, UpdateFormationFire, DrawRbits},
    {5, L"サポート", L"support", 500, 4.0f, 6.75f, 1, 13, 3, 0.04f, 0, 520, UpdateFormationSupport, DrawRbits},
    {6, L"シェル", L"shell", 0, 5.75f, 6.75f, 1, 8, 3, 0.0f, 1, 32, UpdateFormationShell, DrawRbits},
    {7, L"ツインカノン", L"twincannon", 500, 5.75f, 6.75f, 1, 9, 3, 0.02f, 0, 12, UpdateFormationTwinCannon,
     DrawRbits},
    {8, L"３ウェイ", L"3way", 800, 5.75f, 6.75f, 1, 10, 3, 0.0f, 0, 12, UpdateFormationThreeWay, DrawRbits},
    {9, L"バック", L"back", 0, 5.75f, 6.75f, 1, 8, 3, 0.02f, 1, 12, UpdateFormationBack, DrawRbits},
    {10, L"ウォール", L"wall", 800, 4.0f, 6.75f, 1, 13, 3, 0.0f, 0, 560, UpdateFormationWall, DrawRbits},
    {11, L"アンブレラ", L"umbrella", 800, 5.75f, 6.75f, 1, 13, 3, 0.0f, 1, 208, UpdateFormationUmbrella, DrawRbits},
    {12, L"ツインテール", L"twintail", 800, 7.5f, 6.75f, 1, 7, 3, 0.02f, 0, 260, UpdateFormationTwinTail,
     DrawRbits},
    {13, L"ナイアガラ", L"niagara", 1000, 4.0f, 6.75f, 1, 10, 3, 0.0f, 1, 544, UpdateFormationNiagara, DrawRbits},
    {14, L"トラップ", L"trap", 1000, 7.5f, 6.75f, 1, 6, 5, 0.0f, 2, 1344, UpdateFormationTrap, DrawRbits},
    {15, L"ソード", L"sword", 1000, 5.75f, 6.75f, 0, 2, 7, 0.0f, 2, 1216, UpdateFormationSword, DrawRbits},
    {16, L"カタパルト", L"catapult", 2000, 4.0f, 6.75f, 1, 26, 0, 0.04f, 2, 584, UpdateFormationCatapult,
     DrawCatapultRbits},
    {17, L"ブリンガー", L"bringer", 1500, 4.0f, 6.75f, 0, 5, 11, 0.06f, 2, 704, UpdateFormationBringer, DrawRbits},
    {18, L"ハイロゥ", L"halo", 2000, 5.75f, 6.75f, 1, 2, 5, 0.0f, 1, 1152, UpdateFormationHalo, DrawRbits},
    {19, L"ウィング", L"wing", 1000, 5.75f, 6.75f, 1, 6, 3, 0.03f, 0, 32, UpdateFormationWing, DrawRbits},
    {20, L"ワイパー", L"wiper", 1200, 5.75f, 6.75f, 1, 3, 7, 0.03f, 1, 1024, UpdateFormationWiper, DrawRbits},
    {21, L"すっぴん", L"unarmed", 100, 7.5f, 6.75f, 1, 9999, 0, 0.0f, 3, 0, UpdateFormationEmpty, DrawNoRbits},
    {22, L"パラソル", L"parasol", 1000, 5.75f, 6.75f, 1, 15, 3, 0.02f, 1, 192, UpdateFormationParasol, DrawRbits},
    {23, L"シールド", L"shield", 800, 4.0f, 6.75f, 1, 3, 5, 0.0f, 1, 1600, UpdateFormationShield, DrawRbits},
    {24, L"クロス", L"cross", 1500, 7.5f, 6.75f, 1, 5, 3, 0.0f, 1, 256, UpdateFormationCross, DrawRbits},
    {25, L"ウェーブ", L"wave", 2000, 5.75f, 6.75f, 1, 8, 3, 0.03f, 0, 32, UpdateFormationWave, DrawRbits},
    {26, L"ファミリア ", nullptr, 1500, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 0, 0, UpdateFormationEmpty, DrawNoRbits},
    {27, L"チャイルド ", L"child", 1500, 5.75f, 7.5f, 1, 12, 3, 0.05f, 0, 320, UpdateFormationChild, DrawRbits},
    {28, L"チェーンソー ", L"chainsaw", 1500, 4.0f, 6.75f, 0, 2, 5, 0.02f, 1, 1728, UpdateFormationChainsaw,
     DrawRbits},
    {29, L"シザーズ", L"scissors", 1200, 5.75f, 6.75f, 0, 2, 5, 0.03f, 2, 1088, UpdateFormationScissors, DrawRbits},
    {30, L"コメット", nullptr, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 2, 0, UpdateFormationEmpty, DrawNoRbits},
    {31, L"サテライト", nullptr, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 1, 0, UpdateFormationEmpty, DrawNoRbits},
    {49, L"ファイナル", nullptr, 9999, 5.75f, 6.75f, 0, 10, 13, 0.0f, 0, 0, UpdateFormationFinal, DrawFinalRbits},
};

const Formation kUndefinedFormation = {};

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
  gRbitUpdateTable[data.id] = data.update;
  gRbitDrawTable[data.id] = data.draw;
}

// Releases what the handle held, then loads the picture into it.
bool ReloadPicture(int* handle, const wchar_t* path) {
  if (handle == nullptr) return true;
  if (*handle != -1) DeleteHandle(*handle, 0);
  *handle = LoadImageFile(path, 0);
  return *handle != -1;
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

bool LoadFormationPictures(int formationId, int* formHandle, int* captionHandle) {
  const Formation& row = FormationRow(formationId);
  const bool form = ReloadPicture(formHandle, row.formPicture);
  const bool caption = ReloadPicture(captionHandle, row.captionPicture);
  return form && caption;
}
