#pragma once

// The bookmarks of one read in one compact form: every text of every site
// in one pool, each site a few offsets into it. Thousands of sites cost a
// few bytes over their texts, not a string per field. The search lowers
// ASCII as it goes; only sites with other letters keep lower-cased copies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class SiteTable {
public:
    // Columns 0 name, 1 URL, 2 environment, 3 status, 4 purpose.
    static constexpr std::size_t kFields = 5;

    // One site; `stored_tags` as stored (cut at commas, trimmed, empty ones
    // dropped).
    void add(std::int64_t id, const std::string_view (&fields)[kFields], std::string_view stored_tags);
    // Room for `sites` sites of `text_bytes` bytes of text in all, so that a
    // read fills its pools without growing them.
    void reserve(std::size_t sites, std::size_t text_bytes);
    // Gives back what the growing left over.
    void shrink();

    [[nodiscard]] std::size_t size() const { return m_sites.size(); }
    [[nodiscard]] bool empty() const { return m_sites.empty(); }
    [[nodiscard]] std::int64_t id(std::size_t i) const { return m_sites[i].id; }
    [[nodiscard]] std::string_view field(std::size_t i, std::size_t column) const;
    [[nodiscard]] std::size_t tag_count(std::size_t i) const { return m_sites[i].tags; }
    [[nodiscard]] std::string_view tag(std::size_t i, std::size_t k) const { return field(i, kFields + k); }
    // The tags joined with ", ", as the list shows them.
    [[nodiscard]] std::string joined_tags(std::size_t i) const;
    // What a sort by `column` compares: a field, or from 5 on the first tag.
    [[nodiscard]] std::string_view sort_key(std::size_t i, std::int64_t column) const;
    // True when the lower-cased query is empty or inside one of the site's
    // texts (a match never spans two of them).
    [[nodiscard]] bool matches(std::size_t i, std::string_view lowered_query) const;

private:
    struct Site {
        std::int64_t id = 0;
        std::uint32_t first = 0;  // into the bounds: kFields + tags texts, then the end
        std::uint32_t tags = 0;
        // Into the lowered bounds, for a site with texts beyond ASCII.
        std::uint32_t lowered = kAscii;
    };
    static constexpr std::uint32_t kAscii = 0xffffffffu;
    [[nodiscard]] static std::string_view piece(const std::string& pool, const std::vector<std::uint32_t>& bounds,
                                                std::size_t at)
    {
        return std::string_view(pool).substr(bounds[at], bounds[at + 1] - bounds[at]);
    }

    std::vector<Site> m_sites;
    std::string m_texts;
    std::vector<std::uint32_t> m_bounds;  // starts of each text in m_texts, then the end
    // Lower-cased texts of the sites beyond ASCII, bounded the same way.
    std::string m_lowered;
    std::vector<std::uint32_t> m_loweredBounds;
};

// Active sites (hidden = false) or hidden ones, in position, id order, as
// list_sites reads them.
Result<SiteTable> read_site_table(sqlite3* db, bool hidden);

}  // namespace pelvo
