// Where the texture names a model gives may lead. A name comes from the
// model file, so it is resolved against the model's folder and may reach no
// further than the folders the game reads its data from: a model must not
// make the game open any file of the system, by its letters or through a
// link it meets on the way.
#pragma once

#include <string>
#include <vector>

#include "platform/file_access.h"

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
  // A file of the file system lies there (else only an archive can serve
  // the name), and which file it is.
  bool loose = false;
  FileIdentity identity;
};

// Why a name is refused, as the player is told it after "names N
// picture(s) ": a name that leads out of the folders above.
constexpr char TEXTURE_OUTSIDE_DATA[] = "outside the game's data folders";

// Where texture `name` of the model at `modelPath` leads: the name as it
// stands beside the model, or, when it has "." or ".." components, the full
// path they lead to. A NUL ends the name. False, with why in `refusal`, when
// the name is absolute, starts with a drive, or leads out of the folders
// above, by its letters or by where the file it names really lies (the
// folders' real places count, so a data folder linked to another disk is
// still inside); and when where it leads cannot be told (a real path too
// long for the system, a folder on the way that cannot be searched, links
// without end): only a name that leads to nothing at all may be an
// archive's entry.
bool ResolveTexturePath(const std::wstring& modelPath, const std::wstring& name, TexturePlace* place,
                        std::string* refusal);

// Whether `file`, opened by the place's path, is the file checked there: a
// plain file must be that very file (a link changed between the check and
// the open, or a file that appeared where none lay, is refused); an
// archive's entry holds what the archive was made with. False, with why.
bool IsTheCheckedFile(const TexturePlace& place, const AssetFile& file, std::string* refusal);
