/*
 * Checks how links between businesses, domains, services and servers are accepted, saved, changed
 * and deleted, and what they do to other tables. A link is a row in resource_links, and some kinds
 * also write an owner or parent into the inventory, a hosting row or a relation row. The database
 * tests start from the same ten resources, act through save_resource_link and
 * delete_resource_link, then compare text snapshots: effects() for the driven tables, links() for
 * the link rows, state() for whole tables. Id 0 adds a link and another id changes that one.
 * Refused or failed saves must leave state() as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "storage/inventory_details.h"
#include "topology/resource_links.h"
#include "topology_fixture.h"

using namespace pelvo;
using pelvo::topotest::Rows;

namespace {

TEST(LinkRules, EachKindConnectsExactlyItsPairsOfTypes)
{
    // kind -> the accepted "source>target" pairs; every other pair of the
    // four types is refused.
    const std::map<std::string, std::set<std::string>> accepted{
        {"owns", {"business>server", "business>service", "business>domain"}},
        {"contains", {"domain>domain"}},
        {"resolves_to", {"domain>server", "domain>service"}},
        {"hosted_on", {"service>server"}},
        {"origin_on", {"domain>server"}},
        {"depends_on", {"service>service"}},
        {"replicates_to", {"service>service"}},
        {"fails_over_to", {"service>service"}},
        {"balances_to", {"service>service"}},
        {"related_to", {}},  // any pair
    };
    const char* types[] = {"business", "domain", "server", "service"};
    // The at() below throws for a kind the table lacks, and the equal sizes catch a table entry
    // that is not a kind.
    ASSERT_EQ(accepted.size(), kRelationKinds.size());
    for (auto kind : kRelationKinds) {
        const auto& pairs = accepted.at(std::string(kind));
        for (const char* s : types)
            for (const char* t : types) {
                SCOPED_TRACE(std::string(kind) + " " + s + ">" + t);
                // related_to has an empty set in the table and is let through apart, so all 16
                // pairs are expected to pass for it.
                const bool expected = kind == "related_to" || pairs.contains(std::string(s) + ">" + t);
                auto r = check_relation_applies(s, t, kind);
                EXPECT_EQ(r.has_value(), expected);
                if (!r)
                    EXPECT_EQ(r.error().message(), kLinkNotApplicableText);
            }
    }
    EXPECT_FALSE(is_known_relation_kind("Owns"));
    EXPECT_FALSE(is_known_relation_kind("hosts"));
    // related_to takes any pair, but only of known types, and these are matched with their case.
    EXPECT_FALSE(check_relation_applies("Business", "server", "related_to").has_value());
}

class Links : public topotest::Topology {
protected:
    void SetUp() override
    {
        // Opens the database that the add_ helpers insert into, so it has to run first.
        Topology::SetUp();
        b1 = add_business("Shop");
        b2 = add_business("Bank");
        d1 = add_record(kDomainKind, "example.com");
        d2 = add_record(kDomainKind, "a.example.com");
        d3 = add_record(kDomainKind, "b.example.com");
        s1 = add_record(kServiceKind, "web");
        s2 = add_record(kServiceKind, "api");
        s3 = add_record(kServiceKind, "db");
        v1 = add_server("host1");
        v2 = add_server("host2");
    }

    // What the links drive in the inventory, by names.
    Rows effects()
    {
        Rows out;
        // Owner and parent are each stored twice, as an id column and as a name in the JSON, and
        // both are printed so that a half-done update shows. "a.example.com|Shop|Shop|-|" has
        // owner Shop in both places and no parent in either. The WHERE keeps a record if even one
        // of the four is set.
        for (auto& r : rows("SELECT json_extract(i.data,'$.name'),ifnull(b.name,'-'),json_extract(i.data,'$.business'),"
                            "ifnull(json_extract(p.data,'$.name'),'-'),json_extract(i.data,'$.parent') "
                            "FROM operational_inventory i LEFT JOIN businesses b ON b.id=i.business_id "
                            "LEFT JOIN operational_inventory p ON p.id=i.parent_domain_id "
                            "WHERE i.business_id IS NOT NULL OR i.parent_domain_id IS NOT NULL "
                            "OR json_extract(i.data,'$.business')<>'' OR json_extract(i.data,'$.parent')<>'' "
                            "ORDER BY i.id"))
            out.push_back("record " + r);
        for (auto& r : rows("SELECT json_extract(i.data,'$.name'),s.name FROM operational_hosts h "
                            "JOIN operational_inventory i ON i.id=h.inventory_id JOIN server_records s ON s.id=h.server_id "
                            "ORDER BY h.inventory_id,h.server_id"))
            out.push_back("host " + r);
        // The number is the relation kind: 0 for depends_on, 1 for replicates_to, 2 for
        // fails_over_to, 3 for balances_to.
        for (auto& r : rows("SELECT json_extract(a.data,'$.name'),r.kind,json_extract(b.data,'$.name'),r.notes "
                            "FROM operational_relations r JOIN operational_inventory a ON a.id=r.source_id "
                            "JOIN operational_inventory b ON b.id=r.target_id ORDER BY r.id"))
            out.push_back("relation " + r);
        return out;
    }

    Rows links() { return rows("SELECT id,source_type,source_id,relation_type,target_type,target_id,notes FROM resource_links ORDER BY id"); }

public:  // named by the case tables
    // A TEST_F body belongs to a class derived from Links, where &Links::b1 would not compile for
    // a protected member.
    std::int64_t b1 = 0, b2 = 0, d1 = 0, d2 = 0, d3 = 0, s1 = 0, s2 = 0, s3 = 0, v1 = 0, v2 = 0;
};

TEST_F(Links, EffectsAreAppliedRepointedAndUndone)
{
    struct Case {
        const char* kind;
        const char* source_type;
        std::int64_t Links::*source;
        const char* target_type;
        std::int64_t Links::*first;
        std::int64_t Links::*second;
        Rows applied;     // effects with the first target
        Rows repointed;   // after changing the link to the second target
    };
    // Empty lists mark links that change nothing effects() reads: owning a server, resolves_to and
    // related_to. The repointed list names only the second target, so the first one's owner,
    // parent, host or relation must be gone by then.
    const Case cases[] = {
        {"owns", "business", &Links::b1, "domain", &Links::d2, &Links::d3,
         {"record a.example.com|Shop|Shop|-|"}, {"record b.example.com|Shop|Shop|-|"}},
        {"owns", "business", &Links::b1, "server", &Links::v1, &Links::v2, {}, {}},
        {"contains", "domain", &Links::d1, "domain", &Links::d2, &Links::d3,
         {"record a.example.com|-||example.com|example.com"}, {"record b.example.com|-||example.com|example.com"}},
        {"hosted_on", "service", &Links::s1, "server", &Links::v1, &Links::v2, {"host web|host1"}, {"host web|host2"}},
        {"origin_on", "domain", &Links::d1, "server", &Links::v1, &Links::v2,
         {"host example.com|host1"}, {"host example.com|host2"}},
        {"depends_on", "service", &Links::s1, "service", &Links::s2, &Links::s3,
         {"relation web|0|api|why"}, {"relation web|0|db|why"}},
        {"replicates_to", "service", &Links::s1, "service", &Links::s2, &Links::s3,
         {"relation web|1|api|why"}, {"relation web|1|db|why"}},
        {"fails_over_to", "service", &Links::s1, "service", &Links::s2, &Links::s3,
         {"relation web|2|api|why"}, {"relation web|2|db|why"}},
        {"balances_to", "service", &Links::s1, "service", &Links::s2, &Links::s3,
         {"relation web|3|api|why"}, {"relation web|3|db|why"}},
        {"resolves_to", "domain", &Links::d1, "service", &Links::s2, &Links::s3, {}, {}},
        {"related_to", "business", &Links::b1, "server", &Links::v1, &Links::v2, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " to " + c.target_type);
        const Rows before = effects();
        // The notes are saved trimmed: the relation rows expect "why".
        auto id = save_resource_link(db(), 0, c.source_type, this->*c.source, c.target_type, this->*c.first, c.kind,
                                     " why ");
        ASSERT_TRUE(id.has_value()) << id.error().debug();
        EXPECT_EQ(effects(), c.applied);
        EXPECT_EQ(links().size(), 1u);

        auto changed = save_resource_link(db(), *id, c.source_type, this->*c.source, c.target_type, this->*c.second,
                                          c.kind, "why");
        ASSERT_TRUE(changed.has_value()) << changed.error().debug();
        EXPECT_EQ(*changed, *id);
        EXPECT_EQ(effects(), c.repointed);
        EXPECT_EQ(links(), (Rows{std::to_string(*id) + "|" + c.source_type + "|" + std::to_string(this->*c.source) +
                                 "|" + c.kind + "|" + c.target_type + "|" + std::to_string(this->*c.second) + "|why"}));

        ASSERT_TRUE(delete_resource_link(db(), *id).has_value());
        // Deleting the link returns the inventory to what it was before the case, which also lets
        // the next case reuse the same resources.
        EXPECT_EQ(effects(), before);
        EXPECT_TRUE(links().empty());
    }
}

TEST_F(Links, OneOwnerAndOneParentTheNewestWins)
{
    // Four saves leave two links. b1's owns replaces b2's and d1's contains replaces d3's, since a
    // domain has one owner and one parent, and both the link rows and the inventory fields follow
    // the later save.
    ASSERT_TRUE(save_resource_link(db(), 0, "business", b2, "domain", d2, "owns", "").has_value());
    ASSERT_TRUE(save_resource_link(db(), 0, "domain", d3, "domain", d2, "contains", "").has_value());
    ASSERT_TRUE(save_resource_link(db(), 0, "business", b1, "domain", d2, "owns", "").has_value());
    ASSERT_TRUE(save_resource_link(db(), 0, "domain", d1, "domain", d2, "contains", "").has_value());
    EXPECT_EQ(effects(), (Rows{"record a.example.com|Shop|Shop|example.com|example.com"}));
    EXPECT_EQ(rows("SELECT relation_type,source_id FROM resource_links ORDER BY id"),
              (Rows{"owns|" + std::to_string(b1), "contains|" + std::to_string(d1)}));

    // An undo leaves alone a field that no longer points at the link's source.
    auto link = save_resource_link(db(), 0, "business", b2, "service", s1, "owns", "");
    ASSERT_TRUE(link.has_value());
    // Hands the service to b1 behind the link's back, while the link still says b2.
    run("UPDATE operational_inventory SET business_id=" + std::to_string(b1) +
        ",data=json_set(data,'$.business','Shop') WHERE id=" + std::to_string(s1));
    // Clearing the owner without comparing it with the link's source would wipe b1, which this
    // link never set.
    ASSERT_TRUE(delete_resource_link(db(), *link).has_value());
    EXPECT_EQ(one("SELECT business_id||json_extract(data,'$.business') FROM operational_inventory WHERE id=" +
                  std::to_string(s1)),
              std::to_string(b1) + "Shop");
}

TEST_F(Links, EqualLinkIsRefreshedAndNotesOnlyChangeSkipsTheUndo)
{
    auto first = save_resource_link(db(), 0, "service", s1, "service", s2, "depends_on", "old");
    ASSERT_TRUE(first.has_value());
    // Id 0 with the same ends and kind does not add a second link: the existing id comes back and
    // the relation's notes become "new".
    auto again = save_resource_link(db(), 0, "service", s1, "service", s2, "depends_on", "new");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(effects(), (Rows{"relation web|0|api|new"}));
    const auto relation_id = one("SELECT id FROM operational_relations");

    auto notes = save_resource_link(db(), *first, "service", s1, "service", s2, "depends_on", "newer");
    ASSERT_TRUE(notes.has_value());
    // Same relation row: it was updated, not removed and added again.
    EXPECT_EQ(one("SELECT id FROM operational_relations"), relation_id);
    EXPECT_EQ(effects(), (Rows{"relation web|0|api|newer"}));
    EXPECT_EQ(links().size(), 1u);
}

TEST_F(Links, RefusalsLeaveEverythingAsItWas)
{
    // Builds the chain d1 > d2 > d3 that the grandparent case below needs.
    auto parent = save_resource_link(db(), 0, "domain", d1, "domain", d2, "contains", "");
    auto child = save_resource_link(db(), 0, "domain", d2, "domain", d3, "contains", "");
    ASSERT_TRUE(parent && child);
    auto hidden_domain = add_record(kDomainKind, "old.example.com", true);
    // Taken after all the setup, so each case compares with the same snapshot.
    const std::string before = state();

    struct Case {
        const char* name;
        std::int64_t id;
        const char* source_type;
        std::int64_t source;
        const char* target_type;
        std::int64_t target;
        const char* kind;
        std::string notes;
        const char* message;
    };
    // The long notes are one space and 2048 letters: 2049 as given, 2048 once trimmed, so the
    // limit is applied before trimming. d3 containing d1 would close a loop, since d1 contains d2
    // and d2 contains d3. 999 is an id that no row has.
    const Case cases[] = {
        {"same resource", 0, "service", s1, "service", s1, "related_to", "", kInvalidLinkText},
        {"unknown kind", 0, "service", s1, "service", s2, "calls", "", kInvalidLinkText},
        {"unknown type", 0, "host", v1, "service", s2, "related_to", "", kInvalidLinkText},
        {"no id", 0, "service", 0, "service", s2, "related_to", "", kInvalidLinkText},
        {"notes of 2049 before trimming", 0, "service", s1, "service", s2, "related_to", " " + std::string(2048, 'n'),
         kInvalidLinkText},
        {"kind on wrong types", 0, "service", s1, "server", v1, "depends_on", "", kLinkNotApplicableText},
        {"hidden source", 0, "domain", hidden_domain, "domain", d1, "contains", "", kLinkInactiveText},
        {"missing business", 0, "business", 999, "server", v1, "owns", "", kLinkInactiveText},
        {"domain containing its grandparent", 0, "domain", d3, "domain", d1, "contains", "", kContainsAncestorText},
        {"changed link is gone", 999, "service", s1, "service", s2, "depends_on", "", kLinkGoneText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = save_resource_link(db(), c.id, c.source_type, c.source, c.target_type, c.target, c.kind, c.notes);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
        EXPECT_EQ(state(), before);
    }
    auto gone = delete_resource_link(db(), 999);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error().message(), kLinkGoneText);

    // Changing a link into one that exists already breaks the uniqueness of
    // links: the undo of the old effects goes back too.
    auto other = save_resource_link(db(), 0, "service", s1, "server", v2, "hosted_on", "");
    // Unlike owns, hosted_on does not replace: s1 now has one link to v2 and one to v1.
    auto moved = save_resource_link(db(), 0, "service", s1, "server", v1, "hosted_on", "");
    ASSERT_TRUE(other && moved);
    const std::string with_hosts = state();
    // Repoints the v1 link at v2, where the other link already is.
    auto clash = save_resource_link(db(), *moved, "service", s1, "server", v2, "hosted_on", "");
    ASSERT_FALSE(clash.has_value());
    // A Database error rather than one of the link texts: the clash is found by the write itself.
    EXPECT_EQ(clash.error().kind, ErrorKind::Database);
    EXPECT_EQ(state(), with_hosts);
}

TEST_F(Links, AFailureAfterTheFirstEffectTakesEverythingBack)
{
    auto owned = save_resource_link(db(), 0, "business", b2, "domain", d2, "owns", "");
    auto hosted = save_resource_link(db(), 0, "service", s1, "server", v1, "hosted_on", "");
    ASSERT_TRUE(owned && hosted);
    const std::string before = state();

    struct Case {
        const char* name;
        const char* trigger;  // fails the statement after the first effect
        // Kept as a function so that the save runs only once the trigger is in place.
        std::function<Result<std::int64_t>()> save;
    };
    // RAISE(ABORT) undoes only the statement that failed and leaves an open transaction standing,
    // so the link or host row removed before it comes back only if the save rolls its own work
    // back. The triggers are TEMP, so they belong to this connection and add nothing to the tables
    // that state() reads.
    const Case cases[] = {
        {"owns: other owner's link deleted, then the owner update fails",
         "CREATE TEMP TRIGGER fail_owner BEFORE UPDATE ON operational_inventory BEGIN SELECT RAISE(ABORT,'injected'); END",
         [&] { return save_resource_link(db(), 0, "business", b1, "domain", d2, "owns", ""); }},
        {"hosted_on: old hosting row removed, then the new one fails",
         "CREATE TEMP TRIGGER fail_host BEFORE INSERT ON operational_hosts BEGIN SELECT RAISE(ABORT,'injected'); END",
         [&] { return save_resource_link(db(), *hosted, "service", s1, "server", v2, "hosted_on", ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.trigger);
        auto r = c.save();
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, ErrorKind::Database);
        EXPECT_EQ(state(), before);
        // The loop does not know which trigger the case made, so both are dropped; one left behind
        // could reach into the next case.
        run("DROP TRIGGER IF EXISTS temp.fail_owner; DROP TRIGGER IF EXISTS temp.fail_host;");
    }
}

}  // namespace
