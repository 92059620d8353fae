// What the records read of the play field's formation table: whether an id
// is a formation, its price, star tier, trait bits and display name. Ids
// outside the table read as an undefined formation.
#pragma once

#include <cstdint>
#include <string>

bool IsFormationDefined(int32_t id);
int32_t FormationPrice(int32_t id);
int32_t FormationStarTier(int32_t id);
int32_t FormationTraits(int32_t id);
std::wstring FormationDisplayName(int32_t id);

constexpr int32_t FORMATION_ID_FINAL = 49;
