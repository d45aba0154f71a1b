/*
 * Opens a demo database for each test and fills or reads it with plain SQL, bypassing the link
 * code under test. SetUp has to succeed before a helper is used, since they all run on the
 * workspace it stores. The helpers that add a business, server or record return its new row id,
 * and failures are reported through gtest rather than returned.
 */
#include "topology_fixture.h"

#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/sql_rows.h"

namespace pelvo::topotest {

void Topology::SetUp()
{
    auto ws = open_demo_database();
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    m_ws = std::move(*ws);
}

Rows Topology::rows(const std::string& sql) { return test::read_texts(db(), sql); }

std::string Topology::one(const std::string& sql)
{
    auto r = rows(sql);
    EXPECT_EQ(r.size(), 1u) << sql;
    // A wrong row count is recorded without stopping the test, so an empty result needs its own
    // way out before front().
    return r.empty() ? std::string() : r.front();
}

void Topology::run(const std::string& sql)
{
    auto r = db::exec(db(), sql);
    ASSERT_TRUE(r.has_value()) << sql << ": " << r.error().debug();
}

std::int64_t Topology::add_business(const std::string& name, bool hidden)
{
    // CASE without ELSE gives NULL, so archived_at is set only for a hidden business.
    auto r = db::execute(db(), "INSERT INTO businesses(name,archived_at) VALUES(?1,CASE WHEN ?2 THEN CURRENT_TIMESTAMP END)",
                         name, hidden);
    EXPECT_TRUE(r.has_value());
    // Gives the row last inserted on this connection, so no other insert may come between.
    return sqlite3_last_insert_rowid(db());
}

std::int64_t Topology::add_server(const std::string& name, const std::string& ip, bool hidden)
{
    auto r = db::execute(db(),
                         "INSERT INTO server_records(name,purpose,ip_address,ports,archived_at) "
                         "VALUES(?1,?1,?2,'22',CASE WHEN ?3 THEN CURRENT_TIMESTAMP END)",
                         name, ip, hidden);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
    return sqlite3_last_insert_rowid(db());
}

std::int64_t Topology::add_record(int kind, const std::string& name, bool hidden, const std::string& parent,
                                  const std::string& protocol, const std::string& ports, const std::string& cdn)
{
    Details d;
    d.name = name;
    d.parent = parent;
    d.protocol = protocol;
    d.ports = ports;
    d.cdn = cdn;
    auto json = serialize_details(d);
    EXPECT_TRUE(json.has_value());
    auto r = db::execute(db(), "INSERT INTO operational_inventory(kind,data,hidden) VALUES(?1,?2,?3)", kind, *json,
                         hidden);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
    return sqlite3_last_insert_rowid(db());
}

void Topology::add_host(std::int64_t record, std::int64_t server)
{
    auto r = db::execute(db(), "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", record, server);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
}

std::string Topology::state()
{
    std::string s;
    // Ids are part of SELECT *, so a row deleted and added again under a new id counts as a
    // change; the fixed order keeps equal tables equal as text.
    for (const char* table : {"businesses", "resource_links", "operational_inventory", "operational_hosts",
                              "operational_relations", "asset_context"})
        for (const auto& row : rows(std::string("SELECT * FROM ") + table + " ORDER BY 1,2"))
            s += std::string(table) + ":" + row + "\n";
    return s;
}

}  // namespace pelvo::topotest
