/*
 * Sets up what the directory tests share and gives them short helpers for writing rows and reading
 * names. SetUp() copies a seeded workspace into a temporary file, opens the window's connection
 * and a second one on it, and then attaches the directory controller. Tests write through either
 * connection and read the results through the controllers of the one window.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "main/window/app_window.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/fakes.h"
#include "support/statement_trace.h"
#include "support/temp_dir.h"

namespace pelvo::test {

// Statements the traced connection ran against the inventory the pages list:
// servers, records, contexts, businesses.
inline std::array<int, 4> inventory_reads(const StatementTrace& trace)
{
    // Comparisons go position by position, so a test sees which table was read more often, not
    // just a total.
    return {trace.reads_of("server_records"), trace.reads_of("operational_inventory"),
            trace.reads_of("asset_context"), trace.reads_of("businesses")};
}
inline constexpr std::array<int, 4> kNothingRead{};

// A window whose directory works on a workspace file, a second connection
// to the same file (a worker or another process), doubles of the clipboard
// and the browser, and a fixed calendar.
class DirectoryControllerTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp() at once, and the test body is then not run on a half-built
    // workspace.
    void SetUp() override
    {
        // A migrated in-memory workspace copied into a file, so both
        // connections see one file without a migration on disk.
        auto seed = open_demo_database();
        ASSERT_TRUE(seed.has_value());
        const auto file = m_dir.path() / kDatabaseFileName;
        {
            auto target = open_database_file(file);
            ASSERT_TRUE(target.has_value());
            sqlite3_backup* copy = sqlite3_backup_init(target->get(), "main", seed->db(), "main");
            ASSERT_NE(copy, nullptr);
            // Passing -1 copies all pages in one step, so SQLITE_DONE is expected. EXPECT is used
            // because the finish call below must still run to release the backup.
            EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
            ASSERT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
        }
        m_ui = std::make_shared<Workspace>();
        // The window's connection never waits; the other, a worker's, does.
        for (Workspace* ws : {m_ui.get(), &m_other}) {
            auto conn = open_database_file(file, ws == &m_other ? db::LockWait::BusyTimeout : db::LockWait::Never);
            ASSERT_TRUE(conn.has_value()) << conn.error().debug();
            ws->path = file;
            ws->connection = std::move(*conn);
            ASSERT_TRUE(apply_connection_settings(ws->db()).has_value());
        }
        m_services.clipboard = m_clipboard;
        m_services.browser = m_browser;
        m_services.clock = std::make_shared<test::ManualClock>();
        m_window->attachPlatform(m_services);
        // On page 9 a poll reloads the directory's list; tests about other pages switch after
        // this.
        m_window->navigation()->setCurrentPage(9);
        // Attaching comes last because it hands over the open connection and the filled services.
        dir()->attach(m_ui, m_services, m_clock);
    }

    DirectoryController* dir() { return m_window->directory(); }
    SearchController* search() { return m_window->search(); }
    ExpiryController* expiry() { return m_window->expiry(); }

    template <class... Args>
    std::int64_t sql(sqlite3* db, const std::string& text, const Args&... args)
    {
        auto r = db::execute(db, text, args...);
        EXPECT_TRUE(r.has_value()) << text << ": " << (r ? "" : r.error().debug());
        // The id means something only after an INSERT. After an UPDATE it is still that of the
        // connection's previous insert, so such callers ignore it.
        return sqlite3_last_insert_rowid(db);
    }

    std::int64_t addServer(sqlite3* db, const std::string& name, const std::string& ip)
    {
        return sql(db, "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES(?1,'app',?2,'22')", name, ip);
    }

    // Kind 0 is a service and kind 1 a domain; both live in one table with their details
    // serialized in data. Rows start visible.
    std::int64_t addRecord(sqlite3* db, int kind, const Details& d)
    {
        return sql(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(?1,?2,0)", kind,
                   serialize_details(d).value_or(""));
    }

    std::int64_t addService(sqlite3* db, const std::string& name, const std::string& protocol,
                            const std::string& ports, const std::string& address)
    {
        Details d;
        d.name = name;
        d.protocol = protocol;
        d.ports = ports;
        d.address = address;
        return addRecord(db, 0, d);
    }

    std::int64_t addDomain(sqlite3* db, const std::string& name, const std::string& expires)
    {
        Details d;
        d.name = name;
        d.expires = expires;
        return addRecord(db, 1, d);
    }

    // Names come in the order of the model's rows, so comparing them checks the sorting too.
    QStringList names()
    {
        QStringList out;
        for (const auto& r : dir()->directoryGridRows().rows())
            out.append(r.cells.value(0));
        return out;
    }

    // Members are destroyed in reverse order, so the directory outlives the connections and the
    // window that use the file in it.
    test::TempDir m_dir;
    WorkspaceDb m_ui;
    Workspace m_other;
    std::shared_ptr<test::FakeClipboard> m_clipboard = std::make_shared<test::FakeClipboard>();
    std::shared_ptr<test::FakeBrowser> m_browser = std::make_shared<test::FakeBrowser>();
    // Expiry dates in the tests are chosen relative to this day, which moves only when a test sets
    // it.
    std::shared_ptr<FixedCalendarClock> m_clock =
        std::make_shared<FixedCalendarClock>("2025-06-15", "2025-06-15 12:00:00");
    PlatformServices m_services;
    std::unique_ptr<AppWindowInterface> m_window = new_app_window();
};

}  // namespace pelvo::test
