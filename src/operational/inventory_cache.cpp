#include "operational/inventory_cache.h"

#include "operational/asset_context_list.h"
#include "operational/server_summaries.h"
#include "storage/topology_lists.h"

#include <algorithm>
#include <ctime>

namespace pelvo {

namespace {

enum Part : std::size_t { kServers, kRecords, kContexts, kBusinesses };

// "YYYY-MM-DD hh:mm:ss" of the wall clock, in UTC.
std::string wall_clock_utc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc));
}

constexpr unsigned kAllKinds = 3;
unsigned kind_bit(int kind) { return kind == kServiceKind ? 1U : 2U; }

}  // namespace

InventoryCache::InventoryCache() : m_utcNow(wall_clock_utc) {}

void InventoryCache::drop()
{
    m_kept = {};
    m_texts = {};
    m_contextTexts = {};
    m_reads = InventoryReads{};
    m_serversKept = ServerDetail::Names;
    m_recordKindsKept = 0;
    m_contextKindsKept = 0;
}

db::ReadStamp InventoryCache::stamp() const
{
    std::optional<db::ReadStamp> all;
    for (const Kept& k : m_kept)
        if (k.stamp) {
            if (all)
                all->include(*k.stamp);
            else
                all = *k.stamp;
        }
    return all.value_or(db::ReadStamp{});
}

InventoryCache::Plan InventoryCache::plan(const db::ChangeReading& now, const std::string& day, InventoryNeeds needs) const
{
    Plan p;
    p.servers = std::max(m_serversWanted, needs.servers);
    p.kinds = m_recordKindsWanted | (!needs.record_kind ? kAllKinds : kind_bit(*needs.record_kind));
    const auto moved = [&](Part part, bool dated) {
        const Kept& k = m_kept[part];
        return (!k.stands && (!k.stamp || now.moved(*k.stamp))) || (dated && k.day != day);
    };
    p.stale[kServers] = moved(kServers, false) || m_serversKept < p.servers;
    p.stale[kRecords] = moved(kRecords, true) || (p.kinds & ~m_recordKindsKept) != 0;
    p.stale[kContexts] = moved(kContexts, true) || (p.kinds & ~m_contextKindsKept) != 0;
    p.stale[kBusinesses] = moved(kBusinesses, false);
    return p;
}

Result<bool> InventoryCache::current(sqlite3* db, InventoryNeeds needs) const
{
    auto now = db::ChangeReading::read(db);
    if (!now)
        return fail(now.error());
    const Plan p = plan(*now, m_utcNow().substr(0, 10), needs);
    return std::ranges::none_of(p.stale, [](bool stale) { return stale; });
}

InventoryCache InventoryCache::to_read_elsewhere(sqlite3* db, InventoryNeeds needs)
{
    m_serversWanted = std::max(m_serversWanted, needs.servers);
    m_recordKindsWanted |= !needs.record_kind ? kAllKinds : kind_bit(*needs.record_kind);
    InventoryCache copy;
    copy.m_utcNow = m_utcNow;
    copy.m_serversWanted = m_serversWanted;
    copy.m_recordKindsWanted = m_recordKindsWanted;
    auto now = db::ChangeReading::read(db);
    if (!now)
        return copy;
    // The lists share their texts: a copy costs their entries alone, and
    // the parts read again there start from what is kept here.
    copy = *this;
    const Plan p = plan(*now, m_utcNow().substr(0, 10), needs);
    for (std::size_t part = 0; part < m_kept.size(); ++part)
        copy.m_kept[part].stands = !p.stale[part];
    return copy;
}

Status InventoryCache::take(InventoryCache read, sqlite3* db)
{
    for (Kept& k : read.m_kept) {
        k.stands = false;
        if (!k.stamp)
            continue;
        auto here = db::stamp_tables(db, k.stamp->tables());
        if (!here)
            return fail(here.error());
        k.stamp = std::move(*here);
    }
    if (read.m_kept[kRecords].stamp)
        read.m_kept[kRecords].named_after = read.m_kept[kServers].stamp;
    // The generation goes on from this cache's, so that no page takes the
    // new read for the one it made its lists of.
    read.m_reads.generation = ++m_generation;
    read.m_generation = m_generation;
    read.m_utcNow = std::move(m_utcNow);
    read.m_serversWanted = std::max(read.m_serversWanted, m_serversWanted);
    read.m_recordKindsWanted |= m_recordKindsWanted;
    *this = std::move(read);
    return {};
}

Result<const InventoryReads*> InventoryCache::refresh(sqlite3* db, InventoryNeeds needs)
{
    const std::string utc_now = m_utcNow();
    auto now = db::ChangeReading::read(db);
    if (!now)
        return fail(now.error());
    const std::string day(utc_now.substr(0, 10));
    const Plan p = plan(*now, day, needs);
    m_serversWanted = p.servers;
    m_recordKindsWanted = p.kinds;
    const auto stale = [&](Part part) { return p.stale[part]; };
    const auto mark = [&](Part part, db::ReadStamp stamp) {
        m_kept[part].stamp = std::move(stamp);
        m_kept[part].day = day;
        m_kept[part].stands = false;
        m_reads.generation = ++m_generation;
    };
    InventoryData& data = m_reads.data;
    if (stale(kServers)) {
        db::ReadScope scope(db);
        auto servers = list_all_server_summaries(db, ServerNaming::Display, m_serversWanted);
        if (!servers)
            return fail(servers.error());
        auto stamp = scope.finish();
        if (!stamp)
            return fail(stamp.error());
        data.active_servers = std::move(servers->active);
        data.archived_servers = std::move(servers->archived);
        m_serversKept = m_serversWanted;
        mark(kServers, std::move(*stamp));
    }
    // One kind alone, or none for all.
    std::optional<int> only;
    if (m_recordKindsWanted != kAllKinds)
        only = m_recordKindsWanted == kind_bit(kServiceKind) ? kServiceKind : kDomainKind;
    if (stale(kRecords)) {
        db::ReadScope scope(db);
        auto read = read_inventory_records(db, data.active_servers, data.archived_servers, data.records, m_texts, only);
        if (!read)
            return fail(read.error());
        auto stamp = scope.finish();
        if (!stamp)
            return fail(stamp.error());
        data.records = std::move(*read);
        m_recordKindsKept = m_recordKindsWanted;
        m_kept[kRecords].named_after = m_kept[kServers].stamp;
        mark(kRecords, std::move(*stamp));
    } else if (m_kept[kRecords].named_after != m_kept[kServers].stamp) {
        // Only the servers moved: the records keep their documents and take
        // the hosting servers' names again.
        rename_inventory_records(data.records, data.active_servers, data.archived_servers);
        m_kept[kRecords].named_after = m_kept[kServers].stamp;
        m_reads.generation = ++m_generation;
    }
    if (stale(kContexts)) {
        db::ReadScope scope(db);
        auto contexts = list_asset_contexts(db, utc_now, data.contexts, m_contextTexts,
                                            only ? inventory_type_text(*only) : std::string_view());
        if (!contexts)
            return fail(contexts.error());
        auto stamp = scope.finish();
        if (!stamp)
            return fail(stamp.error());
        data.contexts = std::move(*contexts);
        m_contextKindsKept = m_recordKindsWanted;
        mark(kContexts, std::move(*stamp));
    }
    if (stale(kBusinesses)) {
        db::ReadScope scope(db);
        auto businesses = list_businesses(db);
        if (!businesses)
            return fail(businesses.error());
        auto stamp = scope.finish();
        if (!stamp)
            return fail(stamp.error());
        m_reads.businesses = std::move(*businesses);
        mark(kBusinesses, std::move(*stamp));
    }
    return &m_reads;
}

}  // namespace pelvo
