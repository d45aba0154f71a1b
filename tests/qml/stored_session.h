#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "main/startup/startup.h"
#include "main/window/app_window.h"
#include "storage/workspace.h"
#include "support/stored_rows.h"

// The program's own session on a workspace file of its own, for tests that
// go through the window's controls and then read what was stored: `start`
// seeds the file with SQL before the session reads it, `storedRows` prints
// every stored row, value by value with its type, through a connection of
// its own (as any other reader of the file would see it).
class StoredSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(pelvo::AppWindowInterface* app READ app NOTIFY appChanged)

public:
    using QObject::QObject;

    pelvo::AppWindowInterface* app() const { return m_session ? m_session->window.get() : nullptr; }

    // An empty answer when the session started, else what went wrong.
    Q_INVOKABLE QString start(const QString& seedSql)
    {
        m_session.reset();
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        auto ws = pelvo::open_workspace_in(dataDir().toStdString());
        if (!ws)
            return QString::fromStdString(ws.error().debug());
        char* error = nullptr;
        if (sqlite3_exec(ws->db(), seedSql.toStdString().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            QString text = QString::fromUtf8(error ? error : "seed failed");
            sqlite3_free(error);
            return text;
        }
        auto started = pelvo::start_session(std::move(*ws));
        if (!started)
            return QString::fromStdString(started.error().debug());
        m_session = std::move(*started);
        // The restored page's lists may come from a worker.
        if (!QTest::qWaitFor([&] { return !m_session->window->navigation()->pageLoading(); }, 20000))
            return QStringLiteral("the restored page never loaded");
        emit appChanged();
        return {};
    }

    // A folder of the test's own, for files the window writes.
    Q_INVOKABLE QString folder() const { return m_dir.path(); }

    // Every row of the named tables (all but the settings when none are
    // named), one line per row.
    Q_INVOKABLE QString storedRows(const QStringList& tables = {}) const
    {
        std::vector<std::string> names;
        for (const QString& name : tables)
            names.push_back(name.toStdString());
        return QString::fromStdString(pelvo::test::stored_rows((dataDir() + "/pelvo.db").toStdString(), names));
    }

signals:
    void appChanged();

private:
    QString dataDir() const { return m_dir.path() + "/data"; }

    QTemporaryDir m_dir;
    std::unique_ptr<pelvo::AppSession> m_session;
};
