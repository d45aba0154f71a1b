// The list comparisons: specified example orders, and a total order over a
// mix of kinds (no cycles, so sorting is well defined).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "storage/sort_orders.h"

using namespace pelvo;
using Rows = std::vector<std::string>;
using Compare = std::function<int(std::string_view, std::string_view)>;

namespace {

// The list is taken by value, so a test can pass a braced list and gets a new one back. Texts that
// compare as 0 keep their input order, because the sort is stable.
Rows sorted(Rows v, const Compare& cmp)
{
    // std::stable_sort wants a strict "less than", so only a negative result counts and a tie is
    // not less in either direction.
    std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return cmp(a, b) < 0; });
    return v;
}

// Antisymmetry and transitivity over every pair and triple of the mix.
void expect_total_order(const Rows& mix, const Compare& cmp)
{
    for (const auto& a : mix)
        for (const auto& b : mix) {
            // The results must be exact negatives, not just opposite signs: 2 one way and -1 the
            // other would fail. The loops also pair each text with itself, which forces 0 there.
            EXPECT_EQ(cmp(a, b), -cmp(b, a)) << a << " / " << b;
            for (const auto& c : mix) {
                if (cmp(a, b) < 0 && cmp(b, c) < 0) {
                    EXPECT_LT(cmp(a, c), 0) << a << " < " << b << " < " << c;
                }
            }
        }
}

}  // namespace

TEST(SortOrders, Addresses)
{
    EXPECT_EQ(sorted({"::1", "10.0.0.10", "10.0.0.9", "db-host", "2001:db8::1"}, sorting::compare_addresses),
              (Rows{"10.0.0.9", "10.0.0.10", "::1", "2001:db8::1", "db-host"}));
    expect_total_order({"10.0.0.9", "10.0.0.10", "::1", "1.0.0.1", "10.0.0.10x", "9", "A", "a", " 10.0.0.1", ""},
                       sorting::compare_addresses);
}

TEST(SortOrders, FirstPort)
{
    struct Case {
        const char* ports;
        unsigned key;
    };
    // Only the first entry decides: " , 22" has an empty one, so the later 22 does not help. An
    // entry that is no number, or is above 65535, gets 65535, the highest key in the table.
    const Case cases[] = {{"8080, 22", 8080}, {"443", 443}, {" , 22", 65535}, {"+22", 22},
                          {"", 65535},        {"+", 65535}, {"70000", 65535}, {"ssh", 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ports);
        EXPECT_EQ(sorting::first_port_key(c.ports), c.key);
    }
}

TEST(SortOrders, CustomValues)
{
    EXPECT_EQ(sorted({"10", "9.5", "", "abc"}, sorting::compare_custom_values), (Rows{"9.5", "10", "", "abc"}));
    // Both are zero as numbers, so something beyond the value must separate them.
    EXPECT_LT(sorting::compare_custom_values("-0", "0"), 0);
    expect_total_order({"10", "9.5", "", "abc", "ABC", " 7 ", "-0", "0", "1e999", "x1", "1,5"},
                       sorting::compare_custom_values);
}

TEST(SortOrders, GridCells)
{
    EXPECT_EQ(sorted({"10", "9", "+8"}, sorting::compare_grid_cells), (Rows{"+8", "9", "10"}));
    EXPECT_EQ(sorted({"10", "-5", "abc"}, sorting::compare_grid_cells), (Rows{"-5", "10", "abc"}));
    EXPECT_EQ(sorted({"5", "4294967296"}, sorting::compare_grid_cells), (Rows{"4294967296", "5"}));
    // By bytes 'B' (0x42) would come before 'a' (0x61), so the order has to ignore case.
    EXPECT_EQ(sorted({"Beta", "alpha"}, sorting::compare_grid_cells), (Rows{"alpha", "Beta"}));
    EXPECT_EQ(sorted({"x", "", "1"}, sorting::compare_grid_cells), (Rows{"", "1", "x"}));
    // The mix that makes "numbers if both, else text" cyclic: 9 < 10 < 1a < 9.
    expect_total_order({"9", "10", "1a", "-5", "abc", "ABC", "", "4294967296", "+8", "Ärger", ":", "0"},
                       sorting::compare_grid_cells);
}

TEST(SortOrders, GridCellKeysOrderAsTheCellsDo)
{
    const std::vector<std::string> cells{"9",  "10", "1a", "-5", "abc", "ABC", "",  "4294967296",
                                         "+8", "Ärger", ":", "0", "Zeta", "ärger", "+", "007"};
    for (const auto& a : cells)
        for (const auto& b : cells) {
            SCOPED_TRACE(a + " / " + b);
            EXPECT_EQ(sorting::compare_grid_cell_keys(sorting::grid_cell_key(a), sorting::grid_cell_key(b)),
                      sorting::compare_grid_cells(a, b));
        }
}
