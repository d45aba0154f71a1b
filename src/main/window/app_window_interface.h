#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"
#include "main/window/areas/navigation_area.h"
#include "main/window/areas/preferences_area.h"
#include "main/window/areas/cell_edit_area.h"
#include "main/window/areas/map_area.h"
#include "main/window/areas/discovery_area.h"
#include "main/window/areas/collection_area.h"
#include "main/window/areas/table_import_area.h"
#include "main/window/areas/updates_area.h"
#include "main/window/areas/work_area.h"
#include "main/handover/handover_controller.h"
#include "main/platform/file_chooser.h"
#include "main/port_checks/port_check_controller.h"
#include "main/ports/ports_controller.h"
#include "main/restore/restore_controller.h"
#include "main/records/records_controller.h"
#include "main/servers/servers_controller.h"
#include "main/shell/status_controller.h"
#include "main/sites/sites_controller.h"
#include "main/directory/directory_controller.h"

namespace pelvo {

// The C++ side of AppWindow, handed to it as its required property `app`:
// one typed constant pointer per window area (`app.servers`, `app.ports`, ...)
// and the calls that belong to no single area.
class AppWindowInterface : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the program and handed to the window")
    Q_PROPERTY(pelvo::NavigationArea* navigation READ navigation CONSTANT)
    Q_PROPERTY(pelvo::StatusController* status READ status CONSTANT)
    Q_PROPERTY(pelvo::PreferencesArea* preferences READ preferences CONSTANT)
    Q_PROPERTY(pelvo::ServersController* servers READ servers CONSTANT)
    Q_PROPERTY(pelvo::SitesController* sites READ sites CONSTANT)
    Q_PROPERTY(pelvo::CellEditArea* cellEdit READ cellEdit CONSTANT)
    Q_PROPERTY(pelvo::PortsController* ports READ ports CONSTANT)
    Q_PROPERTY(pelvo::PortCheckController* portCheck READ portCheck CONSTANT)
    Q_PROPERTY(pelvo::RecordsController* records READ records CONSTANT)
    Q_PROPERTY(pelvo::MapArea* map READ map CONSTANT)
    Q_PROPERTY(pelvo::DiscoveryArea* discovery READ discovery CONSTANT)
    Q_PROPERTY(pelvo::CollectionArea* collection READ collection CONSTANT)
    Q_PROPERTY(pelvo::TableImportArea* tableImport READ tableImport CONSTANT)
    Q_PROPERTY(pelvo::HandoverController* handover READ handover CONSTANT)
    Q_PROPERTY(pelvo::RestoreController* restore READ restore CONSTANT)
    Q_PROPERTY(pelvo::FileChooserBridge* fileChooser READ fileChooser CONSTANT)
    Q_PROPERTY(pelvo::UpdatesArea* updates READ updates CONSTANT)
    Q_PROPERTY(pelvo::WorkArea* work READ work CONSTANT)
    Q_PROPERTY(pelvo::DirectoryController* directory READ directory CONSTANT)

public:
    explicit AppWindowInterface(QObject* parent = nullptr) : AppWindowInterface(parent, Makers{}) {}
    Q_DISABLE_COPY_MOVE(AppWindowInterface)

    [[nodiscard]] NavigationArea* navigation() { return &m_navigation; }
    [[nodiscard]] StatusController* status() { return &m_status; }
    [[nodiscard]] PreferencesArea* preferences() { return &m_preferences; }
    [[nodiscard]] ServersController* servers() { return m_servers; }
    [[nodiscard]] SitesController* sites() { return m_sites; }
    [[nodiscard]] CellEditArea* cellEdit() { return &m_cellEdit; }
    [[nodiscard]] PortsController* ports() { return m_ports; }
    [[nodiscard]] PortCheckController* portCheck() { return m_portCheck; }
    [[nodiscard]] RecordsController* records() { return m_records; }
    [[nodiscard]] MapArea* map() { return &m_map; }
    [[nodiscard]] DiscoveryArea* discovery() { return &m_discovery; }
    [[nodiscard]] CollectionArea* collection() { return &m_collection; }
    [[nodiscard]] TableImportArea* tableImport() { return &m_tableImport; }
    [[nodiscard]] HandoverController* handover() { return m_handover; }
    [[nodiscard]] RestoreController* restore() { return m_restore; }
    [[nodiscard]] FileChooserBridge* fileChooser() { return m_fileChooser; }
    [[nodiscard]] UpdatesArea* updates() { return &m_updates; }
    [[nodiscard]] WorkArea* work() { return &m_work; }
    [[nodiscard]] DirectoryController* directory() { return m_directory; }
    // copy-table-cells; installed by on_copy_table_cells
    Q_INVOKABLE void copyTableCells(int table, qint64 row, int column) { m_copyTableCells.invoke(table, row, column); }
    void onCopyTableCells(Callback<int, qint64, int>::Handler handler) { m_copyTableCells.install(std::move(handler)); }
    // copy-text; installed by on_copy_text
    Q_INVOKABLE void copyText(const QString& text, const QString& label) { m_copyText.invoke(text, label); }
    void onCopyText(Callback<QString, QString>::Handler handler) { m_copyText.install(std::move(handler)); }
    // sort-table; installed by wire_sort_table_callback
    Q_INVOKABLE void sortTable(int table, int column) { m_sortTable.invoke(table, column); }
    void onSortTable(Callback<int, int>::Handler handler) { m_sortTable.install(std::move(handler)); }
    // open-documentation; installed by on_open_documentation
    Q_INVOKABLE void openDocumentation(const QString& url) { m_openDocumentation.invoke(url); }
    void onOpenDocumentation(Callback<QString>::Handler handler) { m_openDocumentation.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        out.push_back({"copy-table-cells", "on_copy_table_cells", &m_copyTableCells});
        out.push_back({"copy-text", "on_copy_text", &m_copyText});
        out.push_back({"sort-table", "wire_sort_table_callback", &m_sortTable});
        out.push_back({"open-documentation", "on_open_documentation", &m_openDocumentation});
        m_navigation.collectCallbacks(out);
        m_preferences.collectCallbacks(out);
        m_cellEdit.collectCallbacks(out);
        m_map.collectCallbacks(out);
        m_discovery.collectCallbacks(out);
        m_collection.collectCallbacks(out);
        m_tableImport.collectCallbacks(out);
        m_updates.collectCallbacks(out);
        m_work.collectCallbacks(out);
    }

protected:
    // The QML tests put recording controllers in place of the real ones.
    template <class T>
    using Make = std::function<T*(AppWindowInterface&)>;
    struct Makers {
        Make<ServersController> servers = [](AppWindowInterface& app) { return new ServersController(app); };
        Make<SitesController> sites = [](AppWindowInterface& app) { return new SitesController(app); };
        Make<PortsController> ports = [](AppWindowInterface& app) { return new PortsController(app); };
        Make<DirectoryController> directory = [](AppWindowInterface& app) { return new DirectoryController(app); };
        Make<HandoverController> handover = [](AppWindowInterface& app) { return new HandoverController(app); };
        Make<RestoreController> restore = [](AppWindowInterface& app) { return new RestoreController(app); };
        Make<PortCheckController> portCheck = [](AppWindowInterface& app) { return new PortCheckController(app); };
        Make<RecordsController> records = [](AppWindowInterface& app) { return new RecordsController(app); };
    };
    AppWindowInterface(QObject* parent, const Makers& make)
        : QObject(parent), m_servers(make.servers(*this)), m_sites(make.sites(*this)), m_ports(make.ports(*this)),
          m_directory(make.directory(*this)), m_handover(make.handover(*this)), m_restore(make.restore(*this)),
          m_fileChooser(new FileChooserBridge(this)), m_portCheck(make.portCheck(*this)), m_records(make.records(*this))
    {
    }

private:
    NavigationArea m_navigation{this};
    StatusController m_status{this};
    PreferencesArea m_preferences{this};
    CellEditArea m_cellEdit{this};
    MapArea m_map{this};
    DiscoveryArea m_discovery{this};
    CollectionArea m_collection{this};
    TableImportArea m_tableImport{this};
    UpdatesArea m_updates{this};
    WorkArea m_work{this};
    Callback<int, qint64, int> m_copyTableCells{this};
    Callback<QString, QString> m_copyText{this};
    Callback<int, int> m_sortTable{this};
    Callback<QString> m_openDocumentation{this};
    ServersController* m_servers;
    SitesController* m_sites;
    PortsController* m_ports;
    DirectoryController* m_directory;
    HandoverController* m_handover;
    RestoreController* m_restore;
    FileChooserBridge* m_fileChooser;
    PortCheckController* m_portCheck;
    RecordsController* m_records;
};

}  // namespace pelvo
