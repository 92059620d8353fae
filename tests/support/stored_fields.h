// Field-by-field checks of a stored file's bytes: each field names its
// offset and the little-endian bytes it must hold there, so a value written
// into the wrong field, at the wrong offset or in the wrong width shows by
// the field's name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct StoredField {
  std::string name;
  size_t offset;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Le32(int64_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

inline std::vector<uint8_t> Le16(int32_t value) {
  const uint16_t v = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

// int32 values one after another, as arrays of int32 are stored.
inline std::vector<uint8_t> Le32s(std::initializer_list<int64_t> values) {
  std::vector<uint8_t> bytes;
  for (int64_t value : values) {
    const std::vector<uint8_t> one = Le32(value);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

inline std::vector<uint8_t> Zeros(size_t count) { return std::vector<uint8_t>(count, 0); }

// Each field's bytes at its offset of `file` (which must reach that far).
inline void ExpectFields(const std::vector<uint8_t>& file, const std::vector<StoredField>& fields,
                         const std::string& where = "") {
  for (const StoredField& field : fields) {
    const std::string label = where + field.name + " at " + std::to_string(field.offset);
    if (field.offset + field.bytes.size() > file.size()) {
      ADD_FAILURE() << label << ": the file ends at " << file.size();
      continue;
    }
    const std::vector<uint8_t> stored(file.begin() + static_cast<std::ptrdiff_t>(field.offset),
                                      file.begin() + static_cast<std::ptrdiff_t>(field.offset + field.bytes.size()));
    EXPECT_EQ(stored, field.bytes) << label;
  }
}

// The 56-byte start and result record of one stage slot, field by field, at
// `offset`: 13 int32 values (start lives, start Rbits, start extend index,
// previous stage score, score, max chain, small, big and burst stars, hypers
// used, bosses without hyper, misses, hypers broken; those not given are 0),
// then the cleared byte and three zero bytes.
inline std::vector<StoredField> StageRecordFields(const std::string& slot, size_t offset,
                                                  std::initializer_list<int64_t> values, uint8_t cleared) {
  static const char* const kNames[13] = {"start lives",  "start Rbits", "start extend index",   "previous stage score",
                                         "score",        "max chain",   "small stars",          "big stars",
                                         "burst stars",  "hypers used", "bosses without hyper", "misses",
                                         "hypers broken"};
  const std::vector<int64_t> given(values);
  std::vector<StoredField> fields;
  for (size_t i = 0; i < 13; ++i) {
    fields.push_back({slot + " " + kNames[i], offset + 4 * i, Le32(i < given.size() ? given[i] : 0)});
  }
  fields.push_back({slot + " cleared and padding", offset + 52, {cleared, 0, 0, 0}});
  return fields;
}

// ---- "game.sys" -----------------------------------------------------------

// `size` bytes, 1 at the given indexes.
inline std::vector<uint8_t> Flags(size_t size, std::initializer_list<size_t> set) {
  std::vector<uint8_t> bytes(size, 0);
  for (size_t i : set) bytes[i] = 1;
  return bytes;
}

// The reserved bytes of SystemFileWithEveryField: 0x40 + index.
inline std::vector<uint8_t> SystemReservedPattern() {
  std::vector<uint8_t> bytes(40);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x40 + i);
  return bytes;
}

// Its owned flags: formations 1, 2, 4, 6, 9 (the free ones), 3 and 12, and 27 with a flag of 2.
inline std::vector<uint8_t> SystemOwnedPattern() {
  std::vector<uint8_t> bytes = Flags(50, {1, 2, 3, 4, 6, 9, 12});
  bytes[27] = 2;
  return bytes;
}

// Trophy flags at id * 4 + difficulty: 9 on Normal, 20 on Super, 35 on Easy.
constexpr size_t kSystemTrophies[] = {9 * 4 + 1, 20 * 4 + 3, 35 * 4 + 0};

// A "game.sys" with a value in every field that differs from its default:
// the reserved and owned patterns above, the trophies of kSystemTrophies
// earned and announced, 4321 R-points, the transfer flag as given, Maniac
// unlocked, and padding bytes the game writes back as zeros.
inline std::vector<uint8_t> SystemFileWithEveryField(uint8_t transferred) {
  std::vector<uint8_t> file = SystemReservedPattern();
  const std::vector<uint8_t> owned = SystemOwnedPattern();
  file.insert(file.end(), owned.begin(), owned.end());
  file.resize(500, 0);
  for (size_t at : kSystemTrophies) {
    file[90 + at] = 1;
    file[290 + at] = 1;
  }
  file[490] = file[491] = 0xEE;
  const std::vector<uint8_t> points = Le32(4321);
  std::copy(points.begin(), points.end(), file.begin() + 492);
  file[496] = transferred;
  file[497] = 1;
  file[498] = file[499] = 0xEE;
  return file;
}

// Every field of such a file as the game writes it back: `owned` flags,
// `trophies` (id * 4 + difficulty) earned and announced, `rPoints`, the
// transfer flag, Maniac unlocked, the reserved bytes as read and zero padding.
inline std::vector<StoredField> SystemFileFields(const std::vector<uint8_t>& owned, const std::vector<size_t>& trophies,
                                                 int32_t rPoints, uint8_t transferred) {
  std::vector<uint8_t> flags(200, 0);
  for (size_t at : trophies) flags[at] = 1;
  return {
      {"reserved", 0, SystemReservedPattern()},   {"owned formations", 40, owned}, {"trophies earned", 90, flags},
      {"trophies announced", 290, flags},         {"padding", 490, {0, 0}},        {"R-points", 492, Le32(rPoints)},
      {"points transferred", 496, {transferred}}, {"Maniac unlocked", 497, {1}},   {"padding", 498, {0, 0}},
  };
}
