// Checks of the meshes in a .x model file before the importer library reads
// it: the library reads a vertex for every index a face names without asking
// whether the mesh declares that vertex, so a face naming one it does not
// declare makes it read outside its lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// True when every mesh of a text-form file (header included) can be read
// whole and each of its faces, and each face of its normals, names only items
// the mesh declares, with no count written negative. False otherwise.
bool TextMeshesFit(const std::vector<uint8_t>& bytes);

// The same for the binary token form; `floatSize` is 4 or 8 as the header says.
bool BinaryMeshesFit(const std::vector<uint8_t>& bytes, size_t floatSize);
