// Storage of the trophy list's order until the trophy table's owner keeps it.
#include "records/trophies.h"

int32_t gTrophyOrder[TROPHY_LAST - TROPHY_FIRST + 1] = {};
