/*
 * Builds the controllers of the window, keeps them for its whole life and hands them to QML as
 * constant properties. The constructor makes them one after another through replaceable factory
 * functions, passing each factory the window itself, so a controller can reach its neighbours and
 * the shared services through the getters. Platform services arrive later through attachPlatform,
 * which means they are still empty while the controllers are being built. The invokable calls are
 * virtual, so a derived window can record or replace them.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <QString>
#include <QStringList>

#include "main/cell_edit/cell_edit_controller.h"
#include "main/collection/collection_controller.h"
#include "main/directory/directory_controller.h"
#include "main/directory/expiry_controller.h"
#include "main/directory/search_controller.h"
#include "main/discovery/discovery_controller.h"
#include "main/handover/handover_controller.h"
#include "main/map/map_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/platform/file_chooser.h"
#include "main/platform/platform_services.h"
#include "main/port_checks/port_check_controller.h"
#include "main/ports/ports_controller.h"
#include "main/preferences/preferences_controller.h"
#include "main/records/records_controller.h"
#include "main/restore/restore_controller.h"
#include "main/servers/servers_controller.h"
#include "main/shell/status_controller.h"
#include "main/sites/sites_controller.h"
#include "main/table_import/table_import_controller.h"
#include "main/updates/updates_controller.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/work/checklist_controller.h"
#include "main/work/impact_controller.h"
#include "main/work/work_controller.h"
#include "operational/inventory_cache.h"

namespace pelvo {

// The C++ side of AppWindow, handed to it as its required property `app`:
// one typed constant pointer per window area (`app.servers`, `app.ports`, ...)
// and the calls that belong to no single area.
class AppWindowInterface : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the program and handed to the window")
    Q_PROPERTY(pelvo::NavigationController* navigation READ navigation CONSTANT)
    Q_PROPERTY(pelvo::StatusController* status READ status CONSTANT)
    Q_PROPERTY(pelvo::PreferencesController* preferences READ preferences CONSTANT)
    Q_PROPERTY(pelvo::ServersController* servers READ servers CONSTANT)
    Q_PROPERTY(pelvo::SitesController* sites READ sites CONSTANT)
    Q_PROPERTY(pelvo::CellEditController* cellEdit READ cellEdit CONSTANT)
    Q_PROPERTY(pelvo::PortsController* ports READ ports CONSTANT)
    Q_PROPERTY(pelvo::PortCheckController* portCheck READ portCheck CONSTANT)
    Q_PROPERTY(pelvo::RecordsController* records READ records CONSTANT)
    Q_PROPERTY(pelvo::MapController* map READ map CONSTANT)
    Q_PROPERTY(pelvo::DiscoveryController* discovery READ discovery CONSTANT)
    Q_PROPERTY(pelvo::CollectionController* collection READ collection CONSTANT)
    Q_PROPERTY(pelvo::TableImportController* tableImport READ tableImport CONSTANT)
    Q_PROPERTY(pelvo::HandoverController* handover READ handover CONSTANT)
    Q_PROPERTY(pelvo::RestoreController* restore READ restore CONSTANT)
    Q_PROPERTY(pelvo::FileChooserBridge* fileChooser READ fileChooser CONSTANT)
    Q_PROPERTY(pelvo::UpdatesController* updates READ updates CONSTANT)
    Q_PROPERTY(pelvo::WorkController* work READ work CONSTANT)
    Q_PROPERTY(pelvo::ChecklistController* checklist READ checklist CONSTANT)
    Q_PROPERTY(pelvo::ImpactController* impact READ impact CONSTANT)
    Q_PROPERTY(pelvo::DirectoryController* directory READ directory CONSTANT)
    Q_PROPERTY(pelvo::SearchController* search READ search CONSTANT)
    Q_PROPERTY(pelvo::ExpiryController* expiry READ expiry CONSTANT)

public:
    // Delegates to the protected constructor with the default factories, so the program and the
    // tests go through the same construction order. The temporary set of factories lives until
    // that constructor is done, which is long enough because nothing keeps a reference to it.
    explicit AppWindowInterface(QObject* parent = nullptr) : AppWindowInterface(parent, Makers{}) {}
    Q_DISABLE_COPY_MOVE(AppWindowInterface)

    [[nodiscard]] NavigationController* navigation() { return m_navigation; }
    // These getters return pointers that are set once during construction and not changed
    // afterwards. The CONSTANT properties depend on that: they have no change signal, so QML would
    // not notice a controller swapped in later. Callers borrow the pointer and must not delete it.
    [[nodiscard]] StatusController* status() { return m_status; }
    [[nodiscard]] PreferencesController* preferences() { return m_preferences; }
    [[nodiscard]] ServersController* servers() { return m_servers; }
    [[nodiscard]] SitesController* sites() { return m_sites; }
    [[nodiscard]] CellEditController* cellEdit() { return m_cellEdit; }
    [[nodiscard]] PortsController* ports() { return m_ports; }
    [[nodiscard]] PortCheckController* portCheck() { return m_portCheck; }
    [[nodiscard]] RecordsController* records() { return m_records; }
    [[nodiscard]] MapController* map() { return m_map; }
    [[nodiscard]] DiscoveryController* discovery() { return m_discovery; }
    [[nodiscard]] CollectionController* collection() { return m_collection; }
    [[nodiscard]] TableImportController* tableImport() { return m_tableImport; }
    [[nodiscard]] HandoverController* handover() { return m_handover; }
    [[nodiscard]] RestoreController* restore() { return m_restore; }
    [[nodiscard]] FileChooserBridge* fileChooser() { return m_fileChooser; }
    [[nodiscard]] UpdatesController* updates() { return m_updates; }
    [[nodiscard]] WorkController* work() { return m_work; }
    [[nodiscard]] ChecklistController* checklist() { return m_checklist; }
    [[nodiscard]] ImpactController* impact() { return m_impact; }
    [[nodiscard]] DirectoryController* directory() { return m_directory; }
    [[nodiscard]] SearchController* search() { return m_search; }
    [[nodiscard]] ExpiryController* expiry() { return m_expiry; }

    // The platform the window's own calls use (clipboard, browser, timers).
    void attachPlatform(PlatformServices services) { m_services = std::move(services); }
    // Refers to the member itself, so a reference taken before attachPlatform sees the new
    // services afterwards. Pointers copied out of it earlier do not follow the change.
    [[nodiscard]] const PlatformServices& platform() const { return m_services; }
    // The one inventory read the directory and the records page share.
    [[nodiscard]] InventoryCache& inventoryCache() { return m_inventory; }

    // Copies a row (row >= 0) or a column of a window table; see CopyTable.
    Q_INVOKABLE virtual void copyTableCells(int table, qint64 row, int column);
    Q_INVOKABLE virtual void copyText(const QString& text, const QString& label);
    // Sorts a generic grid (0 map businesses, 1 services, 2 domains, 3 work)
    // by one of its columns.
    Q_INVOKABLE virtual void sortTable(int table, int column, bool descending);
    Q_INVOKABLE virtual void openDocumentation(const QString& url);

protected:
    // Puts a text on the clipboard and confirms it for a moment.
    void copyToClipboard(const std::string& text, const QString& feedback);

    // The QML tests put recording controllers in place of the real ones.
    template <class T>
    using Make = std::function<T*(AppWindowInterface&)>;
    // One factory for each replaceable controller, with the real class as its default. A derived
    // test window changes the entries it wants and passes the set to the protected constructor;
    // the others keep their defaults. Status, cell editing, the map and the file chooser have no
    // entry here and are created directly. To make a further controller replaceable, add an entry
    // here and call it in the constructor's list.
    struct Makers {
        Make<ServersController> servers = [](AppWindowInterface& app) { return new ServersController(app); };
        Make<SitesController> sites = [](AppWindowInterface& app) { return new SitesController(app); };
        Make<PortsController> ports = [](AppWindowInterface& app) { return new PortsController(app); };
        Make<DirectoryController> directory = [](AppWindowInterface& app) { return new DirectoryController(app); };
        Make<SearchController> search = [](AppWindowInterface& app) { return new SearchController(app); };
        Make<ExpiryController> expiry = [](AppWindowInterface& app) { return new ExpiryController(app); };
        Make<HandoverController> handover = [](AppWindowInterface& app) { return new HandoverController(app); };
        Make<RestoreController> restore = [](AppWindowInterface& app) { return new RestoreController(app); };
        Make<PortCheckController> portCheck = [](AppWindowInterface& app) { return new PortCheckController(app); };
        Make<RecordsController> records = [](AppWindowInterface& app) { return new RecordsController(app); };
        Make<PreferencesController> preferences = [](AppWindowInterface& app) {
            return new PreferencesController(app);
        };
        Make<TableImportController> tableImport = [](AppWindowInterface& app) {
            return new TableImportController(app);
        };
        Make<NavigationController> navigation = [](AppWindowInterface& app) { return new NavigationController(app); };
        Make<UpdatesController> updates = [](AppWindowInterface& app) { return new UpdatesController(app); };
        Make<WorkController> work = [](AppWindowInterface& app) { return new WorkController(app); };
        Make<ChecklistController> checklist = [](AppWindowInterface& app) { return new ChecklistController(app); };
        Make<ImpactController> impact = [](AppWindowInterface& app) { return new ImpactController(app); };
        Make<CollectionController> collection = [](AppWindowInterface& app) {
            return new CollectionController(app);
        };
        Make<DiscoveryController> discovery = [](AppWindowInterface& app) { return new DiscoveryController(app); };
    };
    // Members are initialised in the order of their declarations below, and this list follows the
    // same order. A factory therefore receives a window that is only partly built: navigation is
    // made before status exists, while records comes last and finds the others set. A controller's
    // constructor may keep the reference, but must not use a getter whose member comes later.
    // Virtual calls made meanwhile reach this class and not a derived one.
    AppWindowInterface(QObject* parent, const Makers& make)
        : QObject(parent),
          m_navigation(make.navigation(*this)), m_status(new StatusController(this)),
          m_preferences(make.preferences(*this)), m_cellEdit(new CellEditController(*this)),
          m_map(new MapController(*this)), m_discovery(make.discovery(*this)),
          m_collection(make.collection(*this)), m_tableImport(make.tableImport(*this)),
          m_updates(make.updates(*this)), m_work(make.work(*this)), m_checklist(make.checklist(*this)),
          m_impact(make.impact(*this)),
          m_servers(make.servers(*this)), m_sites(make.sites(*this)), m_ports(make.ports(*this)),
          m_directory(make.directory(*this)), m_search(make.search(*this)), m_expiry(make.expiry(*this)),
          m_handover(make.handover(*this)), m_restore(make.restore(*this)),
          m_fileChooser(new FileChooserBridge(this)), m_portCheck(make.portCheck(*this)), m_records(make.records(*this))
    {
    }

private:
    // Declared ahead of the controllers, so it exists, though empty, when their constructors run.
    // On destruction the members go before the QObject base deletes its children, so a controller
    // that is a child of the window must not use the platform in its destructor.
    PlatformServices m_services;
    // Held by value and handed out by reference, so its users work on one shared cache. It has the
    // same lifetime limits as the services above.
    InventoryCache m_inventory;
    // The order from here on is the construction order. Moving a line changes which controllers
    // already exist when another one is built.
    NavigationController* m_navigation;
    StatusController* m_status;
    PreferencesController* m_preferences;
    CellEditController* m_cellEdit;
    MapController* m_map;
    DiscoveryController* m_discovery;
    CollectionController* m_collection;
    TableImportController* m_tableImport;
    UpdatesController* m_updates;
    WorkController* m_work;
    ChecklistController* m_checklist;
    ImpactController* m_impact;
    ServersController* m_servers;
    SitesController* m_sites;
    PortsController* m_ports;
    DirectoryController* m_directory;
    SearchController* m_search;
    ExpiryController* m_expiry;
    HandoverController* m_handover;
    RestoreController* m_restore;
    FileChooserBridge* m_fileChooser;
    PortCheckController* m_portCheck;
    RecordsController* m_records;
};

}  // namespace pelvo
