#pragma once

// The workspace at the limits the program allows: 5000 servers with 8 custom
// columns, 2500 services and 2500 domains (each hosted on a server, with a
// maintenance context), 1000 businesses owning the services and domains
// (business 1 owns 125 domains), 5000 bookmarks, 20,000 relations and 5000 work items of three checklist
// steps each. Expiry and due dates follow the run's own clock as a user's
// do: 462 domains expire within 90 days, 108 of them within the reminder
// window; of the work items one in five has a date due from ten days ago
// to 34 days ahead, the others none, a date years ahead or a word, and one
// in ten is done or cancelled. One file for the whole run, in a private
// temp folder.

#include <string>

#include "seeded_servers.h"

namespace pelvo::bench {

inline constexpr int kFullServers = 5000;
inline constexpr int kFullColumns = 8;
inline constexpr int kFullServices = 2500;
inline constexpr int kFullDomains = 2500;
inline constexpr int kFullSites = 5000;
inline constexpr int kFullRelations = 20000;
inline constexpr int kFullBusinesses = 1000;
inline constexpr int kFullDueReminders = 108;      // expiring within 30 days
inline constexpr int kFullExpiringIn90Days = 462;  // the reminders included
inline constexpr int kFullWorkItems = 5000;

// What goes into the seeding transaction after the servers.
inline std::string full_workspace_sql()
{
    const std::string records = std::to_string(kFullServices + kFullDomains);
    return
        "INSERT INTO asset_context(resource_type, resource_id, data) "
        "SELECT 'server', id, json_object('owner', 'owner ' || id) FROM server_records WHERE id % 10 = 0;"
        "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id % 50 = 0;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + records + ") "
        "INSERT INTO operational_inventory(kind, data) SELECT i > " + std::to_string(kFullServices) + ", "
        "json_object('name', CASE WHEN i > " + std::to_string(kFullServices) + " THEN 'domain-' || i || '.example.com' "
        "ELSE 'service-' || i END, 'address', 'https://host-' || i || '.example.com', 'version', '1.' || (i % 40),"
        "'ports', '' || ((i % 9000) + 1000), 'parent', '', 'registrar', 'registrar ' || (i % 13), 'registered', '2020-01-01',"
        "'expires', CASE WHEN i - " + std::to_string(kFullServices) + " BETWEEN 1 AND " +
        std::to_string(kFullDueReminders) + " THEN date('now', 'localtime', '+' || ((i - " +
        std::to_string(kFullServices) + " - 1) % 30) || ' days') WHEN i - " + std::to_string(kFullServices) +
        " BETWEEN 1 AND " + std::to_string(kFullExpiringIn90Days) + " THEN date('now', 'localtime', '+' || (31 + (i - " +
        std::to_string(kFullServices) + ") % 59) || ' days') ELSE '2030-0' || (1 + i % 9) || '-15' END, 'cdn', 'cdn ' || (i % 5), 'business', '',"
        "'tags', 'prod, team-' || (i % 7), 'notes', 'note of record ' || i, 'protocol', 'HTTPS', 'transport', 'TCP',"
        "'pending_confirmation', json('false')) FROM n;"
        "INSERT INTO operational_hosts(inventory_id, server_id) SELECT o.id, 1 + (o.id * 7) % " +
        std::to_string(kFullServers) + " FROM operational_inventory o;"
        "INSERT INTO asset_context(resource_type, resource_id, data) SELECT CASE kind WHEN 0 THEN 'service' "
        "ELSE 'domain' END, id, json_object('owner', 'owner ' || id, 'environment', 'Production', 'source', 'wiki') "
        "FROM operational_inventory;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kFullSites) + ") "
        "INSERT INTO sites(name, url, purpose, tags, position) SELECT 'site-' || i, 'https://site-' || i || "
        "'.example.com/', 'purpose of site ' || i, 'web, team-' || (i % 7), i FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kFullBusinesses) + ") "
        "INSERT INTO businesses(name, notes, tags) SELECT 'business ' || i, 'unit ' || i, 'team-' || (i % 7) FROM n;"
        "INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
        "SELECT 'business', CASE WHEN kind = 1 AND id % 20 = 0 THEN 1 ELSE 1 + id % " + std::to_string(kFullBusinesses) +
        " END, CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, id, 'owns' FROM operational_inventory;"
        // The hosting and owning rows above made links of their own; the rest relate servers.
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kFullRelations - 1) + ") "
        "INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
        "SELECT 'server', 1 + i % " + std::to_string(kFullServers) + ", 'server', 1 + (i % " +
        std::to_string(kFullServers) + " + 1 + i / " + std::to_string(kFullServers) + ") % " +
        std::to_string(kFullServers) + ", 'related_to' FROM n "
        "LIMIT " + std::to_string(kFullRelations) + " - (SELECT count(*) FROM resource_links);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kFullWorkItems) + ") "
        "INSERT INTO work_items(title, kind, status, priority, owner, due_at, notes, position) "
        "SELECT 'Work item ' || i, CASE i % 3 WHEN 0 THEN 'change' WHEN 1 THEN 'task' ELSE 'renewal' END, "
        "CASE WHEN i % 20 = 0 THEN 'done' WHEN i % 20 = 10 THEN 'cancelled' ELSE CASE i % 4 WHEN 0 THEN 'inbox' "
        "WHEN 1 THEN 'planned' WHEN 2 THEN 'ready' ELSE 'blocked' END END, 'P' || (i % 4), 'owner ' || (i % 50), "
        "CASE i % 5 WHEN 0 THEN '' WHEN 1 THEN date('now', 'localtime', (i % 45 - 10) || ' days') "
        "WHEN 2 THEN 'next quarter' ELSE '2030-01-' || (10 + i % 19) END, 'notes for ' || i, i FROM n;"
        "WITH RECURSIVE s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < 2) "
        "INSERT INTO checklist_items(work_item_id, title, completed, position) "
        "SELECT w.id, 'Step ' || (s.k + 1), w.status = 'done' OR (w.position + s.k) % 3 = 0, s.k "
        "FROM work_items w, s;";
}

// The one full workspace of a run (`extra` SQL runs in its seeding
// transaction the first time).
inline SeededServers& full_workspace(const std::string& extra = {})
{
    static SeededServers w(kFullServers, kFullColumns, full_workspace_sql() + extra);
    return w;
}

}  // namespace pelvo::bench
