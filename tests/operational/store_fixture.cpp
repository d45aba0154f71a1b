#include "store_fixture.h"

#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/sql_rows.h"

namespace pelvo::optest {

void Store::SetUp()
{
    auto ws = open_demo_database();
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    m_ws = std::move(*ws);
}

Rows Store::rows(const std::string& sql) { return test::read_texts(db(), sql); }

std::string Store::one(const std::string& sql)
{
    auto r = rows(sql);
    EXPECT_EQ(r.size(), 1u) << sql;
    return r.empty() ? std::string() : r.front();
}

std::int64_t Store::count(const std::string& sql) { return std::stoll(one(sql)); }

void Store::run(const std::string& sql)
{
    auto r = db::exec(db(), sql);
    ASSERT_TRUE(r.has_value()) << sql << ": " << r.error().debug();
}

std::int64_t Store::add_server(const std::string& name, const std::string& ip, const std::string& ports)
{
    auto r = db::execute(db(), "INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, ?1, ?2, ?3)",
                         name, ip, ports);
    EXPECT_TRUE(r.has_value());
    return sqlite3_last_insert_rowid(db());
}

std::int64_t Store::add_record(int kind, const std::string& name, bool hidden, const std::string& extra)
{
    Details d;
    d.name = name;
    d.notes = extra;
    auto json = serialize_details(d);
    EXPECT_TRUE(json.has_value());
    auto r = db::execute(db(), "INSERT INTO operational_inventory(kind, data, hidden) VALUES (?1, ?2, ?3)", kind,
                         *json, hidden);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().debug());
    return sqlite3_last_insert_rowid(db());
}

std::string Store::snapshot()
{
    std::string s;
    for (const char* table : {"operational_inventory", "operational_hosts", "operational_relations", "businesses",
                              "resource_links", "asset_context", "resource_history", "server_records",
                              "server_endpoints"})
        for (const auto& row : rows(std::string("SELECT * FROM ") + table))
            s += std::string(table) + ":" + row + "\n";
    return s;
}

}  // namespace pelvo::optest
