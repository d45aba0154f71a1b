/*
 * Carries out the window calls that belong to no single area: copying table cells or text, sorting
 * the shared grids and opening documentation. A copy turns a table number into plain rows, then
 * into text, and ends at the clipboard with a confirmation that a timer clears. A sort records the
 * choice on a controller and reorders that controller's model, while the records view does its
 * own. Clipboard, browser and clock come from the attached platform services, so until those are
 * set a copy returns without effect and a valid address opens nothing.
 */
#include "main/window/app_window_interface.h"

#include "main/ports/endpoint_links.h"
#include "main/tables/copied_text.h"
#include "main/tables/grid_sort.h"
#include "main/window/app_window.h"
#include "main/window/copy_delays.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/work/work_rows.h"
#include "storage/asset_context.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// Any rows with an id and cells that read as a QStringList.
template <class Rows>
std::vector<GridRowData> grid_data(const Rows& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const auto& r : rows)
        out.push_back({to_utf8_list(r.cells), r.id});
    return out;
}

// Server rows carry a record instead of ready cells, so the cells are put together here. Six fixed
// values come first, with all tags joined into one cell, and custom values follow, the first of
// them at index 6. Changing this order would shift the cells against the column titles used as
// headers.
std::vector<GridRowData> server_grid(const QList<ServerRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const ServerRow& r : rows) {
        const ServerRecord s = r.record();
        std::vector<std::string> cells{std::string(s.name()),        std::string(s.ip_address()),
                                       std::string(s.environment()), std::string(s.status()),
                                       std::string(s.purpose()),     join_tags(s.tags())};
        for (std::string_view v : s.custom_values())
            cells.emplace_back(v);
        out.push_back({std::move(cells), r.id});
    }
    return out;
}

std::vector<GridRowData> site_grid(const QList<SiteRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const SiteRow& r : rows) {
        std::vector<std::string> cells;
        cells.reserve(6);
        for (int column = 0; column < 6; ++column)
            cells.push_back(to_utf8(site_row_text(r, column)));
        out.push_back({std::move(cells), r.id});
    }
    return out;
}

// Services and domains share one grid, so both give whatever the records view holds at the moment.
// The empty result after the switch covers a value outside the enumerators.
std::vector<GridRowData> table_rows(AppWindowInterface& w, CopyTable table)
{
    switch (table) {
    case CopyTable::Businesses: return grid_data(w.map()->mapGridRows().rows());
    case CopyTable::Services:
    case CopyTable::Domains: return grid_data(w.records()->recordGridRows().rows());
    case CopyTable::Work: return grid_data(w.work()->workGridRows().rows());
    case CopyTable::AssetDirectory: return grid_data(w.directory()->directoryGridRows().rows());
    case CopyTable::Servers: return server_grid(w.servers()->serverRows().rows());
    case CopyTable::Sites: return site_grid(w.sites()->siteRows().rows());
    }
    return {};
}

}  // namespace

void AppWindowInterface::copyTableCells(int table, qint64 row, int column)
{
    auto which = copy_table_from_int(table);
    if (!which || !m_services.clipboard)
        return;
    // The titles are read at copy time, so the headers match the server columns as they are now.
    auto headers = copy_table_headers(*which, to_utf8_list(servers()->serverColumnTitles()));
    auto text = build_copied_table_text(table_rows(*this, *which), headers, row, column);
    // No text for this row or column leaves the clipboard and the feedback as they were.
    if (!text)
        return;
    copyToClipboard(*text, row >= 0 ? QStringLiteral("Row copied") : QStringLiteral("Column copied"));
}

void AppWindowInterface::copyText(const QString& text, const QString& /*label*/)
{
    if (m_services.clipboard)
        copyToClipboard(to_utf8(text), QStringLiteral("Copied"));
}

// Needs a clipboard, which both callers in this file check first. If setting the text fails, the
// error is shown and no confirmation appears.
void AppWindowInterface::copyToClipboard(const std::string& text, const QString& feedback)
{
    if (auto r = m_services.clipboard->set_text(text, false); !r) {
        show_error_message(*this, r.error());
        return;
    }
    status()->setCopyFeedback(feedback);
    // The confirmation empties later, whatever it says by then.
    m_services.clock->call_after(kCopyFeedbackDelay, this, [weak = downgrade_app_window(*this)] {
        // The window may be gone when the timer fires, and the weak handle then gives null instead
        // of a dangling pointer.
        if (auto* window = weak.upgrade())
            window->status()->setCopyFeedback({});
    });
}

void AppWindowInterface::sortTable(int table, int column, bool descending)
{
    // This is the widest range a grid may have; the work grid narrows it again below.
    if (column < 0 || column >= kGridSortColumns)
        return;
    const GridSortKey key{column, descending};
    RowListModel<GridRow>* model = nullptr;
    switch (table) {
    case Tables::Businesses:
        map()->setMapGridSortColumn(grid_sort_choice(key));
        model = &map()->mapGridRows();
        break;
    case Tables::Services:
    case Tables::Domains:
        // The records view sorts in its own rebuild.
        records()->sortRecords(table, key.column, key.descending);
        return;
    case Tables::Work:
        // A column the work rows do not have is no order.
        if (column >= kWorkGridColumns)
            return;
        work()->setWorkGridSortColumn(grid_sort_choice(key));
        model = &work()->workGridRows();
        break;
    default:
        return;
    }
    // The new order is built from the rows the model already holds, so a sort reads nothing from
    // storage.
    model->resetRows(sort_grid_rows(model->rows(), key));
}

void AppWindowInterface::openDocumentation(const QString& url)
{
    std::string text = to_utf8(url);
    // The address is checked before the browser, so a bad one is reported even when no browser is
    // attached.
    if (auto valid = validate_documentation_url(text); !valid) {
        show_error_status(*this, valid.error());
        return;
    }
    if (!m_services.browser)
        return;
    if (auto opened = m_services.browser->open(text); !opened)
        show_error_status(*this, AppError::refused("Could not open documentation: " + opened.error()));
}

}  // namespace pelvo
