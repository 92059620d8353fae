// A read-only view of a constant table's rows: what a record holds to point
// at a list of rows of any length defined beside it, e.g. one stage's
// pictures or sound effects. Made from a whole array; empty by default.
#pragma once

#include <cstddef>

template <typename Row>
struct RowList {
  const Row* rows = nullptr;
  int count = 0;

  constexpr RowList() = default;
  // Not explicit: a record's initialiser names the table itself.
  template <size_t N>
  constexpr RowList(const Row (&array)[N]) : rows(array), count(static_cast<int>(N)) {}

  constexpr const Row* begin() const { return rows; }
  constexpr const Row* end() const { return rows + count; }
  constexpr bool empty() const { return count == 0; }
};
