/*
 * Moves preferences between the settings page's properties and the database, and runs the
 * appearance popup and backups. A failed read shown by showStored is held in m_storedRead; while
 * it is held, savePreferences and createBackupNow refuse, and a good read through readStoredAgain
 * lifts it. commitPreferences saves the shown values and judges the outcome from the window's
 * status line, and applyAppearance then goes by the error flag it set. A backup of a workspace
 * with a path runs on a worker, which posts its result back to the window.
 */
#include "main/preferences/preferences_controller.h"

#include <QThread>

#include <memory>

#include "main/preferences/window_preferences.h"
#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "storage/backup.h"

namespace pelvo {

// The function given to m_plansReads finds the member again through the window it is handed,
// instead of capturing this controller.
PreferencesController::PreferencesController(AppWindowInterface& app)
    : QObject(&app), m_app(app),
      m_plansReads(app, [](AppWindowInterface& w) -> ReadElsewhere& { return w.preferences()->m_plansReads; })
{
}

void PreferencesController::savePreferences(int themeIndex, int fontSizeStep, int tableDensity, bool showCellTooltips,
                                            bool fitColumnsOnOpen, bool siteFitColumnsOnOpen,
                                            int importDuplicatePolicy, int backupRetention)
{
    // Only the window's own thread may write what the window shows.
    if (!m_db || QThread::currentThread() != thread())
        return;
    // The page shows defaults in place of what could not be read.
    if (m_storedRead.held()) {
        show_error_message(m_app, m_storedRead.refusal());
        return;
    }
    Preferences p;
    // Tells a failed read from a failed write: both make `saved` an error, but they are reported
    // differently.
    std::optional<AppError> unread;
    // The read that the stored settings keep waits with their write.
    const Status saved = db::save_when_unlocked([&]() -> Status {
        // Starts from the stored values so that preferences not among the arguments, such as
        // sorts, visible columns, default ports and tags, are kept.
        auto stored = load_preferences(m_db->db());
        if (!stored) {
            unread = stored.error();
            return fail(stored.error());
        }
        // If the lambda runs more than once, a read failure from an earlier run must not be
        // reported after a later run has read the settings.
        unread.reset();
        p = std::move(*stored);
        // save_preferences normalises a copy of its own. Clamping here as well makes `p`, which is
        // shown in the window afterwards, agree with what was stored.
        p.theme_index = clamp_theme_index(themeIndex);
        p.font_size_step = clamp_font_size_step(fontSizeStep);
        p.table_density = clamp_table_density(tableDensity);
        p.show_cell_tooltips = showCellTooltips;
        p.fit_columns_on_open = fitColumnsOnOpen;
        p.site_fit_columns_on_open = siteFitColumnsOnOpen;
        p.import_duplicate_policy = normalise_duplicate_policy(importDuplicatePolicy);
        p.backup_retention = clamp_backup_retention(backupRetention);
        return save_preferences(m_db->db(), p);
    });
    // Has to come before the test of `saved`, which a failed read has made an error too.
    if (unread) {
        show_error_message(m_app, "Nothing was saved, because the settings could not be read: " + unread->message());
        return;
    }
    if (auto r = saved; !r) {
        show_error_status(m_app, r.error());
        return;
    }
    // Reached only after a successful save, so a failed one leaves the window's values alone.
    apply_preferences_to_window(m_app, p);
    show_status(m_app, "Preferences saved");
}

void PreferencesController::showStored(const Result<Preferences>& stored)
{
    if (!stored) {
        const std::string said = m_storedRead.hold("settings", stored.error());
        setPreferencesMessage(QString::fromStdString(said));
        setPreferencesError(true);
        show_error_message(m_app, said);
        return;
    }
    // The message line is emptied only if a read failure was held, so a message with another cause
    // stays.
    if (m_storedRead.held()) {
        m_storedRead.clear();
        setPreferencesMessage(QString());
        setPreferencesError(false);
    }
    apply_preferences_to_window(m_app, *stored);
}

// Does nothing unless a read failure is held, so opening the page again does not overwrite values
// changed there but not yet saved.
void PreferencesController::readStoredAgain()
{
    if (m_db && m_storedRead.held())
        showStored(load_preferences(m_db->db()));
}

void PreferencesController::commitPreferences()
{
    savePreferences(themeIndex(), fontSizeStep(), tableDensity(), showCellTooltips(), fitColumnsOnOpen(),
                    siteFitColumnsOnOpen(), importDuplicatePolicy(), backupRetention());
    // savePreferences returns nothing, so its result is taken from the status line it has just
    // written. Nothing may set that line between the two calls.
    const auto outcome = shell::after_preferences_commit(m_app.status()->statusMessage().toStdString(),
                                                         m_app.status()->statusIsError(), preferencesDirty());
    setPreferencesMessage(QString::fromStdString(outcome.message));
    setPreferencesError(outcome.error);
    setPreferencesDirty(outcome.dirty);
}

void PreferencesController::setFitColumnsOnOpen(bool fitColumnsOnOpen, bool siteFitColumnsOnOpen)
{
    if (!m_db)
        return;
    // The other table's switch shows a default when the settings could not
    // be read: only the switch that changed is stored then.
    const bool shownStored = !m_storedRead.held();
    // After a failed read with both switches shown off, a call with (true, false) gives server =
    // true and no site value, so one switch is stored. After a good read both are passed on, and
    // the save drops those that match.
    const auto asked = [&](bool value, bool shown) {
        return shownStored || value != shown ? std::optional<bool>(value) : std::nullopt;
    };
    // Compares with the properties as still shown, so this must run before they are written at the
    // end.
    const std::optional<bool> server = asked(fitColumnsOnOpen, this->fitColumnsOnOpen());
    const std::optional<bool> site = asked(siteFitColumnsOnOpen, this->siteFitColumnsOnOpen());
    // A failed save puts the switches back to what is stored.
    std::optional<Preferences> before;
    const Status saved = db::save_when_unlocked([&]() -> Status {
        // Should a repeated run fail to read, values from an earlier run must not pass for the
        // stored ones.
        before.reset();
        auto stored = load_preferences(m_db->db());
        if (!stored)
            return fail(stored.error());
        before = std::move(*stored);
        return save_fit_columns_on_open(m_db->db(), server, site);
    });
    if (auto r = saved; !r) {
        if (before) {
            writeFitColumnsOnOpen(before->fit_columns_on_open);
            setSiteFitColumnsOnOpen(before->site_fit_columns_on_open);
        } else {
            // No stored values are at hand to put back. The properties still hold what they held
            // before the call, and emitting by hand makes QML bindings read them again.
            emit fitColumnsOnOpenChanged();
            emit siteFitColumnsOnOpenChanged();
        }
        show_error_status(m_app, r.error());
        return;
    }
    writeFitColumnsOnOpen(fitColumnsOnOpen);
    setSiteFitColumnsOnOpen(siteFitColumnsOnOpen);
}

void PreferencesController::showAppearance()
{
    // Taken before the message and error are cleared below; otherwise a revert would put back the
    // cleared ones.
    m_snapshot = {
        .theme_index = themeIndex(),
        .font_size_step = fontSizeStep(),
        .table_density = tableDensity(),
        .preferences_dirty = preferencesDirty(),
        .preferences_message = preferencesMessage().toStdString(),
        .preferences_error = preferencesError(),
    };
    setPreferencesMessage(QString());
    setPreferencesError(false);
    setAppearanceOpen(true);
}

void PreferencesController::revertAppearance()
{
    setThemeIndex(m_snapshot.theme_index);
    writeFontSizeStep(m_snapshot.font_size_step);
    setTableDensity(m_snapshot.table_density);
    // Set after the three values, so that it overrules a handler that marks the page dirty as they
    // change.
    setPreferencesDirty(m_snapshot.preferences_dirty);
    setPreferencesMessage(QString::fromStdString(m_snapshot.preferences_message));
    setPreferencesError(m_snapshot.preferences_error);
    setAppearanceOpen(false);
}

void PreferencesController::applyAppearance()
{
    // Saves all eight values the page holds, not just the three the popup's snapshot covers.
    commitPreferences();
    if (!preferencesError())
        setAppearanceOpen(false);
}

void PreferencesController::createBackupNow()
{
    if (!m_db || m_backupBusy)
        return;
    // A retention shown in place of the stored one would prune by a default.
    if (m_storedRead.held()) {
        show_error_message(m_app, "No backup was made, because the settings could not be read; open them again");
        return;
    }
    // Clamping before the cast matters: -1 becomes 1, where a direct cast to unsigned would give a
    // huge retention.
    const auto retention = static_cast<std::uint64_t>(clamp_backup_retention(backupRetention()));
    // Without a path there is no file for a worker to open, so the copy is made here through the
    // attached database and the window waits for it.
    if (!m_db->path) {
        auto path = create_automatic_backup(*m_db, retention);
        if (!path)
            show_error_status(m_app, path.error());
        else
            show_status(m_app, "Backup created: " + path->string());
        return;
    }
    // Copied and checked on a worker with a read-only connection of its own:
    // the window stays responsive and the workspace is only read. The user
    // asked for it, so it has no stop flag: the close and the program's end
    // wait for it.
    const std::uint64_t generation = ++m_backupRuns;
    // The worker gets copies and a downgraded window handle, not this controller, whose state
    // belongs to the window's thread. The generation tells the posted result which run to join.
    const bool started = m_backups.start(
        generation, nullptr, [window = downgrade_app_window(m_app), database = *m_db->path, retention, generation] {
            // Held by a shared pointer, so copying the posted lambda does not copy the result.
            auto made = std::make_shared<Result<std::filesystem::path>>(create_automatic_backup(database, retention));
            post_to_window(window, [made, generation](AppWindowInterface& w) {
                PreferencesController* self = w.preferences();
                // Joined before the busy flag drops, so the next backup can start only once this
                // worker has ended.
                self->m_backups.join(generation);
                assign_property(self, self->m_backupBusy, false, &PreferencesController::backupBusyChanged);
                if (!*made)
                    show_error_status(w, made->error());
                else
                    show_status(w, "Backup created: " + (*made)->string());
            });
        });
    if (!started) {
        show_error_message(m_app, "The backup could not be created: no worker could be started");
        return;
    }
    // Set only once the worker has started, so a failed start leaves no flag to undo.
    assign_property(this, m_backupBusy, true, &PreferencesController::backupBusyChanged);
}

}  // namespace pelvo
