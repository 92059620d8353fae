// The formation table: one row per formation id with its menu name and
// pictures, its shop price, the heroine's and the Rbits' speeds, the Rbit
// fire rhythm and shot kind, the extra stars of every kill, the trait bits of
// the all-clear trophies, and the Rbit update and draw callbacks. The rows
// below are the only place these values are written; the tables by id are
// built from them at compile time.
#include "platform/kit.h"
#include "play/formation_behaviours.h"
#include "play/formations.h"
#include "play/picture_lists.h"

// Picture handles for Rbit drawing. LoadRbitImages appends three frames each of the usa_f0,
// usa_fl0 and usa_fr0 series to a vector of this type, and FreeRbitImages releases the handles of
// such a vector.
std::vector<int> gRbitImages;

namespace {

// A formation's menu picture and its caption picture, both as file paths under model\FORM.
struct FormationPictures {
  const wchar_t* form;
  const wchar_t* caption;
};
// One stem gives both paths by literal concatenation: PICTURES("wall") yields form_wall.bmp and
// caption_wall.bmp. The stem must be a plain string literal for this to compile.
#define PICTURES(stem) \
  { L".\\model\\FORM\\form_" stem L".bmp", L".\\model\\FORM\\caption_" stem L".bmp" }
// The formations without pictures of their own: the unarmed form and the "no entry" caption.
constexpr FormationPictures kNoPictures = {L".\\model\\FORM\\form_unarmed.bmp", L".\\model\\FORM\\caption_noentry.bmp"};

// One row exactly as written in kFormationRows, in the same field order. ToFormation copies every
// field except id and the two callbacks into a Formation, and ToUpdate and ToDraw pick out the
// callbacks.
struct FormationRowData {
  int id;
  const wchar_t* name;
  FormationPictures pictures;
  int32_t price;
  float heroineSpeed;
  float rbitSpeed;
  uint8_t mainShot;
  // FireRbitStaggered fires a unit when the stage frame, plus the unit's offset, is a multiple of
  // firePeriod. A shotKind of 0 stops all Rbit fire there, so rows with period 9999 and kind 0
  // never fire. During the hyper, shotKind + 1 is spawned instead.
  int32_t firePeriod;
  int32_t shotKind;
  float damageFalloff;
  int32_t extraKillStars;
  int32_t traits;
  RbitUpdateFunction update;
  RbitDrawFunction draw;
};

// Ids 1 to 31, then 49. Names of 26, 27 and 28 end in a blank.
constexpr FormationRowData kFormationRows[] = {
    {1, L"フロント", PICTURES("front"), 0, 5.75f, 6.75f, 1, 11, 3, 0.02f, 0, 50, UpdateFormationFront, DrawRbits},
    {2, L"リア", PICTURES("ria"), 0, 5.75f, 6.75f, 1, 9, 3, 0.0f, 0, 50, UpdateFormationRia, DrawRbits},
    {3, L"オービット", PICTURES("obit"), 500, 4.0f, 6.75f, 1, 5, 3, 0.0f, 0, 656, UpdateFormationObit, DrawRbits},
    {4, L"ファイア", PICTURES("fire"), 0, 3.6f, 6.75f, 1, 13, 3, 0.03f, 1, 522, UpdateFormationFire, DrawRbits},
    {5, L"サポート", PICTURES("support"), 500, 4.0f, 6.75f, 1, 13, 3, 0.04f, 0, 520, UpdateFormationSupport, DrawRbits},
    {6, L"シェル", PICTURES("shell"), 0, 5.75f, 6.75f, 1, 8, 3, 0.0f, 1, 32, UpdateFormationShell, DrawRbits},
    {7, L"ツインカノン", PICTURES("twincannon"), 500, 5.75f, 6.75f, 1, 9, 3, 0.02f, 0, 12, UpdateFormationTwinCannon,
     DrawRbits},
    {8, L"３ウェイ", PICTURES("3way"), 800, 5.75f, 6.75f, 1, 10, 3, 0.0f, 0, 12, UpdateFormationThreeWay, DrawRbits},
    {9, L"バック", PICTURES("back"), 0, 5.75f, 6.75f, 1, 8, 3, 0.02f, 1, 12, UpdateFormationBack, DrawRbits},
    {10, L"ウォール", PICTURES("wall"), 800, 4.0f, 6.75f, 1, 13, 3, 0.0f, 0, 560, UpdateFormationWall, DrawRbits},
    {11, L"アンブレラ", PICTURES("umbrella"), 800, 5.75f, 6.75f, 1, 13, 3, 0.0f, 1, 208, UpdateFormationUmbrella,
     DrawRbits},
    {12, L"ツインテール", PICTURES("twintail"), 800, 7.5f, 6.75f, 1, 7, 3, 0.02f, 0, 260, UpdateFormationTwinTail,
     DrawRbits},
    {13, L"ナイアガラ", PICTURES("niagara"), 1000, 4.0f, 6.75f, 1, 10, 3, 0.0f, 1, 544, UpdateFormationNiagara,
     DrawRbits},
    {14, L"トラップ", PICTURES("trap"), 1000, 7.5f, 6.75f, 1, 6, 5, 0.0f, 2, 1344, UpdateFormationTrap, DrawRbits},
    {15, L"ソード", PICTURES("sword"), 1000, 5.75f, 6.75f, 0, 2, 7, 0.0f, 2, 1216, UpdateFormationSword, DrawRbits},
    {16, L"カタパルト", PICTURES("catapult"), 2000, 4.0f, 6.75f, 1, 26, 0, 0.04f, 2, 584, UpdateFormationCatapult,
     DrawCatapultRbits},
    {17, L"ブリンガー", PICTURES("bringer"), 1500, 4.0f, 6.75f, 0, 5, 11, 0.06f, 2, 704, UpdateFormationBringer,
     DrawRbits},
    {18, L"ハイロゥ", PICTURES("halo"), 2000, 5.75f, 6.75f, 1, 2, 5, 0.0f, 1, 1152, UpdateFormationHalo, DrawRbits},
    {19, L"ウィング", PICTURES("wing"), 1000, 5.75f, 6.75f, 1, 6, 3, 0.03f, 0, 32, UpdateFormationWing, DrawRbits},
    {20, L"ワイパー", PICTURES("wiper"), 1200, 5.75f, 6.75f, 1, 3, 7, 0.03f, 1, 1024, UpdateFormationWiper, DrawRbits},
    {21, L"すっぴん", PICTURES("unarmed"), 100, 7.5f, 6.75f, 1, 9999, 0, 0.0f, 3, 0, UpdateFormationEmpty, DrawNoRbits},
    {22, L"パラソル", PICTURES("parasol"), 1000, 5.75f, 6.75f, 1, 15, 3, 0.02f, 1, 192, UpdateFormationParasol,
     DrawRbits},
    {23, L"シールド", PICTURES("shield"), 800, 4.0f, 6.75f, 1, 3, 5, 0.0f, 1, 1600, UpdateFormationShield, DrawRbits},
    {24, L"クロス", PICTURES("cross"), 1500, 7.5f, 6.75f, 1, 5, 3, 0.0f, 1, 256, UpdateFormationCross, DrawRbits},
    {25, L"ウェーブ", PICTURES("wave"), 2000, 5.75f, 6.75f, 1, 8, 3, 0.03f, 0, 32, UpdateFormationWave, DrawRbits},
    {26, L"ファミリア ", kNoPictures, 1500, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 0, 0, UpdateFormationEmpty, DrawNoRbits},
    {27, L"チャイルド ", PICTURES("child"), 1500, 5.75f, 7.5f, 1, 12, 3, 0.05f, 0, 320, UpdateFormationChild,
     DrawRbits},
    {28, L"チェーンソー ", PICTURES("chainsaw"), 1500, 4.0f, 6.75f, 0, 2, 5, 0.02f, 1, 1728, UpdateFormationChainsaw,
     DrawRbits},
    {29, L"シザーズ", PICTURES("scissors"), 1200, 5.75f, 6.75f, 0, 2, 5, 0.03f, 2, 1088, UpdateFormationScissors,
     DrawRbits},
    {30, L"コメット", kNoPictures, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 2, 0, UpdateFormationEmpty, DrawNoRbits},
    {31, L"サテライト", kNoPictures, 1000, 5.75f, 6.75f, 1, 9999, 0, 0.0f, 1, 0, UpdateFormationEmpty, DrawNoRbits},
    {49, L"ファイナル", kNoPictures, 9999, 5.75f, 6.75f, 0, 10, 13, 0.0f, 0, 0, UpdateFormationFinal, DrawFinalRbits},
};

#undef PICTURES

// Ids without a row read this one: not defined, empty texts, no callbacks.
constexpr Formation kUndefinedFormation = {L"", 0, L"", L"", 0, 0.0f, 0.0f, 0, 0, 0, 0.0f, 0, 0};

// One slot per id, `empty` where no row has the id, `pick(row)` where one has.
template <typename T, typename Pick>
constexpr std::array<T, FORMATION_ROW_COUNT> ById(T empty, Pick pick) {
  // The braces value-initialise every slot, so no element is left uninitialised when this runs in
  // a constant expression. The loop then overwrites every slot with `empty`.
  std::array<T, FORMATION_ROW_COUNT> table{};
  for (T& slot : table) slot = empty;
  // Each row lands at the index equal to its id, so every id must be below FORMATION_ROW_COUNT. An
  // id out of range makes the constant evaluation fail at compile time. A duplicate id keeps the
  // later row. Id 49 therefore needs a count of at least 50, and ids 32 to 48 keep `empty`.
  for (const FormationRowData& data : kFormationRows) table[static_cast<size_t>(data.id)] = pick(data);
  return table;
}

// The 1 marks the row as defined, against the 0 in the same field of kUndefinedFormation.
constexpr Formation ToFormation(const FormationRowData& data) {
  return {data.name,          1,
          data.pictures.form, data.pictures.caption,
          data.price,         data.heroineSpeed,
          data.rbitSpeed,     data.mainShot,
          data.firePeriod,    data.shotKind,
          data.damageFalloff, data.extraKillStars,
          data.traits};
}
constexpr RbitUpdateFunction ToUpdate(const FormationRowData& data) { return data.update; }
constexpr RbitDrawFunction ToDraw(const FormationRowData& data) { return data.draw; }

// Releases what the handle held, then loads the picture into it.
bool ReloadPicture(int* handle, const wchar_t* path) {
  // A null handle pointer means the caller wants no picture of this kind, and it counts as
  // success.
  if (handle == nullptr) return true;
  // -1 marks an empty handle. Any other handle is deleted first, so the previous picture is
  // released before the new one replaces it.
  if (*handle != -1) DeleteHandle(*handle, 0);
  *handle = LoadImageFile(path, 0);
  // A failed load leaves -1 in the handle, so the next reload skips the delete.
  return *handle != -1;
}

}  // namespace

// All three tables are built at compile time from the same rows, so a formation's values and its
// callbacks always share one id. For example, id 21 gets the すっぴん row with UpdateFormationEmpty
// and DrawNoRbits.
constexpr std::array<Formation, FORMATION_ROW_COUNT> gFormations = ById(kUndefinedFormation, ToFormation);
// Ids without a row hold nullptr here and in the draw table, so a lookup of such an id yields no
// callable function.
constexpr std::array<RbitUpdateFunction, FORMATION_ROW_COUNT> gRbitUpdateTable = ById<RbitUpdateFunction>(nullptr,
                                                                                                          ToUpdate);
constexpr std::array<RbitDrawFunction, FORMATION_ROW_COUNT> gRbitDrawTable = ById<RbitDrawFunction>(nullptr, ToDraw);

// Negative or too-large ids get the same answer as ids without a row: kUndefinedFormation, whose
// defined field is 0 and whose numbers are all zero. For example, FormationRow(-1) and
// FormationRow(40) both return it.
const Formation& FormationRow(int id) {
  if (id < 0 || id >= FORMATION_ROW_COUNT) return kUndefinedFormation;
  return gFormations[id];
}

// The order of the three calls fixes each frame's index in the vector. With three frames per
// series, the usa_f0 frames come first, then the usa_fl0 frames, then the usa_fr0 frames.
void LoadRbitImages(std::vector<int>* pictures) {
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_f0%d.bmp", 3);
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_fl0%d.bmp", 3);
  AppendPictureFrames(pictures, L".\\model\\USA\\usa_fr0%d.bmp", 3);
}

void FreeRbitImages(std::vector<int>* pictures) { FreePictures(pictures); }

// Both pictures are reloaded even when the first one fails, so neither handle keeps a stale
// picture. The result is true only if both loads succeed, with a null handle pointer counting as
// success.
bool LoadFormationPictures(int formationId, int* formHandle, int* captionHandle) {
  const Formation& row = FormationRow(formationId);
  const bool form = ReloadPicture(formHandle, row.formPicture);
  const bool caption = ReloadPicture(captionHandle, row.captionPicture);
  return form && caption;
}
