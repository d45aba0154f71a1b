/*
 * Replaces the three controllers behind the settings page with subclasses whose overrides turn a
 * call into one line of text and hand it to a sink. SettingsTestWindow gives its base class a
 * function that fills in the makers, so the window builds these subclasses in place of the
 * program's own controllers. The subclasses share the sink, which puts the calls of all three into
 * one log in the order they were made. The overrides do not call the base methods, so nothing is
 * saved, downloaded or opened by them.
 */
#pragma once

#include <functional>

#include "backup_window.h"
#include "call_log.h"
#include "main/navigation/navigation_controller.h"
#include "main/preferences/preferences_controller.h"
#include "main/updates/updates_controller.h"

// The preferences, demo and update calls of the settings page, logged
// instead of carried out ("add-custom-field "Owner" 2").
class SettingsPreferences final : public pelvo::PreferencesController {
public:
    SettingsPreferences(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : PreferencesController(app), m_sink(std::move(sink))
    {
    }
    void createBackupNow() override { m_sink(call_log::entry("create-backup-now")); }
    void savePreferences(int theme, int step, int density, bool tips, bool fit, bool siteFit, int policy,
                         int retention) override
    {
        m_sink(call_log::entry("save-preferences", theme, step, density, tips, fit, siteFit, policy, retention));
    }
    void addManagedChoice(const QString& kind) override
    {
        // The kind decides which pending text is logged: "status" takes newStatusChoice(), and any
        // other kind takes newEnvironmentChoice(). The text is read from the controller at the
        // moment of the call, so the page must have written it there first.
        m_sink(call_log::entry("add-managed-choice", kind, kind == "status" ? newStatusChoice() : newEnvironmentChoice()));
    }
    void addTagSuggestion() override { m_sink(call_log::entry("add-tag-suggestion", newTagSuggestion())); }
    void addCustomField() override
    {
        // The type is read by property name; a name the controller does not have would log 0
        // without an error.
        m_sink(call_log::entry("add-custom-field", newCustomFieldName(), property("newCustomFieldType").toInt()));
    }

private:
    call_log::Sink m_sink;
};

class SettingsNavigation final : public pelvo::NavigationController {
public:
    SettingsNavigation(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : NavigationController(app), m_sink(std::move(sink))
    {
    }
    void openDemoWorkspace() override { m_sink(call_log::entry("open-demo-workspace")); }
    void resetDemoWorkspace() override { m_sink(call_log::entry("reset-demo-workspace")); }
    void returnToWorkspace() override { m_sink(call_log::entry("return-to-workspace")); }

private:
    call_log::Sink m_sink;
};

class SettingsUpdates final : public pelvo::UpdatesController {
public:
    SettingsUpdates(pelvo::AppWindowInterface& app, call_log::Sink sink) : UpdatesController(app), m_sink(std::move(sink)) {}
    void saveUpdateSettings() override
    {
        // The call carries no arguments, so the entry shows the two switches as the controller
        // holds them now.
        m_sink(call_log::entry("save-update-settings", updateAutoCheck(), updateReports()));
    }
    void checkForUpdates() override { m_sink(call_log::entry("check-for-updates")); }
    void openUpdateDialog() override { m_sink(call_log::entry("open-update-dialog")); }
    void downloadUpdate() override { m_sink(call_log::entry("download-update")); }
    void installUpdate() override { m_sink(call_log::entry("install-update")); }
    void cancelUpdateDownload() override { m_sink(call_log::entry("cancel-update-download")); }

private:
    call_log::Sink m_sink;
};

// The window interface of the settings page's tests: every call the page
// can make is logged instead of carried out.
class SettingsTestWindow : public BackupTestWindow {
    Q_OBJECT

public:
    explicit SettingsTestWindow(QObject* parent = nullptr) : BackupTestWindow(parent, &SettingsTestWindow::recorders) {}
    // As start-up does around the window's first frames.
    Q_INVOKABLE void setStartupFramePending(bool pending) { navigation()->setStartupFramePending(pending); }

private:
    // Static, because its address goes to the base constructor before this class's own part
    // exists.
    static void recorders(Makers& make, const call_log::Sink& sink)
    {
        // The sink is captured by copy, since the reference is only known to be good while this
        // function runs.
        make.preferences = [sink](pelvo::AppWindowInterface& app) { return new SettingsPreferences(app, sink); };
        make.navigation = [sink](pelvo::AppWindowInterface& app) { return new SettingsNavigation(app, sink); };
        make.updates = [sink](pelvo::AppWindowInterface& app) { return new SettingsUpdates(app, sink); };
    }
};
