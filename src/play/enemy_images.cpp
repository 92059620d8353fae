// The enemy picture sets of each stage: every picture family is appended to
// the array of its type row, frame n from ".\model\<folder>\<name><nn>.bmp".
#include <cstdio>
#include <string>

#include "play/enemies.h"
#include "play/picture_lists.h"

EnemyImageSet gEnemyImages;

namespace {

// How a family names its frames.
enum FrameNaming { TWO_DIGITS, ONE_DIGIT, FIXED_NAME };

struct PictureFamily {
  int stage;
  int row;
  const wchar_t* folder;
  const wchar_t* name;
  int frames;
  FrameNaming naming;
};

// In load order per stage. The test stage takes its pictures from the stage-1
// folder except the chicken set; rows 51 and 71 load the same pictures twice.
const PictureFamily kFamilies[] = {
    {0, 6, L"ENEMY00", L"chicken", 6, TWO_DIGITS},
    {0, 5, L"ENEMY01", L"syura", 9, TWO_DIGITS},
    {0, 7, L"ENEMY01", L"BigHiyoko00.bmp", 1, FIXED_NAME},

    {1, 9, L"ENEMY01", L"chicken", 6, TWO_DIGITS},
    {1, 10, L"ENEMY01", L"chickenDX", 5, TWO_DIGITS},
    {1, 11, L"ENEMY01", L"hiyokoY", 4, TWO_DIGITS},
    {1, 12, L"ENEMY01", L"hiyokoG", 4, TWO_DIGITS},
    {1, 13, L"ENEMY01", L"hiyokoB", 4, TWO_DIGITS},
    {1, 14, L"ENEMY01", L"hiyokoP", 4, TWO_DIGITS},
    {1, 15, L"ENEMY01", L"BigHiyoko", 3, TWO_DIGITS},
    {1, 18, L"ENEMY01", L"egg", 4, TWO_DIGITS},
    {1, 20, L"ENEMY01", L"train", 3, TWO_DIGITS},
    {1, 22, L"ENEMY01", L"rail.bmp", 1, FIXED_NAME},
    {1, 23, L"ENEMY01", L"signal", 6, TWO_DIGITS},
    {1, 24, L"ENEMY01", L"box", 5, TWO_DIGITS},
    {1, 28, L"ENEMY01", L"cd", 5, TWO_DIGITS},
    {1, 8, L"ENEMY01", L"syura", 9, TWO_DIGITS},

    {2, 29, L"ENEMY02", L"crow", 9, TWO_DIGITS},
    {2, 30, L"ENEMY02", L"butterfly", 12, TWO_DIGITS},
    {2, 34, L"ENEMY02", L"flowerpot", 14, TWO_DIGITS},
    {2, 36, L"ENEMY02", L"tree", 4, TWO_DIGITS},
    {2, 39, L"ENEMY02", L"apple", 9, TWO_DIGITS},
    {2, 42, L"ENEMY02", L"kyosuke", 12, TWO_DIGITS},
    {2, 43, L"ENEMY02", L"thorn", 2, TWO_DIGITS},
    {2, 45, L"ENEMY02", L"flower.bmp", 1, FIXED_NAME},
    {2, 46, L"ENEMY02", L"flowerL.bmp", 1, FIXED_NAME},
    {2, 47, L"ENEMY02", L"petal", 2, TWO_DIGITS},

    {3, 48, L"ENEMY03", L"bat", 6, TWO_DIGITS},
    {3, 50, L"ENEMY03", L"pierrot", 15, TWO_DIGITS},
    {3, 51, L"ENEMY03", L"balanceball", 6, TWO_DIGITS},
    {3, 52, L"ENEMY03", L"balloonBM", 7, TWO_DIGITS},
    {3, 53, L"ENEMY03", L"balloonCN", 8, TWO_DIGITS},
    {3, 54, L"ENEMY03", L"balloonMG", 4, TWO_DIGITS},
    {3, 55, L"ENEMY03", L"silkhat", 5, TWO_DIGITS},
    {3, 56, L"ENEMY03", L"silkhand", 4, TWO_DIGITS},
    {3, 57, L"ENEMY03", L"trump", 2, TWO_DIGITS},
    {3, 58, L"ENEMY03", L"pigeon", 3, TWO_DIGITS},
    {3, 63, L"ENEMY03", L"tento", 1, TWO_DIGITS},
    {3, 59, L"ENEMY03", L"wheel", 1, TWO_DIGITS},
    {3, 61, L"ENEMY03", L"gondola", 4, TWO_DIGITS},
    {3, 65, L"ENEMY03", L"krila", 16, TWO_DIGITS},
    {3, 68, L"ENEMY03", L"mirror", 1, TWO_DIGITS},
    {3, 69, L"ENEMY03", L"usadoll", 18, TWO_DIGITS},
    {3, 71, L"ENEMY03", L"balanceball", 6, TWO_DIGITS},
    {3, 66, L"ENEMY03", L"sword", 2, TWO_DIGITS},
    {3, 70, L"ENEMY03", L"cage", 2, TWO_DIGITS},
    {3, 72, L"ENEMY03", L"lion", 2, TWO_DIGITS},
    {3, 75, L"ENEMY03", L"fireball", 2, TWO_DIGITS},
    {3, 76, L"ENEMY03", L"chair", 5, TWO_DIGITS},

    {4, 78, L"ENEMY04", L"robo_mini", 3, TWO_DIGITS},
    {4, 79, L"ENEMY04", L"robo_miniS", 3, TWO_DIGITS},
    {4, 80, L"ENEMY04", L"robo_dx", 6, TWO_DIGITS},
    {4, 84, L"ENEMY04", L"heli", 3, TWO_DIGITS},
    {4, 82, L"ENEMY04", L"tank", 4, TWO_DIGITS},
    {4, 104, L"ENEMY04", L"plane", 4, TWO_DIGITS},
    {4, 105, L"ENEMY04", L"airship", 6, TWO_DIGITS},
    {4, 101, L"ENEMY04", L"frog_F", 11, TWO_DIGITS},
    {4, 91, L"ENEMY04", L"frog", 21, TWO_DIGITS},
    {4, 102, L"ENEMY04", L"bomber", 3, TWO_DIGITS},
    {4, 103, L"ENEMY04", L"frog_missile", 4, TWO_DIGITS},
    {4, 107, L"ENEMY04", L"yuki", 12, TWO_DIGITS},
    {4, 110, L"ENEMY04", L"dart", 4, TWO_DIGITS},
    {4, 108, L"ENEMY04", L"dice", 25, TWO_DIGITS},
    {4, 109, L"ENEMY04", L"diceDX", 2, TWO_DIGITS},
    {4, 111, L"ENEMY04", L"card", 6, TWO_DIGITS},
    {4, 112, L"ENEMY04", L"roulette", 6, TWO_DIGITS},
    {4, 113, L"ENEMY04", L"ball", 2, TWO_DIGITS},
    {4, 114, L"ENEMY04", L"trump", 2, TWO_DIGITS},
    {4, 115, L"ENEMY04", L"auraball", 2, TWO_DIGITS},
    {4, 118, L"ENEMY04", L"shifu_body", 2, TWO_DIGITS},
    {4, 119, L"ENEMY04", L"shifu_head", 2, TWO_DIGITS},
    {4, 120, L"ENEMY04", L"shifu_arm", 1, TWO_DIGITS},
    {4, 121, L"ENEMY04", L"hammer", 2, TWO_DIGITS},
    {4, 122, L"ENEMY04", L"shield", 8, TWO_DIGITS},

    {5, 123, L"ENEMY05", L"ufo_mini", 13, TWO_DIGITS},
    {5, 124, L"ENEMY05", L"ufo_miniH", 4, TWO_DIGITS},
    {5, 125, L"ENEMY05", L"ufo_mid", 6, TWO_DIGITS},
    {5, 126, L"ENEMY05", L"ufo_bit", 7, TWO_DIGITS},
    {5, 138, L"ENEMY05", L"rocketH", 5, TWO_DIGITS},
    {5, 139, L"ENEMY05", L"rocketB", 6, TWO_DIGITS},
    {5, 140, L"ENEMY05", L"rocketL", 3, TWO_DIGITS},
    {5, 131, L"ENEMY05", L"shuttle00.bmp", 1, FIXED_NAME},
    {5, 132, L"ENEMY05", L"shuttle_rocket00.bmp", 1, FIXED_NAME},
    {5, 133, L"ENEMY05", L"shuttle_tank00.bmp", 1, FIXED_NAME},
    {5, 127, L"ENEMY05", L"ufo_dx", 7, TWO_DIGITS},
    {5, 128, L"ENEMY05", L"ufo_arm00.bmp", 1, FIXED_NAME},
    {5, 129, L"ENEMY05", L"ufo_hand00.bmp", 1, FIXED_NAME},
    {5, 134, L"ENEMY05", L"meteo", 9, ONE_DIGIT},
    {5, 136, L"ENEMY05", L"satellite", 7, TWO_DIGITS},
    {5, 141, L"ENEMY05", L"swb", 15, TWO_DIGITS},
    {5, 144, L"ENEMY05", L"marble", 8, TWO_DIGITS},
    {5, 145, L"ENEMY05", L"marbleG", 8, TWO_DIGITS},
    {5, 146, L"ENEMY05", L"marbleB", 8, TWO_DIGITS},
    {5, 147, L"ENEMY05", L"marbleR", 8, TWO_DIGITS},
    {5, 148, L"ENEMY05", L"candyB", 4, TWO_DIGITS},
    {5, 148, L"ENEMY05", L"candyR", 4, TWO_DIGITS},
    {5, 148, L"ENEMY05", L"candyY", 4, TWO_DIGITS},
    {5, 148, L"ENEMY05", L"candyG", 4, TWO_DIGITS},
    {5, 143, L"ENEMY05", L"gold", 16, TWO_DIGITS},
    {5, 150, L"ENEMY05", L"chocolate", 4, TWO_DIGITS},
    {5, 152, L"ENEMY05", L"ice", 10, TWO_DIGITS},
};

std::wstring FramePath(const PictureFamily& family, int frame) {
  std::wstring path = L".\\model\\";
  path += family.folder;
  path += L"\\";
  path += family.name;
  if (family.naming == FIXED_NAME) return path;
  wchar_t number[16];
  std::swprintf(number, 16, family.naming == ONE_DIGIT ? L"%d.bmp" : L"%02d.bmp", frame);
  return path + number;
}

}  // namespace

void LoadEnemyImages(int stageIndex) {
  for (std::vector<int>& pictures : gEnemyImages) pictures.clear();
  for (const PictureFamily& family : kFamilies) {
    if (family.stage != stageIndex) continue;
    for (int frame = 0; frame < family.frames; ++frame) {
      AppendPicture(&gEnemyImages[family.row], FramePath(family, frame));
    }
  }
}

void FreeEnemyImages() { FreePictureArrays(&gEnemyImages); }
