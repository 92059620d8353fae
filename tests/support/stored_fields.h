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
