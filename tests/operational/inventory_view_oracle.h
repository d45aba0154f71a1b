#pragma once

// The records page's view built the plain way, from a read of its own and
// every step in a row, with the grid sorted as whole rows: what the page's
// kept rows, picks and orders must agree with.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/server_summaries.h"
#include "operational/service_relations.h"
#include "storage/asset_context.h"
#include "storage/sort_orders.h"
#include "storage/text.h"

namespace pelvo {

// The view with the widths, in characters, its grid's columns would take
// for the rows it shows: each column's widest cell within its kind's
// bounds.
struct OracleInventoryView : InventoryView {
    std::array<double, kRecordColumns> column_widths{};
};

inline std::array<double, kRecordColumns> selected_column_widths(const InventoryRows& prepared,
                                                                 const std::vector<std::size_t>& rows, int kind)
{
    constexpr std::array<std::size_t, kRecordColumns> kServiceMin{18, 22, 7, 13, 8, 18, 12};
    constexpr std::array<std::size_t, kRecordColumns> kDomainMin{22, 22, 18, 16, 12, 12, 12};
    constexpr std::array<std::size_t, kRecordColumns> kMax{40, 40, 24, 24, 24, 24, 24};
    const auto& minimum = kind == kServiceKind ? kServiceMin : kDomainMin;
    std::array<double, kRecordColumns> out{};
    for (std::size_t c = 0; c < kRecordColumns; ++c) {
        std::size_t widest = 0;
        for (std::size_t i : rows)
            widest = std::max(widest, text::char_count(prepared.cell(i, c)));
        out[c] = static_cast<double>(std::clamp(widest, minimum[c], kMax[c]));
    }
    return out;
}

inline std::vector<RecordGridRow> sort_record_grid_rows(std::vector<RecordGridRow> rows, std::optional<GridSortKey> key)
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

inline Result<InventoryData> load_inventory_data(sqlite3* db, std::int64_t form_id)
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

// One prepared record as whole texts: its grid row, and its card as the
// records page shows it.
inline RecordGridRow record_grid_row(const InventoryRows& rows, std::size_t i)
{
    RecordGridRow row;
    row.id = rows.entry(i).id;
    for (std::size_t c = 0; c < kRecordColumns; ++c)
        row.cells.emplace_back(rows.cell(i, c));
    return row;
}

inline InventoryCard record_card(const InventoryRows& rows, std::size_t i)
{
    const InventoryRows::Entry& e = rows.entry(i);
    InventoryCard card;
    for (std::size_t h = 0; h < e.hosts; ++h)
        card.hosts.emplace_back(rows.host(i, h));
    card.title = rows.cell(i, 0);
    card.detail = rows.detail(i);
    card.summary = rows.summary(i);
    card.notes = rows.text(i, InventoryRows::kNotes);
    card.tags = rows.cell(i, kRecordColumns - 1);
    card.updated = rows.text(i, InventoryRows::kUpdated);
    card.verification = rows.verification(i);
    card.id = e.id;
    card.kind = e.kind;
    card.hidden = e.hidden;
    card.pending = e.pending;
    card.verified = e.verified;
    return card;
}

inline Result<OracleInventoryView> build_inventory_view(const InventoryData& data, const InventoryViewInput& input)
{
    auto prepared = prepare_inventory_rows(data);
    if (!prepared)
        return fail(prepared.error());
    OracleInventoryView view{build_inventory_view_extras(data, input)};
    auto rows = select_inventory_rows(data, *prepared, input.filter);
    view.column_widths = selected_column_widths(*prepared, rows, input.filter.kind);
    for (std::size_t i : rows)
        view.cards.push_back(record_card(*prepared, i));
    const auto sort = input.filter.kind == kServiceKind ? input.service_sort : input.domain_sort;
    if (sort && sort->column >= 0)
        sort_inventory_rows(rows, *prepared, grid_column_keys(*prepared, static_cast<std::size_t>(sort->column)),
                            sort->descending);
    for (std::size_t i : rows)
        view.grid_rows.push_back(record_grid_row(*prepared, i));
    return view;
}

inline Result<OracleInventoryView> refresh_inventory_view(sqlite3* db, const InventoryViewInput& input)
{
    auto data = load_inventory_data(db, input.form_id);
    if (!data)
        return fail(data.error());
    return build_inventory_view(*data, input);
}

}  // namespace pelvo
