/*
 * Writes preferences into the window and installs the handlers that save them. The two handlers
 * that save the full set read the stored preferences, change the fields they were given and write
 * everything back. The window is brought in line with the outcome of the save, and the font size
 * step has a save of its own.
 */
#include "main/controller/preference_handlers.h"

#include "main/controller/qt_text.h"
#include "main/controller/status_line.h"
#include "main/window/app_window.h"

namespace pelvo {

void apply_preferences_to_window(AppWindowInterface& window, const Preferences& p)
{
    auto* prefs = window.preferences();
    prefs->setThemeIndex(static_cast<int>(p.theme_index));
    prefs->writeFontSizeStep(static_cast<int>(p.font_size_step));
    prefs->setTableDensity(static_cast<int>(p.table_density));
    prefs->setShowCellTooltips(p.show_cell_tooltips);
    prefs->writeFitColumnsOnOpen(p.fit_columns_on_open);
    prefs->setSiteFitColumnsOnOpen(p.site_fit_columns_on_open);
    prefs->setImportDuplicatePolicy(static_cast<int>(p.import_duplicate_policy));
    prefs->setBackupRetention(static_cast<int>(p.backup_retention));
}

void install_preference_handlers(AppWindowInterface& window, WorkspaceDb db)
{
    auto* prefs = window.preferences();
    const WeakWindow weak = downgrade_app_window(window);

    prefs->onSavePreferences(guarded(weak, [db](AppWindowInterface& w, int theme, int step, int density,
                                                bool tooltips, bool fit, bool site_fit, int policy, int retention) {
        // Starts from the stored values, so a field of Preferences that is not among the
        // parameters is written back as it was.
        Preferences p = load_preferences(db->db());
        // Numbers from the window are clamped or normalised before they are stored; the three
        // flags need no such step.
        p.theme_index = clamp_theme_index(theme);
        p.font_size_step = clamp_font_size_step(step);
        p.table_density = clamp_table_density(density);
        p.show_cell_tooltips = tooltips;
        p.fit_columns_on_open = fit;
        p.site_fit_columns_on_open = site_fit;
        p.import_duplicate_policy = normalise_duplicate_policy(policy);
        p.backup_retention = clamp_backup_retention(retention);
        if (auto r = save_preferences(db->db(), p); !r) {
            show_error_status(w, r.error());
            return;
        }
        // Applies p and not the raw parameters, so the window shows the values that were stored,
        // after clamping.
        apply_preferences_to_window(w, p);
        show_status(w, "Preferences saved");
    }));

    prefs->onSetFontSizeStep(guarded(weak, [db](AppWindowInterface& w, int step) {
        // The same clamped number goes to the database and the window, which keeps the two equal.
        const std::int64_t clamped = clamp_font_size_step(step);
        // A failure is silent: the step simply stays as it was.
        if (save_font_size_step(db->db(), clamped))
            w.preferences()->writeFontSizeStep(static_cast<int>(clamped));
    }));

    // Each table's switch passes the other table's flag unchanged.
    prefs->onSetFitColumnsOnOpen(guarded(weak, [db](AppWindowInterface& w, bool server_fit, bool site_fit) {
        Preferences p = load_preferences(db->db());
        // Kept for the way back if saving fails. With server fitting stored as on and site fitting
        // as off, switching the first off passes false and false; a failed save then puts true and
        // false back into the window.
        const bool old_server = p.fit_columns_on_open;
        const bool old_site = p.site_fit_columns_on_open;
        p.fit_columns_on_open = server_fit;
        p.site_fit_columns_on_open = site_fit;
        if (auto r = save_preferences(db->db(), p); !r) {
            w.preferences()->writeFitColumnsOnOpen(old_server);
            w.preferences()->setSiteFitColumnsOnOpen(old_site);
            show_error_status(w, r.error());
            return;
        }
        w.preferences()->writeFitColumnsOnOpen(server_fit);
        w.preferences()->setSiteFitColumnsOnOpen(site_fit);
    }));
}

}  // namespace pelvo
