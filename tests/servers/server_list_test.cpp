/*
 * Writes small server lists as literals, passes them through the list functions and checks the
 * ids, row positions and tag chips that come out. The path is fixed: the records become a source
 * together with the column names and contact texts, a sort gives an order of positions, and the
 * filter drops positions from that order. One helper joins these steps into a view for the larger
 * tables, while the search and chip tests call the functions directly. The tables share their
 * input lists across cases, so a case must not change them.
 */
#include <gtest/gtest.h>

#include "main/servers/server_list.h"
#include "support/server_lists.h"

using namespace pelvo;

namespace {

// Rows are written by position, so the order of these members is part of every literal below: id,
// name, address, ports, tags, custom values, purpose. The defaults let a row stop early.
struct S {
    std::int64_t id;
    std::string name;
    std::string ip = "10.0.0.1";
    std::string ports = "22";
    std::vector<std::string> tags = {};
    std::vector<std::string> custom = {};
    std::string purpose = "";
};

// Environment and status are the same for every record, so the differences in order and matches
// that the tables expect come from the other fields.
test::PlainServer rec(const S& s)
{
    return {.id = s.id,
            .name = s.name,
            .tags = s.tags,
            .ip_address = s.ip,
            .ports = s.ports,
            .environment = "production",
            .status = "active",
            .purpose = s.purpose,
            .custom_values = s.custom};
}

std::vector<test::PlainServer> plain(std::initializer_list<S> list)
{
    std::vector<test::PlainServer> out;
    for (const auto& s : list)
        out.push_back(rec(s));
    return out;
}

ServerList recs(std::initializer_list<S> list) { return test::server_list(plain(list)); }

// What the servers page shows of the lists, through the steps its
// refresh takes.
struct ServerListView {
    bool has_servers = false;
    std::int64_t sort = 0;
    std::vector<std::int64_t> row_ids;  // the servers shown, in order
    std::int64_t hidden_count = 0;
    std::vector<std::string> tag_chips;
};

ServerListView build_server_list_view(ServerList active, ServerList hidden,
                                      std::vector<std::string> custom_column_names, const ServerListState& state,
                                      const ServerContactTexts& contexts)
{
    ServerListView view;
    view.has_servers = !active.empty() || !hidden.empty();
    view.hidden_count = static_cast<std::int64_t>(hidden.size());
    // Both lists are moved away here, so has_servers and hidden_count have to be taken above. Read
    // after this line, the sizes could be those of emptied lists.
    const ServerListSource source = make_server_list_source(
        ServerListRead{std::move(custom_column_names), std::move(active), std::move(hidden)}, contexts);
    const auto& list = source.list(state.show_hidden);
    // The chips come from the whole chosen list, before any filter. That is why a case that shows
    // no rows still expects the full set.
    view.tag_chips = server_tag_chips(list);
    // The order holds positions in this list, not ids, so it is of use only with the list it was
    // made from. The column count tells the sort which custom columns exist: with two of them,
    // sort 40 falls back to id order.
    const auto order = server_sort_order(list, state.sort, source.custom_column_names.size());
    view.sort = state.sort;
    // Filtering keeps the sorted order and returns positions again, which are turned into ids
    // through the same list.
    for (std::size_t i : filter_server_rows(source, order, state))
        view.row_ids.push_back(list[i].id());
    return view;
}

std::vector<std::int32_t> ids(const ServerListView& v)
{
    // Iterators cannot become 32-bit integers, so these braces pick the range constructor, which
    // narrows each id. The ids used here are single digits and fit.
    return {v.row_ids.begin(), v.row_ids.end()};
}

}  // namespace

// One table over the list's rules: sorts, tag chips, tag filter, search in
// the server's own texts and in its responsibility context, hidden switch.
TEST(ServerList, SortsChipsSearchAndVisibility)
{
    const std::vector<std::string> two_custom{"Rack", "Cost"};
    const ServerContactTexts contexts{{4, "contact: ana lopez | backup: ops team  wiki"},
                                      {5, "contact: not recorded  "}};
    // The rows are picked for their ties and odd values. Names 1 and 2 differ only in case. The
    // first ports read 8080, 443, blank, 22 and 25, which gives 4, 5, 2, 1, 3. Joined tags put
    // "Prod, web" before "prod-eu", because a comma sorts before a hyphen.
    const auto fleet = recs({
        {1, "alpha", "10.0.0.10", "8080, 22", {"Prod", "web"}, {"10", "b"}},
        {2, "Alpha", "10.0.0.9", "443", {"prod-eu"}, {"9.5", "a"}},
        {3, "gamma", "::1", ", 22", {"PROD"}, {"", "c"}},
        {4, "delta", "192.168.0.1", "22", {"db"}, {"abc", "d"}},
        {5, "echo", "fe80::1", "+25", {}, {"-0", "e"}, "mail relay"},
    });
    const auto hidden = recs({{9, "old", "10.9.9.9", "22", {"Legacy", "prod"}}});

    struct Case {
        const char* name;
        ServerListState state;
        std::vector<std::int32_t> rows;
        std::vector<std::string> chips;
    };
    // "PROD" of server 3 is missing because it repeats "Prod" of server 1 when ASCII case is
    // ignored; "prod-eu" is a different tag and stays.
    const std::vector<std::string> active_chips{"db", "Prod", "prod-eu", "web"};
    // A state is written as query, tag filter, sort, hidden switch. Sorts 14 and 15 take the first
    // custom column up and down: -0, 9.5, 10, then the blank, then "abc", and exactly the reverse.
    // Query and tag filter must both hold: "lopez" finds server 4, whose one tag is "db", so
    // adding "prod" leaves nothing.
    const Case cases[] = {
        {"name ascending, ties by id", {"", "", 0, false}, {1, 2, 4, 5, 3}, active_chips},
        {"name descending keeps tie ids ascending", {"", "", 1, false}, {3, 5, 4, 1, 2}, active_chips},
        {"addresses: v4 numerically, then v6", {"", "", 2, false}, {2, 1, 4, 3, 5}, active_chips},
        {"first port, blank piece counts 65535", {"", "", 4, false}, {4, 5, 2, 1, 3}, active_chips},
        {"numeric custom ascending", {"", "", 14, false}, {5, 2, 1, 3, 4}, active_chips},
        {"numeric custom descending", {"", "", 15, false}, {4, 3, 1, 2, 5}, active_chips},
        {"custom column beyond the last: id order", {"", "", 40, false}, {1, 2, 3, 4, 5}, active_chips},
        {"tags joined", {"", "", 12, false}, {5, 4, 3, 1, 2}, active_chips},
        {"tag filter trimmed, ASCII case, whole tag", {"", "  prod ", 0, false}, {1, 3}, active_chips},
        {"blank query shows all", {"   ", "", 0, false}, {1, 2, 4, 5, 3}, active_chips},
        {"query in own fields", {"RELAY", "", 0, false}, {5}, active_chips},
        {"query in a custom value", {"9.5", "", 0, false}, {2}, active_chips},
        {"query only in context", {"Lopez", "", 0, false}, {4}, active_chips},
        {"context search still needs the tag", {"lopez", "prod", 0, false}, {}, active_chips},
        {"context summary words match", {"contact", "", 0, false}, {4, 5}, active_chips},
        {"not recorded matches contexts without owner", {"not recorded", "", 0, false}, {5}, active_chips},
        {"hidden list and its chips", {"", "", 0, true}, {9}, {"Legacy", "prod"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerListView v = build_server_list_view(fleet, hidden, two_custom, c.state, contexts);
        EXPECT_EQ(ids(v), c.rows);
        EXPECT_EQ(v.tag_chips, c.chips);
        // These two describe the workspace and not the view, so they hold in every case, even
        // where the filters leave no row.
        EXPECT_TRUE(v.has_servers);
        EXPECT_EQ(v.hidden_count, 1);
        EXPECT_EQ(v.sort, c.state.sort);
    }
}

TEST(ServerList, CustomValuesSpecExample)
{
    // As text "10" would come before "9.5"; as numbers 9.5 comes first. The blank and "abc" are no
    // numbers and follow them, and the descending sort moves them to the front instead of keeping
    // them last.
    auto servers = recs({{1, "a", "", "", {}, {"10"}}, {2, "b", "", "", {}, {"9.5"}}, {3, "c", "", "", {}, {""}},
                         {4, "d", "", "", {}, {"abc"}}});
    auto asc = build_server_list_view(servers, {}, {"N"}, {"", "", 14, false}, {});
    auto desc = build_server_list_view(servers, {}, {"N"}, {"", "", 15, false}, {});
    EXPECT_EQ(ids(asc), (std::vector<std::int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(ids(desc), (std::vector<std::int32_t>{4, 3, 1, 2}));
}

TEST(ServerList, EmptyWorkspace)
{
    // No servers, no custom columns and a default state: each step has to accept empty input.
    ServerListView empty = build_server_list_view({}, {}, {}, {}, {});
    EXPECT_FALSE(empty.has_servers);
    EXPECT_TRUE(empty.row_ids.empty());
    EXPECT_TRUE(empty.tag_chips.empty());
    EXPECT_EQ(empty.hidden_count, 0);
}

// The search over the rows in memory (each field lower-cased once per read):
// a query matches within one field of the server or its contact text.
TEST(ServerList, SearchInMemoryMatchesTheRecordSearch)
{
    const std::vector<test::PlainServer> servers = plain({
        {1, "Web-01", "10.0.0.1", "22, 443", {"Prod", "edge"}, {"Rack A", ""}, "front"},
        {2, "ΟΔΟΣ", "fe80::1", "8080", {}, {"", "İstanbul"}, ""},
        {3, "db-1", "10.0.0.3", "5432", {"web"}, {}, "backups"},
    });
    // Contact texts are keyed by server id, so id 3 belongs to the row at position 2.
    const ServerContactTexts contexts{{3, "owner ops team"}};
    struct Case {
        const char* name;
        std::string query;
        std::string tag;
        // Positions in the list, not ids: the server with id 1 is 0 here.
        std::vector<std::size_t> shown;
    };
    // "İ" lowers to an i followed by a combining dot, so plain "istanbul" is not found in it. The
    // tag filter "WEB" shows db-1, which has that tag, and not Web-01, which has the word only in
    // its name.
    const Case cases[] = {
        {"empty query", "", "", {0, 1, 2}},
        {"name without case", "web-0", "", {0}},
        {"a tag", "EDG", "", {0}},
        {"address and ports", "443", "", {0}},
        {"a custom value", "rack a", "", {0}},
        {"final sigma", "οδος", "", {1}},
        {"dotted capital I lowers with its dot", "istanbul", "", {}},
        {"never across two fields", "web-01prod", "", {}},
        {"the contact text", "ops", "", {2}},
        {"trimmed", "  db-1 ", "", {2}},
        {"tag filter with a query", "front", "prod", {0}},
        {"tag filter alone", "", "WEB", {2}},
        {"nothing", "zzz", "", {}},
    };
    // One source serves all the cases, so anything a search left behind would show up in a later
    // one.
    ServerListSource source =
        make_server_list_source(ServerListRead{{"Rack", "City"}, test::server_list(servers), {}}, contexts);
    std::vector<std::size_t> order{0, 1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerListState state;
        state.query = c.query;
        state.tag_filter = c.tag;
        EXPECT_EQ(filter_server_rows(source, order, state), c.shown);
    }

    // Each view searches its own list, whichever was searched first.
    ServerListSource split =
        make_server_list_source(ServerListRead{{"Rack", "City"}, test::server_list({servers[0], servers[1]}),
                                               test::server_list({servers[2]})},
                                contexts);
    ServerListState state;
    state.query = "1";
    // Both active servers contain a "1", and they come back in the order given, not in list order.
    EXPECT_EQ(filter_server_rows(split, {1, 0}, state), (std::vector<std::size_t>{1, 0}));
    state.show_hidden = true;
    EXPECT_EQ(filter_server_rows(split, {0}, state), (std::vector<std::size_t>{0}));
    // Position 0 exists in both lists. In the hidden one it is db-1, which has no custom values; a
    // search that looked at the active list would wrongly find "Rack A" there.
    state.query = "rack a";
    EXPECT_EQ(filter_server_rows(split, {0}, state), (std::vector<std::size_t>{}));
    state.show_hidden = false;
    EXPECT_EQ(filter_server_rows(split, {0, 1}, state), (std::vector<std::size_t>{0}));
}

// Tag chips: every tag in the order met, label-ordered, then each tag that
// equals the one kept before it (ASCII case ignored) dropped.
TEST(ServerTagChips, OrderAndRepeats)
{
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        std::vector<std::string> chips;
    };
    // In the first case label order gives api, Backup, backup, web, Web, Ärger, and dropping
    // repeats leaves four. In "variants in turn" the labels tie and keep their arrival order; only
    // "ÄPFEL" goes, since it differs from the "Äpfel" kept before it in ASCII letters alone.
    const Case cases[] = {
        {"label order, first form kept", {"web", "Backup", "backup", "Ärger", "api", "Web"}, {"api", "Backup", "web", "Ärger"}},
        {"non-ascii case variants both stay", {"äpfel", "Äpfel"}, {"äpfel", "Äpfel"}},
        // ASCII repeats go however far apart they arrive; a non-ASCII variant
        // in between keeps the next repeat, as the one kept before it differs.
        {"repeats far apart", {"db", "web", "DB", "x", "Db", "web"}, {"db", "web", "x"}},
        {"variants in turn", {"Äpfel", "äpfel", "Äpfel", "ÄPFEL"}, {"Äpfel", "äpfel", "Äpfel"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tags of one server as the list holds them.
        EXPECT_EQ(server_tag_chips(test::server_list({{.id = 1, .tags = c.tags}})), c.chips);
    }
}
