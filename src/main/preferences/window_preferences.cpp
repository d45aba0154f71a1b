/*
 * Copies stored preferences one way into the window's preferences object; nothing is read back or
 * saved here.
 */
#include "main/preferences/window_preferences.h"

#include "main/window/app_window.h"
#include "main/window/qt_text.h"

namespace pelvo {

void apply_preferences_to_window(AppWindowInterface& window, const Preferences& p)
{
    auto* prefs = window.preferences();
    // Numeric preferences are cast to int and boolean ones pass unchanged; no range is checked on
    // this path.
    prefs->setThemeIndex(static_cast<int>(p.theme_index));
    prefs->writeFontSizeStep(static_cast<int>(p.font_size_step));
    prefs->setTableDensity(static_cast<int>(p.table_density));
    prefs->setShowCellTooltips(p.show_cell_tooltips);
    prefs->writeFitColumnsOnOpen(p.fit_columns_on_open);
    prefs->setSiteFitColumnsOnOpen(p.site_fit_columns_on_open);
    prefs->setImportDuplicatePolicy(static_cast<int>(p.import_duplicate_policy));
    prefs->setBackupRetention(static_cast<int>(p.backup_retention));
}

}  // namespace pelvo
