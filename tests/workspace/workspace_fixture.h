/*
 * Opens a database before each test and fills its tables directly with SQL. Servers and businesses
 * have tables of their own, while services and domains pass through add_record, which stores their
 * details as JSON. The add helpers for assets return the new row id, which tests hand on as a
 * host, a context's asset or an end of a link. Those helpers report errors with EXPECT, because
 * ASSERT works only in functions that return void.
 */
#pragma once

// A fresh in-memory workspace per test with helpers that seed assets,
// contexts and links in a few lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo::wstest {

// A fixed time in the format of SQLite's CURRENT_TIMESTAMP. Rows archived through add_server take
// the real clock instead.
inline constexpr const char* kNow = "2025-06-15 12:00:00";

class WorkspaceDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no helper runs without
        // an open database.
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
    }

    // The connection belongs to m_ws, so callers must not close it.
    [[nodiscard]] sqlite3* db() const { return m_ws.db(); }

    // A failed ASSERT leaves only this function; the calling test carries on with its next line.
    void run(const std::string& sql)
    {
        auto r = db::exec(db(), sql);
        ASSERT_TRUE(r.has_value()) << sql << ": " << r.error().debug();
    }

    std::int64_t add_server(const std::string& name, const std::string& ip, const std::string& purpose = "app",
                            const std::string& environment = "", bool archived = false)
    {
        // CASE without ELSE yields NULL, so archived_at stays unset unless archived is true.
        auto r = db::execute(db(),
                             "INSERT INTO server_records(name,purpose,ip_address,ports,environment,archived_at) "
                             "VALUES(?1,?2,?3,'22',?4,CASE WHEN ?5 THEN CURRENT_TIMESTAMP END)",
                             name, purpose, ip, environment, archived);
        EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
        return sqlite3_last_insert_rowid(db());
    }

    // The callers below pass kind 0 for services and 1 for domains. The hosts are server ids, as
    // add_server returns them.
    std::int64_t add_record(int kind, const Details& d, bool hidden = false, const std::vector<std::int64_t>& hosts = {})
    {
        auto json = serialize_details(d);
        EXPECT_TRUE(json.has_value());
        auto r = db::execute(db(), "INSERT INTO operational_inventory(kind,data,hidden) VALUES(?1,?2,?3)", kind,
                             json.value_or(""), hidden);
        EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
        // The id is read before the host rows go in, since each further insert on this connection
        // can change what sqlite3_last_insert_rowid returns.
        std::int64_t id = sqlite3_last_insert_rowid(db());
        for (auto host : hosts) {
            auto h = db::execute(db(), "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", id, host);
            EXPECT_TRUE(h.has_value());
        }
        return id;
    }

    std::int64_t add_service(const std::string& name, const std::string& protocol, const std::string& ports,
                             const std::string& address = "", const std::vector<std::int64_t>& hosts = {},
                             bool pending = false)
    {
        Details d;
        d.name = name;
        d.protocol = protocol;
        d.ports = ports;
        d.address = address;
        d.pending_confirmation = pending;
        return add_record(0, d, false, hosts);
    }

    std::int64_t add_domain(const std::string& name, const std::string& expires, const std::string& cdn = "",
                            bool hidden = false)
    {
        Details d;
        d.name = name;
        d.expires = expires;
        d.cdn = cdn;
        return add_record(1, d, hidden);
    }

    std::int64_t add_business(const std::string& name, const std::string& notes = "")
    {
        auto r = db::execute(db(), "INSERT INTO businesses(name,notes) VALUES(?1,?2)", name, notes);
        EXPECT_TRUE(r.has_value());
        return sqlite3_last_insert_rowid(db());
    }

    // The data is stored as passed, without serialize_details, so the caller writes the stored
    // form. A replaced row keeps nothing of the old one: a later call without verified_at drops
    // the earlier time.
    void set_context(const std::string& type, std::int64_t id, const std::string& data,
                     const std::optional<std::string>& verified_at = std::nullopt, const std::string& by = "")
    {
        auto r = db::execute(db(),
                             "INSERT OR REPLACE INTO asset_context(resource_type,resource_id,data,verified_at,"
                             "verified_by) VALUES(?1,?2,?3,?4,?5)",
                             type, id, data, verified_at, by);
        ASSERT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
    }

    // The source comes first, then the target; swapping the pairs stores the link in the other
    // direction.
    void add_link(const std::string& st, std::int64_t si, const std::string& tt, std::int64_t ti,
                  const std::string& relation)
    {
        auto r = db::execute(db(),
                             "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type) "
                             "VALUES(?1,?2,?3,?4,?5)",
                             st, si, tt, ti, relation);
        ASSERT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
    }

    Workspace m_ws;
};

}  // namespace pelvo::wstest
