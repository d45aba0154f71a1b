// The shared inventory read: each part is read again only when its own
// tables moved (or the day, for the dated parts), and what it keeps is what
// a fresh read would give.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "operational/inventory_cache.h"
#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/inventory_view_oracle.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "store_fixture.h"
#include "storage/workspace.h"
#include "support/statement_trace.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// Midday, while the cases' "a day later" is 2025-06-16 00:00:01, just over twelve hours on. What
// moves the dated parts is the change of calendar day, not 24 hours having passed.
constexpr const char* kNow = "2025-06-15 12:00:00";

// The table each part reads, which no other part reads: servers, records,
// contexts, businesses.
constexpr std::array<const char*, 4> kPartTables{"server_records", "operational_inventory", "asset_context",
                                                 "businesses"};

// Each test gets a fresh fixture, so m_cache starts with nothing kept and m_partsRead at zero. The
// helpers work on the connection db() gives: counted() does a refresh and adds to m_partsRead,
// refresh() does that on m_cache under a fixed clock, and readsSince() tells what was added after
// a snapshot of the counts.
class InventoryCacheTest : public optest::Store {
protected:
    void SetUp() override
    {
        Store::SetUp();
        // The trace watches one connection, so it can be built only once Store::SetUp() has made
        // db() usable. That is why the member is an optional and not a plain object.
        m_trace.emplace(db());
    }
    // A refresh that counts, per part, whether it went back to the file.
    Result<const InventoryReads*> counted(InventoryCache& cache, InventoryNeeds needs = {})
    {
        // Drops the statements the test ran itself since the last refresh. They go through the
        // same connection and would otherwise be looked at together with those of the refresh.
        m_trace->clear();
        auto reads = cache.refresh(db(), needs);
        // Adds at most 1 per part however many statements touched its table, so the numbers count
        // refreshes and not queries. It counts for a failed refresh too; the callers check the
        // result.
        for (std::size_t i = 0; i < kPartTables.size(); ++i)
            m_partsRead[i] += m_trace->reads_of(kPartTables[i]) > 0 ? 1 : 0;
        return reads;
    }
    const InventoryReads& refresh(const char* now = kNow)
    {
        // The clock keeps the pointer, not a copy of the text, and m_cache may ask it again on
        // later calls. The callers pass string literals, which outlive the cache.
        m_cache.set_clock([now] { return std::string(now); });
        auto reads = counted(m_cache);
        EXPECT_TRUE(reads.has_value()) << reads.error().debug();
        // The reference is to what the returned pointer points at, not to the local Result, so
        // callers can go on using it after this returns.
        return **reads;
    }
    // The parts read since `before`: servers, records, contexts, businesses.
    std::array<int, 4> readsSince(const std::array<int, 4>& before) const
    {
        // The counts only grow within a test unless it resets them, so the caller copies
        // m_partsRead first and gets the difference here. Two refreshes that both read the servers
        // after the copy give 2 in the first place.
        std::array<int, 4> out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = m_partsRead[i] - before[i];
        return out;
    }
    // What a read from nothing gives, to compare with what was kept.
    static std::vector<std::string> names(const InventoryRecords& records)
    {
        // Makes "name|notes" strings in the records' own order, so a comparison also catches a
        // changed order. They are copies, so a list taken from one read can be held against a
        // later one.
        std::vector<std::string> out;
        for (const auto& r : records)
            out.push_back(std::string(r.name()) + "|" + std::string(r.notes()));
        return out;
    }

    // A proposed HTTPS service on the server, still named after its
    // address ("10.0.0.1 - HTTPS"): its shown name follows the server's.
    std::int64_t add_pending_https(std::int64_t server, const char* ports = "")
    {
        Details d;
        d.name = "10.0.0.1 - HTTPS";
        d.protocol = "HTTPS";
        d.ports = ports;
        d.pending_confirmation = true;
        run("INSERT INTO operational_inventory(kind,data) VALUES(0,'" + serialize_details(d).value() + "')");
        // Taken before the next insert on this connection, which can replace the last row id. The
        // hosting row below needs the id of the record.
        const auto pending = sqlite3_last_insert_rowid(db());
        run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(pending) + "," +
            std::to_string(server) + ")");
        return pending;
    }

    InventoryCache m_cache;
    std::optional<test::StatementTrace> m_trace;
    std::array<int, 4> m_partsRead{};  // refreshes that read each part
};

TEST_F(InventoryCacheTest, EachKindOfChangeReadsOnlyItsOwnPart)
{
    const auto server = add_server("web-01", "10.0.0.1");
    const auto domain = add_record(1, "shop.example");
    const auto api = add_record(0, "api", false, "first notes");
    // Fills the cache. Without this the first case would find nothing kept and read the four parts
    // instead of the servers alone.
    refresh();

    struct Case {
        const char* name;
        std::string sql;
        const char* now;
        std::array<int, 4> reads;
    };
    // The cases run in order on one database and one cache, so each expects just what its own
    // change moves. The hosting change writes operational_hosts, which is not in kPartTables, yet
    // it must send the records part back to the file. The last case runs no SQL: only the day
    // differs, which gives {0, 1, 1, 0}, so records and contexts are the dated parts.
    const Case cases[] = {
        {"a server save", "UPDATE server_records SET purpose='billing' WHERE id=" + std::to_string(server), kNow,
         {1, 0, 0, 0}},
        {"a domain save",
         "UPDATE operational_inventory SET data=json_set(data,'$.notes','renewed') WHERE id=" + std::to_string(domain),
         kNow, {0, 1, 0, 0}},
        {"a hosting change",
         "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
             std::to_string(server) + ")",
         kNow, {0, 1, 0, 0}},
        {"a context save",
         "INSERT INTO asset_context(resource_type,resource_id,data) VALUES('server'," + std::to_string(server) +
             ",json_object('owner','ops'))",
         kNow, {0, 0, 1, 0}},
        {"a business save", "INSERT INTO businesses(name) VALUES('Shop')", kNow, {0, 0, 0, 1}},
        {"a write elsewhere", "INSERT INTO sites(name,url,purpose,tags,position) VALUES('s','https://s.example/','','',1)",
         kNow, {0, 0, 0, 0}},
        {"nothing, a day later", "", "2025-06-16 00:00:01", {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A snapshot for each case, taken before its change, so reads made by earlier cases,
        // including their second refresh below, do not count.
        const auto before = m_partsRead;
        if (!c.sql.empty())
            run(c.sql);
        refresh(c.now);
        EXPECT_EQ(readsSince(before), c.reads);
        // Kept parts are what a fresh read gives.
        auto fresh = list_inventory_records(db());
        ASSERT_TRUE(fresh.has_value());
        // This second refresh has the same clock and no change before it, and it comes after the
        // counts were checked, so it cannot disturb them. The list it is compared with was read
        // without the cache.
        EXPECT_EQ(names(refresh(c.now).data.records), names(*fresh));
    }
}

TEST_F(InventoryCacheTest, KeptDocumentsStayWhenOthersChangeAndNamesFollowTheirServer)
{
    const auto server = add_server("web-01", "10.0.0.1");
    const auto api = add_record(0, "api", false, "api notes");
    add_record(1, "shop.example", false, "shop notes");
    add_pending_https(server, "443");
    refresh();

    run("UPDATE operational_inventory SET data=json_set(data,'$.notes','changed') WHERE id=" + std::to_string(api));
    EXPECT_EQ(names(refresh().data.records),
              (std::vector<std::string>{"web-01 - HTTPS|", "shop.example|shop notes", "api|changed"}));

    // Taken after the notes change was read, so the first count below holds the rename alone. The
    // same snapshot is used again after the drop.
    const auto before = m_partsRead;
    run("UPDATE server_records SET name='gateway' WHERE id=" + std::to_string(server));
    EXPECT_EQ(names(refresh().data.records),
              (std::vector<std::string>{"gateway - HTTPS|", "shop.example|shop notes", "api|changed"}));
    // The service's shown name went from "web-01 - HTTPS" to "gateway - HTTPS" with the servers
    // read and the records not: it has to be worked out again from the kept record and the new
    // server name.
    EXPECT_EQ(readsSince(before), (std::array<int, 4>{1, 0, 0, 0}));

    // Dropped, everything is read again.
    m_cache.drop();
    refresh();
    // Still counted from before the rename: one read of the servers for that, then one of each
    // part after the drop, which makes {2, 1, 1, 1}.
    EXPECT_EQ(readsSince(before), (std::array<int, 4>{2, 1, 1, 1}));
}

// The records page's rows read their texts from the read's documents. Rows
// made from one read keep reading exactly what they showed while the read
// moves on under them (a changed text, a server renamed under a proposed
// service, a record gone, everything dropped and read again): the page's
// models compare them with the next rows only after that.
TEST_F(InventoryCacheTest, RowsMadeFromAReadKeepTheirTextsWhileTheReadMovesOn)
{
    const auto server = add_server("web-01", "10.0.0.1");
    const auto api = add_record(0, "api", false, "api notes");
    const auto gone = add_record(0, "old-api", false, "old notes");
    add_pending_https(server);
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(server) + ")");

    // Makes the card of each row anew on every call. Calling it on the same rows before and after
    // a refresh therefore goes back to the texts those rows refer to.
    const auto cards_of = [](const InventoryRows& rows) {
        std::vector<InventoryCard> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(record_card(rows, i));
        return out;
    };
    // The change is a function and not SQL, because the last step drops the cache and writes
    // nothing to the database.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> titles;  // of rows made after it
    };
    // The steps build on each other: "gateway" set by the second is still expected in the third
    // and fourth. Titles are newest first, so the proposed service, added last, leads and "api"
    // closes the list.
    const std::vector<Step> steps{
        {"a changed text",
         [&] {
             run("UPDATE operational_inventory SET data=json_set(data,'$.notes','new notes') WHERE id=" +
                 std::to_string(api));
         },
         {"web-01 - HTTPS", "old-api", "api"}},
        {"the server renamed", [&] { run("UPDATE server_records SET name='gateway' WHERE id=" + std::to_string(server)); },
         {"gateway - HTTPS", "old-api", "api"}},
        {"a record gone", [&] { run("DELETE FROM operational_inventory WHERE id=" + std::to_string(gone)); },
         {"gateway - HTTPS", "api"}},
        {"all dropped", [&] { m_cache.drop(); }, {"gateway - HTTPS", "api"}},
    };
    auto made = prepare_inventory_rows(refresh().data, kServiceKind);
    ASSERT_TRUE(made.has_value());
    auto rows = std::make_shared<const InventoryRows>(std::move(*made));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The order matters: the cards are taken before the change, the read then moves on, and
        // only after that are the old rows asked again. Without the refresh between them the
        // comparison would prove nothing.
        const auto shown = cards_of(*rows);
        step.change();
        const InventoryReads& next = refresh();
        EXPECT_EQ(cards_of(*rows), shown);
        auto again = prepare_inventory_rows(next.data, kServiceKind);
        ASSERT_TRUE(again.has_value());
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < again->size(); ++i)
            titles.emplace_back(again->cell(i, 0));
        EXPECT_EQ(titles, step.titles);
        // The rows made in this step become the old rows of the next, so each change meets rows
        // made from the read just before it. The previous rows are let go only here, after they
        // were compared.
        rows = std::make_shared<const InventoryRows>(std::move(*again));
    }
    // Row 1 is "api", as "old-api" is gone by now. The notes were set in the first step and must
    // have come through the later steps, including the full read after the drop.
    EXPECT_EQ(rows->text(1, InventoryRows::kNotes), "new notes");
}

TEST_F(InventoryCacheTest, ServersStayNamesOnlyUntilAPageAsksForThemWhole)
{
    const auto web = add_server("web-01", "10.0.0.1", "22,443");
    // Named by its address alone: the display name comes from the purpose,
    // before the purpose is dropped.
    const auto bare = add_server("10.0.0.2", "10.0.0.2");
    run("UPDATE server_records SET purpose='billing' WHERE id=" + std::to_string(bare));
    add_record(0, "api");
    constexpr auto N = ServerDetail::Names;
    constexpr auto W = ServerDetail::Whole;
    // The asks are made in turn on one cache. The flag puts a server save just before the last of
    // them, and `whole` says whether the servers kept at the end carry ports and purpose.
    struct Case {
        const char* name;
        std::vector<ServerDetail> asks;
        bool server_saved_before_last;
        int server_reads;
        bool whole;
    };
    // Traced for {W, N, N} with a save: the first ask reads whole servers, the second reads
    // nothing, and the third must read again because of the save. It asks for names only but still
    // gets whole servers, so 2 reads and whole. Without a save, {W, N} stays at 1 read.
    const Case cases[] = {
        {"names twice", {N, N}, false, 1, false},
        {"names, then whole", {N, W}, false, 2, true},
        {"whole, then names", {W, N}, false, 1, true},
        {"whole once: later reads stay whole", {W, N, N}, true, 2, true},
        {"names after a save", {N, N}, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cache of its own for each case, because the detail it keeps never shrinks: after one
        // case that asked for whole servers, a shared cache would keep them whole in the rest.
        InventoryCache cache;
        cache.set_clock([] { return std::string(kNow); });
        m_partsRead = {};
        const InventoryReads* reads = nullptr;
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            // With two asks the save falls between them. The last case writes the same status the
            // case before it already wrote and still expects a second read, so it is the write
            // that counts and not a changed value.
            if (c.server_saved_before_last && i + 1 == c.asks.size())
                run("UPDATE server_records SET status='Active' WHERE id=" + std::to_string(web));
            auto r = counted(cache, {.servers = c.asks[i]});
            ASSERT_TRUE(r.has_value()) << r.error().debug();
            reads = *r;
        }
        EXPECT_EQ(m_partsRead[0], c.server_reads);
        // Asking for more detail, or saving a server, must not send the records back to the file:
        // one read for the first ask is enough in these cases.
        EXPECT_EQ(m_partsRead[1], 1);
        std::vector<std::string> shown;
        for (const auto& s : reads->data.active_servers)
            shown.push_back(std::string(s.name()) + " (" + std::string(s.ip_address()) + ") " +
                            std::string(s.ports()) + "|" + std::string(s.purpose()));
        // Sorted so the expected lists do not rest on the order in which the cache keeps the
        // servers.
        std::ranges::sort(shown);
        // With names only, the second server still shows as "billing", which comes from its
        // purpose, while the purpose itself and the ports are empty. The name is therefore settled
        // before those fields are left out.
        EXPECT_EQ(shown, c.whole ? (std::vector<std::string>{"billing (10.0.0.2) 22|billing",
                                                             "web-01 (10.0.0.1) 22,443|web-01"})
                                 : (std::vector<std::string>{"billing (10.0.0.2) |", "web-01 (10.0.0.1) |"}));
    }
}

// The directory's summaries ask for the servers' environment, purpose and
// tags as well, never their ports, status or custom values; the most any
// page asked for is kept from then on.
TEST_F(InventoryCacheTest, ServersKeepWhatTheSummariesShowBetweenNamesAndWhole)
{
    const auto web = add_server("web-01", "10.0.0.1", "22,443");
    run("UPDATE server_records SET purpose='shop', environment='staging', tags='edge, eu' WHERE id=" +
        std::to_string(web));
    constexpr auto N = ServerDetail::Names;
    constexpr auto S = ServerDetail::Summary;
    constexpr auto W = ServerDetail::Whole;
    // The form is name (address) ports|environment|purpose|tags|status. A field the asked detail
    // does not cover is empty, so names alone leave four bars with nothing between them.
    const std::string names = "web-01 (10.0.0.1) ||||";
    const std::string summary = "web-01 (10.0.0.1) |staging|shop|edge,eu|";
    const std::string whole = "web-01 (10.0.0.1) 22,443|staging|shop|edge,eu|active";
    struct Case {
        const char* name;
        std::vector<ServerDetail> asks;
        int server_reads;
        std::string shown;
    };
    // The number of reads follows from whether an ask goes beyond what is kept. {N, S} needs 2, as
    // the summary adds fields; {W, S, N} needs 1, as whole servers already cover both later asks
    // and stay whole.
    const Case cases[] = {
        {"summary", {S}, 1, summary},
        {"names, then summary", {N, S}, 2, summary},
        {"summary, then names", {S, N}, 1, summary},
        {"summary, then whole", {S, W}, 2, whole},
        {"whole, then summary", {W, S, N}, 1, whole},
        {"names", {N}, 1, names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryCache cache;
        cache.set_clock([] { return std::string(kNow); });
        m_partsRead = {};
        const InventoryReads* reads = nullptr;
        for (ServerDetail ask : c.asks) {
            auto r = counted(cache, {.servers = ask});
            ASSERT_TRUE(r.has_value()) << r.error().debug();
            reads = *r;
        }
        EXPECT_EQ(m_partsRead[0], c.server_reads);
        ASSERT_EQ(reads->data.active_servers.size(), 1U);
        const ServerRecord s = reads->data.active_servers.front();
        std::string tags;
        // The tags come back as separate items without the blank of the stored "edge, eu", so they
        // are joined here with a bare comma to give "edge,eu".
        for (std::string_view t : s.tags())
            tags += (tags.empty() ? "" : ",") + std::string(t);
        EXPECT_EQ(std::string(s.name()) + " (" + std::string(s.ip_address()) + ") " + std::string(s.ports()) + "|" +
                      std::string(s.environment()) + "|" + std::string(s.purpose()) + "|" + tags + "|" +
                      std::string(s.status()),
                  c.shown);
    }
}

// Short of whole servers the custom values are read only for the display
// name: those of note columns, and none when no column is one.
TEST_F(InventoryCacheTest, ServersShortOfWholeReadOnlyTheCustomValuesTheirNamesNeed)
{
    // Name and purpose are both "imported", which no case expects to see as the shown name: it is
    // the address, or the value of a note column. The fixed id 1 lets the custom value below refer
    // to this server.
    run("INSERT INTO server_records(id, name, purpose, ip_address, ports, position) VALUES "
        "(1, 'imported', 'imported', '10.0.0.5', '22', 0)");
    struct Case {
        const char* name;
        const char* column;
        ServerDetail ask;
        bool values_read;
        std::string shown;  // name | custom values
    };
    // The stored value is "mail relay" throughout; the column's name and the ask decide its use.
    // Under "Notes" it becomes the shown name, but short of whole it is not handed out as a custom
    // value. Under "Rack" whole servers hand it out, and the name stays the address.
    const Case cases[] = {
        {"names, no note column", "Rack", ServerDetail::Names, false, "10.0.0.5|"},
        {"summary, no note column", "Rack", ServerDetail::Summary, false, "10.0.0.5|"},
        {"names, a note column", "Notes", ServerDetail::Names, true, "mail relay|"},
        {"summary, a note column", "Notes", ServerDetail::Summary, true, "mail relay|"},
        {"whole", "Rack", ServerDetail::Whole, true, "10.0.0.5|mail relay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The column is made again under the same id with this case's name. The value is replaced
        // and not just inserted, so this works whether or not the earlier row went with its
        // column.
        run(std::string("DELETE FROM server_custom_columns; INSERT INTO server_custom_columns(id, name, position) "
                        "VALUES (1, '") +
            c.column + "', 0); INSERT OR REPLACE INTO server_custom_values VALUES (1, 1, 'mail relay');");
        InventoryCache cache;
        cache.set_clock([] { return std::string(kNow); });
        // Cleared after the setup, which itself writes server_custom_values. The refresh is called
        // directly and not through counted(), which looks only at the tables in kPartTables.
        m_trace->clear();
        auto r = cache.refresh(db(), {.servers = c.ask});
        ASSERT_TRUE(r.has_value()) << r.error().debug();
        EXPECT_EQ(m_trace->reads_of("server_custom_values") > 0, c.values_read);
        ASSERT_EQ((*r)->data.active_servers.size(), 1U);
        const ServerRecord s = (*r)->data.active_servers.front();
        std::string custom;
        for (std::string_view v : s.custom_values())
            custom += v;
        EXPECT_EQ(std::string(s.name()) + "|" + custom, c.shown);
    }
}

TEST_F(InventoryCacheTest, RecordsOfAKindStayAloneUntilAPageAsksForMore)
{
    const auto api = add_record(0, "api");
    const auto shop = add_record(1, "shop.example");
    add_record(0, "queue", true);
    const auto server = add_server("web-01", "10.0.0.1");
    // One context each for a service, a domain and a server, so the test can tell which contexts
    // were kept along with the records. "queue" gets none.
    for (const auto& [type, id] : {std::pair{"service", api}, {"domain", shop}, {"server", server}})
        run(std::string("INSERT INTO asset_context(resource_type,resource_id,data) VALUES('") + type + "'," +
            std::to_string(id) + ",json_object('owner','ops'))");
    // Left empty, which asks for records of every kind.
    const std::optional<int> all;
    struct Case {
        const char* name;
        std::vector<std::optional<int>> asks;
        bool domain_saved_before_last;
        int record_reads;
        std::vector<std::string> kept;  // newest first
        std::vector<const char*> contexts;
    };
    const std::vector<const char*> every_context{"service", "domain", "server"};
    // Kinds add up as they are asked for. {0, 1} ends with both kinds and 2 reads, and the
    // server's context comes in as well, which services alone leave out. A domain save makes a
    // cache of services read again, since both kinds share one table, but it still keeps only
    // services.
    const Case cases[] = {
        {"services twice", {0, 0}, false, 1, {"queue|", "api|"}, {"service"}},
        {"domains", {1}, false, 1, {"shop.example|"}, {"domain"}},
        {"services, then domains", {0, 1}, false, 2, {"queue|", "shop.example|", "api|"}, every_context},
        {"services, then every kind", {0, all}, false, 2, {"queue|", "shop.example|", "api|"}, every_context},
        {"every kind, then services", {all, 0}, false, 1, {"queue|", "shop.example|", "api|"}, every_context},
        {"services after a domain save", {0, 0}, true, 2, {"queue|", "api|"}, {"service"}},
        {"both kinds once: later reads keep both", {0, 1, 0}, true, 3, {"queue|", "shop.example|", "api|"},
         every_context},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryCache cache;
        cache.set_clock([] { return std::string(kNow); });
        m_partsRead = {};
        const InventoryReads* reads = nullptr;
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            // Sets the notes to the empty text they are expected to have, so the save counts as a
            // change while "shop.example|" holds in the cases after it.
            if (c.domain_saved_before_last && i + 1 == c.asks.size())
                run("UPDATE operational_inventory SET data=json_set(data,'$.notes','') WHERE kind=1");
            auto r = counted(cache, {.servers = ServerDetail::Names, .record_kind = c.asks[i]});
            ASSERT_TRUE(r.has_value()) << r.error().debug();
            reads = *r;
        }
        EXPECT_EQ(m_partsRead[1], c.record_reads);
        EXPECT_EQ(names(reads->data.records), c.kept);
        std::vector<const char*> contexts;
        for (const auto& [type, id] : {std::pair{"service", api}, {"domain", shop}, {"server", server}})
            if (find_asset_context(reads->data.contexts, type, id))
                contexts.push_back(type);
        EXPECT_EQ(contexts, c.contexts);
    }
}

}  // namespace

// A worker's read on a connection of its own starts from what the window's
// cache keeps: it reads only the parts that moved on the window's
// connection, and the cache that takes it back holds what a fresh read gives.
class InventoryCacheElsewhereTest : public InventoryCacheTest {
protected:
    // Does not call the parent's SetUp(): the workspace has to be a file in m_dir, so that a
    // second connection can open it. m_trace therefore stays empty here, and counted() and
    // refresh(), which use it, must not be called in these tests.
    void SetUp() override
    {
        auto ws = open_workspace_in(m_dir.path());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        auto other = open_database_file(m_dir.path() / kDatabaseFileName);
        ASSERT_TRUE(other.has_value()) << other.error().debug();
        m_other = std::move(*other);
    }
    test::TempDir m_dir;
    // Declared after m_dir and so destroyed before it: the connection is closed while its folder
    // is still held.
    db::Connection m_other;
};

TEST_F(InventoryCacheElsewhereTest, AReadElsewhereReadsOnlyWhatMovedHere)
{
    const auto server = add_server("web-01", "10.0.0.1");
    const auto domain = add_record(1, "shop.example", false, "shop notes");
    add_pending_https(server);
    m_cache.set_clock([] { return std::string(kNow); });
    ASSERT_TRUE(m_cache.refresh(db()).has_value());

    struct Case {
        const char* name;
        std::string sql;
        bool on_other = false;  // committed by the other connection
        const char* now = kNow;
        std::array<int, 4> reads;  // servers, records, contexts, businesses
    };
    // Changes add up from case to case. The last one keeps the later day of the case before it, so
    // the date plays no part. It expects the four parts to be read, although its UPDATE touches
    // only server_records, because the commit came from a connection other than the window's.
    const Case cases[] = {
        {"a server renamed", "UPDATE server_records SET name='gateway' WHERE id=" + std::to_string(server), false, kNow,
         {1, 0, 0, 0}},
        {"a domain save",
         "UPDATE operational_inventory SET data=json_set(data,'$.notes','renewed') WHERE id=" + std::to_string(domain),
         false, kNow, {0, 1, 0, 0}},
        {"a context save",
         "INSERT INTO asset_context(resource_type,resource_id,data) VALUES('server'," + std::to_string(server) +
             ",json_object('owner','ops'))",
         false, kNow, {0, 0, 1, 0}},
        {"a business save", "INSERT INTO businesses(name) VALUES('Shop')", false, kNow, {0, 0, 0, 1}},
        {"a write no part reads", "INSERT INTO sites(name,url,purpose,tags,position) VALUES('s','https://s.example/','','',1)",
         false, kNow, {0, 0, 0, 0}},
        {"nothing, a day later", "", false, "2025-06-16 00:00:01", {0, 1, 1, 0}},
        {"another connection's commit", "UPDATE server_records SET purpose='billing' WHERE id=" + std::to_string(server),
         true, "2025-06-16 00:00:01", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.sql.empty()) {
            ASSERT_TRUE(db::exec(c.on_other ? m_other.get() : db(), c.sql).has_value());
        }
        const char* now = c.now;
        // Set before to_read_elsewhere(), as the cache made there is given no clock of its own in
        // this test.
        m_cache.set_clock([now] { return std::string(now); });
        InventoryCache elsewhere = m_cache.to_read_elsewhere(db(), {});
        {
            // Watches the second connection alone, so what the window's connection runs is not
            // counted. The block ends the trace before the cache is handed back.
            test::StatementTrace trace(m_other.get());
            ASSERT_TRUE(elsewhere.refresh(m_other.get()).has_value());
            std::array<int, 4> read{};
            for (std::size_t i = 0; i < kPartTables.size(); ++i)
                read[i] = trace.reads_of(kPartTables[i]) > 0 ? 1 : 0;
            EXPECT_EQ(read, c.reads);
        }
        ASSERT_TRUE(m_cache.take(std::move(elsewhere), db()).has_value());
        // Asked right after the take, with no refresh between: what came back must already count
        // as up to date for the window's connection.
        auto current = m_cache.current(db(), {});
        ASSERT_TRUE(current.has_value());
        EXPECT_TRUE(*current);

        // Read from nothing on the window's connection with the same clock, so the dated parts are
        // worked out for the same day as the kept ones.
        InventoryCache fresh;
        fresh.set_clock([now] { return std::string(now); });
        auto whole = fresh.refresh(db());
        ASSERT_TRUE(whole.has_value());
        const InventoryReads& kept = m_cache.reads();
        EXPECT_EQ(names(kept.data.records), names((*whole)->data.records));
        EXPECT_TRUE(kept.data.active_servers == (*whole)->data.active_servers);
        // Gives "none" until the context save case has run and "ops" after it, so the kept
        // contexts are compared with fresh ones in both states.
        const auto owner = [&](const InventoryReads& r) {
            auto found = find_asset_context(r.data.contexts, "server", server);
            return found ? std::string(found->context.owner) : std::string("none");
        };
        EXPECT_EQ(owner(kept), owner(**whole));
        EXPECT_EQ(kept.businesses.size(), (*whole)->businesses.size());
    }
    // m_cache was refreshed only once, before the loop. The new server name and the renewed notes
    // can have reached it only through the caches it took back.
    EXPECT_EQ(names(m_cache.reads().data.records),
              (std::vector<std::string>{"gateway - HTTPS|", "shop.example|renewed"}));
}
