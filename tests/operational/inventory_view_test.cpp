// The services and domains page built from a small workspace: filters,
// search, hidden rows, order, cards, choices and relation rows.

#include <gtest/gtest.h>

#include "operational/inventory_export.h"
#include "operational/inventory_view.h"
#include "operational/inventory_view_oracle.h"
#include "storage/stored_values.h"
#include "storage/sqlite.h"
#include "store_fixture.h"

using namespace pelvo;
using namespace pelvo::optest;

namespace {

using Ids = std::vector<std::int64_t>;

// Two active servers, one hidden; four services (one hidden, one pending)
// and one domain. "cache" also names a server id that no longer exists.
class View : public Store {
protected:
    void SetUp() override
    {
        Store::SetUp();
        web = add_server("web-1", "10.0.0.1");
        dbs = add_server("db-1", "10.0.0.2");
        old = add_server("old", "10.0.0.9");
        run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(old));

        Details a;
        a.name = "api";
        a.ports = "443";
        a.protocol = "HTTPS";
        a.notes = "Public API";
        a.tags = "prod";
        api = add(0, a, {web});

        Details c;
        c.name = "cache";
        c.ports = "6379";
        c.version = "7.2";
        c.address = "10.0.0.2";
        cache = add(0, c, {dbs, old});
        run("PRAGMA foreign_keys = OFF; INSERT INTO operational_hosts VALUES (" + std::to_string(cache) +
            ", 999); PRAGMA foreign_keys = ON;");
        run("INSERT INTO asset_context(resource_type, resource_id, data) VALUES ('service', " +
            std::to_string(cache) +
            ", '{\"owner\":\"Alice Ops\",\"backup_contact\":\"\",\"environment\":\"Production\","
            "\"documentation\":\"\",\"documentation_state\":0,\"source\":\"Wiki page\"}')");

        Details l;
        l.name = "legacy";
        l.ports = "21";
        legacy = add(0, l, {web}, true);

        Details p;
        p.name = "web-1 - SSH";
        p.ports = "22";
        p.protocol = "SSH";
        p.pending_confirmation = true;
        pending = add(0, p, {web});

        Details d;
        d.name = "example.com";
        d.registrar = "Reg Co";
        d.expires = "2030-01-01";
        domain = add(1, d, {});
    }

    std::int64_t add(int kind, const Details& d, const Ids& hosts, bool hidden = false)
    {
        auto json = serialize_details(d);
        EXPECT_TRUE(json.has_value());
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind, data, hidden) VALUES (?1, ?2, ?3)",
                                kind, *json, hidden)
                        .has_value());
        std::int64_t id = sqlite3_last_insert_rowid(db());
        for (auto s : hosts)
            EXPECT_TRUE(
                db::execute(db(), "INSERT INTO operational_hosts(inventory_id, server_id) VALUES (?1, ?2)", id, s)
                    .has_value());
        return id;
    }

    OracleInventoryView view(InventoryViewInput in)
    {
        auto v = refresh_inventory_view(db(), in);
        EXPECT_TRUE(v.has_value()) << (v ? "" : v.error().debug());
        return v.value_or(OracleInventoryView{});
    }

    static InventoryViewInput filter(int kind, std::string search = "", std::int64_t server = 0, bool hidden = false)
    {
        InventoryViewInput in;
        in.filter = {kind, std::move(search), server, hidden};
        return in;
    }

    static Ids card_ids(const InventoryView& v)
    {
        Ids out;
        for (const auto& c : v.cards)
            out.push_back(c.id);
        return out;
    }
    static Ids row_ids(const InventoryView& v)
    {
        Ids out;
        for (const auto& r : v.grid_rows)
            out.push_back(r.id);
        return out;
    }

    std::int64_t web = 0, dbs = 0, old = 0;
    std::int64_t api = 0, cache = 0, legacy = 0, pending = 0, domain = 0;
};

}  // namespace

TEST_F(View, FiltersAndSearch)
{
    struct Case {
        const char* name;
        InventoryViewInput in;
        Ids expected;
    };
    const Case cases[] = {
        {"visible services, newest first", filter(0), {pending, cache, api}},
        {"domains only", filter(1), {domain}},
        {"hidden services only", filter(0, "", 0, true), {legacy}},
        {"server filter", filter(0, "", web), {pending, api}},
        {"server filter on a hidden server", filter(0, "", old), {cache}},
        {"contact owner, trimmed and case folded", filter(0, "  ALICE ops "), {cache}},
        {"information source", filter(0, "wiki"), {cache}},
        {"hosting server address", filter(0, "10.0.0.1"), {pending, api}},
        {"hidden hosting server text", filter(0, "old [hidden]"), {cache}},
        {"missing hosting server text", filter(0, "missing server"), {cache}},
        {"details notes", filter(0, "public api"), {api}},
        {"field names match every record", filter(0, "registrar"), {pending, cache, api}},
        {"true matches the pending service", filter(0, "true"), {pending}},
        {"a domain is never listed with services", filter(0, "example.com"), {}},
        {"search within hidden records", filter(0, "legacy", 0, true), {legacy}},
        {"search and server filter together", filter(0, "ssh", web), {pending}},
        {"nothing matches", filter(0, "nothing-like-this"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = view(c.in);
        EXPECT_EQ(card_ids(v), c.expected);
        EXPECT_EQ(row_ids(v), c.expected);  // no sort key keeps the building order
    }
}

TEST_F(View, GridRowsAndCards)
{
    run("UPDATE operational_inventory SET verified_at = date('now') WHERE id = " + std::to_string(api));
    auto today = one("SELECT date('now')");
    auto v = view(filter(0));
    ASSERT_EQ(v.grid_rows.size(), 3u);

    EXPECT_EQ(v.grid_rows[0].cells,
              (std::vector<std::string>{"web-1 - SSH", "web-1 (10.0.0.1)", "22", "SSH", "", "Pending confirmation", ""}));
    EXPECT_EQ(v.grid_rows[1].cells, (std::vector<std::string>{"cache", "db-1 (10.0.0.2), old [hidden], Missing server",
                                                               "6379", "", "7.2", "Needs verification", ""}));
    EXPECT_EQ(v.grid_rows[2].cells[5], "Checked");

    const auto& p = v.cards[0];
    EXPECT_TRUE(p.pending);
    EXPECT_EQ(p.verification, "Pending confirmation - review service settings");

    const auto& c = v.cards[1];
    EXPECT_EQ(c.hosts, (std::vector<std::string>{"db-1 \xC2\xB7 10.0.0.2", "old [hidden]", "Missing server"}));
    EXPECT_EQ(c.detail, "Contact: Alice Ops | Production | Not checked | ");
    EXPECT_EQ(c.summary, "Port 6379  |    |  7.2  |  10.0.0.2");
    EXPECT_EQ(c.verification, "Not verified \xC2\xB7 due");
    EXPECT_FALSE(c.verified);

    const auto& a = v.cards[2];
    EXPECT_EQ(a.title, "api");
    EXPECT_EQ(a.detail, "Contact: Not recorded | Not checked | Public API");
    EXPECT_EQ(a.notes, "Public API");
    EXPECT_EQ(a.tags, "prod");
    EXPECT_EQ(a.verification, "Last checked " + today);
    EXPECT_TRUE(a.verified);
    EXPECT_EQ(a.kind, 0);
    EXPECT_FALSE(a.hidden);
    EXPECT_FALSE(a.updated.empty());

    auto d = view(filter(1));
    ASSERT_EQ(d.cards.size(), 1u);
    EXPECT_EQ(d.grid_rows[0].cells, (std::vector<std::string>{"example.com", "", "", "Reg Co", "2030-01-01", "", ""}));
    EXPECT_EQ(d.cards[0].summary, "  \xC2\xB7  Reg Co  \xC2\xB7  2030-01-01");

    auto hidden = view(filter(0, "", 0, true));
    ASSERT_EQ(hidden.cards.size(), 1u);
    EXPECT_TRUE(hidden.cards[0].hidden);
}

TEST(RecordGridOrder, EachColumnBothWays)
{
    // Equal cells keep id order in both directions; numbers compare as numbers.
    const std::vector<RecordGridRow> rows{
        {1, {"b", "x", "10", "ssh", "2", "on", "t3"}},
        {2, {"a", "z", "9", "http", "3", "off", "t1"}},
        {3, {"c", "y", "100", "ftp", "1", "on", "t2"}},
    };
    struct Case {
        int column;
        Ids ascending;
        Ids descending;
    };
    const Case cases[] = {
        {0, {2, 1, 3}, {3, 1, 2}}, {1, {1, 3, 2}, {2, 3, 1}}, {2, {2, 1, 3}, {3, 1, 2}},
        {3, {3, 2, 1}, {1, 2, 3}}, {4, {3, 1, 2}, {2, 1, 3}}, {5, {2, 1, 3}, {1, 3, 2}},
        {6, {2, 3, 1}, {1, 3, 2}},
    };
    auto ids = [](const std::vector<RecordGridRow>& sorted) {
        Ids out;
        for (const auto& r : sorted)
            out.push_back(r.id);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ids(sort_record_grid_rows(rows, GridSortKey{c.column, false})), c.ascending);
        EXPECT_EQ(ids(sort_record_grid_rows(rows, GridSortKey{c.column, true})), c.descending);
    }
    EXPECT_EQ(ids(sort_record_grid_rows(rows, std::nullopt)), (Ids{1, 2, 3}));
}

TEST_F(View, OrderAndColumnWidths)
{
    auto in = filter(0);
    in.service_sort = GridSortKey{0, false};
    EXPECT_EQ(row_ids(view(in)), (Ids{api, cache, pending}));
    in.service_sort = GridSortKey{0, true};
    EXPECT_EQ(row_ids(view(in)), (Ids{pending, cache, api}));
    in.service_sort = GridSortKey{2, false};  // ports: numbers, not texts
    EXPECT_EQ(row_ids(view(in)), (Ids{pending, api, cache}));
    // The cards keep the building order whatever the grid's order.
    EXPECT_EQ(card_ids(view(in)), (Ids{pending, cache, api}));
    // The domain key does not sort services.
    in.service_sort = std::nullopt;
    in.domain_sort = GridSortKey{0, true};
    EXPECT_EQ(row_ids(view(in)), (Ids{pending, cache, api}));

    using W = std::array<double, kRecordColumns>;
    EXPECT_EQ(view(filter(0, "nothing-like-this")).column_widths, (W{18, 22, 7, 13, 8, 18, 12}));
    EXPECT_EQ(view(filter(1, "nothing-like-this")).column_widths, (W{22, 22, 18, 16, 12, 12, 12}));

    Details wide;
    wide.name = std::string(59, 'n') + "\xC3\xA9";  // 60 characters, 61 bytes
    wide.ports = std::string(30, '1');
    wide.protocol = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                    "\xC3\xA9\xC3\xA9\xC3\xA9";  // 14 characters, 28 bytes
    add(0, wide, {});
    auto w = view(filter(0)).column_widths;
    EXPECT_EQ(w[0], 40);
    EXPECT_EQ(w[1], 40);  // "db-1 (10.0.0.2), old [hidden], Missing server" has 45
    EXPECT_EQ(w[2], 24);
    EXPECT_EQ(w[3], 14);
}

TEST_F(View, HostChoices)
{
    // A new record starts with the filter server checked.
    auto in = filter(0, "", dbs);
    auto v = view(in);
    ASSERT_TRUE(v.host_choices.has_value());
    EXPECT_EQ(*v.host_choices, (std::vector<RecordChoice>{{"web-1 (10.0.0.1)", web, false},
                                                          {"db-1 (10.0.0.2)", dbs, true}}));

    // An open record: its servers checked, its hidden server last.
    in = filter(0);
    in.form_id = cache;
    v = view(in);
    ASSERT_TRUE(v.host_choices.has_value());
    EXPECT_EQ(*v.host_choices, (std::vector<RecordChoice>{{"web-1 (10.0.0.1)", web, false},
                                                          {"db-1 (10.0.0.2)", dbs, true},
                                                          {"old (10.0.0.9) [hidden]", old, true}}));

    // A hidden record in the form (shown or not) still decides the checks.
    in.form_id = legacy;
    EXPECT_TRUE(view(in).host_choices->front().selected);

    // While the list has rows the user's check marks stay.
    in.host_choices_have_rows = true;
    EXPECT_FALSE(view(in).host_choices.has_value());
}

TEST_F(View, RelationTargetsRowsAndFilterLabel)
{
    auto in = filter(1);  // relation lists ignore the page's filters
    in.form_id = api;
    auto v = view(in);
    EXPECT_EQ(v.relation_targets, (std::vector<RecordChoice>{{"web-1 - SSH", pending, false}, {"cache", cache, false}}));
    EXPECT_EQ(v.relation_target_labels, (std::vector<std::string>{"web-1 - SSH", "cache"}));
    EXPECT_EQ(v.relation_target_index, 0);

    // The chosen target is kept by id when the list changes around it.
    in.relation_target_id = cache;
    EXPECT_EQ(view(in).relation_target_index, 1);
    run("UPDATE operational_inventory SET hidden = 1 WHERE id = " + std::to_string(pending));
    EXPECT_EQ(view(in).relation_target_index, 0);
    run("UPDATE operational_inventory SET hidden = 0 WHERE id = " + std::to_string(pending));
    in.relation_target_id = legacy;  // hidden: not offered
    EXPECT_EQ(view(in).relation_target_index, 0);

    run("INSERT INTO operational_relations(source_id, target_id, kind, notes) VALUES (" + std::to_string(api) + "," +
        std::to_string(cache) + ",1,'nightly'),(" + std::to_string(legacy) + "," + std::to_string(api) + ",0,'')");
    auto data = load_inventory_data(db(), api);
    ASSERT_TRUE(data.has_value());
    // A kind outside the known four, and a relation whose end is gone.
    data->relations.push_back({900, api, pending, 9, "odd"});
    data->relations.push_back({901, api, 12345, 0, "gone"});
    auto built = build_inventory_view(*data, in);
    ASSERT_TRUE(built.has_value());
    const auto& rows = built->relation_rows;
    ASSERT_EQ(rows.size(), 3u);
    const char* arrow = " \xE2\x86\x92 ";
    EXPECT_EQ(rows[0].title, std::string("api") + arrow + "replicates to" + arrow + "cache");
    EXPECT_EQ(rows[0].summary, rows[0].title);
    EXPECT_EQ(rows[0].detail, "nightly");
    EXPECT_EQ(rows[0].notes, "nightly");
    EXPECT_GT(rows[0].id, 0);
    EXPECT_EQ(rows[1].title, std::string("legacy [hidden]") + arrow + "depends on" + arrow + "api");
    EXPECT_EQ(rows[2].title, std::string("api") + arrow + "related to" + arrow + "web-1 - SSH");
    EXPECT_EQ(rows[2].id, 900);
    EXPECT_TRUE(rows[2].hosts.empty());
    EXPECT_FALSE(rows[2].pending);

    EXPECT_EQ(view(filter(0)).server_filter_label, "All servers");
    EXPECT_EQ(view(filter(0, "", dbs)).server_filter_label, "db-1");
    EXPECT_EQ(view(filter(0, "", old)).server_filter_label, "Selected server");
}

TEST_F(View, UnreadableRowsDoNotHideTheOthers)
{
    // An unreadable context lists as empty (opening the workspace names it).
    run("UPDATE asset_context SET data = '[1]' WHERE resource_id = " + std::to_string(cache));
    auto v = refresh_inventory_view(db(), filter(0));
    ASSERT_TRUE(v.has_value()) << v.error().message();
    const auto services = v->cards.size();

    // An unreadable record is left out; the others list and export.
    run("DELETE FROM asset_context");
    run("UPDATE operational_inventory SET data = '{\"name\":5}' WHERE id = " + std::to_string(domain));
    v = refresh_inventory_view(db(), filter(0));
    ASSERT_TRUE(v.has_value()) << v.error().message();
    EXPECT_EQ(v->cards.size(), services);
    v = refresh_inventory_view(db(), filter(1));
    ASSERT_TRUE(v.has_value()) << v.error().message();
    EXPECT_TRUE(v->cards.empty());
    auto csv = build_inventory_csv(db(), filter(0).filter);
    ASSERT_TRUE(csv.has_value()) << csv.error().message();
    EXPECT_EQ(csv->records, static_cast<std::int64_t>(services));
    auto found = find_unreadable_values(db(), 10);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, std::vector<UnreadableValue>({{"operational_inventory", "data", domain, "a domain record"}}));
}
