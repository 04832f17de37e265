// The game's fixed tables, indexed by int from 1 like its rules.
//
// Table<T, N> has rows 1..N. Its storage keeps a row 0 that holds nothing, so
// a table is laid out (and hashed by the state digest) as the plain array of
// N + 1 rows it replaces. A table whose row 0 means something (the global
// actions, the hum of no floor) is Table<T, N, 0>, rows 0..N.
//
// In a build without NDEBUG, the sanitized test build, an index outside the
// rows aborts with the index and the range; in a release build the access is
// a plain array access.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace vaultmire {

#ifdef NDEBUG
inline constexpr bool kCheckedTables = false;
#else
inline constexpr bool kCheckedTables = true;
#endif

namespace table_detail {

[[noreturn]] inline void index_outside(int index, int first, int last) {
  std::fprintf(stderr, "table index %d outside rows %d..%d\n", index, first, last);
  std::abort();
}

[[noreturn]] inline void wrong_row_count(std::size_t given, int first, int last) {
  std::fprintf(stderr, "table of rows %d..%d given %zu rows\n", first, last, given);
  std::abort();
}

}  // namespace table_detail

template <typename T, int Last, int First = 1>
class Table {
  static_assert(First == 0 || First == 1, "a table starts at row 0 or row 1");
  static_assert(Last >= First);

 public:
  using Storage = std::array<T, Last + 1>;
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  constexpr Table() = default;
  // Every row from First to Last, in order; nothing else is accepted.
  constexpr Table(std::initializer_list<T> rows) {
    if (rows.size() != static_cast<std::size_t>(Last - First + 1)) table_detail::wrong_row_count(rows.size(), First, Last);
    std::copy(rows.begin(), rows.end(), begin());
  }

  static constexpr bool has_row(int i) { return i >= First && i <= Last; }

  constexpr T& operator[](int i) {
    check(i);
    return rows_[static_cast<std::size_t>(i)];
  }
  constexpr const T& operator[](int i) const {
    check(i);
    return rows_[static_cast<std::size_t>(i)];
  }
  // An index is an int, as in the rules.
  void operator[](std::size_t) const = delete;

  // Rows First..Last.
  constexpr T* begin() { return rows_.data() + First; }
  constexpr T* end() { return rows_.data() + Last + 1; }
  constexpr const T* begin() const { return rows_.data() + First; }
  constexpr const T* end() const { return rows_.data() + Last + 1; }

  constexpr void fill(const T& value) { std::fill(begin(), end(), value); }

  // All of the storage, the empty row 0 of a 1-based table included: the
  // bytes the state digest hashes.
  constexpr const Storage& storage() const { return rows_; }

  bool operator==(const Table&) const = default;

 private:
  static constexpr void check(int i) {
    if constexpr (kCheckedTables) {
      if (!has_row(i)) table_detail::index_outside(i, First, Last);
    }
  }

  Storage rows_{};
};

}  // namespace vaultmire
