// Reading a BMP file no further than its header says its picture goes: the
// header first, judged, then only the bytes the picture takes (its masks,
// palette and pixel rows); bytes past them are never read, as a BMP reader
// ignores them. A picture file padded to gigabytes costs what its picture does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/file_access.h"

// The most bytes a BMP file whose picture decodes to `decodedBytes` can need
// read: its largest header, masks and palette, the gap its header may leave
// before the pixels, and pixel data as long as the picture decodes to, with
// a run-length stream's row codes. An archive entry that must be unpacked
// whole past this holds more than its picture.
uint64_t MostBmpFileBytes(uint64_t decodedBytes);
// The same for any picture the game can decode (4096 pixels a side).
uint64_t MostPictureFileBytes();

// Reads the head of the BMP file `file` (the first BMP_HEAD_BYTES, or all of
// a shorter file) into `bytes` and judges it. False, with what is wrong in
// a few words, when its picture cannot be decoded or the file cannot be read.
bool ReadPictureHead(AssetFile& file, std::vector<uint8_t>* bytes, BmpLayout* layout, std::string* problem);
// Reads on from the head to the picture's extent; false ("cut short") when
// the file ends or fails first.
bool ReadPictureRest(AssetFile& file, const BmpLayout& layout, std::vector<uint8_t>* bytes, std::string* problem);
// Both, for the picture file at `gamePath`: its bytes as far as its picture
// goes. False, with why, when it cannot be opened, judged or read.
bool ReadPictureFile(const std::wstring& gamePath, std::vector<uint8_t>* bytes, std::string* problem);
