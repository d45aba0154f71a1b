#pragma once

// The server list: view choices, rows, tag chips, search and sorts. Pure:
// the window glue feeds it records and writes its result into the window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/servers.h"

namespace pelvo {

// View choices of the server list; one per window, never stored.
struct ServerListState {
    std::string query;       // as typed; trimmed when used
    std::string tag_filter;  // as received; trimmed when used
    std::int64_t sort = 0;   // column = sort / 2, descending when odd
    bool show_hidden = false;
};

using ServerListStateCell = std::shared_ptr<ServerListState>;

// Lower-cased contact search texts of the servers that have a stored
// responsibility context, by server id.
using ServerContactTexts = std::unordered_map<std::int64_t, std::string>;

// Indices into `servers` in the order of the sort choice (column = sort / 2,
// descending when odd), which stay where they are; ties by id ascending in
// both directions. A custom column beyond `custom_count` leaves id order.
std::vector<std::size_t> server_sort_order(const ServerList& servers, std::int64_t sort,
                                           std::size_t custom_count);

// The searched fields of one server (name, tags, address, ports, environment,
// status, purpose, custom values), each lower-cased once. A query matches
// when it is part of one field; it never spans two.
class ServerSearchText {
public:
    explicit ServerSearchText(const ServerRecord& record);
    [[nodiscard]] bool contains(std::string_view lowered_query) const;

private:
    std::string m_folded;               // the lower-cased fields, one after another
    std::vector<std::uint32_t> m_ends;  // where each field ends in m_folded
};

// The servers of one read with what the search needs, kept between reads so
// that a new search, filter or sort works on the rows in memory.
struct ServerListSource {
    ServerList active;
    ServerList hidden;
    std::vector<std::string> custom_column_names;
    ServerContactTexts contexts;

    [[nodiscard]] const ServerList& list(bool show_hidden) const { return show_hidden ? hidden : active; }
    // Whether a new read (with its contexts) holds exactly these servers,
    // columns and contexts, in the same order.
    [[nodiscard]] bool holds(const ServerListRead& read, const ServerContactTexts& read_contexts) const;
    // The search texts of one list, one per server in its order, folded on
    // the first search after the read: a refresh without a search needs none.
    [[nodiscard]] const std::vector<ServerSearchText>& search_texts(bool show_hidden) const;

private:
    mutable std::vector<ServerSearchText> m_search[2];  // active, hidden
};
ServerListSource make_server_list_source(ServerListRead read, ServerContactTexts contexts);

// The servers of the state's view (active or hidden) that pass its tag
// filter and search, as indices into that list, in the given order.
std::vector<std::size_t> filter_server_rows(const ServerListSource& source, const std::vector<std::size_t>& order,
                                            const ServerListState& state);

// Tag chips of the listed servers, before any search or sort.
std::vector<std::string> server_tag_chips(const ServerList& servers);

}  // namespace pelvo
