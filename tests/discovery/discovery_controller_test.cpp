// The discovery area's handlers: the worker's start and end, the inbox
// rebuild, paging, and the review and link decisions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "discovery/discovery_store.h"
#include "main/directory/directory_controller.h"
#include "main/discovery/discovery_controller.h"
#include "main/discovery/discovery_rows.h"
#include "main/records/records_controller.h"
#include "main/sites/sites_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/shell/status_controller.h"
#include "main/window/app_window_interface.h"
#include "storage/inventory_details.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// As the start form does: the address typed, then Start.
void start(DiscoveryController& discovery, const QString& url)
{
    discovery.setProperty("discoveryUrl", url);
    discovery.startDiscovery();
}

DiscoveryReport report_of(std::size_t observations, std::vector<std::string> warnings = {})
{
    DiscoveryReport r{.input_url = "https://shop.example.com/", .host = "shop.example.com"};
    for (std::size_t i = 0; i < observations; ++i)
        r.observations.push_back(new_report_observation("ip-candidate", "198.20.0." + std::to_string(i), "dns", "", 70));
    r.warnings = std::move(warnings);
    return r;
}

class DiscoveryArea : public ::testing::Test {
protected:
    DiscoveryArea()
    {
        workspace = std::make_shared<Workspace>(open_workspace_in(dir.path()).value());
        // A decision also rebuilds the views that show domains and bookmarks.
        window->sites()->attach(workspace, std::make_shared<SiteListState>());
        window->records()->attach(workspace, services.services());
        window->directory()->attach(workspace, services.services());
        attach();
    }

    void attach(DiscoveryController::StartThread start = {})
    {
        d().attach(
            workspace,
            [this](const std::string& url, const DiscoveryRunSettings& settings, const DiscoveryProgress& progress) {
                seen_url = url;
                seen_settings = settings;
                progress(40, "Checked 5 of 5 public pages");
                if (throw_in_run)
                    throw std::runtime_error("out of memory");
                return next_report;
            },
            [this]() -> Result<Workspace> { return open_workspace_in(dir.path()); },
            start ? start : DiscoveryController::StartThread([](std::function<void()> body) {
                body();
                return true;
            }));
    }

    DiscoveryController& d() { return *window->discovery(); }
    sqlite3* db() { return workspace->db(); }
    QString status() { return window->status()->statusMessage(); }
    void deliver() { QCoreApplication::processEvents(); }

    test::TempDir dir;
    test::FakeServices services;
    WorkspaceDb workspace;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    DiscoveryReport next_report = report_of(2, {"https://shop.example.com/llms.txt: HTTP 404; redirects were recorded, not followed"});
    bool throw_in_run = false;
    std::string seen_url;
    DiscoveryRunSettings seen_settings;
};

}  // namespace

TEST_F(DiscoveryArea, StartRunsOnceSavesAndShowsTheRun)
{
    d().setProperty("discoveryQueryCt", true);
    d().setProperty("discoveryCtProxy", QStringLiteral("  socks5h://198.20.0.30:1080 "));
    std::vector<std::function<void()>> pending;
    attach([&](std::function<void()> body) {
        pending.push_back(std::move(body));
        return true;
    });
    d().setProperty("discoveryKindFilter", 3);
    d().setProperty("discoverySearch", QStringLiteral("nothing like it"));
    start(d(), QStringLiteral(" https://shop.example.com/ "));
    start(d(), QStringLiteral("https://other.example.com/"));  // ignored while running
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(d().discoveryRunning());
    EXPECT_EQ(d().discoveryStatusMessage(), "Starting discovery...");
    pending[0]();
    EXPECT_EQ(seen_url, " https://shop.example.com/ ");
    EXPECT_TRUE(seen_settings.query_ct);
    EXPECT_EQ(seen_settings.ct_proxy, "socks5h://198.20.0.30:1080");
    EXPECT_TRUE(d().discoveryRunning());  // nothing applied until the UI thread takes the posts
    deliver();
    EXPECT_FALSE(d().discoveryRunning());
    EXPECT_EQ(d().discoveryProgress(), 100);
    EXPECT_EQ(d().discoveryStatusMessage(),
              "Found 2 observations. Results saved as pending candidates; none changed your assets.");
    EXPECT_EQ(d().discoveryRunLabel(), "1");
    EXPECT_EQ(d().discoveryRunIndex(), 1);
    EXPECT_EQ(d().discoveryRows().rows().size(), 2);  // the new run, unfiltered
    EXPECT_EQ(d().property("discoveryKindFilter").toInt(), 0);
    EXPECT_EQ(d().property("discoverySearch").toString(), "");
    const QString warnings =
        "Run #1 warnings:\nhttps://shop.example.com/llms.txt: HTTP 404; redirects were recorded, not followed";
    EXPECT_EQ(d().discoveryWarnings(), warnings);
    // The same block after a reload.
    ASSERT_TRUE(d().refreshDiscoveryInbox());
    EXPECT_EQ(d().discoveryWarnings(), warnings);
}

TEST_F(DiscoveryArea, RefusedStartsAndRunsThatCannotFinish)
{
    struct Case {
        const char* name;
        QString url;
        bool sample;
        bool thread_starts;
        bool throws;
        QString message;
    };
    const std::vector<Case> cases = {
        {"sample mode", "https://shop.example.com/", true, true, false,
         "Exit sample mode before saving discovery results."},
        {"query in url", "https://shop.example.com/?q=1", false, true, false,
         "Enter an HTTP(S) domain URL, without credentials, query parameters or fragments. Only default HTTP(S) "
         "ports are supported."},
        {"no thread", "https://shop.example.com/", false, false, false,
         "Could not start discovery: no worker thread is available."},
        {"worker fails", "https://shop.example.com/", false, true, true,
         "Found 0 observations, but could not save this run: The discovery worker failed: out of memory"},
    };
    for (const auto& c : cases) {
        window->navigation()->setSampleMode(c.sample);
        throw_in_run = c.throws;
        attach([&](std::function<void()> body) {
            if (c.thread_starts)
                body();
            return c.thread_starts;
        });
        start(d(), c.url);
        deliver();
        EXPECT_FALSE(d().discoveryRunning()) << c.name;
        EXPECT_EQ(d().discoveryStatusMessage(), c.message) << c.name;
    }
    window->navigation()->setSampleMode(false);
    EXPECT_TRUE(list_discovery_runs(db()).value().empty());
}

TEST_F(DiscoveryArea, InboxPagesRunsAndWarnings)
{
    save_discovery_run(db(), report_of(45, {"first run warning"})).value();
    save_discovery_run(db(), report_of(0)).value();
    d().setDiscoveryPage(1);
    EXPECT_EQ(d().discoveryPageLabel(), "45 observations | Page 2 of 3");
    EXPECT_TRUE(d().discoveryHasPreviousPage());
    EXPECT_TRUE(d().discoveryHasNextPage());
    EXPECT_EQ(d().discoveryRunChoices().size(), 3);
    EXPECT_TRUE(d().discoveryRunChoices()[1].startsWith("#2 | "));
    EXPECT_TRUE(d().discoveryRunChoices()[2].endsWith(" UTC | https://shop.example.com/ | 45 pending / 45"));
    EXPECT_EQ(d().discoveryWarnings(), "");  // the latest run has none
    d().setDiscoveryPage(5);
    EXPECT_EQ(d().discoveryPage(), 2);
    EXPECT_FALSE(d().discoveryHasNextPage());
    EXPECT_EQ(d().discoveryRows().rows().size(), 5);
    d().setDiscoveryPage(0);
    EXPECT_EQ(d().discoveryPage(), 2);

    for (const QString& label : {QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("99")}) {
        d().setDiscoveryRunLabel(label);
        ASSERT_TRUE(d().refreshDiscoveryInbox());
        EXPECT_EQ(d().discoveryRunIndex(), 0) << label.toStdString();
        EXPECT_EQ(d().discoveryRunLabel(), "0");
    }
    d().selectDiscoveryRun(2);
    EXPECT_EQ(d().discoveryRunLabel(), "1");
    EXPECT_EQ(d().discoveryPage(), 0);
    EXPECT_EQ(d().discoveryWarnings(), "Run #1 warnings:\nfirst run warning");
    // Opened, the warnings stay open while the same ones show; others start folded.
    d().setProperty("discoveryWarningsOpen", true);
    d().refreshDiscovery();
    EXPECT_TRUE(d().property("discoveryWarningsOpen").toBool());
    d().selectDiscoveryRun(0);
    EXPECT_FALSE(d().property("discoveryWarningsOpen").toBool());
    d().selectDiscoveryRun(2);
    d().selectDiscoveryRun(7);  // no such entry
    EXPECT_EQ(d().discoveryRunLabel(), "1");

    d().setProperty("discoveryKindFilter", 3);
    EXPECT_EQ(d().discoveryPageLabel(), "0 observations | Page 1 of 1");
    EXPECT_FALSE(d().discoveryHasPreviousPage());
    d().setProperty("discoveryKindFilter", 0);
    d().setProperty("discoveryStateFilter", 7);  // filters nothing
    EXPECT_EQ(d().discoveryPageLabel(), "45 observations | Page 1 of 3");

    // Typing waits for a pause before the page is read again.
    d().setProperty("discoverySearch", QStringLiteral("198.20.0.44"));
    EXPECT_EQ(d().discoveryPageLabel(), "45 observations | Page 1 of 3");
    QTRY_COMPARE(d().discoveryPageLabel(), QStringLiteral("1 observation | Page 1 of 1"));

    window->navigation()->setSampleMode(true);
    ASSERT_TRUE(d().refreshDiscoveryInbox());
    EXPECT_TRUE(d().discoveryRows().rows().isEmpty());
    EXPECT_TRUE(d().discoveryRunChoices().isEmpty());
    EXPECT_EQ(d().discoveryWarnings(), "");
}

TEST_F(DiscoveryArea, ReviewAndLinkDecisionsFromTheWindow)
{
    DiscoveryReport r = report_of(0);
    r.observations.push_back(new_report_observation("subdomain-candidate", "api.example.com", "sitemap", "Found", 60));
    r.observations.push_back(new_report_observation("dns-record", "example.com MX 10 mail.example.com", "system-dns",
                                                    R"({"owner":"example.com","record_type":"MX","value":"10 mail.example.com","ttl_seconds":"300","resolver":"198.20.0.53","transport":"udp"})",
                                                    80));
    save_discovery_run(db(), r).value();
    ASSERT_TRUE(d().refreshDiscoveryInbox());
    auto rows = d().discoveryRows().rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].details.contains("TTL: Unknown seconds | Resolver: 198.20.0.53 | Transport: udp"));
    EXPECT_EQ(rows[0].note, "Evidence only. Confirmation does not create a server or deployment relationship.");
    EXPECT_EQ(rows[1].note, "Confirmation adds a new Domain. No server relationship is inferred.");
    EXPECT_TRUE(rows[1].candidate);

    d().setDiscoveryStatusMessage(QStringLiteral("before"));
    d().linkDiscoveryEvidence(rows[1].id, QString());
    EXPECT_EQ(status(), "Import data is invalid: Select an existing asset with the same domain or URL identity. No "
                        "asset was changed.");
    EXPECT_EQ(d().discoveryStatusMessage(), "before");
    d().reviewDiscoveryObservation(QStringLiteral("not a number"), QStringLiteral("confirm"));
    EXPECT_EQ(d().discoveryStatusMessage(), "before");

    d().reviewDiscoveryObservation(rows[1].id, QStringLiteral("confirm"));
    EXPECT_EQ(d().discoveryStatusMessage(), "Review saved. Confirmed domains appear in Domains; confirmed web pages "
                                            "appear in Bookmarks. Existing assets are preserved.");
    rows = d().discoveryRows().rows();
    EXPECT_EQ(rows[1].status, "confirmed");
    EXPECT_TRUE(rows[1].note.startsWith("Linked to domain:"));
    EXPECT_EQ(rows[1].linkedAsset, rows[1].assetKeys.value(0));

    // The linked domain renamed away: the row says so.
    Details renamed;
    renamed.name = "elsewhere.example.com";
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data=?1 WHERE kind=1",
                            serialize_details(renamed).value()));
    d().refreshDiscovery();
    EXPECT_EQ(d().discoveryRows().rows()[1].note,
              "Previously linked asset is unavailable. Reopen and review before linking again.");
    EXPECT_EQ(d().discoveryRows().rows()[1].linkedAsset, "");

    window->navigation()->setSampleMode(true);
    d().reviewDiscoveryObservation(rows[1].id, QStringLiteral("ignore"));
    window->navigation()->setSampleMode(false);
    EXPECT_EQ(load_discovery_page(db(), {.status = "ignored"}).value().total, 0);
}

TEST_F(DiscoveryArea, RetryStartsTheChosenRunsUrlAndAClosedWindowTakesNoPosts)
{
    save_discovery_run(db(), report_of(1)).value();
    DiscoveryReport other = report_of(0);
    other.input_url = "https://other.example.com/";
    save_discovery_run(db(), other).value();
    ASSERT_TRUE(d().refreshDiscoveryInbox());
    std::vector<std::function<void()>> pending;
    attach([&](std::function<void()> body) {
        pending.push_back(std::move(body));
        return true;
    });
    d().retryDiscoveryRun();  // all runs: nothing to retry
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(d().property("discoveryUrl").toString(), "");

    d().selectDiscoveryRun(2);  // the older run
    d().retryDiscoveryRun();
    EXPECT_EQ(d().property("discoveryUrl").toString(), "https://shop.example.com/");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(seen_url, "");
    EXPECT_TRUE(d().discoveryRunning());

    // The window goes while the worker runs: its progress and end find no
    // window to write to, and the run itself is still saved.
    window.reset();
    pending[0]();
    deliver();
    EXPECT_EQ(seen_url, "https://shop.example.com/");
    EXPECT_EQ(list_discovery_runs(db()).value().size(), 3u);
}

TEST(DiscoveryRows, OutsideTextCannotTurnTheLinesAfterIt)
{
    const std::string rlo = "\u202E";
    DiscoveryObservation header{.id = 1, .kind = "http-evidence", .value = "https://shop.example.com/",
                                .source = "page", .evidence = "server: demo" + rlo + "txt",
                                .verification_status = "needs-review"};
    DiscoveryObservation certificate{.id = 2, .kind = "tls-certificate", .value = "https://shop.example.com/",
                                     .source = "tls", .evidence = "{\"subject\":\"CN=shop" + rlo + "\u2066x\"}",
                                     .verification_status = "needs-review"};
    DiscoveryObservation title{.id = 3, .kind = "subdomain-candidate", .value = "page" + rlo + "title",
                               .source = "page", .verification_status = "needs-review",
                               .matches = {{"domain:4", "shop" + rlo, "Domain: shop\u200F"}}};
    const auto rows = discovery_review_rows({header, certificate, title});
    ASSERT_EQ(rows.size(), 3);
    const auto clean = [](const QString& text) {
        for (const char16_t c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F})
            if (text.contains(QChar(c)))
                return false;
        return true;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        for (const QString& text : {row.title, row.details, row.note, row.status})
            EXPECT_TRUE(clean(text)) << text.toStdString();
        for (const QString& text : row.assetLabels + row.assetDetails)
            EXPECT_TRUE(clean(text)) << text.toStdString();
    }
    EXPECT_TRUE(rows[0].details.contains(QString::fromUtf8("server: demo\uFFFDtxt")));
    EXPECT_TRUE(rows[1].details.contains(QString::fromUtf8("Subject: CN=shop\uFFFD\uFFFDx")));
    EXPECT_EQ(rows[2].title, QString::fromUtf8("subdomain-candidate: page\uFFFDtitle"));
    EXPECT_EQ(rows[2].assetKeys, QStringList{"domain:4"});
}
