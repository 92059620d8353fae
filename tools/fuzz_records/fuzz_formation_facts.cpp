// The formation facts the records read, without the play field's table: a
// table of the same shape as the game's (32 defined ids, the final formation
// among them), so the fuzz targets do not hang on the game's formation rows.
// (They link the game code for the stage registry alone; these definitions
// come first.)
#include "records/formation_facts.h"

namespace {

bool InTable(int32_t id) { return (id >= 1 && id <= 31) || id == FORMATION_ID_FINAL; }

}  // namespace

bool IsFormationDefined(int32_t id) { return InTable(id); }
int32_t FormationPrice(int32_t id) { return InTable(id) && id % 3 != 0 ? 0 : 500; }
int32_t FormationStarTier(int32_t id) { return InTable(id) ? id % 3 : 0; }
int32_t FormationTraits(int32_t id) { return InTable(id) ? id * 34 : 0; }
std::wstring FormationDisplayName(int32_t id) { return InTable(id) ? L"formation" : L""; }
