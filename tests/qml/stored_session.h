#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include <sqlite3.h>

#include "main/startup/startup.h"
#include "storage/workspace.h"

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
        emit appChanged();
        return {};
    }

    // Every row of the named tables (all but the settings when none are
    // named), one line per row.
    Q_INVOKABLE QString storedRows(const QStringList& tables = {}) const
    {
        sqlite3* db = nullptr;
        const std::string path = (dataDir() + "/pelvo.db").toStdString();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return QStringLiteral("cannot open %1").arg(QString::fromStdString(path));
        }
        QStringList names = tables;
        if (names.isEmpty()) {
            for (const QString& row : select(db, "SELECT name FROM sqlite_master WHERE type='table' AND "
                                                 "name NOT IN ('app_settings','sqlite_sequence') ORDER BY name"))
                names.append(row.mid(1, row.size() - 2));
        }
        QString out;
        for (const QString& name : names) {
            out += "== " + name + "\n";
            for (const QString& row : select(db, "SELECT * FROM \"" + name.toStdString() + "\" ORDER BY 1, 2"))
                out += row + "\n";
        }
        sqlite3_close(db);
        return out;
    }

signals:
    void appChanged();

private:
    QString dataDir() const { return m_dir.path() + "/data"; }

    static QStringList select(sqlite3* db, const std::string& sql)
    {
        QStringList rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            rows.append("error: " + QString::fromUtf8(sqlite3_errmsg(db)));
            return rows;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
                const int type = sqlite3_column_type(st, i);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, i));
                const QByteArray value(bytes ? bytes : "", sqlite3_column_bytes(st, i));
                // The type and the exact bytes: a text and a number that print alike differ here.
                switch (type) {
                case SQLITE_NULL: values.append("null"); break;
                case SQLITE_TEXT: values.append("'" + QString::fromUtf8(value) + "'"); break;
                case SQLITE_BLOB: values.append("x" + QString::fromLatin1(value.toHex())); break;
                default: values.append(QString::number(type) + ":" + QString::fromUtf8(value)); break;
                }
            }
            rows.append(values.join('|'));
        }
        sqlite3_finalize(st);
        return rows;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<pelvo::AppSession> m_session;
};
