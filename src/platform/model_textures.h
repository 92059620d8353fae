// Where the texture names a model gives may lead. A name comes from the
// model file, so it is resolved against the model's folder and may reach no
// further than the folders the game reads its data from: a model must not
// make the game open any file of the system.
#pragma once

#include <string>
#include <vector>

// The folders (game paths such as ".\model") that texture names may lead
// into; with none set, a model's own folder and the folders below it.
void SetTextureFolders(const std::vector<std::wstring>& folders);

// The game path to read texture `name` of the model at `modelPath` from:
// the name as it stands beside the model, or, when it has "." or ".."
// components, the full path they lead to. False when the name is absolute,
// starts with a drive, or leads out of the folders above.
bool ResolveTexturePath(const std::wstring& modelPath, const std::wstring& name, std::wstring* path);
