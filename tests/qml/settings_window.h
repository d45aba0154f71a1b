#pragma once

#include "backup_window.h"
#include "call_log.h"

// The window interface of the settings page's tests: every callback the page
// can raise is logged ("add-custom-field "Owner" 2") instead of carried out.
class SettingsTestWindow : public BackupTestWindow {
    Q_OBJECT

public:
    explicit SettingsTestWindow(QObject* parent = nullptr) : BackupTestWindow(parent)
    {
        auto* prefs = preferences();
        prefs->onCreateBackupNow([this] { log("create-backup-now"); });
        prefs->onSavePreferences([this](int theme, int step, int density, bool tips, bool fit, bool siteFit,
                                        int policy, int retention) {
            log("save-preferences", theme, step, density, tips, fit, siteFit, policy, retention);
        });
        prefs->onAddManagedChoice([this](const QString& kind, const QString& label) { log("add-managed-choice", kind, label); });
        prefs->onAddTagSuggestion([this](const QString& label) { log("add-tag-suggestion", label); });
        prefs->onAddCustomField([this](const QString& name, int type) { log("add-custom-field", name, type); });
        navigation()->onOpenDemoWorkspace([this] { log("open-demo-workspace"); });
        navigation()->onResetDemoWorkspace([this] { log("reset-demo-workspace"); });
        navigation()->onReturnToWorkspace([this] { log("return-to-workspace"); });
        updates()->onSaveUpdateSettings([this] {
            log("save-update-settings", updates()->updateAutoCheck(), updates()->updateReports());
        });
        updates()->onCheckForUpdates([this] { log("check-for-updates"); });
        updates()->onOpenUpdateDialog([this] { log("open-update-dialog"); });
    }

private:
    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        record(call_log::entry(name, args...));
    }
};
