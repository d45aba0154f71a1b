#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "test_window.h"

// A window interface whose handlers only log the callbacks the list pages
// raise ("sort-servers 7"), so QML tests can check what a click asked for.
class RecordingWindowInterface : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    // Whether "hide-server" and "hide-site" succeed (reset the pending id) or fail.
    Q_PROPERTY(bool hideSucceeds MEMBER m_hideSucceeds)

public:
    explicit RecordingWindowInterface(QObject* parent = nullptr) : TestWindowInterface(parent)
    {
        auto* s = servers();
        s->onFitServerColumns([this] { log("fit-server-columns"); });
        s->onResizeServerColumn([this](int column, double width) { log("resize-server-column", column, width); });
        s->onEditServerCell([this](int id, int column, const QString& value) { log("edit-server-cell", id, column, value); });
        s->onHideServer([this, s](int id) {
            log("hide-server", id);
            if (m_hideSucceeds)
                s->setHideServerId(0);
        });
        s->onRestoreServer([this](int id) { log("restore-server", id); });
        s->onSearchServers([this](const QString& text) { log("search-servers", text); });
        s->onLoadServerContext([this](int id) { log("load-server-context", id); });
        s->onSetShowHiddenServers([this](bool show) { log("set-show-hidden-servers", show); });
        s->onSortServers([this](int sort) { log("sort-servers", sort); });
        s->onFilterServersByTag([this](const QString& tag) { log("filter-servers-by-tag", tag); });
        auto* sites = this->sites();
        sites->onFitSiteColumns([this] { log("fit-site-columns"); });
        sites->onResizeSiteColumn([this](int column, double width) { log("resize-site-column", column, width); });
        sites->onEditSiteCell([this](int id, int column, const QString& value) { log("edit-site-cell", id, column, value); });
        sites->onHideSite([this, sites](int id) {
            log("hide-site", id);
            if (m_hideSucceeds)
                sites->setHideSiteId(0);
        });
        sites->onRestoreSite([this](int id) { log("restore-site", id); });
        sites->onSearchSites([this](const QString& text) { log("search-sites", text); });
        sites->onSetShowHiddenSites([this](bool show) { log("set-show-hidden-sites", show); });
        sites->onSortSites([this](int sort) { log("sort-sites", sort); });
        sites->onSaveSite([this](int id, const QString& name, const QString& url, const QString& environment,
                                 const QString& status, const QString& purpose, const QString& tags) {
            log("save-site", id, name, url, environment, status, purpose, tags);
        });
        onCopyTableCells([this](int table, int row, int column) { log("copy-table-cells", table, row, column); });
        onCopyText([this](const QString& text, const QString& label) { log("copy-text", text, label); });
        preferences()->onSetFitColumnsOnOpen(
            [this](bool server, bool site) { log("set-fit-columns-on-open", server, site); });
        tableImport()->onOpenServerImport([this] { log("open-server-import"); });
        tableImport()->onOpenSiteImport([this] { log("open-site-import"); });
    }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }

    // Replaces the server list with rows given as plain objects.
    Q_INVOKABLE void setServerRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::ServerRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            pelvo::ServerRow r;
            r.id = m.value("id").toInt();
            r.name = m.value("name").toString();
            r.ipAddress = m.value("ipAddress").toString();
            r.ports = m.value("ports").toString();
            r.environment = m.value("environment").toString();
            r.status = m.value("status").toString();
            r.purpose = m.value("purpose").toString();
            r.tags = m.value("tags").toString();
            r.customValues = m.value("customValues").toStringList();
            list.append(r);
        }
        servers()->serverRows().resetRows(list);
    }
    // Replaces the bookmark list (and its count) with rows given as plain objects.
    Q_INVOKABLE void setSiteRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::SiteRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            list.append(pelvo::SiteRow{m.value("id").toInt(), m.value("name").toString(), m.value("url").toString(),
                                       m.value("environment").toString(), m.value("status").toString(),
                                       m.value("purpose").toString(), m.value("tags").toString()});
        }
        sites()->siteRows().resetRows(list);
        sites()->setSiteRowCount(static_cast<int>(list.size()));
    }
    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

signals:
    void callsChanged();

private:
    static QString text(const QString& v) { return '"' + v + '"'; }
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(int v) { return QString::number(v); }
    static QString text(double v) { return QString::number(v); }

    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        QString entry = QString::fromLatin1(name);
        ((entry += ' ' + text(args)), ...);
        m_calls.append(entry);
        emit callsChanged();
    }

    QStringList m_calls;
    bool m_hideSucceeds = true;
};
