/*
 * Turns server records into the view the table shows. The active or the hidden list is chosen, its
 * tag chips are collected, and it is sorted and then filtered into rows. Sort keys that need
 * parsing or joining are worked out once per server, ahead of the comparisons. A row has to pass
 * the tag filter and also match the query, in its own fields or in its contact text.
 */
#include "main/controller/server_list.h"

#include "main/controller/grid_rows.h"
#include "main/controller/merge_sort.h"
#include "main/controller/server_sort_keys.h"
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
    return {text::trim(state.tag_filter), text::unicode_lower(text::trim(state.query))};
}

bool contains_lower(const std::string& field, const std::string& lowered_query)
{
    return text::unicode_lower(field).find(lowered_query) != std::string::npos;
}

// Compares whole tags without regard to ASCII case: the filter "Web" accepts the tag "web" but not
// "webapp". The text query, by contrast, looks for a part of a field.
bool passes_tag(const ServerRecord& r, const std::string& tag)
{
    if (tag.empty())
        return true;
    for (const auto& t : r.tags)
        if (text::ascii_iequal(t, tag))
            return true;
    return false;
}

bool passes_query(const ServerRecord& r, const std::string& q)
{
    if (q.empty())
        return true;
    if (contains_lower(r.name, q))
        return true;
    for (const auto& t : r.tags)
        if (contains_lower(t, q))
            return true;
    if (contains_lower(r.ip_address, q) || contains_lower(r.ports, q) || contains_lower(r.environment, q) ||
        contains_lower(r.status, q) || contains_lower(r.purpose, q))
        return true;
    for (const auto& v : r.custom_values)
        if (contains_lower(v, q))
            return true;
    return false;
}

bool matches(const ServerRecord& r, const SearchTerms& terms, const ServerContactTexts& contexts)
{
    if (!passes_tag(r, terms.tag))
        return false;
    if (passes_query(r, terms.query))
        return true;
    // The contact text is searched as it stands, without lowering it here, so it has to arrive in
    // lower case for the lowered query to match. A server without an entry simply does not match.
    auto it = contexts.find(r.id);
    return it != contexts.end() && it->second.find(terms.query) != std::string::npos;
}

// Sort keys of one server, computed once.
struct Keyed {
    // Points into the vector being sorted, so that vector must not grow or be rearranged while the
    // keys are in use.
    const ServerRecord* record = nullptr;
    std::size_t index = 0;
    std::string text;  // the text key of text columns (name, tags joined, ...)
    AddressKey address;
    std::uint32_t port = 0;
    std::optional<double> number;
};

// A record may carry fewer values than there are custom columns; a missing one reads as empty
// text. The view refers to the record's own string and must not outlive it.
std::string_view custom_at(const ServerRecord& r, std::size_t c)
{
    return c < r.custom_values.size() ? std::string_view(r.custom_values[c]) : std::string_view();
}

}  // namespace

ServerRowData server_row_from_record(const ServerRecord& r)
{
    ServerRowData row;
    row.id = clamp_row_id(r.id);
    row.name = r.name;
    row.ip_address = r.ip_address;
    row.ports = r.ports;
    row.port_count = count_ports(r.ports);
    row.environment = r.environment;
    row.status = r.status;
    row.purpose = r.purpose;
    row.tags = join_tags(r.tags);
    row.custom_values = r.custom_values;
    return row;
}

// Leaves contact texts out: a server found only through its contacts fails here but passes
// server_matches_search.
bool server_matches_filters(const ServerRecord& record, const ServerListState& state)
{
    SearchTerms terms = terms_of(state);
    return passes_tag(record, terms.tag) && passes_query(record, terms.query);
}

bool server_matches_search(const ServerRecord& record, const ServerListState& state,
                           const ServerContactTexts& contexts)
{
    return matches(record, terms_of(state), contexts);
}

void sort_servers(std::vector<ServerRecord>& servers, std::int64_t sort, std::size_t custom_count)
{
    if (servers.size() < 2)
        return;
    if (sort < 0)
        sort = 0;
    // Two sort numbers belong to each column, even for ascending and odd for descending. 5 gives
    // column 2, the ports, descending; 15 gives column 7, the first custom column, also
    // descending.
    const std::int64_t column = sort / 2;
    const bool descending = sort % 2 == 1;
    const bool custom = column >= 7;
    const auto custom_index = static_cast<std::size_t>(custom ? column - 7 : 0);
    // True when the sort number refers to a custom column that is not there. With 2 custom
    // columns, sort 18 means column 9 and index 2, which is beyond; all servers then compare equal
    // and end up in id order.
    const bool beyond = custom && custom_index >= custom_count;

    std::vector<Keyed> keys;
    keys.reserve(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ServerRecord& s = servers[i];
        Keyed k;
        k.record = &s;
        k.index = i;
        switch (column) {
        case 0: break;
        case 1: k.address = address_key(s.ip_address); break;
        case 2: k.port = sorting::first_port_key(s.ports); break;
        case 6: k.text = join_tags(s.tags); break;
        // Columns 3 to 5 also land here and need no key, as their text is compared straight from
        // the record.
        default:
            if (custom && !beyond)
                k.number = custom_number(custom_at(s, custom_index));
        }
        keys.push_back(std::move(k));
    }

    auto key_compare = [&](const Keyed& a, const Keyed& b) -> int {
        const ServerRecord& x = *a.record;
        const ServerRecord& y = *b.record;
        switch (column) {
        case 0: return text::ascii_icompare(x.name, y.name);
        case 1: return compare_address_text(x.ip_address, a.address, y.ip_address, b.address);
        case 2: return a.port < b.port ? -1 : (a.port > b.port ? 1 : 0);
        case 3: return text::ascii_icompare(x.environment, y.environment);
        case 4: return text::ascii_icompare(x.status, y.status);
        case 5: return text::ascii_icompare(x.purpose, y.purpose);
        case 6: return text::ascii_icompare(a.text, b.text);
        default:
            if (beyond)
                return 0;
            return compare_custom_values(custom_at(x, custom_index), a.number, custom_at(y, custom_index), b.number);
        }
    };
    merge_sort_stable(keys, [&](const Keyed& a, const Keyed& b) {
        int c = key_compare(a, b);
        // Only the column's result is reversed. Servers with equal values stay in ascending id
        // order in both directions.
        if (descending)
            c = -c;
        if (c != 0)
            return c < 0;
        return a.record->id < b.record->id;
    });

    std::vector<ServerRecord> sorted;
    sorted.reserve(servers.size());
    // Records are moved only now, once sorting is finished, because the comparisons read them
    // through the key pointers.
    for (const auto& k : keys)
        sorted.push_back(std::move(servers[k.index]));
    servers = std::move(sorted);
}

std::vector<std::string> server_tag_chips(const std::vector<ServerRecord>& servers)
{
    std::vector<std::string> tags;
    for (const auto& s : servers)
        tags.insert(tags.end(), s.tags.begin(), s.tags.end());
    return build_tag_chips(std::move(tags));
}

ServerListView build_server_list_view(std::vector<ServerRecord> active, std::vector<ServerRecord> hidden,
                                      std::vector<std::string> custom_column_names, const ServerListState& state,
                                      const ServerContactTexts& contexts)
{
    ServerListView view;
    // Taken before the moves below, which leave one of the two lists without its contents.
    view.has_servers = !active.empty() || !hidden.empty();
    view.hidden_count = static_cast<std::int64_t>(hidden.size());
    std::vector<ServerRecord> source = state.show_hidden ? std::move(hidden) : std::move(active);
    // Chips are collected before filtering, so choosing one tag does not make the others
    // disappear.
    view.tag_chips = server_tag_chips(source);
    sort_servers(source, state.sort, custom_column_names.size());
    view.sort = state.sort;
    const SearchTerms terms = terms_of(state);
    view.rows.reserve(source.size());
    // Rows keep the sorted order, since filtering only skips servers.
    for (const auto& s : source)
        if (matches(s, terms, contexts))
            view.rows.push_back(server_row_from_record(s));
    view.custom_column_names = std::move(custom_column_names);
    return view;
}

}  // namespace pelvo
