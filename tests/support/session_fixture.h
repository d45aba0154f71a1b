#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "main/startup/startup.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"

namespace pelvo::test {

// A started session on a fresh data directory.
class SessionTest : public ::testing::Test {
protected:
    // The settings table, in case the schema does not create it yet.
    static void ensure_settings(sqlite3* db)
    {
        ASSERT_TRUE(db::exec(db, "CREATE TABLE IF NOT EXISTS app_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL, "
                                 "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")
                        .has_value());
    }

    Workspace open_fresh()
    {
        auto ws = open_workspace_in(m_dir.path() / "data");
        EXPECT_TRUE(ws.has_value());
        ensure_settings(ws->db());
        return std::move(*ws);
    }

    void start(Workspace ws)
    {
        auto started = start_session(std::move(ws));
        ASSERT_TRUE(started.has_value()) << started.error().debug();
        session = std::move(*started);
        // The restored page's lists may come from a worker.
        ASSERT_TRUE(wait_page_loaded());
    }

    AppWindowInterface& window() { return *session->window; }
    // Until the page shown has its lists (a first show reads them on a
    // worker); false when it never had.
    bool wait_page_loaded()
    {
        return QTest::qWaitFor([&] { return !window().navigation()->pageLoading(); }, 20000);
    }
    sqlite3* db() { return session->cells.workspace->db(); }

    TempDir m_dir;
    std::unique_ptr<AppSession> session;
};

}  // namespace pelvo::test
