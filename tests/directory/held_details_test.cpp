// The details panel built from what the window holds (the shared inventory
// read and the directory's summaries) against the details built by reading
// everything, and the held reads never standing for a workspace that moved.

#include "directory_fixture.h"

#include <QTest>

#include <functional>

#include "main/records/records_controller.h"
#include "support/plain_asset_details.h"
#include "support/posted_result.h"
#include "workspace/asset_details.h"

namespace pelvo::test {
namespace {

// What the panel shows, one line per shown text.
std::string shown_panel(DirectoryController& dir)
{
    std::string out = "title " + dir.assetDetailTitle().toStdString() + "\nkind " +
                      dir.assetDetailKind().toStdString() + "\npurpose " + dir.assetDetailPurpose().toStdString() +
                      "\nlink " + dir.assetDetailDocumentationUrl().toStdString() + "\n";
    for (const auto& f : dir.assetDetailFields().rows())
        out += "field " + f.label.toStdString() + " = " + f.value.toStdString() + (f.copyable ? " (copy)\n" : "\n");
    for (const auto& a : dir.assetDetailLinks().rows())
        out += "action " + a.label.toStdString() + " = " + a.value.toStdString() + (a.copyable ? " (copy)\n" : "\n");
    for (const auto& c : dir.assetDetailEntries().rows())
        out += "connected " + c.key.toStdString() + " " + c.subtitle.toStdString() + " " + c.title.toStdString() + "\n";
    return out + "activity " + dir.assetDetailActivity().toStdString();
}

// The same from details built by reading everything.
std::string plain_panel(const AssetDetails& d)
{
    std::string out = "title " + d.title + "\nkind " + d.kind + "\npurpose " + d.purpose + "\nlink " +
                      d.documentation_url + "\n";
    for (const auto& f : d.fields)
        out += "field " + f.label + " = " + f.value + (f.copyable ? " (copy)\n" : "\n");
    for (const auto& a : d.actions)
        out += "action " + a.label + " = " + a.target + (a.opens_browser ? "\n" : " (copy)\n");
    for (const auto& c : d.connected)
        out += "connected " + c.key + " " + c.relation + " " + c.name + "\n";
    return out + "activity " + d.activity_text;
}

class HeldDetails : public DirectoryControllerTest {
protected:
    void SetUp() override
    {
        DirectoryControllerTest::SetUp();
        sqlite3* db = m_ui->db();
        // A server named by its note column, one with a context and a
        // documentation link, one hidden.
        const auto notes = sql(db, "INSERT INTO server_custom_columns(name,value_type,position) VALUES('Notes','text',1)");
        const auto unnamed = sql(db, "INSERT INTO server_records(name,purpose,ip_address,ports,environment,tags) "
                                     "VALUES('','database','10.0.0.1','22','Staging','db, eu')");
        sql(db, "INSERT INTO server_custom_values(server_id,column_id,value) VALUES(?1,?2,'primary database')", unnamed,
            notes);
        web = addServer(db, "web-1", "10.0.0.2");
        sql(db, "INSERT INTO asset_context(resource_type,resource_id,data,verified_at,verified_by) VALUES('server',?1,"
                "'{\"owner\":\"Ana\",\"backup_contact\":\"Bo\",\"environment\":\"Production\",\"documentation\":"
                "\"https://wiki.example/web\",\"documentation_state\":3}','2025-06-01 09:00:00','ops')",
            web);
        const auto gone = addServer(db, "old-1", "10.0.0.3");
        sql(db, "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", gone);

        // A service on two servers (one hidden), a proposed one named after
        // its one host, one with an address of its own, and a hidden one.
        hosted = addService(db, "api", "https", "443", "");
        for (auto host : {web, unnamed, gone})
            sql(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", hosted, host);
        Details proposed;
        proposed.name = "10.0.0.1 - SSH";
        proposed.protocol = "ssh";
        proposed.ports = "22";
        proposed.pending_confirmation = true;
        pending = addRecord(db, 0, proposed);
        sql(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", pending, unnamed);
        own = addService(db, "shop", "https", "443", "shop.example.org");
        const auto hidden = addService(db, "retired", "https", "443", "old.example.org");
        sql(db, "UPDATE operational_inventory SET hidden=1 WHERE id=?1", hidden);

        Details domain;
        domain.name = "example.org";
        domain.expires = "2025-07-01";
        domain.cdn = "edge cdn";
        site = addRecord(db, 1, domain);
        sql(db, "INSERT INTO reminder_activity(resource_id,source_date,action,occurred_at) "
                "VALUES(?1,'2025-07-01','postponed','2025-06-10 08:00:00')",
            site);
        shop = sql(db, "INSERT INTO businesses(name,notes,tags) VALUES('Shop','online sales','retail')");

        const auto link = [&](const char* from, std::int64_t a, const char* to, std::int64_t b, const char* relation) {
            sql(db, "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type) "
                    "VALUES(?1,?2,?3,?4,?5)",
                from, a, to, b, relation);
        };
        link("business", shop, "domain", site, "owns");
        link("business", shop, "service", own, "owns");
        link("domain", site, "service", own, "resolves_to");
        link("service", pending, "domain", site, "depends_on");
        link("domain", site, "server", gone, "origin_on");  // hidden: not listed
        link("service", hidden, "server", web, "depends_on");  // hidden: not listed
        link("server", web, "server", unnamed, "replicates_to");
        link("server", unnamed, "server", web, "fails_over_to");  // the same pair again: one row
        link("business", shop, "server", web, "owns");

        keys = {"server:" + std::to_string(unnamed), "server:" + std::to_string(web),
                "service:" + std::to_string(hosted), "service:" + std::to_string(pending),
                "service:" + std::to_string(own), "domain:" + std::to_string(site),
                "business:" + std::to_string(shop)};
    }

    std::string shownFor(const std::string& key)
    {
        dir()->selectAsset(QString::fromStdString(key));
        EXPECT_TRUE(dir()->assetDetailsOpen()) << key << ": " << dir()->directoryError().toStdString();
        return shown_panel(*dir());
    }

    std::string plainFor(const std::string& key)
    {
        auto d = test::plain_asset_details(m_ui->db(), key, m_clock->utc_now());
        EXPECT_TRUE(d.has_value()) << key << ": " << (d ? "" : d.error().debug());
        return d ? plain_panel(*d) : std::string();
    }

    std::int64_t web = 0, hosted = 0, pending = 0, own = 0, site = 0, shop = 0;
    std::vector<std::string> keys;
};

TEST_F(HeldDetails, EveryKindShowsWhatReadingEverythingShowsWhateverTheWindowHeld)
{
    sqlite3* db = m_ui->db();
    struct Held {
        const char* what;
        std::function<void()> read;
    };
    // In this order: the shared read keeps what any page asked of it, so
    // the lesser shares come before the directory's.
    const Held cases[] = {
        {"the services page's share (names only, services only)",
         [&] { ASSERT_TRUE(m_window->inventoryCache().refresh(db, RecordsController::inventoryNeeds(0))); }},
        {"both records pages' shares",
         [&] { ASSERT_TRUE(m_window->inventoryCache().refresh(db, RecordsController::inventoryNeeds(1))); }},
        {"nothing", [] {}},
        {"the directory's share of the inventory", [&] { dir()->refreshAssetDirectory(); }},
    };
    for (const auto& held : cases) {
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(held.what) + ", " + key);
            m_window->inventoryCache().drop();
            held.read();
            EXPECT_EQ(shownFor(key), plainFor(key));
        }
    }
    // The fixture shows every part of the panel somewhere.
    EXPECT_TRUE(shownFor(keys[3]).starts_with("title primary database - SSH\n"));
    EXPECT_NE(shownFor(keys[3]).find("field Service confirmation"), std::string::npos);
    EXPECT_NE(shownFor(keys[2]).find("field Host IP - primary database = 10.0.0.1"), std::string::npos);
    EXPECT_NE(shownFor(keys[4]).find("action "), std::string::npos);
    EXPECT_NE(shownFor(keys[1]).find("link https://wiki.example/web"), std::string::npos);
    EXPECT_NE(shownFor(keys[5]).find("connected business:"), std::string::npos);
}

TEST_F(HeldDetails, AWriteAfterTheSharedReadIsShownNotTheHeldRead)
{
    dir()->refreshAssetDirectory();
    const QString server = QString::fromStdString(keys[1]);
    const QString service = QString::fromStdString(keys[4]);
    dir()->selectAsset(server);
    ASSERT_EQ(dir()->assetDetailTitle(), QStringLiteral("web-1"));

    // Another program renames the server: the next panel reads it again.
    sql(m_other.db(), "UPDATE server_records SET name='web-2' WHERE id=?1", web);
    dir()->selectAsset(service);
    dir()->selectAsset(server);
    EXPECT_EQ(dir()->assetDetailTitle(), QStringLiteral("web-2"));
    EXPECT_EQ(shown_panel(*dir()), plainFor(keys[1]));

    // The services page reads the shared inventory again after a write: the
    // directory's summaries of the read before do not stand for it.
    sql(m_other.db(), "UPDATE operational_inventory SET data=json_set(data,'$.name','shop-2') WHERE id=?1", own);
    ASSERT_TRUE(m_window->inventoryCache().refresh(m_ui->db(), RecordsController::inventoryNeeds(0)));
    dir()->selectAsset(service);
    EXPECT_EQ(dir()->assetDetailTitle(), QStringLiteral("shop-2"));
    EXPECT_EQ(shown_panel(*dir()), plainFor(keys[4]));
}

// A panel asked for under another program's lock is read on a worker; a
// write here after that read began makes the panel read again, so it never
// shows what the write changed.
TEST_F(HeldDetails, AWorkersReadOfAWorkspaceThatMovedMeanwhileIsNotShown)
{
    const QString server = QString::fromStdString(keys[1]);
    sql(m_other.db(), "BEGIN EXCLUSIVE");
    dir()->selectAsset(server);
    ASSERT_FALSE(dir()->assetDetailsOpen());
    sql(m_other.db(), "COMMIT");
    // The worker's read has come back, and is not handled yet.
    BeforeThePostedResult write(
        [&] { sql(m_ui->db(), "UPDATE server_records SET purpose='front door' WHERE id=?1", web); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return write.ran() && dir()->assetDetailsOpen(); }, 20000));
    EXPECT_EQ(dir()->assetDetailPurpose(), QStringLiteral("front door"));
    EXPECT_EQ(shown_panel(*dir()), plainFor(keys[1]));
    EXPECT_EQ(dir()->assetDetailsError(), QString());
}

TEST_F(HeldDetails, ThePollRebuildsAPanelOpenedAwayFromTheDirectory)
{
    // The services page shows: the directory's lists were never read.
    m_window->navigation()->setCurrentPage(4);
    dir()->pollDataChanges();
    dir()->selectAsset(QString::fromStdString(keys[2]));
    ASSERT_EQ(dir()->assetDetailTitle(), QStringLiteral("api"));

    sql(m_other.db(), "UPDATE server_records SET ip_address='10.9.9.9' WHERE id=?1", web);
    dir()->pollDataChanges();
    EXPECT_NE(shown_panel(*dir()).find("field Host IP - web-1 = 10.9.9.9"), std::string::npos) << shown_panel(*dir());
}

}  // namespace
}  // namespace pelvo::test
