#include "main/controller/column_width_handlers.h"

#include "main/controller/column_widths.h"
#include "main/controller/qt_text.h"
#include "main/window/app_window.h"

namespace pelvo {

std::vector<float> compute_server_fit_widths(AppWindowInterface& window)
{
    auto* servers = window.servers();
    std::vector<ServerWidthRow> rows;
    rows.reserve(static_cast<std::size_t>(servers->serverRows().size()));
    for (const ServerRow& r : servers->serverRows().rows()) {
        ServerWidthRow w;
        w.fixed = {to_utf8(r.name),        to_utf8(r.ipAddress), to_utf8(r.ports), to_utf8(r.environment),
                   to_utf8(r.status),      to_utf8(r.purpose),   to_utf8(r.tags)};
        w.custom = to_utf8_list(r.customValues);
        rows.push_back(std::move(w));
    }
    return pelvo::compute_server_fit_widths(to_utf8_list(servers->serverColumnTitles()), rows);
}

void apply_server_table_widths(AppWindowInterface& window, const std::vector<float>& widths)
{
    const float sum = sum_widths(widths);
    window.servers()->setServerColumnWidths(to_qreal_list(widths));
    window.servers()->setServerColumnsWidth(sum);
    window.servers()->setServerTableWidth(server_table_width(sum));
}

void apply_site_table_widths(AppWindowInterface& window, const std::vector<float>& widths)
{
    window.sites()->setSiteColumnWidths(to_qreal_list(widths));
    window.sites()->setSiteTableWidth(site_table_width(sum_widths(widths)));
}

void install_column_width_handlers(AppWindowInterface& window, WorkspaceDb db)
{
    const WeakWindow weak = downgrade_app_window(window);

    window.servers()->onFitServerColumns(guarded(weak, [db](AppWindowInterface& w) {
        std::vector<float> widths = compute_server_fit_widths(w);
        apply_server_table_widths(w, widths);
        w.servers()->setServerTableScroll(0);
        // The layout is a convenience: a failed save keeps the window's widths.
        (void)save_column_widths(db->db(), widths);
    }));

    window.servers()->onResizeServerColumn(guarded(weak, [db](AppWindowInterface& w, int column, double width) {
        std::vector<float> widths = to_float_list(w.servers()->serverColumnWidths());
        if (!resize_column(widths, column, width))
            return;
        apply_server_table_widths(w, widths);
        (void)save_column_widths(db->db(), widths);
    }));

    window.sites()->onFitSiteColumns(guarded(weak, [](AppWindowInterface& w) {
        std::vector<SiteWidthRow> rows;
        for (const SiteRow& r : w.sites()->siteRows().rows())
            rows.push_back({to_utf8(r.name), to_utf8(r.url), to_utf8(r.environment), to_utf8(r.status),
                            to_utf8(r.purpose), to_utf8(r.tags)});
        apply_site_table_widths(w, compute_site_fit_widths(rows));
        w.sites()->setSiteTableScroll(0);
    }));

    window.sites()->onResizeSiteColumn(guarded(weak, [](AppWindowInterface& w, int column, double width) {
        std::vector<float> widths = to_float_list(w.sites()->siteColumnWidths());
        if (resize_column(widths, column, width))
            apply_site_table_widths(w, widths);
    }));
}

}  // namespace pelvo
