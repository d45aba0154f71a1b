#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "call_log.h"
#include "test_window.h"
#include "storage/tags.h"
#include "support/server_lists.h"

// A window interface whose handlers only log the calls the list pages make
// ("sort-servers 7"), so QML tests can check what a click asked for.
class RecordingWindowInterface : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    // Whether hideServer and hideSite succeed (reset the pending id) or fail.
    Q_PROPERTY(bool hideSucceeds READ hideSucceeds WRITE setHideSucceeds)

public:
    explicit RecordingWindowInterface(QObject* parent = nullptr)
        : TestWindowInterface(parent, recorders())
    {
    }

    void copyTableCells(int table, qint64 row, int column) override
    {
        log("copy-table-cells", table, static_cast<int>(row), column);
    }
    void copyText(const QString& text, const QString& label) override { log("copy-text", text, label); }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }
    [[nodiscard]] bool hideSucceeds() const { return serverRecorder()->hideSucceeds; }
    void setHideSucceeds(bool on)
    {
        serverRecorder()->hideSucceeds = on;
        siteRecorder()->hideSucceeds = on;
    }
    // Replaces the import's mapping rows with rows given as plain objects
    // ({header, sample, column, field}).
    Q_INVOKABLE void setImportRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::ImportColumnRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            const int column = m.value("column").toInt();
            list.append({m.value("header").toString(), m.value("sample").toString(), column, m.value("field").toInt(),
                         column});
        }
        tableImport()->importMappingRows().resetRows(list);
    }
    // Replaces the server list with rows given as plain objects; `byId`
    // matches them to the rows shown, as the controller's updates do.
    Q_INVOKABLE void setServerRowsForTest(const QVariantList& rows, bool byId = false)
    {
        QList<pelvo::ServerRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            auto text = [&m](const char* key) { return m.value(key).toString().toStdString(); };
            const int id = m.value("id").toInt();
            pelvo::test::PlainServer r{.id = id,
                                  .name = text("name"),
                                  .tags = pelvo::split_stored_tags(text("tags")),
                                  .ip_address = text("ipAddress"),
                                  .ports = text("ports"),
                                  .environment = text("environment"),
                                  .status = text("status"),
                                  .purpose = text("purpose")};
            for (const QString& v : m.value("customValues").toStringList())
                r.custom_values.push_back(v.toStdString());
            list.append({id, pelvo::test::shared_server_list({std::move(r)}), 0});
        }
        if (byId)
            servers()->serverRows().syncRows(list);
        else
            servers()->serverRows().resetRows(list);
    }
    // Replaces the bookmark list (and its count) with rows given as plain objects.
    Q_INVOKABLE void setSiteRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::SiteRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            auto text = [&m](const char* key) { return m.value(key).toString().toStdString(); };
            const int id = m.value("id").toInt();
            list.append({id, std::make_shared<const pelvo::SiteRecord>(
                                 pelvo::SiteRecord{.id = id,
                                                   .name = text("name"),
                                                   .url = text("url"),
                                                   .environment = text("environment"),
                                                   .status = text("status"),
                                                   .purpose = text("purpose"),
                                                   .tags = pelvo::split_stored_tags(text("tags"))})});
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
    Makers recorders()
    {
        Makers make;
        make.servers = [this](pelvo::AppWindowInterface& app) {
            return new RecordingServers(app, [this](const QString& e) { record(e); });
        };
        make.sites = [this](pelvo::AppWindowInterface& app) {
            return new RecordingSites(app, [this](const QString& e) { record(e); });
        };
        make.preferences = [this](pelvo::AppWindowInterface& app) {
            return new RecordingPreferences(app, [this](const QString& e) { record(e); });
        };
        make.tableImport = [this](pelvo::AppWindowInterface& app) {
            return new RecordingTableImport(app, [this](const QString& e) { record(e); });
        };
        return make;
    }
    [[nodiscard]] RecordingServers* serverRecorder() const
    {
        return static_cast<RecordingServers*>(const_cast<RecordingWindowInterface*>(this)->servers());
    }
    [[nodiscard]] RecordingSites* siteRecorder() const
    {
        return static_cast<RecordingSites*>(const_cast<RecordingWindowInterface*>(this)->sites());
    }
    void record(const QString& entry)
    {
        m_calls.append(entry);
        emit callsChanged();
    }
    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        record(call_log::entry(name, args...));
    }

    QStringList m_calls;
};
