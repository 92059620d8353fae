// Start-up and shutdown of the archive layer, called by the kit.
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
