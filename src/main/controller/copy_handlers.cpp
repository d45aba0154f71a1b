/*
 * Copies table rows, table columns and single texts from the window to the clipboard. Each table's
 * row type is first turned into the common GridRowData, so one text builder can serve all tables.
 * A successful copy sets a short confirmation that a delayed call empties again; a clipboard error
 * shows a message instead.
 */
#include "main/controller/copy_handlers.h"

#include "main/controller/copied_text.h"
#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"

namespace pelvo {

namespace {

std::vector<GridRowData> grid_data(const QList<GridRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const GridRow& r : rows)
        out.push_back({to_utf8_list(r.cells), r.id});
    return out;
}

std::vector<GridRowData> record_grid(const QList<RecordTableRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const RecordTableRow& r : rows)
        out.push_back({to_utf8_list(r.cells), r.id});
    return out;
}

// Cells 0 to 5 are the fixed fields and custom values follow from 6, so a server with two custom
// values gives eight cells. The order must agree with the column numbers and titles that the copy
// handler works with.
std::vector<GridRowData> server_grid(const QList<ServerRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const ServerRow& r : rows) {
        std::vector<std::string> cells{to_utf8(r.name),   to_utf8(r.ipAddress), to_utf8(r.environment),
                                       to_utf8(r.status), to_utf8(r.purpose),   to_utf8(r.tags)};
        for (const QString& v : r.customValues)
            cells.push_back(to_utf8(v));
        out.push_back({std::move(cells), r.id});
    }
    return out;
}

// Six fixed cells in column order; changing the order here changes which field a column copy
// takes.
std::vector<GridRowData> site_grid(const QList<SiteRow>& rows)
{
    std::vector<GridRowData> out;
    out.reserve(static_cast<std::size_t>(rows.size()));
    for (const SiteRow& r : rows)
        out.push_back({{to_utf8(r.name), to_utf8(r.url), to_utf8(r.environment), to_utf8(r.status),
                        to_utf8(r.purpose), to_utf8(r.tags)},
                       r.id});
    return out;
}

// Services and domains share one record grid, so either choice returns the rows that grid holds at
// the moment. A value outside the enum gives no rows.
std::vector<GridRowData> table_rows(AppWindowInterface& w, CopyTable table)
{
    switch (table) {
    case CopyTable::Businesses: return grid_data(w.map()->mapGridRows().rows());
    case CopyTable::Services:
    case CopyTable::Domains: return record_grid(w.records()->recordGridRows().rows());
    case CopyTable::Work: return grid_data(w.work()->workGridRows().rows());
    case CopyTable::AssetDirectory: return grid_data(w.directory()->directoryGridRows().rows());
    case CopyTable::Servers: return server_grid(w.servers()->serverRows().rows());
    case CopyTable::Sites: return site_grid(w.sites()->siteRows().rows());
    }
    return {};
}

// Empties the copy confirmation later, whatever it says by then.
void clear_feedback_later(AppWindowInterface& w, const PlatformServices& services)
{
    // The window may be gone when the delay ends, so the callback holds a weak reference and does
    // nothing if it cannot be upgraded.
    services.clock->call_after(kCopyFeedbackDelay, &w, [weak = downgrade_app_window(w)] {
        if (auto* window = weak.upgrade())
            window->status()->setCopyFeedback({});
    });
}

}  // namespace

void install_copy_handlers(AppWindowInterface& window, const PlatformServices& services)
{
    const WeakWindow weak = downgrade_app_window(window);

    // An unknown table number, or a row and column that yield no text, ends the call without a
    // message and leaves the clipboard as it was.
    window.onCopyTableCells(guarded(weak, [services](AppWindowInterface& w, int table_number, qint64 row, int column) {
        auto table = copy_table_from_int(table_number);
        if (!table)
            return;
        // The server titles are passed for every table, as the window holds them at the time of
        // the copy.
        auto headers = copy_table_headers(*table, to_utf8_list(w.servers()->serverColumnTitles()));
        auto text = build_copied_table_text(table_rows(w, *table), headers, row, column);
        if (!text)
            return;
        if (auto r = services.clipboard->set_text(*text, false); !r) {
            show_error_message(w, r.error());
            return;
        }
        // A row number of 0 or more means a row was copied, a negative one a column: row 0 reports
        // "Row copied", row -1 "Column copied".
        w.status()->setCopyFeedback(row >= 0 ? QStringLiteral("Row copied") : QStringLiteral("Column copied"));
        clear_feedback_later(w, services);
    }));

    // The second text argument is accepted but not used.
    window.onCopyText(guarded(weak, [services](AppWindowInterface& w, const QString& text, const QString&) {
        if (auto r = services.clipboard->set_text(to_utf8(text), false); !r) {
            show_error_message(w, r.error());
            return;
        }
        w.status()->setCopyFeedback(QStringLiteral("Copied"));
        clear_feedback_later(w, services);
    }));
}

}  // namespace pelvo
