// The import dialog's load and apply on their worker, against a workspace
// file: the progress it shows, the stops at each phase, the newest request
// and the window's end. The stand-ins hold the worker at a gate the test
// opens, then run the real reader or apply.

#include <gtest/gtest.h>

#include <QTest>

#include <condition_variable>
#include <algorithm>
#include <functional>
#include <fstream>
#include <mutex>
#include <optional>

#include "main/servers/servers_controller.h"
#include "main/shell/status_controller.h"
#include "main/sites/sites_controller.h"
#include "main/table_import/table_import_controller.h"
#include "main/window/app_window.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "support/other_program.h"
#include "support/editor_forms.h"
#include "support/fake_file_chooser.h"
#include "support/posted_result.h"
#include "support/statement_trace.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;

namespace {

// Holds a worker until the test opens it or the worker is told to stop.
class WorkerGate {
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Holds the next worker again.
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    // Called on the worker; true once it is held there.
    [[nodiscard]] bool holding() const { return m_holding.load(); }
    void pass(const ImportProgress& progress)
    {
        m_holding = true;
        std::unique_lock lock(m_mutex);
        // The stop flag is not a condition the gate is told of: look again now and then.
        while (!m_open && !progress.cancel.load())
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        m_holding = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    std::atomic<bool> m_holding{false};
};

constexpr int kWorkerWaitMs = 20000;

// Counts a stand-in's call while it runs.
class InFlight {
public:
    explicit InFlight(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~InFlight() { --m_count; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::atomic<int>& m_count;
};

class ImportWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(tmp.path() / "data");
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        window->servers()->attach(workspace, std::make_shared<ServerListState>());
        window->sites()->attach(workspace, std::make_shared<SiteListState>());
        TableImportWork work;
        // Held at the gate with the counts a long read or apply shows there.
        work.read = [this](const fs::path& path, const ReadLimits& limits) {
            const InFlight running(in_flight);
            if (path.filename() == "held.csv") {
                limits.progress->done = 4000;
                read_gate.pass(*limits.progress);
            }
            return import_table_file(path, limits);
        };
        work.servers = [this](sqlite3* db, const ImportTable& table, const std::vector<ServerImportField>& targets,
                              const ServerImportDefaults& defaults, ImportProgress* progress) {
            const InFlight running(in_flight);
            ++applies_started;
            progress->done = 1200;
            apply_gate.pass(*progress);
            return apply_server_import(db, table, targets, defaults, progress);
        };
        window->tableImport()->attach(workspace, &chooser, std::make_shared<ServerImportState>(),
                                      std::make_shared<SiteImportState>(), std::move(work));
        ASSERT_TRUE(window->servers()->showPage());
        rows_file = write("rows.csv", rows_csv(4000));
        held_file = write("held.csv", rows_csv(4000));
    }
    void TearDown() override
    {
        // Nothing may stay held when the window goes.
        read_gate.open();
        apply_gate.open();
    }

    TableImportController* im() { return window->tableImport(); }
    std::string progress() { return im()->importProgressText().toStdString(); }
    static std::string rows_csv(int n)
    {
        std::string csv = "Name,IP\n";
        for (int i = 0; i < n; ++i)
            csv += "web-" + std::to_string(i) + ",10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) + "\n";
        return csv;
    }
    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = tmp.path() / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }
    bool idle()
    {
        // A given-up worker may still be ending: wait until its reader or apply returned.
        return QTest::qWaitFor([&] { return !im()->importBusy() && in_flight.load() == 0; }, kWorkerWaitMs);
    }
    // The server list shows `n` rows, now or once its read comes.
    bool listed(int n)
    {
        return QTest::qWaitFor([&] { return window->servers()->serverRows().rowCount() == n; }, kWorkerWaitMs);
    }
    std::string file_bytes() { return bytes_of(*workspace->path); }
    std::int64_t servers() { return db::query_int64(workspace->db(), "SELECT COUNT(*) FROM server_records").value().value_or(-1); }
    // A loaded table of 4000 rows, ready to import.
    void load_rows()
    {
        im()->openServerImport();
        im()->setImportFilePath(q(rows_file));
        im()->loadImportFile(q(rows_file));
        ASSERT_TRUE(idle());
        ASSERT_TRUE(im()->importFileLoaded());
    }

    test::TempDir tmp;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    WorkerGate read_gate;
    WorkerGate apply_gate;
    // Readers and applies of the stand-ins still running, and applies begun.
    std::atomic<int> in_flight{0};
    std::atomic<int> applies_started{0};
    fs::path rows_file;
    fs::path held_file;
};

TEST_F(ImportWorker, TheDialogCountsTheRowsReadAndImported)
{
    im()->openServerImport();
    // The last load's failure does not stay under the next one while it runs.
    im()->loadImportFile(q(tmp.path() / "missing.csv"));
    ASSERT_TRUE(idle());
    ASSERT_NE(im()->importMessage(), "");
    im()->loadImportFile(q(held_file));
    EXPECT_TRUE(im()->importBusy());
    EXPECT_FALSE(im()->importFileLoaded());
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress() == "Reading\u2026 4000 rows"; }, kWorkerWaitMs)) << progress();
    EXPECT_EQ(im()->importMessage(), "");
    read_gate.open();
    ASSERT_TRUE(idle());
    EXPECT_EQ(progress(), "");
    EXPECT_TRUE(im()->importFileLoaded());
    EXPECT_EQ(im()->importRowCount(), 4000);

    im()->applyImport();
    EXPECT_TRUE(im()->importApplying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress() == "Importing\u2026 1200 of 4000"; }, kWorkerWaitMs)) << progress();
    // A second "Import" while one runs does nothing: the first runs on, and
    // nothing is said of a file to load.
    im()->applyImport();
    EXPECT_TRUE(im()->importApplying());
    EXPECT_EQ(im()->importMessage().toStdString(), "");
    EXPECT_EQ(progress(), "Importing\u2026 1200 of 4000");
    apply_gate.open();
    ASSERT_TRUE(idle());
    EXPECT_EQ(applies_started.load(), 1);
    EXPECT_EQ(window->status()->statusMessage().toStdString(), "Imported 4000 servers");
    EXPECT_FALSE(im()->importDialogOpen());
    EXPECT_EQ(servers(), 4000);
    EXPECT_TRUE(listed(4000));
}

// The list is read again on a worker once the import is stored: the dialog
// closes first, the rows come with the read, and a server written while
// the worker read is listed too.
TEST_F(ImportWorker, TheListIsReadAgainOnAWorkerAfterTheImport)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"nothing written", nullptr},
        {"a server saved here",
         [&] {
             test::save_server_form(*window->servers(), 0, "saved-here", "10.9.9.9", "22", "production", "active", "",
                                    "");
         }},
        {"a server written by another connection",
         [&] {
             auto other = test::other_program_connection(*workspace->path);
             ASSERT_TRUE(other.has_value());
             ServerInput server{.name = "other", .ip_address = "10.9.9.8", .environment = "production", .status = "active"};
             ASSERT_TRUE(save_server(other->get(), false, 0, server, std::nullopt).has_value());
         }},
    };
    int octet = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of their own: none is a duplicate of an earlier case's, and
        // all of them stay within the inventory's cap.
        std::string csv = "Name,IP\n";
        for (int i = 0; i < 1000; ++i)
            csv += std::string(c.name) + std::to_string(i) + "," + std::to_string(octet) + "." +
                   std::to_string(i / 250) + "." + std::to_string(i % 250) + ".1\n";
        ++octet;
        const fs::path file = write("case.csv", csv);
        im()->openServerImport();
        im()->loadImportFile(q(file));
        ASSERT_TRUE(idle());
        ASSERT_TRUE(im()->importFileLoaded());
        const int before = static_cast<int>(servers());
        const test::StatementTrace trace(workspace->db());
        // Once the import is stored, before the list's read is taken.
        std::optional<test::BeforeThePostedResult> write;
        const auto arm = QObject::connect(im(), &TableImportController::importBusyChanged, im(), [&] {
            if (c.meanwhile && !im()->importBusy() && !write)
                write.emplace(c.meanwhile);
        });
        im()->applyImport();
        apply_gate.open();
        ASSERT_TRUE(idle());
        QObject::disconnect(arm);
        EXPECT_FALSE(im()->importDialogOpen());
        const int expected = before + (c.meanwhile ? 1001 : 1000);
        ASSERT_TRUE(listed(expected));
        EXPECT_EQ(servers(), expected);
        if (write) {
            EXPECT_TRUE(write->ran());
        } else {
            EXPECT_EQ(window->status()->statusMessage().toStdString(), "Imported 1000 servers");
            // Read on the worker's connection, not here.
            EXPECT_EQ(std::ranges::count(trace.statements(), std::string(kServerListServersSql)), 0);
        }
    }
}

// The bookmark list is read again on a worker too: the dialog closes in the
// turn the import ends, the rows come with the read, and a bookmark saved
// here while the worker read is listed as well.
TEST_F(ImportWorker, TheBookmarkListIsReadAgainOnAWorkerAfterTheImport)
{
    const auto sites = [&] {
        return db::query_int64(workspace->db(), "SELECT COUNT(*) FROM sites").value().value_or(-1);
    };
    const auto site_rows = [&] { return window->sites()->siteRows().rowCount(); };
    ASSERT_TRUE(window->sites()->showPage());
    const bool saved_here[] = {false, true};
    int round = 0;
    for (const bool save : saved_here) {
        SCOPED_TRACE(save ? "a bookmark saved here meanwhile" : "nothing written");
        std::string csv = "Name,URL\n";
        for (int i = 0; i < 500; ++i)
            csv += "site-" + std::to_string(round) + "-" + std::to_string(i) + ",https://s" + std::to_string(round) +
                   "-" + std::to_string(i) + ".example.org/\n";
        ++round;
        const fs::path file = write("sites.csv", csv);
        im()->openSiteImport();
        im()->loadImportFile(q(file));
        ASSERT_TRUE(idle());
        ASSERT_TRUE(im()->importFileLoaded());
        const int before = static_cast<int>(sites());
        const test::StatementTrace trace(workspace->db());
        std::optional<test::BeforeThePostedResult> write;
        bool closed_unread = false;
        // The turn that ends the import leaves the rows to the read.
        const auto shut = QObject::connect(im(), &TableImportController::importDialogOpenChanged, im(), [&] {
            closed_unread = !im()->importDialogOpen() && site_rows() == before;
        });
        const auto arm = QObject::connect(im(), &TableImportController::importBusyChanged, im(), [&] {
            if (im()->importBusy())
                return;
            if (save && !write)
                write.emplace([&] {
                    test::save_site_form(*window->sites(), 0, "saved here", "https://here.example.org/",
                                         "production", "Active", "", "");
                });
        });
        im()->applyImport();
        ASSERT_TRUE(idle());
        QObject::disconnect(arm);
        QObject::disconnect(shut);
        EXPECT_TRUE(closed_unread);
        const int expected = before + (save ? 501 : 500);
        EXPECT_TRUE(QTest::qWaitFor([&] { return site_rows() == expected; }, kWorkerWaitMs)) << site_rows();
        EXPECT_EQ(sites(), expected);
        if (write) {
            EXPECT_TRUE(write->ran());
        } else {
            // Read on the worker's connection, not here.
            for (const std::string& sql : trace.statements())
                EXPECT_EQ(sql.find("FROM sites\n"), std::string::npos) << sql;
        }
    }
}

// Each way the work in hand is given up, at each phase: nothing is loaded
// and the workspace file holds what it held, byte for byte.
TEST_F(ImportWorker, AStopAtEachPhaseLeavesTheWorkspaceAsItWas)
{
    struct Case {
        const char* name;
        bool applying;
        std::function<void(TableImportController&)> stop;
    };
    const std::vector<Case> cases = {
        {"Cancel while reading", false, [](TableImportController& c) { c.setImportDialogOpen(false); }},
        {"a new path while reading", false, [](TableImportController& c) { c.setImportFilePath("/elsewhere.csv"); }},
        {"a new opening while reading", false, [](TableImportController& c) { c.openSiteImport(); }},
        {"Cancel while importing", true, [](TableImportController& c) { c.setImportDialogOpen(false); }},
        {"a new path while importing", true, [](TableImportController& c) { c.setImportFilePath("/elsewhere.csv"); }},
    };
    const std::string before = file_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.applying) {
            load_rows();
            im()->applyImport();
            ASSERT_TRUE(QTest::qWaitFor([&] { return apply_gate.holding(); }, kWorkerWaitMs));
        } else {
            im()->openServerImport();
            im()->setImportFilePath(q(held_file));
            im()->loadImportFile(q(held_file));
            ASSERT_TRUE(QTest::qWaitFor([&] { return read_gate.holding(); }, kWorkerWaitMs));
        }
        c.stop(*im());
        EXPECT_FALSE(im()->importBusy());
        EXPECT_EQ(progress(), "");
        // The worker saw the stop without the gate opening, and its answer changed nothing.
        ASSERT_TRUE(idle());
        EXPECT_FALSE(im()->importFileLoaded());
        EXPECT_EQ(im()->importMappingRows().rowCount(), 0);
        EXPECT_EQ(im()->importMessage().toStdString(), "");
        // No table of the stopped work is left for "Import" to apply.
        im()->applyImport();
        EXPECT_FALSE(im()->importApplying());
        EXPECT_EQ(im()->importMessage().toStdString(), "Load a file before importing");
        EXPECT_EQ(servers(), 0);
        EXPECT_TRUE(file_bytes() == before);
    }
}

TEST_F(ImportWorker, TheNewestLoadWins)
{
    const fs::path other = write("other.csv", "Name,IP,Owner\nsolo,192.0.2.9,ops\n");
    im()->openServerImport();
    im()->loadImportFile(q(held_file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return read_gate.holding(); }, kWorkerWaitMs));
    // The first worker is still held when the second answers.
    im()->loadImportFile(q(other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return im()->importFileLoaded(); }, kWorkerWaitMs));
    EXPECT_EQ(im()->importRowCount(), 1);
    ASSERT_TRUE(idle());
    EXPECT_EQ(im()->importRowCount(), 1);
    EXPECT_EQ(im()->importMappingRows().rowCount(), 3);
    EXPECT_EQ(im()->importMappingRows().rows()[0].sample.toStdString(), "solo");

    // A failed load after it leaves nothing loaded and says why.
    im()->loadImportFile(q(tmp.path() / "missing.csv"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(im()->importFileLoaded());
    EXPECT_EQ(im()->importMessage().toStdString(), "Cannot read the selected file");
}

// A failed apply hands the table back: the dialog stays loaded for another
// try, and nothing was stored.
TEST_F(ImportWorker, ARefusedImportKeepsTheTableLoaded)
{
    load_rows();
    im()->setImportMapping(1, 0);  // no address column and no default
    apply_gate.open();
    im()->applyImport();
    ASSERT_TRUE(idle());
    EXPECT_EQ(im()->importMessage().toStdString(),
              "Import data is invalid: Map an IP Address column or set a default IP address");
    EXPECT_TRUE(im()->importDialogOpen());
    EXPECT_TRUE(im()->importFileLoaded());
    // While the next import runs, the dialog counts it and no longer shows
    // why the last one was refused.
    apply_gate.close();
    im()->setImportMapping(1, 2);
    im()->applyImport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return apply_gate.holding(); }, kWorkerWaitMs));
    EXPECT_TRUE(im()->importBusy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress() == "Importing\u2026 1200 of 4000"; }, kWorkerWaitMs)) << progress();
    EXPECT_EQ(im()->importMessage(), "");
    apply_gate.open();
    ASSERT_TRUE(idle());
    EXPECT_EQ(window->status()->statusMessage().toStdString(), "Imported 4000 servers");
    EXPECT_EQ(servers(), 4000);
}

// Closing the window stops the worker and waits for it: a held read or
// apply ends there, and the apply stores nothing.
TEST_F(ImportWorker, ClosingTheWindowStopsItsWorkers)
{
    for (const bool applying : {false, true}) {
        SCOPED_TRACE(applying ? "importing" : "reading");
        window = new_app_window();
        window->servers()->attach(workspace, std::make_shared<ServerListState>());
        TableImportWork work;
        work.read = [this](const fs::path& path, const ReadLimits& limits) {
            read_gate.pass(*limits.progress);
            return import_table_file(path, limits);
        };
        work.servers = [this](sqlite3* db, const ImportTable& table, const std::vector<ServerImportField>& targets,
                              const ServerImportDefaults& defaults, ImportProgress* progress) {
            apply_gate.pass(*progress);
            return apply_server_import(db, table, targets, defaults, progress);
        };
        im()->attach(workspace, &chooser, std::make_shared<ServerImportState>(), std::make_shared<SiteImportState>(),
                     std::move(work));
        const std::string before = file_bytes();
        im()->openServerImport();
        im()->loadImportFile(q(rows_file));
        if (applying) {
            read_gate.open();
            ASSERT_TRUE(idle());
            im()->applyImport();
            ASSERT_TRUE(QTest::qWaitFor([&] { return apply_gate.holding(); }, kWorkerWaitMs));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return read_gate.holding(); }, kWorkerWaitMs));
        }
        window.reset();
        EXPECT_FALSE(read_gate.holding());
        EXPECT_FALSE(apply_gate.holding());
        EXPECT_TRUE(file_bytes() == before);
        EXPECT_EQ(servers(), 0);
    }
}

// Cancel in the middle of the rows, once the apply has written more than its
// connection's page cache holds: the window's connection reads the file
// meanwhile without waiting, and the apply rolls back, storing nothing.
TEST_F(ImportWorker, CancelMidApplyRollsBackWhileTheWindowReads)
{
    std::string csv = "Name,IP,Purpose\n";
    for (int i = 0; i < 4000; ++i)
        csv += "web-" + std::to_string(i) + ",10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250) + "," +
               std::string(200, 'p') + "\n";
    rows_file = write("long.csv", csv);
    struct Held {
        ImportProgress* progress = nullptr;
        WorkerGate* gate = nullptr;
        bool passed = false;
    };
    TableImportWork work;
    work.servers = [this](sqlite3* db, const ImportTable& table, const std::vector<ServerImportField>& targets,
                          const ServerImportDefaults& defaults, ImportProgress* progress) {
        const InFlight running(in_flight);
        // Held inside a statement of the row loop, 3,000 rows in.
        Held held{progress, &apply_gate};
        sqlite3_progress_handler(
            db, 1000,
            [](void* p) {
                auto* h = static_cast<Held*>(p);
                if (!h->passed && h->progress->done.load() >= 3000) {
                    h->passed = true;
                    h->gate->pass(*h->progress);
                }
                return 0;
            },
            &held);
        auto imported = apply_server_import(db, table, targets, defaults, progress);
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return imported;
    };
    im()->attach(workspace, &chooser, std::make_shared<ServerImportState>(), std::make_shared<SiteImportState>(),
                 std::move(work));
    const std::string before = file_bytes();
    load_rows();
    im()->applyImport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return apply_gate.holding(); }, kWorkerWaitMs));
    {
        auto count = db::query_int64(workspace->db(), "SELECT COUNT(*) FROM server_records");
        ASSERT_TRUE(count.has_value()) << count.error().debug();
        EXPECT_EQ(count->value_or(-1), 0);
    }
    im()->setImportDialogOpen(false);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(apply_gate.holding());
    EXPECT_EQ(servers(), 0);
    EXPECT_EQ(db::query_text(workspace->db(), "PRAGMA integrity_check")->value_or(""), "ok");
    EXPECT_TRUE(file_bytes() == before);
}

// The list the page shows takes the imported rows a few at a time, a frame
// apart, so no turn lays out a window's worth of new rows; a change made
// meanwhile is not undone by the steps, and the list ends as a read of the
// same view shows it, however few rows the last step has left.
TEST_F(ImportWorker, TheShownListTakesTheImportedRowsInStepsAndEndsAsARead)
{
    auto* s = window->servers();
    auto& model = s->serverRows();
    const auto ids = [](ServersController& c) {
        std::vector<int> shown;
        for (int i = 0; i < c.serverRows().rowCount(); ++i)
            shown.push_back(c.serverRows().at(i).id);
        return shown;
    };
    struct Case {
        const char* name;
        int rows;
        QString search;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"1 row", 1, "", nullptr},
        {"2 rows", 2, "", nullptr},
        {"3 rows", 3, "", nullptr},
        {"4 rows", 4, "", nullptr},
        {"5 rows", 5, "", nullptr},
        {"300 rows", 300, "", nullptr},
        {"a search typed", 300, "step-2-6", [&] { s->searchServers("step-2-6"); }},
        {"a server saved here", 300, "",
         [&] { test::save_server_form(*s, 0, "step-2-saved", "10.9.9.7", "22", "production", "active", "", ""); }},
        {"a server hidden", 300, "", [&] { test::hide_server(*s, model.at(0).id); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->searchServers("");
        ASSERT_TRUE(s->refresh());
        std::string csv = "Name,IP\n";
        // Interleaved by name with the rows already listed.
        for (int i = 0; i < c.rows; ++i)
            csv += "step-" + std::to_string(i % 3) + "-" + std::to_string(round) + "-" + std::to_string(i) + ",10.7." +
                   std::to_string(round) + "." + std::to_string(i % 250) + "\n";
        ++round;
        im()->openServerImport();
        im()->loadImportFile(q(write("steps.csv", csv)));
        ASSERT_TRUE(idle());
        ASSERT_TRUE(im()->importFileLoaded());
        const int before = model.rowCount();
        std::vector<int> counts;
        bool asked = false;
        bool done_meanwhile = false;
        const auto watch = QObject::connect(&model, &QAbstractItemModel::rowsInserted, s, [&] {
            counts.push_back(model.rowCount());
            if (!c.meanwhile || std::exchange(asked, true))
                return;
            // Between two steps, not inside the model's own signal.
            QMetaObject::invokeMethod(
                s,
                [&] {
                    c.meanwhile();
                    done_meanwhile = true;
                },
                Qt::QueuedConnection);
        });
        im()->applyImport();
        apply_gate.open();
        ASSERT_TRUE(idle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !counts.empty() && (!c.meanwhile || done_meanwhile); },
                                    kWorkerWaitMs));
        // The first step brings at most two of the read's new rows.
        EXPECT_LE(counts.front(), before + 2);
        // The same view read by another window of the workspace.
        const auto other = new_app_window();
        other->servers()->attach(workspace, std::make_shared<ServerListState>());
        other->servers()->searchServers(c.search);
        ASSERT_TRUE(other->servers()->refresh());
        const std::vector<int> expected = ids(*other->servers());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ids(*s) == expected; }, kWorkerWaitMs))
            << ids(*s).size() << " rows listed of " << expected.size() << ", the count says " << s->serverCount();
        QObject::disconnect(watch);
        if (!c.meanwhile) {
            EXPECT_EQ(static_cast<int>(expected.size()), before + c.rows);
            EXPECT_EQ(s->serverCount(), before + c.rows);
            if (c.rows > 2) {
                EXPECT_GT(counts.size(), c.rows > 4 ? 2U : 1U) << "in steps";
            }
        }
    }
}

}  // namespace
