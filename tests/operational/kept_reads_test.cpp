// The compact lists the shared inventory read keeps: contexts found by asset
// in a sorted table, a read again taking over what did not change and only
// that, and records whose document is unchanged still taking new dates and
// hosting servers.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/server_summaries.h"
#include "support/server_lists.h"
#include "kept_record.h"
#include "store_fixture.h"

using namespace pelvo;

namespace {

AssetContextRecord record(std::string owner, std::optional<std::string> verified_at, std::string source = "",
                          int state = 0)
{
    AssetContextRecord r;
    r.context.owner = std::move(owner);
    r.context.backup_contact = "backup of " + r.context.owner;
    r.context.environment = "prod";
    r.context.documentation = "https://wiki.example/\xC3\xA9";
    r.context.documentation_state = state;
    r.context.source = std::move(source);
    r.verified_at = std::move(verified_at);
    r.verified_by = "ana";
    r.review_due = !r.verified_at;
    return r;
}

void expect_same(const std::optional<AssetContextView>& found, const AssetRef& key, const AssetContextRecord& want)
{
    ASSERT_TRUE(found.has_value());
    AssetContextRecord got = found->record();
    EXPECT_EQ(got.resource_type, key.resource_type);
    EXPECT_EQ(got.resource_id, key.resource_id);
    EXPECT_EQ(got.context, want.context);
    EXPECT_EQ(got.verified_at, want.verified_at);
    EXPECT_EQ(got.verified_by, want.verified_by);
    EXPECT_EQ(got.review_due, want.review_due);
}

TEST(AssetContextTable, FindsEachAssetByTypeAndId)
{
    struct Case {
        AssetRef key;
        AssetContextRecord value;
    };
    // Out of order, ids shared across types, a long text, an empty date.
    const std::vector<Case> cases{
        {{"service", 9}, record("svc", "2025-01-01 00:00:00")},
        {{"server", 9}, record("srv", std::nullopt, std::string(70000, 's'), 3)},
        {{"business", -1}, record("", "")},
        {{"server", 2}, record("\xE6\x9C\x8D", "2025-02-02 00:00:00", "ticket", 2)},
        {{"domain", 0}, record("dom", std::nullopt)},
    };
    AssetContextMap map;
    for (const auto& c : cases)
        map.insert_or_assign(c.key, c.value);
    ASSERT_EQ(map.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.resource_type + ":" + std::to_string(c.key.resource_id));
        expect_same(find_asset_context(map, c.key.resource_type, c.key.resource_id), c.key, c.value);
    }
    // A later value of a key replaces the earlier one.
    map.insert_or_assign({"server", 9}, record("new", "2025-03-03 00:00:00"));
    EXPECT_EQ(map.size(), cases.size());
    expect_same(map.find("server", 9), {"server", 9}, record("new", "2025-03-03 00:00:00"));
    for (const auto& [type, id] : std::vector<std::pair<std::string, std::int64_t>>{
             {"server", 3}, {"service", 2}, {"site", 9}, {"", 0}, {"Server", 9}})
        EXPECT_FALSE(map.find(type, id).has_value()) << type << ":" << id;
    EXPECT_FALSE(AssetContextMap().find("server", 9).has_value());
}

TEST(AssetContextTable, ViewsKeepTheirTextsAfterTheListChangesOrGoes)
{
    std::optional<AssetContextView> kept;
    {
        AssetContextMap map;
        map.insert_or_assign({"server", 1}, record(std::string(300, 'o'), "2025-01-01 00:00:00", "wiki"));
        kept = map.find("server", 1);
        // Enough new texts that a pool grown in place would have moved.
        for (std::int64_t id = 2; id < 200; ++id)
            map.insert_or_assign({"server", id}, record(std::string(500, 'x'), std::nullopt));
        map.insert_or_assign({"server", 1}, record("replaced", std::nullopt));
        EXPECT_EQ(map.find("server", 1)->context.owner, "replaced");
    }
    expect_same(kept, {"server", 1}, record(std::string(300, 'o'), "2025-01-01 00:00:00", "wiki"));
}

class KeptReads : public optest::Store {
protected:
    void put_context(const std::string& type, std::int64_t id, const std::string& owner)
    {
        run("INSERT OR REPLACE INTO asset_context(resource_type,resource_id,data,verified_at) VALUES('" + type +
            "'," + std::to_string(id) + ",json_object('owner','" + owner + "'),'2025-06-01 00:00:00')");
    }
    static std::string owner(const AssetContextMap& map, const std::string& type, std::int64_t id)
    {
        auto c = map.find(type, id);
        return c ? std::string(c->context.owner) : "none";
    }
};

TEST_F(KeptReads, ContextsReadAgainTakeOverOnlyUnchangedTexts)
{
    put_context("server", 1, "ana");
    put_context("service", 1, "bo");
    put_context("domain", 7, "cy");
    AssetContextTexts texts;
    auto first = list_asset_contexts(db(), "2025-06-15 00:00:00", {}, texts);
    ASSERT_TRUE(first.has_value()) << first.error().debug();
    EXPECT_EQ(texts.stamps.size(), 3u);

    // What the previous read holds is taken over, not parsed again: a kept
    // value that differs from the stored one shows which way it came.
    AssetContextMap previous = *first;
    previous.insert_or_assign({"server", 1}, record("kept", "2025-06-01 00:00:00"));
    previous.insert_or_assign({"domain", 7}, record("kept", "2025-06-01 00:00:00"));
    put_context("domain", 7, "changed");
    put_context("business", 4, "new");
    auto again = list_asset_contexts(db(), "2025-06-15 00:00:00", previous, texts);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    EXPECT_EQ(owner(*again, "server", 1), "kept");
    EXPECT_EQ(owner(*again, "service", 1), "bo");
    EXPECT_EQ(owner(*again, "domain", 7), "changed");
    EXPECT_EQ(owner(*again, "business", 4), "new");
    // Dates and review state come from the row, never from what was kept.
    run("UPDATE asset_context SET verified_at=NULL WHERE resource_type='server'");
    auto dated = list_asset_contexts(db(), "2025-06-15 00:00:00", *again, texts);
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(owner(*dated, "server", 1), "kept");
    EXPECT_FALSE(dated->find("server", 1)->verified_at.has_value());
    EXPECT_TRUE(dated->find("server", 1)->review_due);
    EXPECT_FALSE(dated->find("service", 1)->review_due);

    // Stamps that do not line up with the previous list are not trusted.
    AssetContextTexts none;
    auto fresh = list_asset_contexts(db(), "2025-06-15 00:00:00", previous, none);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(owner(*fresh, "server", 1), "ana");
}

// A list like `records` whose documents carry other notes: what a read
// takes over from it rather than parsing shows by its notes.
InventoryRecords marked(const InventoryRecords& records, bool reversed = false)
{
    InventoryRecords::Builder out;
    for (std::size_t n = 0; n < records.size(); ++n) {
        const InventoryRecord r = records[reversed ? records.size() - 1 - n : n];
        Details d = r.to_details();
        d.name = r.stored_name();
        d.notes = "kept " + d.notes;
        const auto hosts = r.hosting_server_ids();
        out.add(r, d, {r.name(), r.updated_at(), r.verified_at()}, hosts);
    }
    return std::move(out).finish();
}

TEST_F(KeptReads, UnchangedDocumentsTakeNewDatesAndServers)
{
    const auto web = add_server("web-01", "10.0.0.1");
    const auto db2 = add_server("db-01", "10.0.0.2");
    const auto api = add_record(0, "api", false, "api notes");
    const auto shop = add_record(1, "shop.example", false, "shop notes");
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(web) + ")");
    auto servers = list_all_server_summaries(db()).value();
    const InventoryRecords none;
    InventoryTexts texts;
    auto first = read_inventory_records(db(), servers.active, servers.archived, none, texts);
    ASSERT_TRUE(first.has_value()) << first.error().debug();
    ASSERT_EQ(first->size(), 2u);
    EXPECT_FALSE(first->at(1).verified_at().has_value());

    // A hosting change clears the check, so the check is recorded after it.
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(db2) + ")");
    run("UPDATE operational_inventory SET verified_at='2025-06-01 10:00:00' WHERE id=" + std::to_string(api));
    const InventoryRecords previous = marked(*first);
    auto again = read_inventory_records(db(), servers.active, servers.archived, previous, texts);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    ASSERT_EQ(again->size(), 2u);
    const InventoryRecord a = again->at(1);
    EXPECT_EQ(a.id, api);
    EXPECT_EQ(a.verified_at(), std::optional<std::string_view>("2025-06-01 10:00:00"));
    EXPECT_EQ(std::vector<std::int64_t>(a.hosting_server_ids().begin(), a.hosting_server_ids().end()),
              (std::vector<std::int64_t>{web, db2}));
    // Both documents are taken over, not parsed again; the earlier read
    // keeps what it had.
    EXPECT_EQ(a.notes(), "kept api notes");
    EXPECT_EQ(again->at(0).id, shop);
    EXPECT_EQ(again->at(0).notes(), "kept shop notes");
    EXPECT_EQ(optest::kept_of(again->at(0)), optest::kept_of(previous[0]));
    EXPECT_FALSE(first->at(1).verified_at().has_value());
    EXPECT_EQ(first->at(1).notes(), "api notes");

    // Each of them is what a read from nothing gives, but for the notes
    // taken over.
    auto fresh = list_inventory_records(db());
    ASSERT_TRUE(fresh.has_value());
    ASSERT_EQ(fresh->size(), again->size());
    for (std::size_t i = 0; i < fresh->size(); ++i) {
        EXPECT_EQ(fresh->at(i).id, again->at(i).id);
        EXPECT_EQ(optest::kept_of(marked(*fresh)[i]), optest::kept_of(again->at(i))) << i;
        EXPECT_EQ(fresh->at(i).needs_verification, again->at(i).needs_verification) << i;
    }

    // A previous list in another order is still matched by id.
    const InventoryRecords reversed = marked(*fresh, true);
    std::ranges::reverse(texts.texts);
    auto third = read_inventory_records(db(), servers.active, servers.archived, reversed, texts);
    ASSERT_TRUE(third.has_value());
    ASSERT_EQ(third->size(), fresh->size());
    for (std::size_t i = 0; i < fresh->size(); ++i)  // taken over, not parsed
        EXPECT_EQ(optest::kept_of(third->at(i)), optest::kept_of(reversed[reversed.size() - 1 - i])) << i;

    // After one document is saved, only that one is parsed again.
    run("UPDATE operational_inventory SET data=json_set(data,'$.notes','saved notes') WHERE id=" +
        std::to_string(shop));
    const InventoryRecords before_save = marked(*third);
    auto saved = read_inventory_records(db(), servers.active, servers.archived, before_save, texts);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at(0).notes(), "saved notes");
    EXPECT_EQ(saved->at(1).notes(), "kept kept api notes");
}

}  // namespace

namespace {

// A record shown under another name keeps its stored name and comes back as
// it was under that name; copies made before keep the name they had.
TEST(KeptRecord, ShownUnderAnotherNameKeepsTheStoredName)
{
    Details d;
    d.name = "10.0.0.1 - HTTPS";
    d.protocol = "https";
    d.notes = "notes";
    d.pending_confirmation = true;
    const std::vector<std::int64_t> host{7};
    InventoryRecords::Builder made;
    made.add({1, kServiceKind, false, false, true}, d, {d.name, "2025-01-01 00:00:00", std::nullopt}, host);
    InventoryRecords r = std::move(made).finish();
    const InventoryRecords before = r;

    test::PlainServer server{.id = 7, .name = "web-01", .ip_address = "10.0.0.1"};
    rename_inventory_records(r, test::server_list({server}), {});
    EXPECT_EQ(r[0].name(), "web-01 - HTTPS");
    EXPECT_EQ(r[0].stored_name(), "10.0.0.1 - HTTPS");
    EXPECT_EQ(r[0].notes(), "notes");
    EXPECT_EQ(r[0].to_details().name, "web-01 - HTTPS");
    EXPECT_EQ(before[0].name(), "10.0.0.1 - HTTPS");
    const InventoryRecords web = r;
    server.name = "gateway";
    rename_inventory_records(r, {}, test::server_list({server}));
    EXPECT_EQ(r[0].name(), "gateway - HTTPS");
    EXPECT_EQ(r[0].stored_name(), "10.0.0.1 - HTTPS");
    EXPECT_EQ(web[0].name(), "web-01 - HTTPS");
    rename_inventory_records(r, {}, {});
    EXPECT_EQ(optest::kept_of(r[0]), optest::kept_of(before[0]));
}

}  // namespace
