#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "call_log.h"
#include "test_window.h"

// A window interface for the server editor, ports dialog and hosting dialog
// tests: its handlers log the callbacks those components raise
// ("save-server 0 \"a\" ..."), and rows can be put in from QML.
class EditorTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit EditorTestWindow(QObject* parent = nullptr)
        : TestWindowInterface(parent, recorders())
    {
    }

    void copyText(const QString& text, const QString& label) override { log("copy-text", text, label); }
    void openDocumentation(const QString& url) override { log("open-documentation", url); }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }

    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

    // The dialog's message as the controller would have written it.
    Q_INVOKABLE void setPortsMessageForTest(const QString& text) { ports()->setPortsDialogMessage(text); }

    // Replaces the port list with rows given as plain objects.
    Q_INVOKABLE void setEndpointRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::EndpointRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            pelvo::EndpointRow r;
            r.address = m.value("address").toString();
            r.command = m.value("command").toString();
            r.port = m.value("port").toString();
            r.protocol = m.value("protocol").toString();
            // As stored, unless the row says otherwise.
            r.storedProtocol = m.value("storedProtocol", r.protocol).toString();
            r.purpose = m.value("purpose").toString();
            r.transport = m.value("transport").toString();
            r.id = m.value("id").toInt();
            r.canOpenInBrowser = r.protocol == "HTTP" || r.protocol == "HTTPS";
            r.canCopySsh = r.protocol == "SSH";
            list.append(r);
        }
        ports()->endpointRows().resetRows(list);
    }

    // Replaces the record's relation rows: {summary, notes, id} objects.
    Q_INVOKABLE void setRelationRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::InventoryCardRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            pelvo::InventoryCardRow r;
            r.title = r.summary = m.value("summary").toString();
            r.notes = r.detail = m.value("notes").toString();
            r.id = m.value("id").toLongLong();
            list.append(r);
        }
        records()->serviceRelationRows().resetRows(list);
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
        make.ports = [this](pelvo::AppWindowInterface& app) {
            return new RecordingPorts(app, [this](const QString& e) { record(e); });
        };
        make.records = [this](pelvo::AppWindowInterface& app) {
            return new RecordingRecords(app, [this](const QString& e) { record(e); });
        };
        make.directory = [this](pelvo::AppWindowInterface& app) {
            return new RecordingDirectory(app, [this](const QString& e) { record(e); });
        };
        return make;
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
