// The appearance dialog: the snapshot taken when it opens, the revert on
// cancel, and the preferences commit.

#include "main/shell/window_shell.h"

#include "main/window/app_window.h"

namespace pelvo {

// Calling this again before a revert replaces the snapshot, so a later revert returns to the
// values of the second call, not the first.
void WindowShell::showAppearance()
{
    // m_app is a QPointer and turns null once the interface object is destroyed; the call then
    // does nothing.
    if (!m_app)
        return;
    auto* p = m_app->preferences();
    m_snapshot = {
        .theme_index = p->themeIndex(),
        .font_size_step = p->fontSizeStep(),
        .table_density = p->tableDensity(),
        .preferences_dirty = p->preferencesDirty(),
        .preferences_message = p->preferencesMessage().toStdString(),
        .preferences_error = p->preferencesError(),
    };
    // Cleared only after the snapshot holds the old message and error flag, or a revert would
    // bring back blanks.
    p->setPreferencesMessage(QString());
    p->setPreferencesError(false);
    p->setAppearanceOpen(true);
}

void WindowShell::revertAppearance()
{
    if (!m_app)
        return;
    auto* p = m_app->preferences();
    p->setThemeIndex(m_snapshot.theme_index);
    p->writeFontSizeStep(m_snapshot.font_size_step);
    p->setTableDensity(m_snapshot.table_density);
    // Restored after the three settings, so the flag ends at its snapshot value whatever those
    // setters did to it.
    p->setPreferencesDirty(m_snapshot.preferences_dirty);
    p->setPreferencesMessage(QString::fromStdString(m_snapshot.preferences_message));
    p->setPreferencesError(m_snapshot.preferences_error);
    p->setAppearanceOpen(false);
}

// Saves the live values and leaves m_snapshot untouched.
void WindowShell::commitPreferences()
{
    if (!m_app)
        return;
    auto* p = m_app->preferences();
    p->savePreferences(p->themeIndex(), p->fontSizeStep(), p->tableDensity(), p->showCellTooltips(),
                       p->fitColumnsOnOpen(), p->siteFitColumnsOnOpen(), p->importDuplicatePolicy(),
                       p->backupRetention());
    // Read after the save, so that the status line and dirty flag passed on are those
    // savePreferences left behind.
    const auto outcome = shell::after_preferences_commit(m_app->status()->statusMessage().toStdString(),
                                                         m_app->status()->statusIsError(),
                                                         p->preferencesDirty());
    p->setPreferencesMessage(QString::fromStdString(outcome.message));
    p->setPreferencesError(outcome.error);
    p->setPreferencesDirty(outcome.dirty);
}

}  // namespace pelvo
