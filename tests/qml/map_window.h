#pragma once

#include <QString>

#include <memory>

#include "main/map/map_controller.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "test_window.h"

// The real window interface with its map area on an in-memory workspace of
// the test's making.
class MapTestWindow : public TestWindowInterface {
    Q_OBJECT

public:
    explicit MapTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent) {}

    // A workspace holding what `sql` inserts, shown on the map.
    Q_INVOKABLE bool attachWorkspaceForTest(const QString& sql)
    {
        auto ws = pelvo::open_demo_database();
        if (!ws)
            return false;
        m_workspace = std::make_shared<pelvo::Workspace>(std::move(*ws));
        if (!sql.isEmpty() && !pelvo::db::exec(m_workspace->db(), sql.toStdString()))
            return false;
        map()->attach(m_workspace);
        map()->reloadMap();
        return true;
    }

    // The first column of the first row `sql` reads, as text.
    Q_INVOKABLE QString queryForTest(const QString& sql)
    {
        auto st = pelvo::db::Statement::prepare(m_workspace->db(), sql.toStdString());
        if (!st)
            return QStringLiteral("<error>");
        auto row = st->step();
        return row && *row ? QString::fromStdString(st->text(0)) : QStringLiteral("<none>");
    }

private:
    pelvo::WorkspaceDb m_workspace;
};
