// Listing, saving, relations and checks of services and domains.

#include <gtest/gtest.h>

#include <functional>

#include "operational/inventory_records.h"
#include "operational/inventory_save.h"
#include "operational/service_relations.h"
#include "operational/verification.h"
#include "storage/asset_context.h"
#include "store_fixture.h"

using namespace pelvo;
using namespace pelvo::optest;

namespace {

// A service with the least a test needs: a name and a port. Tests set further fields on the
// returned copy.
Details service(std::string name)
{
    Details d;
    d.name = std::move(name);
    d.ports = "443";
    return d;
}

// Without a parent argument the domain stands on its own. The parent is passed as a name, and the
// save looks up the record it belongs to.
Details domain(std::string name, std::string parent = "")
{
    Details d;
    d.name = std::move(name);
    d.parent = std::move(parent);
    return d;
}

class Inventory : public Store {
protected:
    // Id 0 adds a record, any other id updates that one. By default the credentials stay as they
    // are and no responsibility context is passed, so a test spells out just what it is about.
    Result<std::int64_t> save(std::int64_t id, int kind, Details d, std::vector<std::int64_t> hosts = {},
                              CredentialChange cred = CredentialChange::keep(),
                              std::optional<ResponsibilityInfo> ctx = std::nullopt)
    {
        return save_inventory_record(db(), id, kind, std::move(d), hosts, cred, ctx);
    }
    // For saves that have to succeed. A failure is reported but the test goes on with id 0, which
    // a later save would take as a request for a new record, so read the first failure first.
    std::int64_t saved(std::int64_t id, int kind, Details d, std::vector<std::int64_t> hosts = {})
    {
        auto r = save(id, kind, std::move(d), std::move(hosts));
        EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
        return r.value_or(0);
    }
    // Fills the inventory up to `total` records with plain domains.
    void fill_to(std::int64_t total)
    {
        auto have = count("SELECT COUNT(*) FROM operational_inventory");
        // The guard is needed because the recursive query yields at least one row: with nothing
        // left to add, it would still insert a domain. With 1 record stored and a total of 5000,
        // it inserts 4999.
        if (have < total)
            run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(total - have) +
                ") INSERT INTO operational_inventory(kind, data) SELECT 1, '{\"name\":\"d' || i || "
                "'.example.com\",\"address\":\"\",\"version\":\"\",\"ports\":\"\",\"parent\":\"\",\"registrar\":\"\","
                "\"registered\":\"\",\"expires\":\"\",\"cdn\":\"\",\"tags\":\"\",\"notes\":\"\"}' FROM n");
    }
};

}  // namespace

TEST_F(Inventory, ListsNewestFirstWithHostsAndDueState)
{
    auto s1 = add_server("web-1", "10.0.0.1");
    auto s2 = add_server("web-2", "10.0.0.2");
    auto old = add_record(0, "old");
    auto fresh = add_record(0, "fresh");
    // The hosts are linked as s2, then s1, yet expected as s1, s2, so the list must put them in
    // order. The dates sit on either side of the limit: 90 days is still fine, 91 days is due.
    run("INSERT INTO operational_hosts(inventory_id, server_id) VALUES (" + std::to_string(fresh) + "," +
        std::to_string(s2) + "),(" + std::to_string(fresh) + "," + std::to_string(s1) + ");" +
        "UPDATE operational_inventory SET verified_at = date('now', '-90 days') WHERE id = " + std::to_string(old) +
        ";UPDATE operational_inventory SET verified_at = date('now', '-91 days') WHERE id = " + std::to_string(fresh));
    auto list = list_inventory_records(db());
    ASSERT_TRUE(list.has_value()) << list.error().debug();
    ASSERT_GE(list->size(), 2u);
    const auto& a = (*list)[0];
    const auto& b = (*list)[1];
    EXPECT_EQ(a.id, fresh);
    EXPECT_TRUE(std::ranges::equal(a.hosting_server_ids(), std::vector<std::int64_t>{s1, s2}));
    EXPECT_TRUE(a.needs_verification);
    EXPECT_EQ(b.id, old);
    EXPECT_FALSE(b.needs_verification);
    EXPECT_FALSE(a.updated_at().empty());
}

TEST_F(Inventory, ListingRefusals)
{
    // A record that cannot be read is left out; the others still list.
    auto id = add_record(0, "svc");
    add_record(0, "kept");
    // Notes belong to the members a stored record must have, so removing them makes the whole
    // document unreadable. Protocol and pending confirmation, left out further down, just fall
    // back to defaults.
    run("UPDATE operational_inventory SET data = json_remove(data, '$.notes') WHERE id = " + std::to_string(id));
    auto readable = list_inventory_records(db());
    ASSERT_TRUE(readable.has_value());
    ASSERT_EQ(readable->size(), 1u);
    EXPECT_EQ(readable->front().name(), "kept");
    // Emptied so that front() below can be no other record than the one inserted next.
    run("DELETE FROM operational_inventory");

    // Defaults for the optional members.
    run(R"(INSERT INTO operational_inventory(kind, data) VALUES (0, '{"name":"a","address":"","version":"","ports":"",)"
        R"("parent":"","registrar":"","registered":"","expires":"","cdn":"","tags":"","notes":""}'))");
    auto list = list_inventory_records(db());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->front().protocol(), "");
    EXPECT_FALSE(list->front().pending_confirmation());

    // The record from above counts towards the total, so this stops at exactly 5000, which still
    // lists. One more makes the whole listing fail instead of returning the first 5000.
    fill_to(5000);
    EXPECT_TRUE(list_inventory_records(db()).has_value());
    fill_to(5001);
    auto over = list_inventory_records(db());
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().text, "Inventory exceeds the 5000-record limit");
}

TEST_F(Inventory, PendingServiceFollowsItsServerName)
{
    auto server = add_server("web-1", "10.0.0.1");
    auto other = add_server("web-2", "10.0.0.2");
    struct Case {
        const char* name;
        std::string stored;
        std::string protocol;
        std::string ports;
        bool pending;
        int hosts;
        std::string shown;
    };
    // A service is shown under its server's name when it is pending, has one host and still bears
    // a generated name. "IMPORTED - ssh" matches in any letter case and becomes "web-1 - SSH"; the
    // address form has to match exactly, so "port" in small letters stays as stored.
    const Case cases[] = {
        {"imported name", "IMPORTED - ssh", "ssh", "22", true, 1, "web-1 - SSH"},
        {"ip name", "10.0.0.1 - Port 8080", "", "8080", true, 1, "web-1 - Port 8080"},
        {"ip name other case", "10.0.0.1 - port 8080", "", "8080", true, 1, "10.0.0.1 - port 8080"},
        {"two hosts", "imported - SSH", "SSH", "22", true, 2, "imported - SSH"},
        {"confirmed", "imported - SSH", "SSH", "22", false, 1, "imported - SSH"},
        {"renamed", "jump host", "SSH", "22", true, 1, "jump host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty inventory, so front() and the query without a condition
        // both read this case's record.
        run("DELETE FROM operational_inventory");
        Details d;
        d.name = c.stored;
        d.protocol = c.protocol;
        d.ports = c.ports;
        d.pending_confirmation = c.pending;
        auto json = serialize_details(d);
        ASSERT_TRUE(json.has_value());
        ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind, data) VALUES (0, ?1)", *json));
        // Read straight after the insert, because the host links added next would change the last
        // row id of the connection.
        auto id = std::to_string(sqlite3_last_insert_rowid(db()));
        run("INSERT INTO operational_hosts VALUES (" + id + "," + std::to_string(server) + ")");
        if (c.hosts == 2)
            run("INSERT INTO operational_hosts VALUES (" + id + "," + std::to_string(other) + ")");
        auto list = list_inventory_records(db());
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->front().name(), c.shown);
        // The server's name is put in while listing; the stored document keeps the old one.
        // Renaming the server therefore needs no write to its services.
        EXPECT_EQ(one("SELECT json_extract(data, '$.name') FROM operational_inventory"), c.stored);
    }
}

TEST_F(Inventory, SaveServiceWithBusinessHostsAndLinks)
{
    auto s1 = add_server("web-1", "10.0.0.1");
    auto s2 = add_server("web-2", "10.0.0.2");
    auto d = service("api");
    d.business = "  Shop  ";
    // Server s2 is given twice, and a single link must come out of it. The blanks around the
    // business name are dropped before it is stored.
    auto id = saved(0, 0, d, {s2, s1, s2});
    EXPECT_EQ(one("SELECT name FROM businesses"), "Shop");
    EXPECT_EQ(rows("SELECT server_id FROM operational_hosts WHERE inventory_id = " + std::to_string(id) +
                   " ORDER BY server_id"),
              (Rows{std::to_string(s1), std::to_string(s2)}));
    // Saving the business name also creates the "owns" link to the service, in the same call.
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_links WHERE relation_type = 'owns' AND target_type = 'service'"), 1);

    // Another record naming the business in other letters links to the same one,
    // with the stored spelling.
    auto d2 = service("worker");
    d2.business = "SHOP";
    auto id2 = saved(0, 0, d2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM businesses"), 1);
    EXPECT_EQ(one("SELECT json_extract(data, '$.business') FROM operational_inventory WHERE id = " +
                  std::to_string(id2)),
              "Shop");

    // Dropping one host keeps the other.
    saved(id, 0, d, {s1});
    EXPECT_EQ(rows("SELECT server_id FROM operational_hosts WHERE inventory_id = " + std::to_string(id)),
              Rows{std::to_string(s1)});
}

TEST_F(Inventory, SaveRefusalsLeaveEverythingUnchanged)
{
    auto s1 = add_server("web-1", "10.0.0.1");
    auto hidden_server = add_server("old", "10.0.0.9");
    auto svc = saved(0, 0, service("api"), {s1});
    // The server is archived after the service was saved with s1, so the refusal for it concerns a
    // host that is newly added. The last part of this test covers hosts that were linked earlier.
    run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(hidden_server));
    auto hidden_record = add_record(0, "gone", true);

    ResponsibilityInfo bad_ctx;
    bad_ctx.documentation_state = 5;
    CredentialChange replace{.kind = CredentialChange::Kind::Replace, .username = "u", .password = "p"};
    // This business isn't stored yet. A save refused at a later step, for its credentials or its
    // context, must leave no such business behind.
    auto with_business = service("x");
    with_business.business = "Brand new";
    // The same server 101 times: the limit counts the entries as given, before duplicates are
    // merged.
    std::vector<std::int64_t> hosts101(101, s1);

    struct Case {
        const char* name;
        std::function<Result<std::int64_t>()> call;
        std::string message;
    };
    // The calls are kept as functions and run in the loop, after the snapshot is taken. They refer
    // to the locals above, so those must outlive the list.
    const std::vector<Case> cases = {
        {"101 hosts", [&] { return save(0, 0, service("x"), hosts101); }, "Choose at most 100 hosting servers"},
        {"hidden server added", [&] { return save(0, 0, service("x"), {hidden_server}); },
         "A hosting server is hidden or no longer exists"},
        {"missing server", [&] { return save(0, 0, service("x"), {9999}); },
         "A hosting server is hidden or no longer exists"},
        {"hidden record", [&] { return save(hidden_record, 0, service("gone")); },
         "Record is hidden, missing, or has a different type"},
        {"wrong kind", [&] { return save(svc, 1, domain("api.example.com")); },
         "Record is hidden, missing, or has a different type"},
        {"account on a service", [&] { return save(0, 0, with_business, {s1}, replace); },
         "Credential storage is not available on this platform"},
        {"account on a domain", [&] { return save(0, 1, domain("a.example.com"), {}, replace); },
         "Credentials belong to service records"},
        {"context refusal", [&] { return save(0, 0, with_business, {s1}, CredentialChange::keep(), bad_ctx); },
         "Select a documentation availability"},
        {"metadata too large",
         [&] {
             // Each quote is written as two bytes: eight such fields pass 32768 bytes.
             auto d = service("big");
             // Eight fields of 2048 quotes take 8 x 2048 x 2 = 32768 bytes once escaped, and the
             // keys and the name come on top. No field is refused for its own length, since the
             // message is the one for the combined size.
             for (auto* f : {&d.notes, &d.address, &d.version, &d.cdn, &d.registrar, &d.registered, &d.expires,
                             &d.parent})
                 *f = std::string(2048, '"');
             return save(0, 0, d);
         },
         "Combined metadata is too large"},
    };
    // Taken once, after all setup. Comparing it after every case also names the case that first
    // left something behind.
    auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.call();
        ASSERT_FALSE(r.has_value());
        // Just the end of the message is compared, which leaves room for text put in front of the
        // reason.
        EXPECT_TRUE(r.error().message().ends_with(c.message)) << r.error().message();
        EXPECT_EQ(snapshot(), before);
    }

    // A hidden server that already hosts the record may stay.
    run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(s1));
    // Hiding a server must not block edits of the services it already hosts: the record saves with
    // the host kept, and also with it dropped.
    EXPECT_TRUE(save(svc, 0, service("api"), {s1}).has_value());
    EXPECT_TRUE(save(svc, 0, service("api"), {}).has_value());
}

TEST_F(Inventory, RecordLimitAndCredentialRemoval)
{
    // One below the limit, so the next save brings the inventory to 5000 and the one after it is
    // refused. Updating a stored record adds none and still works at the limit.
    fill_to(4999);
    auto last = save(0, 0, service("last"));
    ASSERT_TRUE(last.has_value());
    auto over = save(0, 0, service("over"));
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().text, "Inventory is limited to 5000 records");
    EXPECT_TRUE(save(*last, 0, service("renamed")).has_value());

    auto history = count("SELECT COUNT(*) FROM resource_history WHERE action = 'credential_updated'");
    // Nothing is stored yet, so the removal succeeds without an entry in the history.
    EXPECT_TRUE(save(*last, 0, service("renamed"), {}, CredentialChange::remove()).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_history WHERE action = 'credential_updated'"), history);
    // A raw byte is enough to make the record count as having credentials. Loading them is refused
    // here, yet removing them must work, because removal needs no decryption.
    run("UPDATE operational_inventory SET credentials = x'01' WHERE id = " + std::to_string(*last));
    // Counted again so that the comparison starts after the raw update and measures the removal
    // alone.
    history = count("SELECT COUNT(*) FROM resource_history WHERE action = 'credential_updated'");
    auto creds = load_saved_credentials(db(), *last);
    ASSERT_FALSE(creds.has_value());
    EXPECT_EQ(creds.error().text, "Credential storage is not available on this platform");
    EXPECT_TRUE(save(*last, 0, service("renamed"), {}, CredentialChange::remove()).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_history WHERE action = 'credential_updated'"), history + 1);
    // With the credentials gone, loading succeeds with an empty user name and password instead of
    // an error.
    EXPECT_EQ(load_saved_credentials(db(), *last).value(), (std::pair<std::string, std::string>{}));
}

TEST_F(Inventory, VerificationClearedOnlyByRealChanges)
{
    auto s1 = add_server("web-1", "10.0.0.1");
    auto id = saved(0, 0, service("api"), {s1});
    // A fixed past date, so a check that was kept can't be confused with one that was renewed
    // today.
    auto mark = [&] { run("UPDATE operational_inventory SET verified_at = '2025-01-01' WHERE id = " + std::to_string(id)); };
    auto verified = [&] { return one("SELECT verified_at FROM operational_inventory WHERE id = " + std::to_string(id)); };
    mark();
    // The same host named twice is the same set as before, so this save changes nothing and the
    // check stays.
    saved(id, 0, service("api"), {s1, s1});
    EXPECT_EQ(verified(), "2025-01-01");
    saved(id, 0, service("api2"), {s1});
    EXPECT_EQ(verified(), "NULL");
    mark();
    // The details are the same as in the save before; dropping the host is a real change on its
    // own and clears the check.
    saved(id, 0, service("api2"), {});
    EXPECT_EQ(verified(), "NULL");

    ResponsibilityInfo checked;
    checked.checked = true;
    // The rename alone would clear the check. As the same save also marks the context as checked,
    // the record ends up checked today, so the mark has to win over the clearing.
    ASSERT_TRUE(save(id, 0, service("api3"), {}, CredentialChange::keep(), checked).has_value());
    EXPECT_EQ(verified(), one("SELECT date('now')"));
}

TEST_F(Inventory, ParentDomains)
{
    auto parent = saved(0, 1, domain("Example.com"));
    // The parent is found whatever its letter case, and the child keeps its name in small letters:
    // "EXAMPLE.COM" links to the record saved as "Example.com" and is stored as "example.com".
    auto child = saved(0, 1, domain("www.example.com", "EXAMPLE.COM"));
    EXPECT_EQ(one("SELECT parent_domain_id, json_extract(data, '$.parent') FROM operational_inventory WHERE id = " +
                  std::to_string(child)),
              std::to_string(parent) + "|example.com");
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_links WHERE relation_type = 'contains'"), 1);

    // A parent without a record of its own is allowed: the domain is saved, just with no parent
    // id.
    auto loose = saved(0, 1, domain("a.other.org", "other.org"));
    EXPECT_EQ(one("SELECT parent_domain_id FROM operational_inventory WHERE id = " + std::to_string(loose)), "NULL");

    // Making the child the parent of its own parent is refused.
    auto cycle = save(parent, 1, domain("example.com", "www.example.com"));
    ASSERT_FALSE(cycle.has_value());
    EXPECT_TRUE(cycle.error().message().ends_with("Use a hostname such as api.example.com; parent must be a DNS "
                                                  "suffix such as example.com (use punycode for international names)"));
    auto a = saved(0, 1, domain("a.example.net"));
    auto b = saved(0, 1, domain("b.a.example.net", "a.example.net"));
    auto c = saved(0, 1, domain("c.b.a.example.net", "b.a.example.net"));
    (void)c;
    // Renamed directly in the database so that the new name fits under c while b stays linked to
    // a. A rename through save would detach b, whose name no longer ends in the new one, and there
    // would be no chain to follow.
    run("UPDATE operational_inventory SET data = json_set(data, '$.name', 'x.c.b.a.example.net') WHERE id = " +
        std::to_string(a));
    // The name passes the suffix rule, and the refusal comes from the walk up the parents: from c
    // to b to a, which is the record being saved.
    auto refused = save(a, 1, domain("x.c.b.a.example.net", "c.b.a.example.net"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text, "A domain cannot contain its own ancestor");
    (void)b;
}

TEST_F(Inventory, RenamedParentCarriesOrReleasesItsChildren)
{
    auto parent = saved(0, 1, domain("shop.example.com"));
    auto www = saved(0, 1, domain("www.shop.example.com", "shop.example.com"));
    // A child whose name still fits follows the new parent name...
    saved(parent, 1, domain("example.com"));
    EXPECT_EQ(one("SELECT parent_domain_id, json_extract(data, '$.parent') FROM operational_inventory WHERE id = " +
                  std::to_string(www)),
              std::to_string(parent) + "|example.com");
    // ...one that no longer fits is detached, keeping its texts, so it can still be saved.
    saved(parent, 1, domain("example.org"));
    EXPECT_EQ(one("SELECT parent_domain_id, json_extract(data, '$.parent') FROM operational_inventory WHERE id = " +
                  std::to_string(www)),
              "NULL|example.com");
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_links WHERE relation_type = 'contains'"), 0);
    // The child can be saved with its leftover parent text, because a parent name without a record
    // is accepted.
    EXPECT_TRUE(save(www, 1, domain("www.shop.example.com", "example.com")).has_value());
}

TEST_F(Inventory, RelationsWithinLimits)
{
    auto a = add_record(0, "a");
    auto b = add_record(0, "b");
    auto hidden = add_record(0, "h", true);
    auto dom = add_record(1, "d.example.com");
    const std::string choose = "Choose another service and keep relation notes under 2048 characters";
    const std::string active = "Relations require two active service records";
    struct Case {
        const char* name;
        std::int64_t source, target;
        std::uint32_t kind;
        std::string notes;
        std::string error;
    };
    // The cases run in order and the last two belong together: both write relation a to b of kind
    // 1, so the second replaces the notes and adds no row. The blanks in the 2049 case count,
    // since trimming would leave 2040, so the length is tested before trimming.
    const Case cases[] = {
        {"self", a, a, 0, "", choose},
        {"kind 4", a, b, 4, "", choose},
        {"notes 2049 with blanks", a, b, 0, std::string(2040, 'n') + std::string(9, ' '), choose},
        {"hidden", a, hidden, 0, "", active},
        {"domain", a, dom, 0, "", active},
        {"missing", a, 9999, 0, "", active},
        {"notes 2048", a, b, 1, std::string(2048, 'n'), ""},
        {"again with new notes", a, b, 1, "  primary  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = add_service_relation(db(), c.source, c.target, c.kind, c.notes);
        if (c.error.empty()) {
            EXPECT_TRUE(r.has_value());
        } else {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().text, c.error);
        }
    }
    EXPECT_EQ(rows("SELECT kind, notes FROM operational_relations"), Rows{"1|primary"});
    // Each relation is mirrored as a resource link whose type follows from the kind, here 1 to
    // "replicates_to". The new notes must reach both tables.
    EXPECT_EQ(rows("SELECT relation_type, notes FROM resource_links WHERE source_type = 'service'"),
              Rows{"replicates_to|primary"});

    // Listed from b, the target: a relation is found from either end, with its direction kept.
    auto listed = list_service_relations(db(), b);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].source_id, a);
    // Unknown kinds have fallbacks, and the two functions use different ones, so the label and the
    // link name need not agree for a value such as 9.
    EXPECT_EQ(relation_kind_label(9), "related to");
    EXPECT_EQ(relation_link_name(9), "balances_to");

    auto rel = (*listed)[0].id;
    // Deleting succeeds but removes nothing when the given record is neither end of the relation.
    // With b, its target, the row and its mirrored link both go.
    ASSERT_TRUE(delete_service_relation(db(), rel, dom).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM operational_relations"), 1);
    ASSERT_TRUE(delete_service_relation(db(), rel, b).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM operational_relations"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_links WHERE source_type = 'service'"), 0);

    // With 20000 relations stored, adding any relation is refused, even one that exists.
    ASSERT_TRUE(add_service_relation(db(), a, b, 0, "").has_value());
    // Copies of a make enough services for the pairs below: a, b, the hidden one and 150 copies
    // are 153, which gives 153 x 152 = 23256 ordered pairs.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO operational_inventory(kind, data) SELECT 0, data FROM operational_inventory, n WHERE id = " +
        std::to_string(a));
    // Kind 2 keeps these apart from the a to b relation of kind 0 added just before, so 19999 rows
    // bring the total to exactly 20000.
    run("INSERT INTO operational_relations(source_id, target_id, kind) SELECT x.id, y.id, 2 "
        "FROM operational_inventory x, operational_inventory y WHERE x.kind = 0 AND y.kind = 0 AND x.id <> y.id "
        "LIMIT 19999");
    ASSERT_EQ(count("SELECT COUNT(*) FROM operational_relations"), 20000);
    auto full = add_service_relation(db(), a, b, 0, "again");
    ASSERT_FALSE(full.has_value());
    EXPECT_EQ(full.error().text, "Relations are limited to 20000 records");
}

TEST_F(Inventory, MarkCheckedConfirmsPendingService)
{
    Details d = service("web-1 - SSH");
    d.pending_confirmation = true;
    auto json = serialize_details(d);
    // Inserted directly, so the pending flag is stored as set and no save function has touched the
    // record before the check.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind, data) VALUES (0, ?1)", *json));
    auto id = sqlite3_last_insert_rowid(db());
    auto sid = std::to_string(id);
    ASSERT_TRUE(mark_inventory_record_checked(db(), id).has_value());
    // One call does both: the pending flag is cleared in the document and the record is dated
    // today. The columns come back joined by a bar, with false read as 0.
    EXPECT_EQ(one("SELECT json_extract(data, '$.pending_confirmation'), verified_at = date('now') "
                  "FROM operational_inventory WHERE id = " + sid),
              "0|1");
    // Three entries in this order: the first belongs to the plain insert above, the second to
    // clearing the pending flag, the third to the check itself.
    EXPECT_EQ(rows("SELECT summary FROM resource_history WHERE resource_type = 'service' AND resource_id = " + sid +
                   " ORDER BY id"),
              (Rows{"Service added", "Service details updated", "Information checked"}));
    // The check also reaches the context of the service, with a date but no name, as the call
    // doesn't say who checked.
    EXPECT_EQ(one("SELECT verified_at IS NOT NULL, verified_by FROM asset_context WHERE resource_id = " + sid), "1|");

    // Already confirmed: only the check is recorded.
    ASSERT_TRUE(mark_inventory_record_checked(db(), id).has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_history WHERE resource_id = " + sid), 4);

    run("UPDATE operational_inventory SET hidden = 1 WHERE id = " + sid);
    // Taken after hiding, so the comparison covers the refused check alone.
    auto before = snapshot();
    auto r = mark_inventory_record_checked(db(), id);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text, "Inventory record is hidden or no longer exists");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Inventory, ContextSaveMatrix)
{
    auto id = add_record(0, "svc");
    auto sid = std::to_string(id);
    // Run afresh on every call, and limited to the context's own entries, so that the history of
    // the record itself doesn't disturb the counts.
    auto history = [&] {
        return rows("SELECT summary FROM resource_history WHERE resource_type = 'service' AND resource_id = " + sid +
                    " AND summary LIKE 'Maintenance%' ORDER BY id");
    };
    ResponsibilityInfo ctx;
    ctx.owner = "Ana";
    ctx.checked = true;
    // The blanks are there on purpose: the name is stored trimmed, as "Bo".
    ctx.checked_by = "  Bo ";
    ASSERT_TRUE(save_asset_context(db(), "service", id, ctx).has_value());
    EXPECT_EQ(one("SELECT verified_by, verified_at IS NOT NULL FROM asset_context"), "Bo|1");
    // Marking the context as checked dates the inventory record as well. The two dates live in
    // different tables, so both are tested after each step.
    EXPECT_EQ(one("SELECT verified_at = date('now') FROM operational_inventory WHERE id = " + sid), "1");
    EXPECT_EQ(history(), Rows{"Maintenance context checked"});

    // Same context, not marked: saved as it was, so nothing changes, both checks included.
    ctx.checked = false;
    auto unchanged = snapshot();
    ASSERT_TRUE(save_asset_context(db(), "service", id, ctx).has_value());
    EXPECT_EQ(snapshot(), unchanged);
    EXPECT_EQ(one("SELECT verified_by, verified_at IS NOT NULL FROM asset_context"), "Bo|1");
    EXPECT_EQ(one("SELECT verified_at = date('now') FROM operational_inventory WHERE id = " + sid), "1");
    EXPECT_EQ(history().size(), 1u);

    // Changed, not marked: the check is cleared and the change recorded.
    ctx.owner = "Cy";
    ASSERT_TRUE(save_asset_context(db(), "service", id, ctx).has_value());
    // Clearing takes the name and the date together: an empty verified_by and a NULL verified_at,
    // which reads as "|NULL".
    EXPECT_EQ(one("SELECT verified_by, verified_at FROM asset_context"), "|NULL");
    EXPECT_EQ(history().back(), "Maintenance context updated; check required");
    EXPECT_EQ(one("SELECT json_extract(data, '$.owner') FROM asset_context"), "Cy");

    // No context: nothing at all. A server context never touches the inventory.
    auto before = snapshot();
    ASSERT_TRUE(save_asset_context(db(), "service", id, std::nullopt).has_value());
    EXPECT_EQ(snapshot(), before);
    // Set to a past date so that either kind of touch would show: clearing would give NULL,
    // checking would give today.
    run("UPDATE operational_inventory SET verified_at = '2025-01-01'");
    ctx.checked = true;
    // The server context uses the same number as the service, so the resource type is the one
    // thing that keeps the service's date from changing.
    ASSERT_TRUE(save_asset_context(db(), "server", id, ctx).has_value());
    EXPECT_EQ(one("SELECT verified_at FROM operational_inventory WHERE id = " + sid), "2025-01-01");
}
