/*
 * Supplies the comparisons and sort keys behind the list sorts. Each comparison first sorts a text
 * into a kind, such as address, number or plain text, and orders different kinds by rank; only two
 * texts of the same kind are compared by value. Results are -1, 0 or 1. Grid cells have two routes
 * to the same order, a direct comparison and a prepared key, so a change to the ranking must be
 * made in both.
 */
#include "storage/sort_orders.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "storage/custom_columns.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo::sorting {

namespace {

template <class T>
int three_way(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

struct Address {
    int family_rank = 2;  // 0 IPv4, 1 IPv6, 2 not an address
    std::array<unsigned char, 16> bytes{};
};

Address read_address(std::string_view text)
{
    Address a;
    if (text.empty() || text.size() > 45 || text.find('\0') != std::string_view::npos)
        return a;
    std::string s(text);
    if (s.find(':') != std::string::npos) {
        if (inet_pton(AF_INET6, s.c_str(), a.bytes.data()) == 1)
            a.family_rank = 1;
    } else if (inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) {
        a.family_rank = 0;
    }
    return a;
}

std::optional<std::uint32_t> grid_number(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps v small enough for the next multiplication, however long
        // the text. 4294967295 passes; 4294967296 is treated as text.
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

}  // namespace

int compare_text_ignoring_ascii_case(std::string_view a, std::string_view b) { return text::ascii_icompare(a, b); }

int compare_addresses(std::string_view a, std::string_view b)
{
    auto x = read_address(a);
    auto y = read_address(b);
    if (x.family_rank != y.family_rank)
        return three_way(x.family_rank, y.family_rank);
    if (x.family_rank == 2)
        return compare_text_ignoring_ascii_case(a, b);
    std::size_t n = x.family_rank == 0 ? 4 : 16;
    int c = std::memcmp(x.bytes.data(), y.bytes.data(), n);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// "443, 80" gives 443, while "80/tcp" and an empty text give 65535 and so share the key of the
// real port 65535.
std::uint16_t first_port_key(std::string_view ports)
{
    auto piece = text::trim(ports.substr(0, ports.find(',')));
    std::string_view p = piece;
    if (!p.empty() && p.front() == '+')
        p.remove_prefix(1);
    if (p.empty())
        return 65535;
    unsigned v = 0;
    for (char c : p) {
        if (c < '0' || c > '9')
            return 65535;
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > 65535)
            return 65535;
    }
    return static_cast<std::uint16_t>(v);
}

int compare_custom_values(std::string_view a, std::string_view b)
{
    auto x = parse_decimal_number(text::trim(a));
    auto y = parse_decimal_number(text::trim(b));
    if (x && y) {
        if (*x != *y)
            return *x < *y ? -1 : 1;
        // -0 and +0 are equal under !=, so the sign decides; other equal values have the same sign
        // and give 0.
        return three_way(!std::signbit(*x), !std::signbit(*y));  // -0 before +0
    }
    if (x || y)
        return x ? -1 : 1;
    return compare_text_ignoring_ascii_case(a, b);
}

int compare_grid_cells(std::string_view a, std::string_view b)
{
    auto x = grid_number(a);
    auto y = grid_number(b);
    if (x && y)
        return three_way(*x, *y);
    std::string la = x ? std::string() : text::unicode_lower(a);
    std::string lb = y ? std::string() : text::unicode_lower(b);
    // Rank: 0 texts before ":", 1 numbers, 2 texts from ":" on.
    auto rank = [](bool number, const std::string& lower) { return number ? 1 : (lower < ":" ? 0 : 2); };
    int ra = rank(x.has_value(), la);
    int rb = rank(y.has_value(), lb);
    if (ra != rb)
        return three_way(ra, rb);
    // Only two texts get this far: two numbers returned above, and a number next to a text differs
    // in rank.
    int c = la.compare(lb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

GridCellKey grid_cell_key(std::string_view cell)
{
    GridCellKey key;
    if (auto n = grid_number(cell)) {
        key.number = *n;
        key.rank = 1;
        return key;
    }
    // For numbers lower stays empty, which is harmless because equal ranks of 1 are compared by
    // number alone.
    key.lower = text::unicode_lower(cell);
    key.rank = key.lower < ":" ? 0 : 2;
    return key;
}

int compare_grid_cell_keys(const GridCellKey& a, const GridCellKey& b)
{
    if (a.rank != b.rank)
        return three_way(a.rank, b.rank);
    if (a.rank == 1)
        return three_way(a.number, b.number);
    int c = a.lower.compare(b.lower);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace pelvo::sorting
