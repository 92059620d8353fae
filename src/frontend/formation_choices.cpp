// The formations offered for one letter of the run: the owned ones in id
// order, without those already set for the other two letters, so one run
// never flies the same formation under two letters.
#include "app/run_settings.h"
#include "frontend/menu.h"
#include "records/save_files.h"

namespace {
constexpr int kFirstChoice = 1;
constexpr int kLastChoice = 31;  // the final formation is never offered
}  // namespace

bool BuildFormationChoices(int slot, std::vector<int32_t>* choices, int32_t* index) {
  choices->clear();
  // A current id outside the offered range (damaged stored data) leaves the
  // cursor on the first choice rather than on a stale place.
  *index = 0;
  const int32_t* set = gRunSettings.formations;
  const int32_t current = slot >= 0 && slot < 3 ? set[slot] : 0;
  for (int id = kFirstChoice; id <= kLastChoice; ++id) {
    if (id == set[0] || id == set[1] || id == set[2]) {
      if (id != current) continue;
      *index = static_cast<int32_t>(choices->size());
      choices->push_back(id);
    } else if (gSystemData.ownedFormations[id] == 1) {
      choices->push_back(id);
    }
  }
  return true;
}
