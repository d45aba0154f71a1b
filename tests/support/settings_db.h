#pragma once

// A migrated in-memory workspace for tests that read and write settings.

#include <gtest/gtest.h>

#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo::test {

inline Workspace memory_workspace()
{
    auto ws = open_demo_database();
    EXPECT_TRUE(ws.has_value());
    // Until the schema ladder creates it, the settings table is made here.
    (void)db::exec(ws->db(),
                   "CREATE TABLE IF NOT EXISTS app_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL, "
                   "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    return std::move(*ws);
}

inline void put_setting(sqlite3* db, const std::string& key, const std::string& value)
{
    ASSERT_TRUE(db::execute(db, "INSERT OR REPLACE INTO app_settings(key,value) VALUES(?1,?2)", key, value));
}

inline void drop_setting(sqlite3* db, const std::string& key)
{
    ASSERT_TRUE(db::execute(db, "DELETE FROM app_settings WHERE key=?1", key));
}

}  // namespace pelvo::test
