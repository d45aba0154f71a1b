/*
 * Switches the window between a workspace kept in a file and a seeded sample one, and checks that
 * the file's bytes come out unchanged. The fixture saves one server and one priority option to the
 * file, starts the session on it, shows the pages to be read, then gives the directory and the
 * sample seeder the same fixed clock. The tests switch through the navigation controller, which
 * works on the session's own workspace and stashed cells. Results are read through the window's
 * controllers or by SQL, which reaches whichever workspace is current.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "main/navigation/demo_workspace.h"
#include "main/navigation/pages.h"
#include "main/platform/platform_services.h"
#include "main/window/app_window.h"
#include "storage/options.h"
#include "storage/servers.h"
#include "storage/sites.h"
#include "support/fakes.h"
#include "support/editor_forms.h"
#include "support/session_fixture.h"
#include "workspace/calendar_clock.h"

using namespace pelvo;
using test::status_text;

namespace {

// The sample workspace through the real session, on a workspace file.
class SampleWorkspace : public test::SessionTest {
protected:
    void SetUp() override
    {
        // In February Auckland is 13 hours ahead of UTC, so the two have different dates for over
        // half of the day; a day count that mixed them could be off by one.
        setenv("TZ", "Pacific/Auckland", 1);
        tzset();
        Workspace ws = open_fresh();
        // This server and the option below mark the real workspace: the tests look for both names
        // to tell which workspace is shown.
        ServerInput input{.name = "real-web", .tags = {}, .ip_address = "10.1.1.1", .ports = "22",
                          .environment = "production", .status = "active", .purpose = ""};
        ASSERT_TRUE(save_server(ws.db(), false, 0, input, std::nullopt).has_value());
        ASSERT_TRUE(add_priority_option(ws.db(), "P9 real", "#126a57").has_value());
        // Copied before the move below, as ws must not be read once start() has taken it.
        file = *ws.path;
        start(std::move(ws));
        // The pages the test looks at have been shown once.
        for (int page : {Pages::Servers, Pages::Sites, Pages::Work}) {
            window().navigation()->openPage(page);
            ASSERT_TRUE(wait_page_loaded());
        }

        // The same pinned day for the seed and the reminders.
        auto& cells = session->cells;
        window().directory()->attach(cells.workspace, session->services, clock);
        // Navigation gets the session's own cells, so a test can look in cells.stashed for the
        // parked workspace.
        window().navigation()->attachDemo(
            DemoCells{cells.workspace, cells.stashed, cells.server_list, cells.site_list},
            sample_data_seeder(clock));
    }

    void TearDown() override
    {
        // The zone belongs to the whole process, so later tests would otherwise run in it.
        unsetenv("TZ");
        tzset();
    }

    // Binary mode keeps the comparison exact. A file that cannot be opened reads as an empty
    // string.
    std::string file_bytes()
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Read from the rows the window shows, not from the database, so rows left over from before a
    // switch are noticed.
    QStringList server_names()
    {
        QStringList names;
        for (const auto& r : window().servers()->serverRows().rows())
            names.append(QString::fromStdString(std::string(r.record().name())));
        return names;
    }

    std::string one(const char* sql)
    {
        auto v = db::query_text(db(), sql);
        return v && *v ? **v : std::string("<none>");
    }

    QStringList reminder_titles()
    {
        QStringList out;
        for (const auto& r : window().directory()->reminderRows().rows())
            out.append(r.title);
        return out;
    }

    std::filesystem::path file;
    // Pinned so that the distance to the sample's expiry dates does not depend on the day the test
    // runs.
    std::shared_ptr<FixedCalendarClock> clock =
        std::make_shared<FixedCalendarClock>("2026-02-20", "2026-02-20 09:00:00");
};

TEST_F(SampleWorkspace, OpenResetReturnShowsSampleDataAndLeavesTheFileAsItWas)
{
    // Taken after the session has started and its pages have loaded, so what they wrote is already
    // included.
    const std::string before = file_bytes();
    const QStringList real_servers = server_names();
    ASSERT_EQ(real_servers, QStringList{"real-web"});
    ASSERT_TRUE(window().preferences()->priorityOptions().contains("P9 real"));

    window().navigation()->openDemoWorkspace();
    ASSERT_EQ(status_text(window()), "Demo workspace opened; real data is untouched");
    EXPECT_TRUE(window().navigation()->sampleMode());
    EXPECT_EQ(window().navigation()->currentPage(), 8);
    EXPECT_EQ(server_names().size(), 8);
    EXPECT_TRUE(server_names().contains("edge-01"));
    EXPECT_EQ(window().sites()->siteRowCount(), 5);
    EXPECT_EQ(window().preferences()->customFieldChoices().mid(0, 4),
              (QStringList{"Provider", "Region", "Project", "Owner"}));
    EXPECT_TRUE(window().directory()->workspaceHasAssets());
    // From 2026-02-20 there are 8 days to the end of February and 4 more to 2026-03-04, which
    // makes 12.
    EXPECT_EQ(reminder_titles(), QStringList{QString::fromUtf8("shopfront.test · expires in 12 days")});
    EXPECT_EQ(one("SELECT json_extract(data,'$.expires') FROM operational_inventory WHERE "
                  "json_extract(data,'$.name')='shopfront.test'"),
              "2026-03-04");
    // Four checks in one row: the business names, the rows of kind 1, the rows of kind 0 and the
    // links of four relation types. A second business would add its name before the first bar.
    EXPECT_EQ(one("SELECT (SELECT group_concat(name) FROM businesses)||'|'||"
                  "(SELECT count(*) FROM operational_inventory WHERE kind=1)||'|'||"
                  "(SELECT count(*) FROM operational_inventory WHERE kind=0)||'|'||"
                  "(SELECT count(*) FROM resource_links WHERE relation_type IN "
                  "('depends_on','replicates_to','fails_over_to','balances_to'))"),
              "Customer platform|3|4|5");
    EXPECT_GT(window().directory()->directoryBusinessRows().rows().size(), 0);
    EXPECT_FALSE(window().preferences()->priorityOptions().contains("P9 real"));

    // Work in the sample, then reset it.
    test::save_server_form(*window().servers(),
                           static_cast<int>(window().servers()->serverRows().rows().front().record().id()), "renamed",
                           "203.0.113.10", "22", "Production", "Active", "", "");
    // The edit must have been saved, or the check after the reset would pass with nothing to undo.
    ASSERT_FALSE(window().status()->statusIsError()) << status_text(window());
    window().navigation()->resetDemoWorkspace();
    EXPECT_EQ(status_text(window()), "Demo reset");
    EXPECT_FALSE(server_names().contains("renamed"));
    EXPECT_TRUE(server_names().contains("edge-01"));

    window().navigation()->returnToWorkspace();
    EXPECT_EQ(status_text(window()), "Returned to your workspace");
    EXPECT_FALSE(window().navigation()->sampleMode());
    EXPECT_EQ(server_names(), real_servers);
    EXPECT_EQ(window().sites()->siteRowCount(), 0);
    EXPECT_TRUE(window().preferences()->priorityOptions().contains("P9 real"));
    EXPECT_TRUE(reminder_titles().isEmpty());
    // The sample had one business, so a zero shows that SQL reaches the real workspace again.
    EXPECT_EQ(one("SELECT count(*) FROM businesses"), "0");
    EXPECT_EQ(file_bytes(), before);
}

TEST_F(SampleWorkspace, OpeningTwiceOrClosingInSampleModeKeepsTheRealFile)
{
    const std::string before = file_bytes();
    window().navigation()->openDemoWorkspace();
    window().navigation()->openDemoWorkspace();  // already open: the real one stays parked
    ASSERT_TRUE(session->cells.stashed->has_value());
    // If the second open had parked the sample here, the real workspace would be in neither cell.
    EXPECT_TRUE((*session->cells.stashed)->path.has_value());
    // Id 0 adds a server instead of editing one; its name must be gone after the return.
    test::save_server_form(*window().servers(), 0, "sample-only", "10.9.9.9", "22", "Production", "Active", "", "");

    window().navigation()->returnToWorkspace();
    EXPECT_TRUE(session->cells.workspace->path.has_value());
    EXPECT_EQ(server_names(), QStringList{"real-web"});

    // Closing the window while the sample is open drops both.
    window().navigation()->openDemoWorkspace();
    // This ends the window and its cells, so only the path and the bytes held outside the session
    // are used after it.
    session.reset();
    EXPECT_EQ(file_bytes(), before);
}

// Each workspace starts without the other's last discovery line.
TEST_F(SampleWorkspace, SwitchingClearsTheDiscoveryLine)
{
    auto* discovery = window().discovery();
    const QString found = "Found 47 observations. Results saved as pending candidates; none changed your assets.";
    discovery->setDiscoveryProgress(100);
    discovery->setDiscoveryStatusMessage(found);
    window().navigation()->openDemoWorkspace();
    EXPECT_EQ(discovery->discoveryStatusMessage(), "");
    EXPECT_EQ(discovery->discoveryProgress(), 0);
    discovery->setProperty("discoveryUrl", QStringLiteral("https://example.com"));
    // The refusal is written to the same status line, which gives the reset below something to
    // clear.
    discovery->startDiscovery();
    EXPECT_EQ(discovery->discoveryStatusMessage(), "Exit sample mode before saving discovery results.");
    window().navigation()->resetDemoWorkspace();
    EXPECT_EQ(discovery->discoveryStatusMessage(), "");
    discovery->setDiscoveryStatusMessage(found);
    window().navigation()->returnToWorkspace();
    EXPECT_EQ(discovery->discoveryStatusMessage(), "");
}

}  // namespace
