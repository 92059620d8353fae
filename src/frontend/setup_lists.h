// The Arcade setting slots and Conquest saves as the set-up pages use them:
// guarded access by cursor, and the spare entry kept after the last one taken.
#pragma once

#include <cstdint>
#include <vector>

#include "records/save_files.h"

// The entry under the cursor, or null when the cursor is off the list.
template <class Entry>
Entry* ListEntryAt(std::vector<Entry>* list, int cursor) {
  if (cursor < 0 || static_cast<size_t>(cursor) >= list->size()) return nullptr;
  return &(*list)[static_cast<size_t>(cursor)];
}

// The entry chosen by accept. Choosing the last entry while it is empty
// appends a fresh one after it (up to the list limit), so there is always a
// free entry to start the next one in.
template <class Entry>
Entry* ChosenListEntry(std::vector<Entry>* list, int cursor) {
  Entry* entry = ListEntryAt(list, cursor);
  if (!entry) return nullptr;
  const bool last = static_cast<size_t>(cursor) + 1 == list->size();
  if (last && !entry->used && list->size() < static_cast<size_t>(SAVE_LIST_MAX_ENTRIES)) {
    list->push_back(Entry{});
    entry = ListEntryAt(list, cursor);
  }
  return entry;
}

// The name being entered: the chosen slot's (Arcade) or save's (Conquest).
int32_t* EditedName();
