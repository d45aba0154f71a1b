/*
 * Sorts, searches and filters servers by row index, leaving the records in place.
 * server_sort_order() yields a permutation of indexes, and filter_server_rows() walks such an
 * order and keeps the rows that pass tag and query, so filtering preserves the sort. Lower-cased
 * search texts are built when a query first needs them and stay in the source, beside the contact
 * texts that serve as a second place to look.
 */
#include "main/servers/server_list.h"

#include "main/tables/merge_sort.h"
#include "main/servers/server_sort_keys.h"
#include "storage/sort_orders.h"
#include "storage/tags.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// The state's search terms, trimmed and lower-cased once per rebuild.
struct SearchTerms {
    std::string tag;
    std::string query;
};

SearchTerms terms_of(const ServerListState& state)
{
    // The tag keeps its case because passes_tag() ignores ASCII case itself; the query is
    // lower-cased to match the folded text in ServerSearchText.
    return {text::trim(state.tag_filter), text::unicode_lower(text::trim(state.query))};
}

bool passes_tag(const ServerRecord& r, const std::string& tag)
{
    // An empty filter lets every server through. Otherwise a whole tag has to match: "prod" finds
    // "Prod" but not "production".
    if (tag.empty())
        return true;
    for (std::string_view t : r.tags())
        if (text::ascii_iequal(t, tag))
            return true;
    return false;
}

// Sort keys of one server, computed once.
struct Keyed {
    std::int64_t id = 0;
    // Leads from the sorted key back to the record, which is not moved.
    std::size_t index = 0;
    std::string text;  // the text key of text columns (name, tags joined, ...)
    AddressKey address;
    std::uint32_t port = 0;
    std::optional<double> number;
};

std::string_view custom_at(const ServerRecord& r, std::size_t c)
{
    const auto custom = r.custom_values();
    // A server with fewer custom values than there are columns reads as empty text here.
    return c < custom.size() ? custom[c] : std::string_view();
}

}  // namespace

std::vector<std::size_t> server_sort_order(const ServerList& servers, std::int64_t sort,
                                           std::size_t custom_count)
{
    std::vector<std::size_t> order(servers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (servers.size() < 2)
        return order;
    // Negative values fall back to name ascending; otherwise the division and remainder below
    // would give no usable column or direction.
    if (sort < 0)
        sort = 0;
    // Two sort values per column, even for ascending and odd for descending: 5 gives column 2,
    // ports, descending; 16 gives column 8, which is custom column 1, ascending.
    const std::int64_t column = sort / 2;
    const bool descending = sort % 2 == 1;
    const bool custom = column >= 7;
    const auto custom_index = static_cast<std::size_t>(custom ? column - 7 : 0);
    // A sort on a custom column that no longer exists treats all rows as equal, which leaves them
    // in id order.
    const bool beyond = custom && custom_index >= custom_count;

    std::vector<Keyed> keys;
    keys.reserve(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ServerRecord s = servers[i];
        Keyed k;
        k.id = s.id();
        k.index = i;
        switch (column) {
        case 0: break;
        case 1: k.address = address_key(s.ip_address()); break;
        case 2: k.port = sorting::first_port_key(s.ports()); break;
        case 6: k.text = join_tags(s.tags()); break;
        // Columns 3 to 5 land here too and get no key, as they are compared straight from the
        // records.
        default:
            if (custom && !beyond)
                k.number = custom_number(custom_at(s, custom_index));
        }
        keys.push_back(std::move(k));
    }

    auto key_compare = [&](const Keyed& a, const Keyed& b) -> int {
        const ServerRecord x = servers[a.index];
        const ServerRecord y = servers[b.index];
        switch (column) {
        case 0: return text::ascii_icompare(x.name(), y.name());
        case 1: return compare_address_text(x.ip_address(), a.address, y.ip_address(), b.address);
        case 2: return a.port < b.port ? -1 : (a.port > b.port ? 1 : 0);
        case 3: return text::ascii_icompare(x.environment(), y.environment());
        case 4: return text::ascii_icompare(x.status(), y.status());
        case 5: return text::ascii_icompare(x.purpose(), y.purpose());
        case 6: return text::ascii_icompare(a.text, b.text);
        default:
            if (beyond)
                return 0;
            return compare_custom_values(custom_at(x, custom_index), a.number, custom_at(y, custom_index), b.number);
        }
    };
    merge_sort_stable(keys, [&](const Keyed& a, const Keyed& b) {
        int c = key_compare(a, b);
        // Negating the comparison instead of swapping the rows leaves the tie-break alone: equal
        // rows stay in ascending id order in both directions.
        if (descending)
            c = -c;
        if (c != 0)
            return c < 0;
        return a.id < b.id;
    });

    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].index;
    return order;
}

ServerSearchText::ServerSearchText(const ServerRecord& r)
{
    // Fields are joined without a separator, and m_ends records where each one stops. Name "Web"
    // and tag "DB" give "webdb" with ends 3 and 5. Ends are taken after folding, since
    // lower-casing can change the byte length.
    const auto add = [this](std::string_view field) {
        m_folded += text::unicode_lower(field);
        m_ends.push_back(static_cast<std::uint32_t>(m_folded.size()));
    };
    const auto tags = r.tags();
    const auto custom = r.custom_values();
    m_ends.reserve(7 + tags.size() + custom.size());
    add(r.name());
    for (std::string_view t : tags)
        add(t);
    add(r.ip_address());
    add(r.ports());
    add(r.environment());
    add(r.status());
    add(r.purpose());
    for (std::string_view v : custom)
        add(v);
    m_folded.shrink_to_fit();
    m_ends.shrink_to_fit();
}

// Expects a query that is already lower-cased.
bool ServerSearchText::contains(std::string_view q) const
{
    const std::string_view all(m_folded);
    std::size_t start = 0;
    for (std::uint32_t end : m_ends) {
        // Each field is searched alone so that a match cannot span two of them: in "webdb" with
        // ends 3 and 5, "bd" is not found.
        if (end - start >= q.size() && all.substr(start, end - start).find(q) != std::string_view::npos)
            return true;
        start = end;
    }
    return false;
}

const std::vector<ServerSearchText>& ServerListSource::search_texts(bool show_hidden) const
{
    // The records never change after the read, so texts of the list's size are its own.
    const auto& servers = list(show_hidden);
    // Shown and hidden selections have separate texts, so switching between them does not rebuild
    // either.
    auto& texts = m_search[show_hidden ? 1 : 0];
    if (texts.size() != servers.size()) {
        texts.clear();
        texts.reserve(servers.size());
        for (const ServerRecord s : servers)
            texts.emplace_back(s);
    }
    return texts;
}

bool ServerListSource::holds(const ServerListRead& read, const ServerContactTexts& read_contexts) const
{
    // True only if all four parts are equal; the comparison stops at the first difference, with
    // the short column names ahead of the records.
    return read.column_names == custom_column_names && read.active == active && read.hidden == hidden &&
           read_contexts == contexts;
}

ServerListSource make_server_list_source(ServerListRead read, ServerContactTexts contexts)
{
    // A new source starts without search texts, so they are later built from the records moved in
    // here.
    ServerListSource source;
    source.active = std::move(read.active);
    source.hidden = std::move(read.hidden);
    source.custom_column_names = std::move(read.column_names);
    source.contexts = std::move(contexts);
    return source;
}

std::vector<std::size_t> filter_server_rows(const ServerListSource& source, const std::vector<std::size_t>& order,
                                            const ServerListState& state)
{
    const SearchTerms terms = terms_of(state);
    const auto& list = source.list(state.show_hidden);
    // Stands in when there is no query, which spares building the search texts. It is never
    // indexed, because the loop tests for an empty query first.
    static const std::vector<ServerSearchText> kNoTexts;
    const auto& search = terms.query.empty() ? kNoTexts : source.search_texts(state.show_hidden);
    std::vector<std::size_t> rows;
    rows.reserve(order.size());
    // The order has to be made from the same list that show_hidden selects, as each index is used
    // on both the records and their search texts.
    for (std::size_t i : order) {
        const ServerRecord r = list[i];
        if (!passes_tag(r, terms.tag))
            continue;
        if (terms.query.empty() || search[i].contains(terms.query)) {
            rows.push_back(i);
            continue;
        }
        // Reached only when the server's own fields do not match. The contact text is compared as
        // stored, so it has to arrive lower-cased; a server without a context is left out.
        auto it = source.contexts.find(r.id());
        if (it != source.contexts.end() && it->second.find(terms.query) != std::string::npos)
            rows.push_back(i);
    }
    return rows;
}

std::vector<std::string> server_tag_chips(const ServerList& servers)
{
    // Tags go in by server order, repeats included, so the handling of repeats rests with
    // LabelCatalog.
    LabelCatalog chips;
    for (const ServerRecord s : servers)
        for (std::string_view t : s.tags())
            chips.add(t);
    return chips.take();
}

}  // namespace pelvo
