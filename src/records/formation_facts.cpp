#include "records/formation_facts.h"

#include "play/formations.h"

static_assert(FORMATION_ID_FINAL == FORMATION_FINAL, "the final formation's id");

bool IsFormationDefined(int32_t id) { return FormationRow(id).defined != 0; }
int32_t FormationPrice(int32_t id) { return FormationRow(id).price; }
// The extra stars every kill pays are what the trophies call a formation's star tier.
int32_t FormationStarTier(int32_t id) { return FormationRow(id).extraKillStars; }
int32_t FormationTraits(int32_t id) { return FormationRow(id).traits; }

std::wstring FormationDisplayName(int32_t id) {
  const Formation& row = FormationRow(id);
  size_t length = 0;
  while (length < 256 && row.name[length] != L'\0') ++length;
  return std::wstring(row.name, length);
}
