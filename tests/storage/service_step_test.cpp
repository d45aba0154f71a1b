// The upgrade to version 19 gives every server's ports their pending services
// in one pass; it must write exactly what running the per-server sync over
// every server writes.

#include <gtest/gtest.h>

#include <optional>

#include "schema_fixture.h"
#include "storage/migration.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

using Rows = std::vector<std::string>;

// Servers out of id order; without endpoints, with several, the same port over several
// transports (written in an order where one new service covers the next),
// protocols with spaces and lower case, a hidden server, a long name, and
// stored services that cover, nearly cover or do not count.
constexpr const char* kFixture = R"SQL(
INSERT INTO server_records(id, name, purpose, ip_address, ports, tags, archived_at) VALUES
 (30, 'web-30', 'web', '10.0.0.30', '22, 443, 8080', 'edge, prod', NULL),
 (5, 'empty', 'none', '10.0.0.5', '8443', '', NULL),
 (12, 'hidden', 'old', '10.0.0.12', '8443,22', 'old', '2024-01-01'),
 (7, 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnéé',
  'dns', '10.0.0.7', '53', '', NULL),
 (8, 'covered', 'app', '10.0.0.8', '22, 80, 443, 9000', 'x', NULL),
 (9, 'twins', 'mixed', '10.0.0.9', '22, 161, 5353', '', NULL);
DELETE FROM server_endpoints WHERE server_id = 5;
UPDATE server_endpoints SET protocol = ' http ', purpose = 'app' WHERE server_id = 30 AND port = 8080;
UPDATE server_endpoints SET protocol = 'Https', transport = 'TCP' WHERE server_id = 30 AND port = 443;
UPDATE server_endpoints SET purpose = 'admin' WHERE server_id = 12 AND port = 22;
UPDATE server_endpoints SET transport = 'TCP' WHERE server_id = 7;
INSERT INTO server_endpoints(server_id, port, transport, protocol) VALUES (7, 53, 'UDP', 'dns');
INSERT INTO server_endpoints(server_id, port, transport) VALUES (9, 22, 'TCP'), (9, 161, 'UDP');
UPDATE server_endpoints SET transport = 'UDP' WHERE server_id = 9 AND port = 5353;
INSERT INTO server_endpoints(server_id, port, transport, protocol, purpose) VALUES
 (9, 5353, 'Unspecified', 'mdns', ''), (9, 2222, 'TCP', '   ', 'alt ssh');
INSERT INTO server_endpoints(server_id, port, transport) VALUES (8, 9000, 'UDP');
INSERT INTO operational_inventory(id, kind, data) VALUES
 (100, 0, '{"ports":"80, 22","transport":""}'),
 (101, 0, '{"ports":"1443","transport":"TCP"}'),
 (102, 0, '{"ports":9000,"transport":"UDP"}'),
 (103, 1, '{"ports":"443"}'),
 (104, 0, '{"name":"no ports"}'),
 (105, 0, '{"ports":" 1443 , 443 ","transport":"Unspecified"}'),
 (106, 0, '{"ports":"8443"}');
INSERT INTO operational_hosts(inventory_id, server_id) VALUES
 (100, 8), (101, 8), (102, 8), (103, 8), (104, 8), (105, 30), (106, 5);
)SQL";

// With `room`, the inventory is filled up to that many records below its
// limit.
db::Connection fixture_at_18(std::optional<std::int64_t> room)
{
    auto db = memory_database_at(18);
    run_sql(db.get(), kFixture);
    if (room) {
        const std::int64_t fillers = 5000 - *room - count_rows(db.get(), "SELECT count(*) FROM operational_inventory");
        run_sql(db.get(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(fillers) + ") INSERT INTO operational_inventory(kind, data) "
                                                        "SELECT 1, '{}' FROM n;");
    }
    return db;
}

// What the step did before it was one pass: one sync run per server, by id.
std::int64_t sync_server_by_server(sqlite3* db)
{
    auto tx = db::Transaction::begin(db);
    EXPECT_TRUE(tx.has_value());
    auto sync = ServerServiceSync::prepare(db);
    EXPECT_TRUE(sync.has_value());
    if (!tx || !sync)
        return -1;
    sync->count_past_limit();
    for (const std::string& id : read_texts(db, "SELECT id FROM server_records ORDER BY id")) {
        auto r = sync->run(std::stoll(id), false);
        EXPECT_TRUE(r.has_value()) << r.error().debug();
    }
    EXPECT_TRUE(tx->commit().has_value());
    return sync->ports_left_over();
}

Rows written(sqlite3* db)
{
    Rows rows = read_texts(db, "SELECT * FROM operational_inventory WHERE NOT (kind = 1 AND data = '{}') ORDER BY id");
    for (auto& host : read_texts(db, "SELECT * FROM operational_hosts ORDER BY inventory_id, server_id"))
        rows.push_back("host " + host);
    return rows;
}

}  // namespace

TEST(ServiceStep, WritesWhatThePerServerSyncWrites)
{
    // With room for every service.
    auto reference = fixture_at_18(std::nullopt);
    EXPECT_EQ(sync_server_by_server(reference.get()), 0);
    const Rows names = read_texts(reference.get(),
                                  "SELECT h.server_id || ' ' || json_extract(i.data, '$.name') || ' ' || "
                                  "json_extract(i.data, '$.transport') || ' ' || i.hidden FROM operational_inventory i "
                                  "JOIN operational_hosts h ON h.inventory_id = i.id WHERE i.id > 106 ORDER BY i.id");
    const std::string long_name = std::string(110, 'n');
    ASSERT_EQ(names, (Rows{"7 " + long_name + " - Port 53 TCP 0", "7 " + long_name + " - DNS UDP 0",
                           "8 covered - Port 443 Unspecified 0", "8 covered - Port 9000 Unspecified 0",
                           "9 twins - SSH TCP 0", "9 twins - Port 161 Unspecified 0", "9 twins - Port 5353 UDP 0",
                           "9 twins - MDNS Unspecified 0", "9 twins - Port 2222 TCP 0", "12 hidden - Port 8443 Unspecified 1",
                           "12 hidden - SSH TCP 1", "30 web-30 - SSH TCP 0", "30 web-30 - HTTP Unspecified 0"}));
    const std::int64_t services = static_cast<std::int64_t>(names.size());

    // And with the inventory limit reached after each of them in turn, so
    // the ports that are left over and the services that would have covered
    // a later port of the same server are counted the same way.
    for (std::int64_t room = services; room >= 0; --room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " services");
        auto before = fixture_at_18(room);
        const std::int64_t left_over = sync_server_by_server(before.get());
        EXPECT_EQ(left_over == 0, room == services) << left_over;

        auto stepped = fixture_at_18(room);
        MigrationReport report;
        auto r = migrate_schema_until(stepped.get(), std::nullopt, 19, &report);
        ASSERT_TRUE(r.has_value()) << r.error().debug();
        EXPECT_EQ(report.ports_without_service, left_over);
        EXPECT_EQ(written(stepped.get()), written(before.get()));
        EXPECT_EQ(count_rows(stepped.get(), "SELECT count(*) FROM operational_inventory"),
                  count_rows(before.get(), "SELECT count(*) FROM operational_inventory"));
    }
}

TEST(ServiceStep, AFailingRecordLeavesTheFileAtVersion18)
{
    TempDir tmp;
    {
        auto db = file_database_at(tmp.path(), 18);
        run_sql(db.get(), kFixture);
        // Not UTF-8: the record of this server's port cannot be written.
        run_sql(db.get(), "INSERT INTO server_records(id, name, purpose, ip_address, ports) "
                          "VALUES (40, CAST(X'6869FF' AS TEXT), 'web', '10.0.0.40', '80');");
    }
    auto ws = open_workspace_in(tmp.path());
    ASSERT_FALSE(ws.has_value());
    EXPECT_EQ(ws.error().kind, ErrorKind::Json) << ws.error().debug();

    auto db = open_database_file(tmp.path() / "pelvo.db");
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(count_rows(db->get(), "PRAGMA user_version"), 18);
    EXPECT_EQ(count_rows(db->get(), "SELECT count(*) FROM operational_inventory"), 7);
    EXPECT_EQ(count_rows(db->get(), "SELECT count(*) FROM operational_hosts"), 7);
}
