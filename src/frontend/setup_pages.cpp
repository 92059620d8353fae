// Who plays and at which difficulty: the difficulty page, the Arcade setting
// slots, the Conquest saves and the name entry on the letter grid. These
// pages change only the lists in memory; the settings page stores them.
#include "app/run_settings.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "frontend/setup_lists.h"
#include "records/save_files.h"

namespace {

// Index of the last name letter; a namePosition above it means every letter has been filled.
constexpr int kLastNamePosition = NAME_LENGTH - 1;
constexpr int kDifficultyRows = 4;
// Formations given to a new entry's A, B and C rows.
const int32_t kNewRunFormations[3] = {1, 2, 4};

// Restarts every row's slide so the rows animate in again.
void SetSlides(int32_t* slides, int count) {
  for (int i = 0; i < count; ++i) slides[i] = SLIDE_START;
}

// The difficulty cursor is left as it was; the callers that need it at the top set it themselves.
void EnterDifficultyPage() {
  SetMenuState(MENU_DIFFICULTY);
  SetSlides(gMenu.difficultySlide, kDifficultyRows);
}

void EnterNameEntry() {
  SetMenuState(MENU_NAME_ENTRY);
  gMenu.namePosition = 0;
  gMenu.letterCursor = 0;
}

void BackToMainMenu() {
  SetMenuState(MENU_MAIN);
  AnnounceMainMenuItem();
  PlaySe(SE_CANCEL);
  RequestBgm(BGM_TITLE, BGM_FLAG_RESTART | BGM_FLAG_LOOP);
}

// Defaults for a fresh entry; the difficulty is left untouched here because the callers set it
// separately.
void SetNewRunSettings() {
  gRunSettings.style = STYLE_ORTHODOX;
  gRunSettings.slow = 0;
  gRunSettings.control = 0;
  for (int i = 0; i < 3; ++i) gRunSettings.formations[i] = kNewRunFormations[i];
}

// Copies style, slow, control and formations from a slot or a save; the difficulty and start stage
// are taken by the Conquest caller alone.
template <class Entry>
void TakeRunSettings(const Entry& entry) {
  gRunSettings.style = entry.style;
  gRunSettings.slow = entry.slow;
  gRunSettings.control = entry.control;
  for (int i = 0; i < 3; ++i) gRunSettings.formations[i] = entry.formations[i];
}

// Marks the entry valid, stamps the record version and blanks every name letter; used is not
// changed, so the list pages still treat the entry as empty.
template <class Entry>
void StartNewEntry(Entry* entry) {
  entry->valid = 1;
  entry->version = RECORD_VERSION;
  for (int32_t& letter : entry->name) letter = LETTER_BLANK;
}

void MoveListCursor(int32_t* cursor, size_t count) {
  // An empty list leaves the cursor alone instead of wrapping by a count of zero.
  if (count == 0) return;
  const int n = static_cast<int>(count);
  // The two checks are independent, so pressing up and down in the same frame moves up then down
  // and plays the sound twice.
  if (Pressed(INPUT_UP)) {
    *cursor = Wrap(*cursor - 1, n);
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_DOWN)) {
    *cursor = Wrap(*cursor + 1, n);
    PlaySe(SE_CURSOR);
  }
}

// ---- name entry ------------------------------------------------------------------

bool IsEmptyCell(int cell) { return gMenu.letterGrid[cell] == LETTER_NONE; }

// Moves the grid cursor by `step` cells in the scheme of `next`, skipping empty cells.
template <class Next>
void MoveLetterCursor(Next next) {
  int cell = gMenu.letterCursor;
  // The number of tries is capped at the cell count, so a grid of only empty cells cannot loop
  // forever; the cursor then ends on the last cell tried.
  for (int tries = 0; tries < LETTER_GRID_CELLS; ++tries) {
    cell = next(cell);
    if (!IsEmptyCell(cell)) break;
  }
  gMenu.letterCursor = cell;
  PlaySe(SE_CURSOR);
}

// First cell of the cell's row: with 10 columns, cell 23 gives 20.
int RowStart(int cell) { return cell - cell % LETTER_GRID_COLUMNS; }

// One direction key a frame; true when one acted.
bool MoveOnGrid() {
  if (Pressed(INPUT_UP)) {
    // Up and down step a whole row at a time and wrap over the whole grid.
    MoveLetterCursor([](int c) { return Wrap(c - LETTER_GRID_COLUMNS, LETTER_GRID_CELLS); });
  } else if (Pressed(INPUT_DOWN)) {
    MoveLetterCursor([](int c) { return Wrap(c + LETTER_GRID_COLUMNS, LETTER_GRID_CELLS); });
  } else if (Pressed(INPUT_LEFT)) {
    // Left and right wrap inside the row: left from a row's first cell lands on its last cell.
    MoveLetterCursor([](int c) { return RowStart(c) + Wrap(c - 1 - RowStart(c), LETTER_GRID_COLUMNS); });
  } else if (Pressed(INPUT_RIGHT)) {
    MoveLetterCursor([](int c) { return RowStart(c) + Wrap(c + 1 - RowStart(c), LETTER_GRID_COLUMNS); });
  } else {
    // False lets the caller go on to test cancel and accept in the same frame.
    return false;
  }
  return true;
}

void CancelNameEntry() {
  PlaySe(SE_CANCEL);
  // Steps back one position without clearing the letter there.
  if (gMenu.namePosition > 0) {
    --gMenu.namePosition;
    return;
  }
  // At the first position the page is left: Conquest goes back to the difficulty page, which comes
  // before name entry for a new save, and Arcade goes back to the slot list.
  if (IsConquest()) {
    EnterDifficultyPage();
    gMenu.difficultyCursor = 0;
    AnnounceConquestDifficulty();
  } else {
    SetMenuState(MENU_SLOT_LIST);
    AnnounceSlotPage();
  }
}

void EnterSettingsFromSetUp() {
  SetMenuState(MENU_SETTINGS);
  gMenu.settingsCursor = SETTINGS_OK;
  AnnounceSettingsItem();
  SetSlides(gMenu.settingsSlide, SETTINGS_ITEM_COUNT);
}

void AcceptOnGrid(int32_t* name) {
  const int code = gMenu.letterGrid[gMenu.letterCursor];
  // Letters and delete act only while there is room; once the name is full, only END does
  // anything.
  if (gMenu.namePosition <= kLastNamePosition) {
    if (code == LETTER_DELETE) {
      // Delete blanks the current position, then steps back: at position 3 it clears name[3] and
      // moves to 2, and at 0 it only clears name[0].
      name[gMenu.namePosition] = LETTER_BLANK;
      if (gMenu.namePosition > 0) --gMenu.namePosition;
      PlaySe(SE_CANCEL);
    } else if (code != LETTER_END) {
      name[gMenu.namePosition] = code;
      ++gMenu.namePosition;
      PlaySe(SE_DECIDE);
    }
  }
  // END always leaves for the settings page, whether or not the name is full.
  if (code == LETTER_END) {
    EnterSettingsFromSetUp();
    PlaySe(SE_DECIDE);
  }
}

}  // namespace

void UpdateDifficultyPage() {
  if (Pressed(INPUT_UP)) {
    gMenu.difficultyCursor = Wrap(gMenu.difficultyCursor - 1, kDifficultyRows);
    // Resetting the highlight to 0 makes the drawn band grow open again on the new row.
    gMenu.difficultyHighlight = 0.0f;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_DOWN)) {
    gMenu.difficultyCursor = Wrap(gMenu.difficultyCursor + 1, kDifficultyRows);
    gMenu.difficultyHighlight = 0.0f;
    PlaySe(SE_CURSOR);
  }
  // Cancel is tested before accept, so pressing both returns to the main menu.
  if (Pressed(INPUT_CANCEL)) {
    BackToMainMenu();
    return;
  }
  if (!Pressed(INPUT_ACCEPT)) return;
  // The cursor row is stored directly as the difficulty value.
  gRunSettings.difficulty = gMenu.difficultyCursor;
  // A Conquest save is chosen before this page, so the name comes next; Arcade chooses its slot
  // after the difficulty.
  if (IsConquest()) {
    EnterNameEntry();
  } else {
    SetMenuState(MENU_SLOT_LIST);
    gMenu.slotCursor = 0;
    AnnounceSlotPage();
  }
  PlaySe(SE_DECIDE);
}

void UpdateSlotPage() {
  MoveListCursor(&gMenu.slotCursor, gSettingSlots.size());
  if (Pressed(INPUT_CANCEL)) {
    EnterDifficultyPage();
    ShowMenuAnnounce("ANNOUNCE_SMENU_DIFF", 28);
    PlaySe(SE_CANCEL);
    return;
  }
  if (!Pressed(INPUT_ACCEPT)) return;
  // May append a spare empty entry when the last, empty one is chosen; null only when the cursor
  // is off the list.
  SettingSlot* slot = ChosenListEntry(&gSettingSlots, gMenu.slotCursor);
  if (!slot) return;
  PlaySe(SE_DECIDE);
  // A used slot loads its settings and skips name entry.
  if (slot->used) {
    TakeRunSettings(*slot);
    EnterSettingsFromSetUp();
    return;
  }
  StartNewEntry(slot);
  SetNewRunSettings();
  EnterNameEntry();
  ShowMenuAnnounce("ANNOUNCE_SMENU_SLOTNAME", 10);
}

void UpdateConquestSavePage() {
  MoveListCursor(&gMenu.saveCursor, gConquestSaves.size());
  if (Pressed(INPUT_ACCEPT)) {
    ConquestSave* save = ChosenListEntry(&gConquestSaves, gMenu.saveCursor);
    if (!save) return;
    PlaySe(SE_DECIDE);
    // The save index goes into the run settings so the run can be tied back to this save.
    gRunSettings.conquestSave = gMenu.saveCursor;
    if (save->used) {
      TakeRunSettings(*save);
      gRunSettings.difficulty = save->difficulty;
      // A used save resumes at the furthest stage it has reached.
      gRunSettings.startStage = save->stagesReached;
      EnterSettingsFromSetUp();
      return;
    }
    // A new save starts at stage 1 on Easy, then goes through the difficulty page and name entry
    // before reaching settings.
    StartNewEntry(save);
    save->lastUsed = 0;
    save->stagesReached = 1;
    ResetStageStartStates(save->stages);
    SetNewRunSettings();
    gRunSettings.startStage = 1;
    gRunSettings.difficulty = DIFFICULTY_EASY;
    EnterDifficultyPage();
    gMenu.difficultyCursor = 0;
    ShowMenuAnnounce("ANNOUNCE_SMENU_DIFF", 8);
    return;
  }
  // Cancel is only looked at in frames where accept was not pressed.
  if (Pressed(INPUT_CANCEL)) BackToMainMenu();
}

void UpdateNameEntryPage() {
  // The grid is built the first time and again whenever its size is not the full cell count.
  if (gMenu.letterGrid.size() != static_cast<size_t>(LETTER_GRID_CELLS)) FillLetterGrid(&gMenu.letterGrid);
  int32_t* name = EditedName();
  if (!name) return;
  // With the name full, the cursor is forced onto the last grid cell and the direction keys are
  // ignored.
  if (gMenu.namePosition > kLastNamePosition) {
    gMenu.letterCursor = LETTER_GRID_CELLS - 1;
  } else if (MoveOnGrid()) {
    return;
  }
  if (Pressed(INPUT_CANCEL)) {
    CancelNameEntry();
    return;
  }
  if (Pressed(INPUT_ACCEPT)) AcceptOnGrid(name);
}

// Chooses by mode which list's cursor names the entry; null when that cursor is off its list.
int32_t* EditedName() {
  if (IsConquest()) {
    ConquestSave* save = ListEntryAt(&gConquestSaves, gMenu.saveCursor);
    return save ? save->name : nullptr;
  }
  SettingSlot* slot = ListEntryAt(&gSettingSlots, gMenu.slotCursor);
  return slot ? slot->name : nullptr;
}
