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

TEST_F(KeptReads, UnchangedDocumentsTakeNewDatesAndServers)
{
    const auto web = add_server("web-01", "10.0.0.1");
    const auto db2 = add_server("db-01", "10.0.0.2");
    const auto api = add_record(0, "api", false, "api notes");
    const auto shop = add_record(1, "shop.example", false, "shop notes");
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(web) + ")");
    auto servers = list_all_server_summaries(db()).value();
    std::vector<InventoryRecord> none;
    InventoryTexts texts;
    auto first = read_inventory_records(db(), servers.active, servers.archived, none, texts);
    ASSERT_TRUE(first.has_value()) << first.error().debug();
    ASSERT_EQ(first->size(), 2u);
    EXPECT_FALSE(first->at(1).verified_at().has_value());

    // A hosting change clears the check, so the check is recorded after it.
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(db2) + ")");
    run("UPDATE operational_inventory SET verified_at='2025-06-01 10:00:00' WHERE id=" + std::to_string(api));
    const auto shop_before = first->at(0).kept;
    auto again = read_inventory_records(db(), servers.active, servers.archived, *first, texts);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    ASSERT_EQ(again->size(), 2u);
    const InventoryRecord& a = again->at(1);
    EXPECT_EQ(a.id, api);
    EXPECT_EQ(a.verified_at(), std::optional<std::string_view>("2025-06-01 10:00:00"));
    EXPECT_EQ(std::vector<std::int64_t>(a.hosting_server_ids().begin(), a.hosting_server_ids().end()),
              (std::vector<std::int64_t>{web, db2}));
    EXPECT_EQ(a.details().notes, "api notes");
    // The wholly unchanged record is shared, not parsed again; the earlier
    // read keeps what it had.
    EXPECT_EQ(again->at(0).id, shop);
    EXPECT_EQ(again->at(0).kept, shop_before);
    EXPECT_EQ(first->at(0).kept, shop_before);
    EXPECT_FALSE(first->at(1).verified_at().has_value());
    EXPECT_EQ(first->at(1).details().notes, "api notes");

    // Each of them is what a read from nothing gives.
    auto fresh = list_inventory_records(db());
    ASSERT_TRUE(fresh.has_value());
    ASSERT_EQ(fresh->size(), again->size());
    for (std::size_t i = 0; i < fresh->size(); ++i) {
        EXPECT_EQ(fresh->at(i).id, again->at(i).id);
        EXPECT_EQ(fresh->at(i).document(), again->at(i).document()) << i;
        EXPECT_EQ(fresh->at(i).needs_verification, again->at(i).needs_verification) << i;
    }

    // A previous list in another order is still matched by id.
    std::vector<InventoryRecord> reversed(again->rbegin(), again->rend());
    std::ranges::reverse(texts.texts);
    auto third = read_inventory_records(db(), servers.active, servers.archived, reversed, texts);
    ASSERT_TRUE(third.has_value());
    ASSERT_EQ(third->size(), fresh->size());
    for (std::size_t i = 0; i < fresh->size(); ++i)
        EXPECT_EQ(third->at(i).document(), fresh->at(i).document()) << i;
    for (std::size_t i = 0; i < reversed.size(); ++i)  // taken over, not parsed
        EXPECT_EQ(third->at(i).kept, reversed[reversed.size() - 1 - i].kept) << i;
}

}  // namespace

namespace {

// A record shown under another name keeps its stored name and comes back as
// it was under that name; copies made before keep the name they had.
TEST(KeptRecord, ShownUnderAnotherNameKeepsTheStoredName)
{
    Details d;
    d.name = "10.0.0.1 - HTTPS";
    d.notes = "notes";
    d.pending_confirmation = true;
    InventoryRecord r;
    r.kind = kServiceKind;
    r.kept = std::make_shared<const KeptDetails>(kept_as_stored(d));
    const InventoryRecord before = r;

    show_under(r, "web-01 - HTTPS");
    EXPECT_EQ(r.details().name, "web-01 - HTTPS");
    EXPECT_EQ(r.stored_name(), "10.0.0.1 - HTTPS");
    EXPECT_EQ(r.details().notes, "notes");
    EXPECT_EQ(before.details().name, "10.0.0.1 - HTTPS");
    show_under(r, "gateway - HTTPS");
    EXPECT_EQ(r.stored_name(), "10.0.0.1 - HTTPS");
    show_under(r, "10.0.0.1 - HTTPS");
    EXPECT_EQ(r.document(), before.document());
}

}  // namespace
