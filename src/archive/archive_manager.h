// Start-up and shutdown of the archive layer, called by the kit through the
// steps InstallArchiveAccessHooks gives it.
#pragma once

// 0, or -1 when already initialised.
int InitArchiveManager();
// 0, or -1 when not initialised.
int TermArchiveManager();

// The kit's start-up step: InitArchiveManager, InstallFileAccessTable(null),
// and the working folder saved through the table's slot 8.
void StartArchiveAccess();
// The kit's shutdown step: the saved working folder restored through slot 7,
// then TermArchiveManager.
void StopArchiveAccess();
// Gives the kit StartArchiveAccess and StopArchiveAccess as its archive
// steps, and the platform the archive reader of asset files
// (InstallArchiveFileReads); called before the kit starts.
void InstallArchiveAccessHooks();

// 0 when the archive file at `path` opens with the key set for the game and
// its directory reads whole; -1 when it is missing, cut short or damaged.
int CheckArchiveFile(const wchar_t* path);
