#include "workspace/summary_table.h"

#include <unordered_map>

#include "storage/tags.h"

namespace pelvo {

AssetSummaryView view_of(const AssetSummary& s)
{
    return {.resource_type = s.resource_type,
            .resource_id = s.resource_id,
            .name = s.name,
            .address = s.address,
            .purpose = s.purpose,
            .tags = s.tags,
            .owner = s.owner,
            .environment = s.environment,
            .verified_at = s.verified_at,
            .expires = s.expires,
            .pending_confirmation = s.pending_confirmation};
}

AssetSummaryView SummaryTable::operator[](std::size_t i) const
{
    const Row& row = m_rows[i];
    std::size_t start = i == 0 ? 0 : m_rows[i - 1].ends[kTexts - 1];
    std::array<std::string_view, kTexts> texts;
    const std::string_view all(m_texts);
    for (std::size_t t = 0; t < kTexts; ++t) {
        texts[t] = all.substr(start, row.ends[t] - start);
        start = row.ends[t];
    }
    return {.resource_type = texts[0],
            .resource_id = row.id,
            .name = texts[1],
            .address = texts[2],
            .purpose = texts[3],
            .tags = texts[4],
            .owner = texts[5],
            .environment = texts[6],
            .verified_at = texts[7],
            .expires = texts[8],
            .pending_confirmation = row.pending};
}

AssetSummary SummaryTable::summary(std::size_t i) const
{
    const AssetSummaryView v = (*this)[i];
    AssetSummary s;
    s.resource_type = v.resource_type;
    s.resource_id = v.resource_id;
    s.name = v.name;
    s.address = v.address;
    s.purpose = v.purpose;
    s.tags = v.tags;
    s.owner = v.owner;
    s.environment = v.environment;
    s.verified_at = v.verified_at;
    s.expires = v.expires;
    s.pending_confirmation = v.pending_confirmation;
    return s;
}

void SummaryTable::append(const AssetSummary& s) { append(view_of(s)); }

void SummaryTable::append(const AssetSummaryView& s)
{
    Row row;
    row.id = s.resource_id;
    row.pending = s.pending_confirmation;
    std::size_t t = 0;
    for (const std::string_view text : {s.resource_type, s.name, s.address, s.purpose, s.tags, s.owner,
                                        s.environment, s.verified_at, s.expires}) {
        m_texts += text;
        row.ends[t++] = static_cast<std::uint32_t>(m_texts.size());
    }
    m_rows.push_back(row);
}

SummaryViews::SummaryViews(const std::vector<ServerRecord>& servers, const std::vector<InventoryRecord>& inventory,
                           const std::vector<BusinessRecord>& businesses, const AssetContextMap& contexts)
    : m_servers(&servers), m_inventory(&inventory), m_businesses(&businesses), m_contexts(&contexts)
{
    // The order of build_asset_summaries: servers, visible services and
    // domains, businesses.
    std::size_t rows = servers.size() + businesses.size();
    for (const auto& record : inventory)
        rows += record.hidden ? 0 : 1;
    m_rows.reserve(rows);
    std::unordered_map<std::int64_t, const ServerRecord*> by_id;
    by_id.reserve(servers.size());
    const auto add = [&](Kind kind, std::size_t source) {
        m_rows.push_back({static_cast<std::uint32_t>(source), static_cast<std::uint32_t>(m_own.size()), kind});
    };
    for (std::size_t i = 0; i < servers.size(); ++i) {
        by_id.emplace(servers[i].id, &servers[i]);
        m_own += join_tags(servers[i].tags());
        add(Kind::Server, i);
    }
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        const InventoryRecord& record = inventory[i];
        if (record.hidden)
            continue;
        if (record.kind == kServiceKind)
            m_own += service_protocol_line(record, by_id);
        add(record.kind == kServiceKind ? Kind::Service : Kind::Domain, i);
    }
    for (std::size_t i = 0; i < businesses.size(); ++i)
        add(Kind::Business, i);
    m_own.shrink_to_fit();
}

std::string_view SummaryViews::resource_type(std::size_t i) const
{
    switch (m_rows[i].kind) {
    case Kind::Server: return "server";
    case Kind::Service: return "service";
    case Kind::Domain: return "domain";
    case Kind::Business: return "business";
    }
    return {};
}

AssetSummaryView SummaryViews::operator[](std::size_t i) const
{
    const Row& row = m_rows[i];
    const std::size_t start = i == 0 ? 0 : m_rows[i - 1].own_end;
    const std::string_view own = std::string_view(m_own).substr(start, row.own_end - start);
    AssetSummaryView v;
    v.resource_type = resource_type(i);
    switch (row.kind) {
    case Kind::Server: {
        const ServerRecord& server = (*m_servers)[row.source];
        v.resource_id = server.id;
        v.name = server.name();
        v.address = server.ip_address();
        v.purpose = server.purpose();
        v.tags = own;
        v.environment = server.environment();
        break;
    }
    case Kind::Service:
    case Kind::Domain: {
        const InventoryRecord& record = (*m_inventory)[row.source];
        const Details& d = record.details();
        v.resource_id = record.id;
        v.name = d.name;
        v.address = row.kind == Kind::Service ? own : d.name;
        v.pending_confirmation = row.kind == Kind::Service && d.pending_confirmation;
        v.purpose = d.notes;
        v.tags = d.tags;
        v.expires = d.expires;
        break;
    }
    case Kind::Business: {
        const BusinessRecord& business = (*m_businesses)[row.source];
        v.resource_id = business.id;
        v.name = business.name;
        v.purpose = business.notes;
        v.tags = business.tags;
        break;
    }
    }
    if (const auto c = find_asset_context(*m_contexts, v.resource_type, v.resource_id)) {
        v.owner = c->context.owner;
        if (!c->context.environment.empty())
            v.environment = c->context.environment;
        v.verified_at = c->verified_at.value_or(std::string_view());
    }
    return v;
}

void SummaryTable::reserve(std::size_t rows, std::size_t bytes)
{
    m_rows.reserve(rows);
    m_texts.reserve(bytes);
}

void SummaryTable::shrink_to_fit()
{
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 16)
        m_rows.shrink_to_fit();
    if (m_texts.capacity() > m_texts.size() + m_texts.size() / 16)
        m_texts.shrink_to_fit();
}

}  // namespace pelvo
