// The floor of a list page's start-up memory: the empty Qt Quick Controls
// window of the start-up bench's baseline plus one ListView over a bare
// list model holding the cells a list page shows for the same workspace,
// read with plain SQLite statements (no parsing beyond SQLite's own JSON
// functions, no kept records, no search or sort state). It reads the list
// right after its first frame, as the program does, and ends once the list
// has drawn. Its peak against the empty window's is what a page needs at
// least for its rows.
//
// Usage: pelvo_list_window PAGE (4 services, 5 domains, 9 assets; any other
// number: one row), with PELVO_DATA_DIR naming the workspace folder.

#include <QAbstractListModel>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/startup/startup_trace.h"

namespace {

constexpr int kColumns = 7;

// The shown cells, seven a row, one after another in one pool.
class BareRows : public QAbstractListModel {
public:
    enum Role { CellRole = Qt::UserRole + 1 };

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_ends.size() / kColumns);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role < CellRole || role >= CellRole + kColumns || !index.isValid())
            return {};
        const std::size_t k = static_cast<std::size_t>(index.row()) * kColumns + (role - CellRole);
        const std::uint32_t begin = k == 0 ? 0 : m_ends[k - 1];
        return QString::fromUtf8(m_pool.data() + begin, m_ends[k] - begin);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (int c = 0; c < kColumns; ++c)
            names.insert(CellRole + c, "c" + QByteArray::number(c));
        return names;
    }

    bool read(const std::string& file, int page)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        // Server names as the pages show them: the name, else the purpose.
        const std::string host =
            "(SELECT group_concat(CASE WHEN s.name <> '' THEN s.name ELSE s.purpose END || "
            "CASE WHEN s.archived_at IS NULL THEN ' (' || s.ip_address || ')' ELSE ' [hidden]' END, ', ') "
            "FROM operational_hosts h JOIN server_records s ON s.id = h.server_id WHERE h.inventory_id = i.id)";
        std::string sql;
        if (page == 4)
            sql = "SELECT data ->> 'name', ifnull(" + host +
                  ", ''), data ->> 'ports', data ->> 'protocol', data ->> 'version', "
                  "CASE WHEN verified_at IS NULL THEN 'Needs verification' ELSE 'Checked' END, data ->> 'tags' "
                  "FROM operational_inventory i WHERE kind = 0 AND hidden = 0 ORDER BY id DESC";
        else if (page == 5)
            sql = "SELECT data ->> 'name', ifnull(" + host +
                  ", ''), data ->> 'parent', data ->> 'registrar', data ->> 'expires', data ->> 'cdn', "
                  "data ->> 'tags' FROM operational_inventory i WHERE kind = 1 AND hidden = 0 ORDER BY id DESC";
        else if (page == 9)
            sql = "SELECT CASE WHEN name <> '' THEN name ELSE purpose END, ip_address, 'Server', purpose, "
                  "environment, '', '' FROM server_records WHERE archived_at IS NULL "
                  "UNION ALL SELECT data ->> 'name', data ->> 'address', CASE kind WHEN 0 THEN 'Service' ELSE "
                  "'Domain' END, '', '', '', ifnull(verified_at, '') FROM operational_inventory WHERE hidden = 0";
        else
            // One row of seven cells: what any list costs before its rows.
            sql = "SELECT 'service-1', 'server-1 (10.0.0.1)', '1001', 'HTTPS', '1.1', 'Checked', 'prod'";
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        beginResetModel();
        while (ok && sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < kColumns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                m_pool.append(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                m_ends.push_back(static_cast<std::uint32_t>(m_pool.size()));
            }
        endResetModel();
        sqlite3_finalize(st);
        sqlite3_close(db);
        return ok;
    }

private:
    std::string m_pool;
    std::vector<std::uint32_t> m_ends;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Basic");
    const int page = argc > 1 ? std::atoi(argv[1]) : 4;
    const char* dir = std::getenv("PELVO_DATA_DIR");
    if (!dir)
        return 2;
    BareRows rows;
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty("bareRows", &rows);
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { width: 1240; height: 800; visible: true\n"
                    "  ListView { anchors.fill: parent; anchors.margins: 20; clip: true; model: bareRows\n"
                    "    delegate: Row { required property string c0; required property string c1\n"
                    "      required property string c2; required property string c3\n"
                    "      required property string c4; required property string c5\n"
                    "      required property string c6; height: 36; spacing: 8\n"
                    "      Repeater { model: [c0, c1, c2, c3, c4, c5, c6]\n"
                    "        Text { required property string modelData; width: 160; height: 36\n"
                    "          text: modelData; textFormat: Text.PlainText; elide: Text.ElideRight\n"
                    "          verticalAlignment: Text.AlignVCenter } } } } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // First frame: the window; then the list is read and the frame that
    // shows it ends the run.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&] {
            pelvo::tell_first_frame();
            QTimer::singleShot(0, &app, [&] {
                if (!rows.read(std::string(dir) + "/pelvo.db", page))
                    QCoreApplication::exit(1);
                QObject::connect(
                    window, &QQuickWindow::frameSwapped, &app,
                    [] {
                        pelvo::tell_page_shown();
                        QCoreApplication::quit();
                    },
                    Qt::SingleShotConnection);
                window->update();
            });
        },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
