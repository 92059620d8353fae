// Where the texture names a model gives may lead. A name comes from the
// model file, so it is resolved against the model's folder and may reach no
// further than the folders the game reads its data from: a model must not
// make the game open any file of the system, by its letters or through a
// link it meets on the way.
#pragma once

#include <string>
#include <vector>

// The folders (game paths such as ".\model") that texture names may lead
// into; with none set, a model's own folder and the folders below it.
void SetTextureFolders(const std::vector<std::wstring>& folders);

// Where a texture name leads.
struct TexturePlace {
  std::wstring path;  // the game path to read the picture from
  // The same for every name that leads to one file, however it is spelt:
  // the file's real path, or, for a file that lies in no folder (an
  // archive's entry), its full game path as the archives compare it.
  std::string file;
};

// Where texture `name` of the model at `modelPath` leads: the name as it
// stands beside the model, or, when it has "." or ".." components, the full
// path they lead to. A NUL ends the name. False when the name is absolute,
// starts with a drive, or leads out of the folders above, by its letters or
// by where the file it names really lies (the folders' real places count,
// so a data folder linked to another disk is still inside).
bool ResolveTexturePath(const std::wstring& modelPath, const std::wstring& name, TexturePlace* place);
