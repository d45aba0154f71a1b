/*
 * Checks how grid rows are ordered and how the underlying kind of merge sort behaves. A header
 * choice is turned into a column and a direction, which sort_grid_rows applies to the cells,
 * comparing them as numbers or as text and settling ties by id. Since that mix can contradict
 * itself, one test checks that no row is lost, and the merge sort is tested alone for order and
 * stability.
 */
#include <gtest/gtest.h>

#include <random>

#include "main/tables/grid_rows.h"
#include "main/tables/grid_sort.h"
#include "main/tables/merge_sort.h"

using namespace pelvo;

namespace {

QList<GridRow> rows_of(std::initializer_list<std::pair<int, std::vector<std::string>>> list)
{
    QList<GridRow> rows;
    for (const auto& [id, cells] : list)
        rows.append(grid_row(id, cells));
    return rows;
}

std::vector<int> ids(const QList<GridRow>& rows)
{
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(static_cast<int>(r.id));
    return out;
}

}  // namespace

TEST(GridSort, OrdersByColumnNumbersTextsAndIds)
{
    struct Case {
        const char* name;
        QList<GridRow> rows;
        std::int64_t choice;  // as the grid header holds it
        std::vector<int> expected;
    };
    // Text order follows character codes: 4294967296 is one past the 32-bit maximum, so it sorts
    // as text before 5, and ä comes after z. Choice 8 is column 4 ascending, a cell the second row
    // lacks. Ties keep ascending ids even in a descending sort, so that result is not simply the
    // ascending list reversed.
    const Case cases[] = {
        {"unsigned numbers compare numerically", rows_of({{1, {"10"}}, {2, {"9"}}, {3, {"+8"}}}), 0, {3, 2, 1}},
        {"a negative number is text", rows_of({{1, {"10"}}, {2, {"-5"}}, {3, {"abc"}}}), 0, {2, 1, 3}},
        {"above 32 bits is text", rows_of({{1, {"4294967296"}}, {2, {"5"}}}), 0, {1, 2}},
        {"32-bit maximum is a number", rows_of({{1, {"4294967295"}}, {2, {"5"}}}), 0, {2, 1}},
        {"case ignored", rows_of({{1, {"Beta"}}, {2, {"alpha"}}}), 0, {2, 1}},
        {"ties by id ascending", rows_of({{7, {"x"}}, {3, {"X"}}}), 0, {3, 7}},
        {"ties by id also descending", rows_of({{7, {"x"}}, {3, {"X"}}}), 1, {3, 7}},
        {"descending reverses", rows_of({{1, {"a"}}, {2, {"b"}}, {3, {"c"}}}), 1, {3, 2, 1}},
        {"missing cell is empty and first", rows_of({{1, {"a", "b", "c", "d", "z"}}, {2, {"a", "b"}}}), 8, {2, 1}},
        {"second column", rows_of({{1, {"a", "2"}}, {2, {"b", "1"}}}), 2, {2, 1}},
        {"unicode lower case", rows_of({{1, {"Ärger"}}, {2, {"zebra"}}, {3, {"äpfel"}}}), 0, {2, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = grid_sort_key(c.choice);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(ids(sort_grid_rows(c.rows, *key)), c.expected);
    }
}

TEST(GridSort, HeaderChoicesAndKeysMapBothWays)
{
    struct Case {
        std::int64_t choice;
        std::optional<GridSortKey> key;
    };
    // A choice is twice the column, plus one for descending: 5 is column 2 descending. Column 8 is
    // the last, so 17 is the highest choice and 18 gives no key.
    const Case cases[] = {
        {0, GridSortKey{0, false}}, {1, GridSortKey{0, true}}, {5, GridSortKey{2, true}},
        {17, GridSortKey{8, true}}, {18, std::nullopt},        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(grid_sort_key(c.choice), c.key);
        if (c.key) {
            EXPECT_EQ(grid_sort_choice(*c.key), c.choice);
        }
    }
}

TEST(GridSort, IdsBeyondThirtyTwoBitsClamp)
{
    EXPECT_EQ(clamp_row_id(5'000'000'000LL), 2147483647);
    // An id below the range also goes to the maximum, not to the minimum.
    EXPECT_EQ(clamp_row_id(-5'000'000'000LL), 2147483647);
    EXPECT_EQ(clamp_row_id(-4), -4);
}

// Numbers against texts is not a consistent order (9 < 10 as numbers, "10" <
// "1a" < "9" as texts); the sort must still finish with every row kept.
TEST(GridSort, InconsistentCellsKeepEveryRow)
{
    // The fixed seed makes the same rows in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const char* pool[] = {"9", "10", "1a", "+8", "", "abc", "100", "1", "-3"};
    QList<GridRow> rows;
    for (int i = 0; i < 500; ++i)
        rows.append(grid_row(i, {pool[rng() % std::size(pool)]}));
    auto sorted = sort_grid_rows(rows, GridSortKey{0, false});
    ASSERT_EQ(sorted.size(), rows.size());
    auto a = ids(sorted);
    std::sort(a.begin(), a.end());
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(a[static_cast<std::size_t>(i)], i);
}

TEST(MergeSort, StableAndCompleteForAnySize)
{
    for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 16u, 33u}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<int, std::size_t>> v;
        // Keys run over 0 to 2 only, so the larger sizes hold many ties. The second member records
        // the starting place, which a stable sort must keep ascending among equal keys.
        for (std::size_t i = 0; i < n; ++i)
            v.emplace_back(static_cast<int>((n - i) % 3), i);
        merge_sort_stable(v, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < v.size(); ++i) {
            ASSERT_LE(v[i - 1].first, v[i].first);
            if (v[i - 1].first == v[i].first) {
                EXPECT_LT(v[i - 1].second, v[i].second);
            }
        }
        EXPECT_EQ(v.size(), n);
    }
}
