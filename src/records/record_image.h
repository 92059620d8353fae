// Byte images of the stored records. The in-memory records carry every
// padding byte as a named field and their sizes are pinned to the stored
// layouts, so on a little-endian host a record and its stored bytes are the
// same image; only the padding is zeroed on the way out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "stored records are little-endian images of the in-memory records");

template <class Record>
void AppendRecordImage(const Record& record, std::vector<uint8_t>* out) {
  static_assert(std::is_trivially_copyable<Record>::value, "plain records only");
  size_t at = out->size();
  out->resize(at + sizeof(Record));
  std::memcpy(out->data() + at, &record, sizeof(Record));
}

// Reads the bytes there are over the record: a short image replaces only the
// bytes it has, the rest keep their earlier values.
template <class Record>
void OverlayRecordImage(const uint8_t* bytes, size_t size, Record* record) {
  static_assert(std::is_trivially_copyable<Record>::value, "plain records only");
  size_t count = size < sizeof(Record) ? size : sizeof(Record);
  if (count > 0) std::memcpy(record, bytes, count);
}

template <size_t N>
void ZeroPadding(uint8_t (&padding)[N]) {
  std::memset(padding, 0, N);
}
