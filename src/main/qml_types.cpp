#include "main/qml_types.h"

#include <QQmlEngine>

#include "main/ports/port_actions.h"
#include "main/servers/server_list_logic.h"
#include "main/servers/table_rules.h"
#include "main/shell/window_shell.h"
#include "main/widgets/grid_math.h"
#include "main/window/app_window.h"

namespace pelvo {

namespace {

constexpr const char* kUri = "Pelvo";
constexpr const char* kOwned = "created by the program and handed to the window";

template <class... T>
void register_uncreatable()
{
    (qmlRegisterUncreatableType<T>(kUri, 1, 0, T::staticMetaObject.className() + sizeof("pelvo::") - 1, kOwned), ...);
}

}  // namespace

void register_qml_types()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The window interface: the root, its areas, structured values and lists.
    register_uncreatable<AppWindowInterface, NavigationArea, StatusArea, PreferencesArea, ServersArea, SitesArea,
                         CellEditArea, PortsArea, PortCheckArea, RecordsArea, MapArea, DiscoveryArea, CollectionArea,
                         TableImportArea, HandoverArea, RestoreArea, UpdatesArea, WorkArea, DirectoryArea,
                         ResponsibilityForm, RecordForm, RowListModelBase>();
    // The window's own behaviour, created by AppWindow.qml.
    qmlRegisterType<WindowShell>(kUri, 1, 0, "WindowShell");
    // The ports dialog's row actions.
    qmlRegisterType<PortActions>(kUri, 1, 0, "PortActions");
    // The servers page's behaviour and the table rules.
    qmlRegisterType<ServerListLogic>(kUri, 1, 0, "ServerListLogic");
    qmlRegisterSingletonType<TableRules>(kUri, 1, 0, "TableRules",
                                         [](QQmlEngine*, QJSEngine*) -> QObject* { return new TableRules; });
    // Shared widgets: the grid's arithmetic.
    qmlRegisterSingletonType<widgets::GridMath>(kUri, 1, 0, "GridMath",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* { return new widgets::GridMath; });
}

}  // namespace pelvo
