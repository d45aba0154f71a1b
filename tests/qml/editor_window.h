#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "test_window.h"

// A window interface for the server editor, ports dialog and hosting dialog
// tests: its handlers log the callbacks those components raise
// ("save-server 0 \"a\" ..."), and rows can be put in from QML.
class EditorTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit EditorTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent)
    {
        auto* s = servers();
        s->onSaveServer([this](int id, const QString& name, const QString& ip, const QString& ports,
                               const QString& environment, const QString& status, const QString& purpose,
                               const QString& tags) {
            log("save-server", id, name, ip, ports, environment, status, purpose, tags);
        });
        s->onLoadServerContext([this](int id) { log("load-server-context", id); });
        records()->onShowRecords([this](int id) { log("show-records", id); });
        ports()->onOpenPortsDialog([this](int id) { log("open-ports-dialog", id); });
        ports()->onSaveEndpoint([this] { log("save-endpoint"); });
        ports()->onDeleteEndpoint([this](int id) { log("delete-endpoint", id); });
        ports()->onOpenEndpoint([this](const QString& address, const QString& protocol) {
            log("open-endpoint", address, protocol);
        });
        onCopyText([this](const QString& text, const QString& label) { log("copy-text", text, label); });
        onOpenDocumentation([this](const QString& url) { log("open-documentation", url); });
    }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }

    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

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
            r.purpose = m.value("purpose").toString();
            r.transport = m.value("transport").toString();
            r.id = m.value("id").toInt();
            list.append(r);
        }
        ports()->endpointRows().resetRows(list);
    }

signals:
    void callsChanged();

private:
    static QString text(const QString& v) { return '"' + v + '"'; }
    static QString text(int v) { return QString::number(v); }

    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        QString entry = QString::fromLatin1(name);
        ((entry += ' ' + text(args)), ...);
        m_calls.append(entry);
        emit callsChanged();
    }

    QStringList m_calls;
};
