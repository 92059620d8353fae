// The compressed forms of .x model files ("tzip", "bzip"), unpacked the way
// the importer library unpacks them, so the checks of the plain forms can
// look at what the library will read.
#pragma once

#include <cstdint>
#include <vector>

// The plain file the library would read from `bytes` (a header naming the
// text or binary form, then the unpacked stream) in `plain`. False when the
// library would refuse the file, or would set aside more room for the
// unpacked stream than any model needs.
bool UnpackCompressedModel(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* plain);
