/*
 * Keeps the bookmark table's column widths and total width in step: fitting computes the widths
 * from the rows held in the window, resizing changes one column, and both write through
 * apply_site_table_widths.
 */
#include "main/controller/column_width_handlers.h"

#include "main/controller/column_widths.h"
#include "main/controller/qt_text.h"
#include "main/window/app_window.h"

namespace pelvo {

void apply_site_table_widths(AppWindowInterface& window, const std::vector<float>& widths)
{
    window.sites()->setSiteColumnWidths(to_qreal_list(widths));
    window.sites()->setSiteTableWidth(site_table_width(sum_widths(widths)));
}

void install_column_width_handlers(AppWindowInterface& window)
{
    const WeakWindow weak = downgrade_app_window(window);

    // Fitting also puts the table scroll back to 0, which a resize leaves alone.
    window.sites()->onFitSiteColumns(guarded(weak, [](AppWindowInterface& w) {
        std::vector<SiteWidthRow> rows;
        for (const SiteRow& r : w.sites()->siteRows().rows())
            rows.push_back({to_utf8(r.name), to_utf8(r.url), to_utf8(r.environment), to_utf8(r.status),
                            to_utf8(r.purpose), to_utf8(r.tags)});
        apply_site_table_widths(w, compute_site_fit_widths(rows));
        w.sites()->setSiteTableScroll(0);
    }));

    window.sites()->onResizeSiteColumn(guarded(weak, [](AppWindowInterface& w, int column, double width) {
        // A converted copy of the widths; when resize_column returns false it is dropped and the
        // window stays unchanged.
        std::vector<float> widths = to_float_list(w.sites()->siteColumnWidths());
        if (resize_column(widths, column, width))
            apply_site_table_widths(w, widths);
    }));
}

}  // namespace pelvo
