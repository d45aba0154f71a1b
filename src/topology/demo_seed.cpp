#include "topology/demo_seed.h"

#include <array>
#include <optional>

#include "operational/inventory_save.h"
#include "storage/asset_context.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "topology/resource_links.h"
#include "topology/topology_store.h"
#include "workspace/calendar_clock.h"

namespace pelvo {

namespace {

struct DemoServer {
    const char* name;
    const char* ip;
    const char* ports;
    const char* environment;
    const char* status;
    const char* purpose;
    const char* tags;
    std::array<const char*, 4> custom;  // Provider, Region, Project, Owner
};

constexpr const char* kOwnerA = "Mara";
constexpr const char* kOwnerB = "Tobin";
constexpr const char* kContactA = "Ines (demo)";
constexpr const char* kContactB = "Ravi (demo)";

constexpr const char* kEdge = "edge-01";
constexpr const char* kApi = "api-01";
constexpr const char* kDatabase = "db-01";
constexpr const char* kBackup = "backup-01";

constexpr std::array<DemoServer, 8> kServers{{
    {kEdge, "203.0.113.10", "22, 80, 443", "Production", "Active", "Customer traffic entry point",
     "customer-facing, production", {"DigitalOcean", "Singapore", "Customer portal", kOwnerA}},
    {kApi, "203.0.113.20", "22, 443, 8080", "Production", "Active", "Public API", "api, production",
     {"AWS", "Singapore", "Platform API", kOwnerA}},
    {"worker-01", "203.0.113.21", "22, 9000", "Production", "Maintenance", "Background jobs", "worker, production",
     {"AWS", "Singapore", "Platform API", kOwnerB}},
    {kDatabase, "10.20.0.10", "5432", "Production", "Attention", "Primary database", "database, production",
     {"AWS", "Singapore", "Platform API", kOwnerB}},
    {kBackup, "10.20.0.30", "22", "Production", "Active", "Encrypted backups", "backup, internal",
     {"Hetzner", "Helsinki", "Continuity", kOwnerA}},
    {"staging-api-01", "198.51.100.40", "22, 443", "Staging", "Active", "Pre-release API", "api, staging",
     {"AWS", "Singapore", "Platform API", kOwnerB}},
    {"sandbox-01", "192.0.2.55", "22, 3000", "Development", "Active", "Developer experiments",
     "development, internal", {"Local", "Office", "Lab", kOwnerA}},
    {"reports-legacy", "198.51.100.77", "22, 8080", "Production", "Offline", "Legacy reporting", "legacy, internal",
     {"Linode", "Tokyo", "Reports", kOwnerB}},
}};

struct DemoSite {
    const char* name;
    const char* url;
    const char* environment;
    const char* status;
    const char* purpose;
    const char* tags;
};

constexpr std::array<DemoSite, 5> kSites{{
    {"Customer portal", "https://portal.shopfront.test", "Production", "Active", "Customer workspace",
     "customer-facing, production"},
    {"Public website", "https://www.shopfront.test", "Production", "Active", "Product website",
     "customer-facing, marketing"},
    {"Status page", "https://status.shopfront.test", "Production", "Active", "Incident communication",
     "customer-facing, status"},
    {"Internal admin", "https://admin.shopfront.test", "Production", "Attention", "Operations console",
     "internal, admin"},
    {"Staging portal", "https://staging.shopfront.test", "Staging", "Maintenance", "Release verification",
     "staging, internal"},
}};

constexpr std::array<const char*, 4> kCustomColumns{"Provider", "Region", "Project", "Owner"};

constexpr const char* kBusinessName = "Customer platform";
constexpr const char* kRootDomain = "shopfront.test";
constexpr const char* kAppDomain = "app.shopfront.test";
constexpr const char* kApiDomain = "api.shopfront.test";

struct DemoService {
    const char* name;
    const char* port;
    const char* protocol;
    const char* version;
    const char* host;
};

constexpr std::array<DemoService, 4> kServices{{
    {"Customer HTTPS", "443", "HTTPS", "1.26", kEdge},
    {"Orders API", "8080", "HTTP", "2.4", kApi},
    {"PostgreSQL primary", "5432", "PostgreSQL", "16.4", kDatabase},
    {"PostgreSQL replica", "5432", "PostgreSQL", "16.4", kBackup},
}};

Result<std::int64_t> save_record(sqlite3* db, int kind, Details details, std::int64_t host)
{
    std::vector<std::int64_t> hosts;
    if (host != 0)
        hosts.push_back(host);
    return save_inventory_record(db, 0, kind, std::move(details), hosts, CredentialChange::keep(), std::nullopt);
}

ResponsibilityInfo demo_context()
{
    return {.owner = kContactA,
            .backup_contact = kContactB,
            .environment = "Production",
            .documentation = "",
            .documentation_state = 1,
            .source = "Fictional demo; replace with your own information",
            .checked_by = kContactA,
            .check_status = "",
            .checked = true};
}

}  // namespace

Result<std::int64_t> find_demo_server_id(const ServerList& servers, std::string_view name)
{
    for (const ServerRecord s : servers)
        if (s.name() == name)
            return s.id();
    return fail(AppError::refused(kDemoHostMissingText));
}

Result<std::string> demo_expiry_date(sqlite3* db, const CalendarClock& clock)
{
    auto date = db::query_text(db, "SELECT date(?1,'+12 days')", clock.local_today());
    if (!date)
        return fail(date.error());
    if (!*date)
        return fail(AppError::database(SQLITE_MISMATCH, "today is not a date"));
    return **date;
}

Status seed_demo_base_data(sqlite3* db)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::exec(db, "DELETE FROM operational_inventory; DELETE FROM server_custom_values; "
                              "DELETE FROM server_custom_columns; DELETE FROM server_records; DELETE FROM sites;");
        !r)
        return r;
    for (std::size_t i = 0; i < kCustomColumns.size(); ++i)
        if (auto r = db::execute(db,
                                 "INSERT INTO server_custom_columns(name,value_type,default_value,position) "
                                 "VALUES(?1,'text','',?2)",
                                 kCustomColumns[i], static_cast<std::int64_t>(i));
            !r)
            return r;
    for (std::size_t i = 0; i < kServers.size(); ++i) {
        const auto& s = kServers[i];
        if (auto r = db::execute(db,
                                 "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status,"
                                 "position) VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
                                 s.name, s.purpose, s.tags, s.ip, s.ports, s.environment, s.status,
                                 static_cast<std::int64_t>(i));
            !r)
            return r;
        const std::int64_t id = sqlite3_last_insert_rowid(db);
        for (std::size_t c = 0; c < s.custom.size(); ++c)
            if (auto r = db::execute(db,
                                     "INSERT INTO server_custom_values(server_id,column_id,value) "
                                     "SELECT ?1,id,?2 FROM server_custom_columns WHERE position=?3",
                                     id, s.custom[c], static_cast<std::int64_t>(c));
                !r)
                return r;
    }
    for (std::size_t i = 0; i < kSites.size(); ++i) {
        const auto& s = kSites[i];
        if (auto r = db::execute(db,
                                 "INSERT INTO sites(name,url,environment,status,purpose,tags,position) "
                                 "VALUES(?1,?2,?3,?4,?5,?6,?7)",
                                 s.name, s.url, s.environment, s.status, s.purpose, s.tags,
                                 static_cast<std::int64_t>(i));
            !r)
            return r;
    }
    return tx->commit();
}

Status seed_demo_workspace(sqlite3* db, const CalendarClock& clock)
{
    // The seed wipes servers, bookmarks and the inventory: never a file.
    const char* file = sqlite3_db_filename(db, "main");
    if (file == nullptr || *file != '\0')
        return fail(AppError::refused(kDemoNeedsMemoryText));

    if (auto r = db::exec(db, "DELETE FROM resource_links; DELETE FROM operational_relations; "
                              "DELETE FROM operational_inventory; DELETE FROM businesses;");
        !r)
        return r;
    if (auto r = seed_demo_base_data(db); !r)
        return r;
    auto business = save_business(db, 0, kBusinessName, "production, customer-facing",
                                  "Fictional business: portal, API, PostgreSQL and recovery", std::nullopt);
    if (!business)
        return fail(business.error());

    auto servers = list_servers_with_custom_values(db, false);
    if (!servers)
        return fail(servers.error());
    std::array<std::int64_t, 4> hosts{};
    const std::array<const char*, 4> host_names{kEdge, kApi, kDatabase, kBackup};
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        auto id = find_demo_server_id(*servers, host_names[i]);
        if (!id)
            return fail(id.error());
        hosts[i] = *id;
    }
    auto host_of = [&](std::string_view name) {
        for (std::size_t i = 0; i < host_names.size(); ++i)
            if (name == host_names[i])
                return hosts[i];
        return std::int64_t{0};
    };

    auto expires = demo_expiry_date(db, clock);
    if (!expires)
        return fail(expires.error());

    Details root;
    root.name = kRootDomain;
    root.registrar = "Example registrar";
    root.registered = "2026-01-01";
    root.expires = *expires;
    root.business = kBusinessName;
    auto root_id = save_record(db, kDomainKind, root, 0);
    if (!root_id)
        return fail(root_id.error());
    std::array<std::int64_t, 2> subdomains{};
    const std::array<std::pair<const char*, std::int64_t>, 2> subs{{{kAppDomain, host_of(kEdge)},
                                                                     {kApiDomain, host_of(kApi)}}};
    for (std::size_t i = 0; i < subs.size(); ++i) {
        Details d;
        d.name = subs[i].first;
        d.parent = kRootDomain;
        d.business = kBusinessName;
        d.cdn = "Cloudflare (demo)";
        auto id = save_record(db, kDomainKind, d, subs[i].second);
        if (!id)
            return fail(id.error());
        subdomains[i] = *id;
    }

    std::array<std::int64_t, 4> services{};
    for (std::size_t i = 0; i < kServices.size(); ++i) {
        const auto& s = kServices[i];
        Details d;
        d.name = s.name;
        d.ports = s.port;
        d.protocol = s.protocol;
        d.version = s.version;
        d.transport = "TCP";
        d.business = kBusinessName;
        d.notes = "Fictional demo data";
        auto id = save_record(db, kServiceKind, d, host_of(s.host));
        if (!id)
            return fail(id.error());
        services[i] = *id;
    }

    struct Link {
        std::string_view source_type;
        std::int64_t source;
        std::string_view relation;
        std::string_view target_type;
        std::int64_t target;
        const char* notes;
    };
    const std::array<Link, 8> links{{
        {"domain", *root_id, "contains", "domain", subdomains[0], ""},
        {"domain", *root_id, "contains", "domain", subdomains[1], ""},
        {"business", *business, "owns", "domain", *root_id, ""},
        {"service", services[0], "depends_on", "service", services[1], "Portal calls the API"},
        {"service", services[1], "depends_on", "service", services[2], "API reads and writes orders"},
        {"service", services[2], "replicates_to", "service", services[3], "Streaming replication"},
        {"service", services[2], "fails_over_to", "service", services[3], "Promote replica during recovery"},
        {"service", services[0], "balances_to", "service", services[1], "Example upstream routing"},
    }};
    for (const auto& l : links)
        if (auto r = save_resource_link(db, 0, l.source_type, l.source, l.target_type, l.target, l.relation, l.notes);
            !r)
            return fail(r.error());

    const auto context = demo_context();
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = save_asset_context(db, "business", *business, context); !r)
        return r;
    for (const ServerRecord s : *servers)
        if (auto r = save_asset_context(db, "server", s.id(), context); !r)
            return r;
    for (auto id : {*root_id, subdomains[0], subdomains[1]})
        if (auto r = save_asset_context(db, "domain", id, context); !r)
            return r;
    for (auto id : services)
        if (auto r = save_asset_context(db, "service", id, context); !r)
            return r;
    // One resource whose check is due, so the demo shows what that looks like.
    if (!servers->empty())
        if (auto r = db::execute(db,
                                 "UPDATE asset_context SET verified_at=NULL,verified_by='' "
                                 "WHERE resource_type='server' AND resource_id=?1",
                                 servers->front().id());
            !r)
            return r;
    return tx->commit();
}

}  // namespace pelvo
