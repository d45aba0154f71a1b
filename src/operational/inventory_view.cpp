#include "operational/inventory_view.h"

#include <algorithm>
#include <unordered_map>

#include "operational/server_summaries.h"
#include "storage/sort_orders.h"
#include "storage/text.h"

namespace pelvo {

namespace {

constexpr std::array<std::size_t, kRecordColumns> kServiceMinWidths{18, 22, 7, 13, 8, 18, 12};
constexpr std::array<std::size_t, kRecordColumns> kDomainMinWidths{22, 22, 18, 16, 12, 12, 12};
constexpr std::array<std::size_t, kRecordColumns> kMaxWidths{40, 40, 24, 24, 24, 24, 24};

// Records whose texts size the pool of a prepared list.
constexpr std::size_t kPoolSample = 64;

constexpr std::string_view kMiddleDot = "\xC2\xB7";
constexpr std::string_view kArrow = " \xE2\x86\x92 ";

// Active servers win over archived ones with the same id.
struct ServerIndex {
    std::unordered_map<std::int64_t, const ServerRecord*> active;
    std::unordered_map<std::int64_t, const ServerRecord*> archived;

    explicit ServerIndex(const InventoryData& data)
    {
        for (const auto& s : data.active_servers)
            active.emplace(s.id, &s);
        for (const auto& s : data.archived_servers)
            archived.emplace(s.id, &s);
    }
    const ServerRecord* find_active(std::int64_t id) const
    {
        auto it = active.find(id);
        return it == active.end() ? nullptr : it->second;
    }
    const ServerRecord* find_archived(std::int64_t id) const
    {
        auto it = archived.find(id);
        return it == archived.end() ? nullptr : it->second;
    }
};

std::string hosts_text(const InventoryRecord& record, const ServerIndex& servers)
{
    std::string out;
    for (auto id : record.hosting_server_ids()) {
        if (!out.empty())
            out += ", ";
        if (const auto* s = servers.find_active(id))
            out += std::string(s->name()) + " (" + std::string(s->ip_address()) + ")";
        else if (const auto* a = servers.find_archived(id))
            out += std::string(a->name()) + " [hidden]";
        else
            out += "Missing server";
    }
    return out;
}

std::vector<std::string> card_hosts(const InventoryRecord& record, const ServerIndex& servers)
{
    std::vector<std::string> out;
    for (auto id : record.hosting_server_ids()) {
        if (const auto* s = servers.find_active(id))
            out.push_back(std::string(s->name()) + " " + std::string(kMiddleDot) + " " + std::string(s->ip_address()));
        else if (const auto* a = servers.find_archived(id))
            out.push_back(std::string(a->name()) + " [hidden]");
        else
            out.emplace_back("Missing server");
    }
    return out;
}

std::string service_status_text(const InventoryRecord& r)
{
    if (r.details.pending_confirmation())
        return "Pending confirmation";
    return r.needs_verification ? "Needs verification" : "Checked";
}

std::vector<std::string> grid_cells(const InventoryRecord& r, const std::string& hosts)
{
    const auto& d = r.details;
    if (r.kind == kServiceKind)
        return {std::string(d.name()),    hosts, std::string(d.ports()), std::string(d.protocol()),
                std::string(d.version()), service_status_text(r), std::string(d.tags())};
    return {std::string(d.name()),    hosts, std::string(d.parent()), std::string(d.registrar()),
            std::string(d.expires()), std::string(d.cdn()), std::string(d.tags())};
}

std::string verification_text(const InventoryRecord& r)
{
    const std::string dot = " " + std::string(kMiddleDot) + " due";
    if (r.details.pending_confirmation())
        return "Pending confirmation - review service settings";
    const auto verified_at = r.verified_at();
    if (r.needs_verification && !verified_at)
        return "Not verified" + dot;
    if (r.needs_verification)
        return "Last checked " + std::string(*verified_at) + dot;
    return "Last checked " + std::string(verified_at.value_or(""));
}

InventoryCard record_card(const InventoryRecord& r, std::vector<std::string> hosts, const AssetContextRecord& context)
{
    const auto& d = r.details;
    InventoryCard card;
    card.hosts = std::move(hosts);
    card.title = d.name();
    card.detail =
        format_contact_summary(context.context) + " | " + format_check_status(context) + " | " + std::string(d.notes());
    if (r.kind == kServiceKind) {
        card.summary = "Port " + std::string(d.ports()) + "  |  " + std::string(d.protocol()) + "  |  " +
                       std::string(d.version()) + "  |  " + std::string(d.address());
    } else {
        const std::string sep = "  " + std::string(kMiddleDot) + "  ";
        card.summary = std::string(d.parent()) + sep + std::string(d.registrar()) + sep + std::string(d.expires());
    }
    card.notes = d.notes();
    card.tags = d.tags();
    card.updated = r.updated_at();
    card.verification = verification_text(r);
    card.id = r.id;
    card.kind = r.kind;
    card.hidden = r.hidden;
    card.pending = d.pending_confirmation();
    card.verified = !r.needs_verification;
    return card;
}

std::string host_choice_label(const ServerRecord& s, bool archived)
{
    return std::string(s.name()) + " (" + std::string(s.ip_address()) + ")" + (archived ? " [hidden]" : "");
}

std::vector<RecordChoice> build_host_choices(const InventoryData& data, const InventoryRecord* form_record,
                                             std::int64_t server_filter_id)
{
    auto hosts_form = [&](std::int64_t server_id) {
        return form_record && std::ranges::find(form_record->hosting_server_ids(), server_id) !=
                                  form_record->hosting_server_ids().end();
    };
    std::vector<RecordChoice> out;
    for (const auto& s : data.active_servers)
        out.push_back({host_choice_label(s, false), s.id, form_record ? hosts_form(s.id) : s.id == server_filter_id});
    if (form_record)
        for (const auto& s : data.archived_servers)
            if (hosts_form(s.id))
                out.push_back({host_choice_label(s, true), s.id, true});
    return out;
}

std::vector<InventoryCard> build_relation_rows(const InventoryData& data, const std::vector<ServiceRelation>& relations)
{
    std::unordered_map<std::int64_t, const InventoryRecord*> by_id;
    for (const auto& r : data.records)
        by_id.emplace(r.id, &r);
    auto end_text = [](const InventoryRecord& r) { return std::string(r.details.name()) + (r.hidden ? " [hidden]" : ""); };
    std::vector<InventoryCard> out;
    for (const auto& rel : relations) {
        auto source = by_id.find(rel.source_id);
        auto target = by_id.find(rel.target_id);
        if (source == by_id.end() || target == by_id.end())
            continue;
        InventoryCard row;
        row.title = end_text(*source->second) + std::string(kArrow) + std::string(relation_kind_label(rel.kind)) +
                    std::string(kArrow) + end_text(*target->second);
        row.summary = row.title;
        row.detail = rel.notes;
        row.notes = rel.notes;
        row.id = rel.id;
        out.push_back(std::move(row));
    }
    return out;
}

std::string server_filter_label(const InventoryData& data, std::int64_t server_filter_id)
{
    if (server_filter_id == 0)
        return "All servers";
    for (const auto& s : data.active_servers)
        if (s.id == server_filter_id)
            return std::string(s.name());
    return "Selected server";
}

}  // namespace

AssetContextRecord context_of(const AssetContextMap& contexts, const InventoryRecord& record)
{
    std::string type(inventory_type_text(record.kind));
    if (const auto found = find_asset_context(contexts, type, record.id))
        return found->record();
    AssetContextRecord empty;
    empty.resource_type = std::move(type);
    empty.resource_id = record.id;
    return empty;
}

std::string inventory_query(std::string_view search) { return text::unicode_lower(text::trim(search)); }

bool matches_inventory_query(std::string_view query, std::string_view details_json, std::string_view hosts_text,
                             std::string_view contact_search_text)
{
    if (query.empty())
        return true;
    std::string haystack = text::unicode_lower(std::string(details_json) + " " + std::string(hosts_text) + " ");
    haystack += contact_search_text;
    return haystack.find(query) != std::string::npos;
}

std::array<double, kRecordColumns> compute_record_column_widths(const std::vector<RecordGridRow>& rows, int kind)
{
    const auto& minimum = kind == kServiceKind ? kServiceMinWidths : kDomainMinWidths;
    std::array<double, kRecordColumns> out{};
    for (std::size_t c = 0; c < kRecordColumns; ++c) {
        std::size_t widest = 0;
        for (const auto& row : rows)
            if (c < row.cells.size())
                widest = std::max(widest, text::char_count(row.cells[c]));
        out[c] = static_cast<double>(std::clamp(widest, minimum[c], kMaxWidths[c]));
    }
    return out;
}

std::vector<RecordGridRow> sort_record_grid_rows(std::vector<RecordGridRow> rows, std::optional<GridSortKey> key)
{
    if (!key || key->column < 0)
        return rows;
    auto column = static_cast<std::size_t>(key->column);
    bool descending = key->descending;
    auto cell = [column](const RecordGridRow& r) {
        return column < r.cells.size() ? std::string_view(r.cells[column]) : std::string_view();
    };
    // The cell order is total, so a stable sort is well defined; equal cells
    // fall back to the id in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const RecordGridRow& a, const RecordGridRow& b) {
        int c = sorting::compare_grid_cells(cell(a), cell(b));
        if (descending)
            c = -c;
        return c != 0 ? c < 0 : a.id < b.id;
    });
    return rows;
}

Result<InventoryData> load_inventory_data(sqlite3* db, std::int64_t form_id)
{
    InventoryData data;
    auto records = list_inventory_records(db);
    if (!records)
        return fail(records.error());
    data.records = std::move(*records);
    auto servers = list_all_server_summaries(db);
    if (!servers)
        return fail(servers.error());
    data.active_servers = std::move(servers->active);
    data.archived_servers = std::move(servers->archived);
    auto contexts = list_asset_contexts(db, "now");
    if (!contexts)
        return fail(contexts.error());
    data.contexts = std::move(*contexts);
    if (form_id != 0) {
        auto relations = list_service_relations(db, form_id);
        if (!relations)
            return fail(relations.error());
        data.relations = std::move(*relations);
    }
    return data;
}

std::string_view InventoryRows::text(std::size_t i, std::uint32_t which) const
{
    const std::size_t at = m_entries[i].first + which;
    const std::size_t begin = at == 0 ? 0 : m_ends[at - 1];
    return std::string_view(m_pool).substr(begin, m_ends[at] - begin);
}

RecordGridRow InventoryRows::grid_row(std::size_t i) const
{
    RecordGridRow row;
    row.id = m_entries[i].id;
    for (std::size_t c = 0; c < kRecordColumns; ++c)
        row.cells.emplace_back(cell(i, c));
    return row;
}

InventoryCard InventoryRows::card(std::size_t i) const
{
    const Entry& e = m_entries[i];
    InventoryCard card;
    for (std::size_t h = 0; h < e.hosts; ++h)
        card.hosts.emplace_back(host(i, h));
    card.title = cell(i, 0);
    card.detail = text(i, kDetail);
    card.summary = text(i, kSummary);
    card.notes = text(i, kNotes);
    card.tags = cell(i, kRecordColumns - 1);
    card.updated = text(i, kUpdated);
    card.verification = text(i, kVerification);
    card.id = e.id;
    card.kind = e.kind;
    card.hidden = e.hidden;
    card.pending = e.pending;
    card.verified = e.verified;
    return card;
}

void InventoryRows::append(Entry entry, const std::vector<std::string>& texts)
{
    entry.first = static_cast<std::uint32_t>(m_ends.size());
    entry.hosts = static_cast<std::uint32_t>(texts.size() - kFixedTexts);
    for (const auto& t : texts) {
        m_pool += t;
        m_ends.push_back(static_cast<std::uint32_t>(m_pool.size()));
    }
    m_entries.push_back(entry);
}

void InventoryRows::reserve(std::size_t records, std::size_t pool_bytes)
{
    if (records != 0) {
        m_entries.reserve(records);
        m_ends.reserve(records * (kFixedTexts + 1));
    }
    m_pool.reserve(pool_bytes);
}

void InventoryRows::shrink_to_fit()
{
    m_entries.shrink_to_fit();
    m_ends.shrink_to_fit();
    // Only a pool far from its estimate is worth the copy.
    if (m_pool.capacity() - m_pool.size() > m_pool.size() / 4)
        m_pool.shrink_to_fit();
}

Result<InventoryRows> prepare_inventory_rows(const InventoryData& data)
{
    const ServerIndex servers(data);
    InventoryRows out;
    out.reserve(data.records.size(), 0);
    std::vector<std::string> texts;
    std::size_t pool_bytes = 0;
    for (const auto& r : data.records) {
        // Sized once from the first records, so the pool is neither copied
        // as it grows nor shrunk by a copy at the end.
        if (out.size() == kPoolSample)
            out.reserve(0, pool_bytes / kPoolSample * data.records.size() * 9 / 8);
        auto hosts = hosts_text(r, servers);
        auto json = serialize_details(r.details.views());
        if (!json)
            return fail(json.error());
        const auto context = context_of(data.contexts, r);
        std::string haystack = text::unicode_lower(*json + " " + hosts + " ");
        haystack += build_contact_search_text(context.context);
        InventoryRows::Entry e;
        e.id = r.id;
        e.kind = r.kind;
        e.hidden = r.hidden;
        e.pending = r.details.pending_confirmation();
        e.verified = !r.needs_verification;
        texts = grid_cells(r, hosts);
        texts.resize(kRecordColumns);
        for (std::size_t c = 0; c < kRecordColumns; ++c)
            e.widths[c] = static_cast<std::uint16_t>(std::min<std::size_t>(text::char_count(texts[c]), 0xFFFF));
        InventoryCard card = record_card(r, card_hosts(r, servers), context);
        texts.push_back(std::move(card.detail));
        texts.push_back(std::move(card.summary));
        texts.push_back(std::move(card.notes));
        texts.push_back(std::move(card.updated));
        texts.push_back(std::move(card.verification));
        texts.push_back(std::move(haystack));
        for (auto& h : card.hosts)
            texts.push_back(std::move(h));
        for (const auto& t : texts)
            pool_bytes += t.size();
        out.append(e, texts);
    }
    out.shrink_to_fit();
    return out;
}

std::vector<std::size_t> select_inventory_rows(const InventoryData& data, const InventoryRows& prepared,
                                               const InventoryFilter& filter)
{
    const std::string query = inventory_query(filter.search);
    const bool services = filter.kind == kServiceKind;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < data.records.size() && i < prepared.size(); ++i) {
        const auto& r = data.records[i];
        if ((r.kind == kServiceKind) != services || r.hidden != filter.show_hidden)
            continue;
        if (filter.server_filter_id != 0 &&
            std::ranges::find(r.hosting_server_ids(), filter.server_filter_id) == r.hosting_server_ids().end())
            continue;
        if (!query.empty() && prepared.text(i, InventoryRows::kHaystack).find(query) == std::string_view::npos)
            continue;
        rows.push_back(i);
    }
    return rows;
}

std::vector<sorting::GridCellKey> grid_column_keys(const InventoryRows& prepared, std::size_t column)
{
    std::vector<sorting::GridCellKey> keys;
    keys.reserve(prepared.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
        keys.push_back(sorting::grid_cell_key(prepared.cell(i, column)));
    return keys;
}

void sort_inventory_rows(std::vector<std::size_t>& rows, const InventoryRows& prepared,
                         const std::vector<sorting::GridCellKey>& keys, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        int c = sorting::compare_grid_cell_keys(keys[a], keys[b]);
        if (descending)
            c = -c;
        return c != 0 ? c < 0 : prepared.entry(a).id < prepared.entry(b).id;
    });
}

std::array<double, kRecordColumns> selected_column_widths(const InventoryRows& prepared,
                                                          const std::vector<std::size_t>& rows, int kind)
{
    const auto& minimum = kind == kServiceKind ? kServiceMinWidths : kDomainMinWidths;
    std::array<double, kRecordColumns> out{};
    for (std::size_t c = 0; c < kRecordColumns; ++c) {
        std::size_t widest = 0;
        for (std::size_t i : rows)
            widest = std::max<std::size_t>(widest, prepared.entry(i).widths[c]);
        out[c] = static_cast<double>(std::clamp(widest, minimum[c], kMaxWidths[c]));
    }
    return out;
}

InventoryView build_inventory_view_extras(const InventoryData& data, const InventoryViewInput& input)
{
    return build_inventory_view_extras(data, data.relations, input);
}

InventoryView build_inventory_view_extras(const InventoryData& data, const std::vector<ServiceRelation>& relations,
                                          const InventoryViewInput& input)
{
    InventoryView view;
    const InventoryRecord* form_record = nullptr;
    if (input.form_id != 0)
        for (const auto& r : data.records)
            if (r.id == input.form_id)
                form_record = &r;

    if (!input.host_choices_have_rows)
        view.host_choices = build_host_choices(data, form_record, input.filter.server_filter_id);

    for (const auto& r : data.records) {
        if (r.kind != kServiceKind || r.hidden || r.id == input.form_id)
            continue;
        if (r.id == input.relation_target_id)
            view.relation_target_index = static_cast<int>(view.relation_targets.size());
        view.relation_targets.push_back({std::string(r.details.name()), r.id, false});
        view.relation_target_labels.emplace_back(r.details.name());
    }

    view.relation_rows = build_relation_rows(data, relations);
    view.form_record_hidden = form_record && form_record->hidden;
    view.server_filter_label = server_filter_label(data, input.filter.server_filter_id);
    return view;
}

Result<InventoryView> build_inventory_view(const InventoryData& data, const InventoryViewInput& input)
{
    auto prepared = prepare_inventory_rows(data);
    if (!prepared)
        return fail(prepared.error());
    InventoryView view = build_inventory_view_extras(data, input);
    auto rows = select_inventory_rows(data, *prepared, input.filter);
    view.column_widths = selected_column_widths(*prepared, rows, input.filter.kind);
    for (std::size_t i : rows)
        view.cards.push_back(prepared->card(i));
    const auto sort = input.filter.kind == kServiceKind ? input.service_sort : input.domain_sort;
    if (sort && sort->column >= 0)
        sort_inventory_rows(rows, *prepared, grid_column_keys(*prepared, static_cast<std::size_t>(sort->column)),
                            sort->descending);
    for (std::size_t i : rows)
        view.grid_rows.push_back(prepared->grid_row(i));
    return view;
}

Result<InventoryView> refresh_inventory_view(sqlite3* db, const InventoryViewInput& input)
{
    auto data = load_inventory_data(db, input.form_id);
    if (!data)
        return fail(data.error());
    return build_inventory_view(*data, input);
}

}  // namespace pelvo
