/*
 * Pins down how Table numbers, stores, compares and checks its rows, with plain tests on values
 * and death tests on the abort messages.
 */
#include "shell/table.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vaultmire::Table;

TEST(Table, RowsRunFromOneAndRowZeroStaysInStorage) {
  Table<int, 3> t{10, 20, 30};
  EXPECT_EQ(t[1], 10);
  EXPECT_EQ(t[3], 30);
  EXPECT_EQ(std::vector<int>(t.begin(), t.end()), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(t.storage(), (std::array<int, 4>{0, 10, 20, 30})) << "laid out as the N + 1 array it replaces";
  t.fill(7);
  EXPECT_EQ(t.storage(), (std::array<int, 4>{0, 7, 7, 7})) << "fill leaves row 0 alone";
  EXPECT_FALSE(t.has_row(0));
  EXPECT_TRUE(t.has_row(3));
  EXPECT_FALSE(t.has_row(4));
}

TEST(Table, ARowZeroTableHasARealRowZero) {
  Table<int, 2, 0> t{5, 6, 7};
  EXPECT_EQ(t[0], 5);
  EXPECT_EQ(std::accumulate(t.begin(), t.end(), 0), 18) << "iteration includes row 0";
  EXPECT_TRUE(t.has_row(0));
}

TEST(Table, NestedTablesTakeNestedRows) {
  constexpr Table<Table<int, 2>, 2, 0> t{{1, 2}, {3, 4}, {5, 6}};
  // The static_assert makes the build fail if nested indexing stops working in a constant
  // expression.
  static_assert(t[2][1] == 5);
  EXPECT_EQ(t[0][2], 2);
  EXPECT_EQ(t, (Table<Table<int, 2>, 2, 0>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_NE(t, (Table<Table<int, 2>, 2, 0>{{1, 2}, {3, 4}, {5, 0}}));
}

TEST(TableDeathTest, AnIndexOutsideTheRowsAbortsNamingIndexAndRange) {
  if (!vaultmire::kCheckedTables) GTEST_SKIP() << "unchecked in a release build";
  Table<int, 5> paintings{};
  Table<int, 8, 0> actions{};
  EXPECT_DEATH(paintings[0], "table index 0 outside rows 1\\.\\.5");
  EXPECT_DEATH(paintings[6], "table index 6 outside rows 1\\.\\.5");
  // The message must show -1, so the index has to stay signed until it is printed.
  EXPECT_DEATH(actions[-1], "table index -1 outside rows 0\\.\\.8");
}

// There is no kCheckedTables skip here: the length check is expected to abort in unchecked builds
// too. Rows 1..2 take two values, so three abort.
TEST(TableDeathTest, ARowListOfTheWrongLengthAborts) {
  EXPECT_DEATH((Table<int, 2>{0, 1, 2}), "table of rows 1\\.\\.2 given 3 rows");
}

}  // namespace
