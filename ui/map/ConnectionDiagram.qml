import QtQuick
import QtQuick.Layouts
import Pelvo

// The connection diagram of the asset map: the row of view actions (while
// "More options" is on and there is something to act on), the overview bar
// with its paging, and the connection columns with their cards and links.
// It keeps no state of its own: the map controller and the page state
// (`app.map.pageState`) hold it.
Item {
    id: root

    required property AppWindowInterface app
    required property WindowShell shell
    readonly property MapController map: app.map
    readonly property MapPageState pageState: app.map.pageState

    anchors.fill: parent
    // The least the rows below need, so the page never gives the diagram
    // less and the columns never run over what follows it.
    implicitHeight: (viewActionsSlot.visible ? 36 + 10 : 0) + 36 + 10 + 116

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        PartLoader {
            id: viewActionsSlot
            objectName: "viewActionsSlot"
            wanted: root.pageState.moreOptionsOpen
                    && (root.pageState.selectedMapKey !== "" || root.map.mapHiddenCount > 0
                        || root.map.mapFocusKey !== "" || root.map.mapRestoreLabels.length > 0)
            Layout.fillWidth: true
            Layout.minimumHeight: 36
            Layout.maximumHeight: 36
            sourceComponent: DiagramViewActions {
                map: root.map
                pageState: root.pageState
            }
        }

        DiagramOverviewBar {
            objectName: "connectionsOverview"
            map: root.map
            Layout.fillWidth: true
            Layout.minimumHeight: 36
            Layout.maximumHeight: 36
        }

        DiagramColumnsView {
            objectName: "connectionColumnsView"
            map: root.map
            pageState: root.pageState
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 116
        }
    }
}
