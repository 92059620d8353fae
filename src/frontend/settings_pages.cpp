// The last stop before a run: the settings page with its style, formation,
// delete and Conquest stage pages. OK stores the slot or the new save and
// launches the run.
#include "app/announce.h"
#include "app/run_settings.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "frontend/setup_lists.h"
#include "play/formations.h"
#include "records/save_files.h"

namespace {

// Control takes the values 0 to 2, clamped rather than wrapped in ChangeSettingsValue.
constexpr int kControlModes = 3;

// Either lookup may yield null, and every caller checks for it before use.
ConquestSave* ChosenSave() { return ListEntryAt(&gConquestSaves, gMenu.saveCursor); }
SettingSlot* ChosenSlot() { return ListEntryAt(&gSettingSlots, gMenu.slotCursor); }

// A Conquest save in use keeps its settings: only OK, cancel and delete are reachable.
bool SettingsLocked() {
  const ConquestSave* save = ChosenSave();
  return IsConquest() && save && save->used;
}

void ReturnToSettings(int sound) {
  SetMenuState(MENU_SETTINGS);
  PlaySe(sound);
  AnnounceSettingsItem();
}

// Works for both SettingSlot and ConquestSave because each has these fields. It marks the entry
// used and copies the current style, slow, control and the three formations into it.
template <class Entry>
void StoreRunSettings(Entry* entry) {
  entry->used = 1;
  entry->style = gRunSettings.style;
  entry->slow = gRunSettings.slow;
  entry->control = gRunSettings.control;
  for (int i = 0; i < 3; ++i) entry->formations[i] = gRunSettings.formations[i];
}

void TakeName(const int32_t* name) {
  for (int i = 0; i < NAME_LENGTH; ++i) gRunSettings.name[i] = name[i];
}

void ReloadFormationPictures(int formationId) {
  LoadFormationPictures(formationId, &gMenu.formationPicture, &gMenu.captionPicture);
}

// ---- settings page steps ------------------------------------------------------------

void MoveSettingsCursor() {
  if (Pressed(INPUT_UP)) {
    // While locked, up is refused from OK or any item above it, so the cursor cannot leave the OK,
    // cancel and delete items.
    if (SettingsLocked() && gMenu.settingsCursor <= SETTINGS_OK) {
      AnnounceSettingError();
      PlaySe(SE_ERROR);
    } else {
      // Up wraps from the first item to the last.
      gMenu.settingsCursor = Wrap(gMenu.settingsCursor - 1, SETTINGS_ITEM_COUNT);
      PlaySe(SE_CURSOR);
      AnnounceSettingsItem();
    }
  }
  if (Pressed(INPUT_DOWN)) {
    ++gMenu.settingsCursor;
    // Past delete, down wraps to the first item, or to OK when locked, so a locked save cycles
    // through OK, cancel and delete only.
    if (gMenu.settingsCursor > SETTINGS_DELETE) gMenu.settingsCursor = SettingsLocked() ? SETTINGS_OK : 0;
    PlaySe(SE_CURSOR);
    AnnounceSettingsItem();
  }
}

void ChangeSettingsValue() {
  if (gMenu.settingsCursor == SETTINGS_SLOW) {
    // Slow is 0 or 1: left sets it to 0 and right sets it to 1, and the sound plays only on an
    // actual change.
    if (Pressed(INPUT_LEFT) && gRunSettings.slow == 1) {
      gRunSettings.slow = 0;
      PlaySe(SE_CURSOR);
    }
    if (Pressed(INPUT_RIGHT) && gRunSettings.slow == 0) {
      gRunSettings.slow = 1;
      PlaySe(SE_CURSOR);
    }
  } else if (gMenu.settingsCursor == SETTINGS_CONTROL) {
    if (Pressed(INPUT_LEFT) && gRunSettings.control >= 1) {
      --gRunSettings.control;
      PlaySe(SE_CURSOR);
    }
    if (Pressed(INPUT_RIGHT) && gRunSettings.control < kControlModes - 1) {
      ++gRunSettings.control;
      PlaySe(SE_CURSOR);
    }
  }
}

void OpenStylePage() {
  SetMenuState(MENU_STYLE);
  // Style is stored 1-based while the cursor is 0-based.
  gMenu.styleCursor = gRunSettings.style - 1;
  PlaySe(SE_DECIDE);
  ShowMenuAnnounce("ANNOUNCE_STYLE_SELECT", 26);
}

void OpenFormationPage() {
  // Gives 0, 1 or 2 for formation A, B or C, taken from the cursor's offset.
  const int letter = gMenu.settingsCursor - SETTINGS_FORMATION_A;
  BuildFormationChoices(letter, &gMenu.formationChoices, &gMenu.formationCursor);
  // Nothing to offer (only possible with damaged stored data): the page stays shut.
  if (gMenu.formationChoices.empty()) {
    PlaySe(SE_ERROR);
    return;
  }
  SetMenuState(MENU_FORMATION);
  // Shows the formation currently set for that letter.
  ReloadFormationPictures(gRunSettings.formations[letter]);
  PlaySe(SE_DECIDE);
  ShowMenuAnnounce("ANNOUNCE_FORM_SELECT", 26);
}

void AcceptOk() {
  if (!IsConquest()) {
    SettingSlot* slot = ChosenSlot();
    // With no slot chosen, nothing happens and no sound plays.
    if (!slot) return;
    StoreRunSettings(slot);
    TakeName(slot->name);
    SaveSettingSlots();
    StartMenuLeave(MENU_TARGET_RUN);
    return;
  }
  ConquestSave* save = ChosenSave();
  if (!save) return;
  TakeName(save->name);
  // A fresh save takes the settings and difficulty, is written out, and starts the run at once.
  if (!save->used) {
    StoreRunSettings(save);
    save->difficulty = gRunSettings.difficulty;
    SaveConquestSaves();
    StartMenuLeave(MENU_TARGET_RUN);
    return;
  }
  // A save already in use goes on to the stage page instead, with its cursor at the 0-based row of
  // the current start stage.
  SetMenuState(MENU_CONQUEST_STAGE);
  gMenu.stageSlide = SLIDE_START;
  gMenu.replayStageCursor = gRunSettings.startStage - 1;
  PlaySe(SE_DECIDE);
  gAnnounce.active = 0;
}

void AcceptCancel() {
  if (IsConquest()) {
    SetMenuState(MENU_CONQUEST_SAVES);
    AnnounceConquestSavePage();
  } else {
    SetMenuState(MENU_SLOT_LIST);
    AnnounceSlotPage();
  }
  PlaySe(SE_CANCEL);
}

void AcceptDelete() {
  SetMenuState(MENU_DELETE);
  // -1 means nothing is chosen yet; accept is ignored until left or right picks a side.
  gMenu.deleteChoice = -1;
  gMenu.deleteSlide = SLIDE_START;
  PlaySe(SE_DECIDE);
  AnnounceDeletePrompt();
}

void AcceptSettingsItem() {
  switch (gMenu.settingsCursor) {
    case SETTINGS_STYLE: OpenStylePage(); break;
    case SETTINGS_FORMATION_A:
    case SETTINGS_FORMATION_B:
    case SETTINGS_FORMATION_C: OpenFormationPage(); break;
    case SETTINGS_OK: AcceptOk(); break;
    case SETTINGS_CANCEL: AcceptCancel(); break;
    case SETTINGS_DELETE: AcceptDelete(); break;
    default: break;
  }
}

// The result is the style count given to Wrap on the style page, and it is larger when
// maniacUnlocked is 1.
int OfferedStyles() { return gSystemData.maniacUnlocked == 1 ? STYLE_MANIAC : STYLE_DEFENSIVE; }

int ConquestStageRows() {
  const ConquestSave* save = ChosenSave();
  // One row per stage reached; 0 when no save is chosen.
  return save ? save->stagesReached : 0;
}

}  // namespace

void UpdateSettingsPage() {
  // The cursor and value move first, so accept acts on the item the cursor reached this frame.
  MoveSettingsCursor();
  ChangeSettingsValue();
  // The style and formation pages open before the cancel key is looked at.
  const int item = gMenu.settingsCursor;
  const bool opensPage = item == SETTINGS_STYLE || (item >= SETTINGS_FORMATION_A && item <= SETTINGS_FORMATION_C);
  if (Pressed(INPUT_ACCEPT) && opensPage) {
    AcceptSettingsItem();
    return;
  }
  // Cancel only moves the cursor onto the cancel item; a later accept there leaves the page.
  if (Pressed(INPUT_CANCEL)) {
    gMenu.settingsCursor = SETTINGS_CANCEL;
    PlaySe(SE_CANCEL);
    return;
  }
  // OK, cancel and delete act only when cancel is not also pressed this frame.
  if (Pressed(INPUT_ACCEPT)) AcceptSettingsItem();
}

void UpdateStylePage() {
  const int styles = OfferedStyles();
  if (Pressed(INPUT_LEFT)) {
    gMenu.styleCursor = Wrap(gMenu.styleCursor - 1, styles);
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT)) {
    gMenu.styleCursor = Wrap(gMenu.styleCursor + 1, styles);
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_ACCEPT)) {
    gRunSettings.style = gMenu.styleCursor + 1;
    ReturnToSettings(SE_DECIDE);
  } else if (Pressed(INPUT_CANCEL)) {
    ReturnToSettings(SE_CANCEL);
  }
}

void UpdateFormationPage() {
  const int count = static_cast<int>(gMenu.formationChoices.size());
  // An empty choice list sends the player straight back to the settings page.
  if (count == 0) {
    ReturnToSettings(SE_CANCEL);
    return;
  }
  // The cursor is rewrapped so that indexing formationChoices stays in range.
  gMenu.formationCursor = Wrap(gMenu.formationCursor, count);
  if (Pressed(INPUT_LEFT)) {
    gMenu.formationCursor = Wrap(gMenu.formationCursor - 1, count);
    // The sign gives the scroll direction for the formation picture.
    gMenu.formationScroll = -1.0f;
    PlaySe(SE_CURSOR);
    ReloadFormationPictures(gMenu.formationChoices[gMenu.formationCursor]);
  }
  if (Pressed(INPUT_RIGHT)) {
    gMenu.formationCursor = Wrap(gMenu.formationCursor + 1, count);
    gMenu.formationScroll = 1.0f;
    PlaySe(SE_CURSOR);
    ReloadFormationPictures(gMenu.formationChoices[gMenu.formationCursor]);
  }
  if (Pressed(INPUT_ACCEPT)) {
    const int letter = gMenu.settingsCursor - SETTINGS_FORMATION_A;
    // The letter is range-checked before the formations array is written.
    if (letter >= 0 && letter < 3) gRunSettings.formations[letter] = gMenu.formationChoices[gMenu.formationCursor];
    ReturnToSettings(SE_DECIDE);
  } else if (Pressed(INPUT_CANCEL)) {
    ReturnToSettings(SE_CANCEL);
  }
}

void UpdateDeletePage() {
  if (Pressed(INPUT_LEFT) && gMenu.deleteChoice != 0) {
    gMenu.deleteChoice = 0;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT) && gMenu.deleteChoice != 1) {
    gMenu.deleteChoice = 1;
    PlaySe(SE_CURSOR);
  }
  const bool accept = Pressed(INPUT_ACCEPT) && gMenu.deleteChoice != -1;
  // Choice 0, the left option, deletes.
  if (accept && gMenu.deleteChoice == 0) {
    // Only the used flag goes: the entry keeps its name and values in the file.
    if (IsConquest()) {
      // The file is written even when no entry was found to clear.
      if (ConquestSave* save = ChosenSave()) save->used = 0;
      SaveConquestSaves();
      SetMenuState(MENU_CONQUEST_SAVES);
      AnnounceConquestSavePage();
    } else {
      if (SettingSlot* slot = ChosenSlot()) slot->used = 0;
      SaveSettingSlots();
      SetMenuState(MENU_SLOT_LIST);
      AnnounceSlotPage();
    }
    PlaySe(SE_ERROR);
  } else if (accept || Pressed(INPUT_CANCEL)) {
    ReturnToSettings(SE_CANCEL);
  }
}

void UpdateConquestStagePage() {
  const int rows = ConquestStageRows();
  if (rows > 0 && Pressed(INPUT_UP)) {
    gMenu.replayStageCursor = Wrap(gMenu.replayStageCursor - 1, rows);
    PlaySe(SE_CURSOR);
  }
  if (rows > 0 && Pressed(INPUT_DOWN)) {
    gMenu.replayStageCursor = Wrap(gMenu.replayStageCursor + 1, rows);
    PlaySe(SE_CURSOR);
  }
  if (rows > 0 && Pressed(INPUT_ACCEPT)) {
    // Rewraps the cursor, since the cursor set from startStage - 1 may lie outside the reached
    // rows.
    gMenu.replayStageCursor = Wrap(gMenu.replayStageCursor, rows);
    MarkConquestSaveLastUsed(gMenu.saveCursor);
    // Row 0 starts stage 1.
    gRunSettings.startStage = gMenu.replayStageCursor + 1;
    StartMenuLeave(MENU_TARGET_RUN);
  } else if (Pressed(INPUT_CANCEL)) {
    ReturnToSettings(SE_CANCEL);
  }
}
