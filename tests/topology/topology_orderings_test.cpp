/*
 * Checks the orderings and key sets of the topology on small hand-made lists, without a database.
 * Entries are built by entry() and compared through keys_of(), which turns them into keys such as
 * "server:2". Keys sort by bytes, so "service:10" comes before "service:9", while sets of ids sort
 * by number. The sorts change the vector they are given, so tests that reuse a list copy it first.
 */
#include <gtest/gtest.h>

#include "topology/topology_orderings.h"

using namespace pelvo;

namespace {

using Keys = std::vector<std::string>;

TopologyEntry entry(const char* kind, std::int64_t id) { return {kind, std::string(kind) + std::to_string(id), "", id}; }

Keys keys_of(const std::vector<TopologyEntry>& entries)
{
    Keys out;
    for (const auto& e : entries)
        out.push_back(entry_key(e));
    return out;
}

TEST(TopologyOrderings, FocusAndScopeMoveMembersFrontKeepingOrder)
{
    const std::vector<TopologyEntry> list{entry("server", 1), entry("service", 4), entry("server", 2),
                                          entry("service", 3)};
    struct Case {
        const char* name;
        std::string focused;
        Keys expected;
    };
    // The focus has to equal a whole key: "server:" begins two of them and still moves nothing.
    const Case focus_cases[] = {
        {"focused entry first", "server:2", {"server:2", "server:1", "service:4", "service:3"}},
        {"empty focus", "", {"server:1", "service:4", "server:2", "service:3"}},
        {"no such entry", "server:9", {"server:1", "service:4", "server:2", "service:3"}},
        {"no prefix match", "server:", {"server:1", "service:4", "server:2", "service:3"}},
    };
    for (const auto& c : focus_cases) {
        SCOPED_TRACE(c.name);
        auto entries = list;
        sort_nodes_focused_first(entries, c.focused);
        EXPECT_EQ(keys_of(entries), c.expected);
    }
    auto entries = list;
    sort_nodes_scope_first(entries, Keys{"server:2", "service:3"});
    EXPECT_EQ(keys_of(entries), (Keys{"server:2", "service:3", "server:1", "service:4"}));
}

TEST(TopologyOrderings, EntriesGroupUnderTheirFirstBusinessInByteOrder)
{
    // business:12 sorts before business:3 by bytes; server:5 sits under
    // both and joins business:12's group. domain:7's owner is not in the
    // list, so it has no business and goes last.
    const KeyLists parents{
        {"server:5", {"business:12", "business:3"}},
        {"service:8", {"server:5"}},
        {"domain:6", {"business:3"}},
        {"domain:7", {"business:99"}},
        {"service:9", {"server:10"}},
    };
    std::vector<TopologyEntry> entries{entry("service", 9), entry("domain", 7), entry("service", 8),
                                       entry("business", 3), entry("server", 5), entry("domain", 6),
                                       entry("business", 12), entry("server", 10)};
    // service:8 reaches business:12 through server:5, so it joins that group two steps down.
    // service:9 has a parent in the list, server:10, but no business above it, so both end up with
    // domain:7 among the last, which are in byte order.
    sort_nodes_by_business_group(entries, parents, node_key_set(entries));
    EXPECT_EQ(keys_of(entries), (Keys{"business:12", "server:5", "service:8", "business:3", "domain:6", "domain:7",
                                      "server:10", "service:9"}));
}

TEST(TopologyOrderings, LinkPriorityPutsFocusThenStructureFirst)
{
    auto link = [](const char* from, const char* to, bool structural) {
        MapLink l;
        l.source_key = from;
        l.target_key = to;
        l.structural = structural;
        return l;
    };
    // With server:1 in focus the third and fourth links touch it and go first in list order, even
    // though only the fourth is structural. The structural business:1>domain:1 follows, then the
    // rest.
    const std::vector<MapLink> list{link("service:1", "service:2", false), link("business:1", "domain:1", true),
                                    link("service:3", "server:1", false), link("domain:1", "server:1", true)};
    auto order = [](const std::vector<MapLink>& links) {
        Keys out;
        for (const auto& l : links)
            out.push_back(l.source_key + ">" + l.target_key);
        return out;
    };
    auto links = list;
    sort_links_by_priority(links, "server:1");
    EXPECT_EQ(order(links), (Keys{"service:3>server:1", "domain:1>server:1", "business:1>domain:1",
                                  "service:1>service:2"}));
    links = list;
    // Nothing is in focus, so only structure counts, and list order holds within each half.
    sort_links_by_priority(links, "");
    EXPECT_EQ(order(links), (Keys{"business:1>domain:1", "domain:1>server:1", "service:1>service:2",
                                  "service:3>server:1"}));
}

TEST(TopologyOrderings, SetsAreSortedByBytesWithoutRepeats)
{
    const std::vector<TopologyEntry> entries{entry("service", 10), entry("server", 2), entry("service", 9),
                                             entry("server", 2), entry("business", 1)};
    EXPECT_EQ(node_key_set(entries), (Keys{"business:1", "server:2", "service:10", "service:9"}));
    EXPECT_EQ(node_id_set_of_kind(entries, "service"), (IdSet{9, 10}));
    // The kind is compared whole and with its case, so neither "Server" nor "servers" matches.
    EXPECT_TRUE(node_id_set_of_kind({entry("Server", 1), entry("servers", 2)}, "server").empty());

    // The numbers are a start position and a length: 1 and 2 take server:2 and service:9. From 4
    // just business:1 is left, and from 5, the end of the list, nothing.
    EXPECT_EQ(page_node_key_set(entries, 1, 2), (Keys{"server:2", "service:9"}));
    EXPECT_EQ(page_node_key_set(entries, 4, 80), (Keys{"business:1"}));
    EXPECT_TRUE(page_node_key_set(entries, 5, 80).empty());

    const std::vector<ResourceLink> links{{1, "domain", 1, "domain", 7, "contains", ""},
                                          {2, "domain", 1, "server", 7, "origin_on", ""},
                                          {3, "domain", 2, "domain", 3, "contains", ""},
                                          {4, "domain", 5, "domain", 3, "Contains", ""}};
    EXPECT_EQ(contains_target_ids(links), (IdSet{3, 7}));

    // Both line endings are cut off, and the empty line and the repeat disappear, but spaces
    // inside and after a key stay.
    EXPECT_EQ(line_key_set("server:2\r\n\nbusiness:1\nserver:2\nservice: 3 "),
              (Keys{"business:1", "server:2", "service: 3 "}));
    EXPECT_TRUE(line_key_set("").empty());
}

TEST(TopologyOrderings, ParentFiltersReadTheParentsMap)
{
    const KeyLists parents{{"service:1", {"server:1"}}, {"service:2", {"server:2"}}, {"server:1", {"business:1"}}};
    const Keys x{"server:1", "service:1", "service:2", "service:9"};
    EXPECT_EQ(keys_without_marked_parent(x, parents, {}), x);
    // service:1 goes because its parent server:1 is marked. server:1 is marked too but stays,
    // since its own parent business:1 is not.
    EXPECT_EQ(keys_without_marked_parent(x, parents, Keys{"server:1"}), (Keys{"server:1", "service:2", "service:9"}));

    // In A with a parent in B that is not itself in A.
    EXPECT_EQ(keys_with_outside_parent(parents, Keys{"server:1", "service:1", "service:2"},
                                       Keys{"business:1", "server:1", "server:2"}),
              (Keys{"server:1", "service:2"}));
    // Climbs from service:1 to server:1 to business:1; the start is in the result without being in
    // the given set.
    EXPECT_EQ(ancestor_key_set("service:1", parents, Keys{"business:1", "server:1"}),
              (Keys{"business:1", "server:1", "service:1"}));
    // server:1 is not in the set, so the climb ends there and business:1 is not reached, although
    // the set has it.
    EXPECT_EQ(ancestor_key_set("service:1", parents, Keys{"business:1"}), (Keys{"service:1"}));
}

}  // namespace
