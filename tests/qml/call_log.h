/*
 * Stands in for the controllers behind the QML pages, so that a test can check which calls a
 * component made and with which values. An overriding method turns a name and its arguments into
 * one line of text through call_log::entry and passes it to the sink its constructor received.
 * Most overrides stop there; some also call the base class or set a property, so the QML under
 * test sees the state change. Methods that are not overridden run the real controller's code.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "main/directory/directory_controller.h"
#include "main/ports/ports_controller.h"
#include "main/preferences/preferences_controller.h"
#include "main/records/records_controller.h"
#include "main/servers/servers_controller.h"
#include "main/sites/sites_controller.h"
#include "main/table_import/table_import_controller.h"

// One entry per call a QML component made: "sort-servers 7".
namespace call_log {

// The quotes keep an empty string visible as "" and a value with spaces in one piece. Quotes
// inside the value are not escaped.
inline QString text(const QString& v) { return '"' + v + '"'; }
// A string literal passed to entry would land here and log as true, since pointer to bool beats
// the conversion to QString. Pass text as a QString.
inline QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString text(int v) { return QString::number(v); }
inline QString text(qint64 v) { return QString::number(v); }
// QString::number keeps six significant digits by default: 120.5 gives 120.5 and 120.0 gives 120,
// but 1234567.0 gives 1.23457e+06.
inline QString text(double v) { return QString::number(v); }

// Puts one space before each argument and picks the text overload by the argument's type: id 7,
// column 2 and the QString web give edit-server-cell 7 2 "web". Without arguments the fold does
// nothing and the name stands alone.
template <class... Args>
QString entry(const char* name, const Args&... args)
{
    QString e = QString::fromLatin1(name);
    ((e += ' ' + text(args)), ...);
    return e;
}

using Sink = std::function<void(const QString&)>;

}  // namespace call_log

// The servers area with every call logged instead of carried out; a hide
// succeeds (clears hideServerId) unless told otherwise, and a fit scrolls the
// table back to its left edge as the real one does.
class RecordingServers final : public pelvo::ServersController {
public:
    // The sink is called without a check, so it must hold a function: an empty std::function
    // throws std::bad_function_call at the first logged call.
    RecordingServers(pelvo::AppWindowInterface& app, call_log::Sink sink) : ServersController(app), m_sink(std::move(sink))
    {
    }

    // When false, the entry is still logged but hideServerId keeps its value, as after a hide that
    // failed.
    bool hideSucceeds = true;

    // What the editor holds when it saves.
    void saveServer() override
    {
        // The values are read from the controller at the moment of the save, not passed in by QML.
        // Their order here is the order in the entry, so a change to it changes the text that
        // tests compare.
        log("save-server", editingServerId(), serverName(), serverIpAddress(), serverPorts(), serverEnvironment(),
            serverStatus(), serverPurpose(), serverTags());
    }
    void newServer() override
    {
        // Logged before the base class runs, so this entry precedes any that the real method might
        // cause through another override.
        log("new-server");
        ServersController::newServer();
    }
    void hideServer() override
    {
        // The id must be logged before it is cleared: with id 7 the entry is "hide-server 7",
        // while the other order would log 0.
        log("hide-server", hideServerId());
        if (hideSucceeds)
            setHideServerId(0);
    }
    void restoreServer(int id) override { log("restore-server", id); }
    // Leaves the controller's search text as it was, unlike searchSites, which also stores it.
    void searchServers(const QString& text) override { log("search-servers", text); }
    void filterServersByTag(const QString& tag) override { log("filter-servers-by-tag", tag); }
    void sortServers(int sort) override { log("sort-servers", sort); }
    // Only logs; the flag itself is not set here, in contrast to setShowHiddenRecords.
    void setShowHiddenServers(bool show) override { log("set-show-hidden-servers", show); }
    void loadServerContext(int id) override { log("load-server-context", id); }
    void editServerCell(int id, int column, const QString& value) override { log("edit-server-cell", id, column, value); }
    void fitServerColumns() override
    {
        log("fit-server-columns");
        setServerTableScroll(0);
    }
    // The width goes through the double overload, so column 2 at 120.5 logs as
    // "resize-server-column 2 120.5".
    void resizeServerColumn(int column, double width) override { log("resize-server-column", column, width); }

private:
    // Hands the finished entry to the sink within the call itself, so entries arrive in call
    // order.
    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        m_sink(call_log::entry(name, args...));
    }

    call_log::Sink m_sink;
};

// The sites area with every call logged instead of carried out, except that
// "New site" and "Edit" still fill the editor; a hide succeeds (clears
// hideSiteId) unless told otherwise, and a fit scrolls back as the real one does.
class RecordingSites final : public pelvo::SitesController {
public:
    RecordingSites(pelvo::AppWindowInterface& app, call_log::Sink sink) : SitesController(app), m_sink(std::move(sink)) {}

    bool hideSucceeds = true;

    void saveSite() override
    {
        // Same scheme as saveServer, with the URL in place of the address and no ports.
        log("save-site", editingSiteId(), siteName(), siteUrl(), siteEnvironment(), siteStatus(), sitePurpose(),
            siteTags());
    }
    void newSite() override
    {
        log("new-site");
        SitesController::newSite();
    }
    void editSite(int id) override
    {
        log("edit-site", id);
        // The real method fills the editor for this id, so a later saveSite logs what the editor
        // then holds.
        SitesController::editSite(id);
    }
    void hideSite() override
    {
        log("hide-site", hideSiteId());
        if (hideSucceeds)
            setHideSiteId(0);
    }
    void restoreSite(int id) override { log("restore-site", id); }
    void searchSites(const QString& text) override
    {
        log("search-sites", text);
        // Stored after logging, so anything that reacts to the new text and makes a logged call
        // comes later in the log.
        setSiteSearchText(text);
    }
    void sortSites(int sort) override { log("sort-sites", sort); }
    void setShowHiddenSites(bool show) override { log("set-show-hidden-sites", show); }
    void editSiteCell(int id, int column, const QString& value) override { log("edit-site-cell", id, column, value); }
    void fitSiteColumns() override
    {
        log("fit-site-columns");
        setSiteTableScroll(0);
    }
    void resizeSiteColumn(int column, double width) override { log("resize-site-column", column, width); }

private:
    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        m_sink(call_log::entry(name, args...));
    }

    call_log::Sink m_sink;
};

// The settings calls the list pages make, logged instead of stored.
class RecordingPreferences final : public pelvo::PreferencesController {
public:
    RecordingPreferences(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : PreferencesController(app), m_sink(std::move(sink))
    {
    }

    void setFitColumnsOnOpen(bool server, bool site) override
    {
        // Server first, then site: turning on only the server pages logs "set-fit-columns-on-open
        // true false". The base class is not called, so nothing is stored.
        m_sink(call_log::entry("set-fit-columns-on-open", server, site));
    }

private:
    call_log::Sink m_sink;
};

// The import entry calls, logged instead of opening the dialog.
class RecordingTableImport final : public pelvo::TableImportController {
public:
    RecordingTableImport(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : TableImportController(app), m_sink(std::move(sink))
    {
    }

    void openServerImport() override { m_sink(call_log::entry("open-server-import")); }
    void openSiteImport() override { m_sink(call_log::entry("open-site-import")); }
    void chooseImportFile() override { m_sink(call_log::entry("choose-import-file")); }
    // The path is only logged, quoted; no file is opened, so a test can pass one that does not
    // exist.
    void loadImportFile(const QString& path) override { m_sink(call_log::entry("load-import-file", path)); }
    void suggestImportMapping() override { m_sink(call_log::entry("suggest-import-mapping")); }
    void setImportMapping(int column, int field) override
    {
        // The mapping is not applied to the controller, so a test that needs a changed mapping
        // cannot get it from this call.
        m_sink(call_log::entry("set-import-mapping", column, field));
    }
    void applyImport() override { m_sink(call_log::entry("apply-import")); }
    void saveCsvTemplate() override { m_sink(call_log::entry("save-csv-template")); }

private:
    call_log::Sink m_sink;
};

// The ports dialog with its storage and browser calls logged instead; the
// form and row rules stay real.
class RecordingPorts final : public pelvo::PortsController {
public:
    RecordingPorts(pelvo::AppWindowInterface& app, call_log::Sink sink) : PortsController(app), m_sink(std::move(sink)) {}

    void openPortsDialog(int id) override { m_sink(call_log::entry("open-ports-dialog", id)); }
    void saveEndpoint() override { m_sink(call_log::entry("save-endpoint")); }
    void deleteEndpoint(int id) override { m_sink(call_log::entry("delete-endpoint", id)); }
    void openEndpoint(const QString& address, const QString& protocol) override
    {
        // Both values are quoted strings, address before protocol, and no browser is started.
        m_sink(call_log::entry("open-endpoint", address, protocol));
    }

private:
    call_log::Sink m_sink;
};

// The directory's asset selection logged instead of read from storage.
class RecordingDirectory final : public pelvo::DirectoryController {
public:
    RecordingDirectory(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : DirectoryController(app), m_sink(std::move(sink))
    {
    }

    void selectAsset(const QString& key) override { m_sink(call_log::entry("select-asset", key)); }

private:
    call_log::Sink m_sink;
};

// The records area with its storage, clipboard and browser calls logged
// instead; the form and the filters keep their values.
class RecordingRecords final : public pelvo::RecordsController {
public:
    RecordingRecords(pelvo::AppWindowInterface& app, call_log::Sink sink) : RecordsController(app), m_sink(std::move(sink))
    {
    }

    void newRecord(int kind) override { m_sink(call_log::entry("new-record", kind)); }
    void openRecord(qint64 id) override { m_sink(call_log::entry("open-record", id)); }
    void viewRecord(qint64 id) override { m_sink(call_log::entry("view-record", id)); }
    void saveRecord() override { m_sink(call_log::entry("save-record")); }
    // The id takes the qint64 overload and the flag the bool one: hiding record 7 logs
    // "set-record-hidden 7 true".
    void setRecordHidden(qint64 id, bool hidden) override { m_sink(call_log::entry("set-record-hidden", id, hidden)); }
    void markRecordChecked() override { m_sink(call_log::entry("mark-record-checked")); }
    void refreshRecords() override { m_sink(call_log::entry("refresh-records")); }
    void searchRecords(const QString& text) override
    {
        // Here the filter is set before the entry is made, the reverse of searchSites, so the new
        // text is already in place when the sink runs.
        setRecordSearchText(text);
        m_sink(call_log::entry("search-records", text));
    }
    void filterRecordsByServer(int id) override
    {
        setRecordServerFilter(id);
        m_sink(call_log::entry("filter-records-by-server", id));
    }
    void setShowHiddenRecords(bool show) override
    {
        // Written by name through Qt's property system, which the compiler does not check: if the
        // property were renamed, setProperty would add a dynamic property instead and the real
        // flag would stay unchanged.
        setProperty("showHiddenRecords", show);
        m_sink(call_log::entry("set-show-hidden-records", show));
    }
    void sortRecords(int table, int column, bool descending) override
    {
        // Nothing is sorted; table 1, column 3, descending logs as "sort-records 1 3 true".
        m_sink(call_log::entry("sort-records", table, column, descending));
    }
    void showRecords(int id) override { m_sink(call_log::entry("show-records", id)); }
    void addServiceRelation() override { m_sink(call_log::entry("add-service-relation")); }
    void deleteServiceRelation(qint64 id) override { m_sink(call_log::entry("delete-service-relation", id)); }
    void unlockCredentials() override { m_sink(call_log::entry("unlock-credentials")); }
    // Only the flag that picks the password is logged, so no credential text reaches the log or
    // the clipboard.
    void copyCredential(bool password) override { m_sink(call_log::entry("copy-credential", password)); }
    void openServiceConnection() override { m_sink(call_log::entry("open-service-connection")); }
    void exportInventoryCsv() override { m_sink(call_log::entry("export-inventory-csv")); }

private:
    call_log::Sink m_sink;
};
