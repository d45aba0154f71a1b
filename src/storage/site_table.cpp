/*
 * Holds a list of sites in a few shared pools and searches it. The fields and tags of the sites
 * lie end to end in one string, with a list of offsets marking the borders, and a site with
 * non-ASCII text also gets a lowered copy in a second pool. read_site_table sizes and fills a
 * table from the database through reserve and add; field, sort_key and matches then work on pieces
 * of the pools.
 */
#include "storage/site_table.h"

#include <cstdlib>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/text.h"

namespace pelvo {

namespace {

bool ascii(std::string_view text)
{
    // The cast matters where char is signed: byte 0xC3 would be negative there and pass as ASCII.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void check_offset(std::size_t size)
{
    // Offsets are 32 bits: far beyond what the list allows.
    if (size >= 0xffffffffu)
        std::abort();
}

}  // namespace

void SiteTable::add(std::int64_t id, const std::string_view (&fields)[kFields], std::string_view stored_tags)
{
    thread_local std::vector<std::string_view> tags;
    assign_stored_tags(stored_tags, tags);
    // The leading 0 gives each text a bound on both sides: text k runs from bound k to bound k+1.
    // One site with five fields and one tag leaves 7 bounds, so the next site's first is 6.
    if (m_bounds.empty())
        m_bounds.push_back(0);
    Site site;
    site.id = id;
    site.first = static_cast<std::uint32_t>(m_bounds.size() - 1);
    site.tags = static_cast<std::uint32_t>(tags.size());
    bool only_ascii = true;
    // The pool may move as it grows, so the fields passed in must not be views into this same
    // table.
    const auto append = [&](std::string_view text) {
        m_texts += text;
        check_offset(m_texts.size());
        m_bounds.push_back(static_cast<std::uint32_t>(m_texts.size()));
        only_ascii = only_ascii && ascii(text);
    };
    for (std::string_view f : fields)
        append(f);
    for (std::string_view t : tags)
        append(t);
    if (!only_ascii) {
        if (m_loweredBounds.empty())
            m_loweredBounds.push_back(0);
        site.lowered = static_cast<std::uint32_t>(m_loweredBounds.size() - 1);
        // Lowering can change a text's length in bytes, so this pool has its own bounds. The
        // site's ASCII texts are lowered along with the rest, which lets matches walk the same
        // number of pieces.
        for (std::size_t k = 0; k < kFields + tags.size(); ++k) {
            m_lowered += text::unicode_lower(piece(m_texts, m_bounds, site.first + k));
            check_offset(m_lowered.size());
            m_loweredBounds.push_back(static_cast<std::uint32_t>(m_lowered.size()));
        }
    }
    m_sites.push_back(site);
}

void SiteTable::reserve(std::size_t sites, std::size_t text_bytes)
{
    m_sites.reserve(sites);
    m_texts.reserve(text_bytes);
    // Five fields and, as a guess, two tags each.
    m_bounds.reserve(sites * (kFields + 2) + 1);
}

void SiteTable::shrink()
{
    // Shrinking may move the pools, so views handed out earlier must not be used afterwards.
    m_sites.shrink_to_fit();
    m_texts.shrink_to_fit();
    m_lowered.shrink_to_fit();
    m_bounds.shrink_to_fit();
    m_loweredBounds.shrink_to_fit();
}

std::string_view SiteTable::field(std::size_t i, std::size_t column) const
{
    return piece(m_texts, m_bounds, m_sites[i].first + column);
}

std::string SiteTable::joined_tags(std::size_t i) const
{
    std::string out;
    for (std::size_t k = 0; k < tag_count(i); ++k) {
        if (k > 0)
            out += ", ";
        out += tag(i, k);
    }
    return out;
}

std::string_view SiteTable::sort_key(std::size_t i, std::int64_t column) const
{
    // A column outside the fields, negative ones included, sorts by the first tag, and a site
    // without tags sorts as empty text.
    if (column >= 0 && column < static_cast<std::int64_t>(kFields))
        return field(i, static_cast<std::size_t>(column));
    return tag_count(i) == 0 ? std::string_view() : tag(i, 0);
}

bool SiteTable::matches(std::size_t i, std::string_view q) const
{
    // q has to be in lower case already: only the site's texts are lowered, so "Shop" would not be
    // found.
    if (q.empty())
        return true;
    const Site& s = m_sites[i];
    const std::size_t texts = kFields + s.tags;
    if (s.lowered != kAscii) {
        for (std::size_t k = 0; k < texts; ++k)
            if (piece(m_lowered, m_loweredBounds, s.lowered + k).find(q) != std::string_view::npos)
                return true;
        return false;
    }
    // The site's texts lie side by side: lowered in one pass, then each
    // searched on its own.
    thread_local std::string lowered;
    const std::uint32_t begin = m_bounds[s.first];
    lowered.assign(m_texts, begin, m_bounds[s.first + texts] - begin);
    for (char& c : lowered)
        c = ascii_lower(c);
    const std::string_view all(lowered);
    // Subtracting begin turns pool offsets into offsets in the copy. Searching text by text keeps
    // a query from matching across a border: with name "web" and url "shop", "bs" finds nothing.
    for (std::size_t k = 0; k < texts; ++k) {
        const std::uint32_t from = m_bounds[s.first + k] - begin;
        if (all.substr(from, m_bounds[s.first + k + 1] - begin - from).find(q) != std::string_view::npos)
            return true;
    }
    return false;
}

Result<SiteTable> read_site_table(sqlite3* db, bool hidden)
{
    SiteTable table;
    {
        // The sizes first: the pools are filled once, never grown and copied.
        auto sizes = db::Statement::prepare(
            db, hidden ? "SELECT count(*), total(length(CAST(name||url||environment||status||purpose||tags AS BLOB))) "
                         "FROM sites WHERE archived_at IS NOT NULL"
                       : "SELECT count(*), total(length(CAST(name||url||environment||status||purpose||tags AS BLOB))) "
                         "FROM sites WHERE archived_at IS NULL");
        if (!sizes)
            return fail(sizes.error());
        auto row = sizes->step();
        if (!row)
            return fail(row.error());
        // An aggregate without GROUP BY gives exactly one row, even for no sites, so only the
        // step's error needs checking.
        const std::int64_t count = sizes->int64(0);
        const std::int64_t bytes = sizes->int64(1);
        if (count > 0 && bytes >= 0)
            table.reserve(static_cast<std::size_t>(count), static_cast<std::size_t>(bytes));
    }
    auto st = db::Statement::prepare(db, hidden ? "SELECT id,name,url,environment,status,purpose,tags FROM sites "
                                                  "WHERE archived_at IS NOT NULL ORDER BY position,id"
                                                : "SELECT id,name,url,environment,status,purpose,tags FROM sites "
                                                  "WHERE archived_at IS NULL ORDER BY position,id");
    if (!st)
        return fail(st.error());
    auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
        std::int64_t id = 0;
        std::string_view f[SiteTable::kFields];
        std::string_view tags;
        if (auto r = db::read_column(row, 0, id); !r)
            return r;
        // The select list fixes the numbering: 0 is the id, 1 to 5 the fields, 6 the tags. For
        // field and sort_key, column 0 is therefore the name and column 4 the purpose.
        for (int c = 0; c < static_cast<int>(SiteTable::kFields); ++c)
            if (auto r = db::read_column(row, c + 1, f[c]); !r)
                return r;
        if (auto r = db::read_column(row, 6, tags); !r)
            return r;
        // The views last only until the statement's next step, so add has to copy them within this
        // callback.
        table.add(id, f, tags);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return table;
}

}  // namespace pelvo
