#include "table_import/table_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "storage/text.h"

namespace pelvo {

std::string number_text(double value)
{
    if (value == 0)
        return "0";
    // Fixed notation with the fewest digits that round-trip; the largest
    // double needs 309 integer digits.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{})
        return {};
    return std::string(buf, end);
}

std::optional<std::string> stored_number_text(std::string_view stored)
{
    std::string_view s = stored;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return number_text(v);
}

namespace {

// ASCII-folded hashing and equality, for a set of names compared without
// regard to case: hashed a block at a time, so a long name costs one pass.
struct FoldedHash {
    std::size_t operator()(std::string_view s) const
    {
        constexpr std::size_t kBlock = 4096;
        char folded[kBlock];
        std::size_t h = s.size();
        for (std::size_t at = 0; at < s.size(); at += kBlock) {
            const std::size_t n = std::min(kBlock, s.size() - at);
            std::size_t i = 0;
            // Eight bytes a step: the high bit of each byte of `upper` marks
            // an A to Z, and moved down to 0x20 it makes the letter small.
            for (; i + 8 <= n; i += 8) {
                std::uint64_t w = 0;
                std::memcpy(&w, s.data() + at + i, 8);
                const std::uint64_t low = w & 0x7f7f7f7f7f7f7f7full;
                const std::uint64_t from_a = low + 0x3f3f3f3f3f3f3f3full;
                const std::uint64_t past_z = low + 0x2525252525252525ull;
                const std::uint64_t upper = from_a & ~past_z & ~w & 0x8080808080808080ull;
                w |= upper >> 2;
                std::memcpy(folded + i, &w, 8);
            }
            for (; i < n; ++i) {
                const char c = s[at + i];
                folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            h = (h ^ std::hash<std::string_view>{}(std::string_view(folded, n))) * 0x9E3779B97F4A7C15ull;
        }
        return h;
    }
};

struct FoldedEqual {
    // The names met again are mostly the same bytes: compared whole first.
    bool operator()(std::string_view a, std::string_view b) const { return a == b || text::ascii_iequal(a, b); }
};

bool stopped(const ImportProgress* progress)
{
    return progress && progress->cancel.load(std::memory_order_relaxed);
}

}  // namespace

TableResult<std::vector<std::string>> unique_headers(std::vector<std::string> cells, const ImportProgress* progress)
{
    std::vector<std::string> names;
    // Reserved whole: the sets below hold views of the names.
    names.reserve(cells.size());
    std::unordered_set<std::string_view, FoldedHash, FoldedEqual> taken;
    // For a name met again, the next counter to try: those below it were
    // taken when last tried, and names are never given back.
    std::unordered_map<std::string_view, unsigned, FoldedHash, FoldedEqual> next_counter;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (stopped(progress))
            return table_error(ImportFileErrorKind::Cancelled);
        std::string base = text::trim(cells[i]);
        std::string().swap(cells[i]);
        if (base.empty())
            base = "Column " + std::to_string(i + 1);
        std::string candidate;
        if (const auto holder = taken.find(base); holder == taken.end()) {
            candidate = std::move(base);
        } else {
            unsigned& counter = next_counter.try_emplace(*holder, 2).first->second;
            for (;; ++counter) {
                if (stopped(progress))
                    return table_error(ImportFileErrorKind::Cancelled);
                candidate = base + " (" + std::to_string(counter) + ")";
                if (!taken.contains(candidate))
                    break;
            }
            ++counter;
        }
        names.push_back(std::move(candidate));
        taken.insert(names.back());
    }
    return names;
}

bool has_content(std::string_view text) { return !text::trim_view(text).empty(); }

std::string excel_error_text(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#DATA!";
    }
    return "#N/A";
}

double excel_rk_value(std::uint32_t rk)
{
    double v = (rk & 0x2) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                          : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    return (rk & 0x1) ? v / 100 : v;
}

}  // namespace pelvo
