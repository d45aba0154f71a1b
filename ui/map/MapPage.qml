import QtQuick
import QtQuick.Layouts
import Pelvo

// The map page: a heading row and a column of parts, each made while its
// condition holds and dropped when it ends. In the businesses view: the
// business search, the hidden-businesses switch and the business list with
// its editor. In the asset map view: the resource search, the links row, the
// connection diagram, the relationships row, the link editor and the list of
// relationships. The view's message line closes the column.
//
// Everything shown is the map area's (`app.map`); what the page keeps of its
// own while it is open lives in `app.map.pageState`, which it starts afresh.
Item {
    id: page

    required property AppWindowInterface app
    required property WindowShell shell
    property bool businessesView: false

    readonly property MapController map: app.map
    readonly property MapPageState pageState: app.map.pageState
    readonly property string message: businessesView ? map.businessMessage : map.mapStatusMessage

    Component.onCompleted: pageState.reset()

    // A business chosen anywhere (the list, a save, the map) opens the editor.
    Connections {
        target: page.map
        function onSelectedBusinessIdChanged() {
            if (page.map.selectedBusinessId !== 0)
                page.map.businessDetailsOpen = true
        }
    }

    // The parts keep their heights and the diagram its least; when they need
    // more than the page has (a small window, a large text size), the page
    // scrolls rather than draw one part over another.
    ScrollArea {
        id: pageScroll
        objectName: "pageScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)

        ColumnLayout {
            id: column
            objectName: "pageColumn"
            width: pageScroll.width
            height: pageScroll.contentHeight
            spacing: 10

            RowLayout {
                id: headerRow
                objectName: "headerRow"
                spacing: 8
                Layout.fillWidth: true
                Layout.minimumHeight: 40
                Layout.maximumHeight: 40

                PageTitle {
                    objectName: "pageTitle"
                    text: page.businessesView ? "Businesses" : "Asset map"
                    fontSize: Theme.baseFontSize + 10
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    Layout.preferredWidth: implicitWidth
                    Layout.fillWidth: page.businessesView
                    Layout.preferredHeight: 40
                }
                PartLoader {
                    objectName: "newBusinessSlot"
                    wanted: page.businessesView
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: 28
                    Layout.preferredHeight: 40
                    sourceComponent: MapNewBusinessButton { map: page.map }
                }
                PartLoader {
                    objectName: "businessFilterSlot"
                    wanted: !page.businessesView
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    Layout.preferredHeight: 40
                    sourceComponent: MapBusinessFilter { map: page.map }
                }
                ThemedButton {
                    objectName: "refreshButton"
                    text: "Refresh"
                    flat: true
                    fitToText: true
                    Layout.preferredHeight: 40
                    onClicked: page.map.reloadMap()
                }
            }

            // The businesses view.
            PartLoader {
                objectName: "businessSearchSlot"
                wanted: page.businessesView
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36
                Layout.maximumHeight: 36
                sourceComponent: MapBusinessSearch { map: page.map }
            }
            PartLoader {
                objectName: "hiddenBusinessesSlot"
                wanted: page.businessesView
                Layout.fillWidth: true
                Layout.minimumHeight: 18
                Layout.preferredHeight: Math.max(implicitHeight, 18)
                sourceComponent: MapHiddenBusinessesToggle { map: page.map }
            }
            PartLoader {
                objectName: "businessDetailsSlot"
                wanted: page.businessesView
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: BusinessDetailsPanel { app: page.app }
            }

            // The asset map view.
            PartLoader {
                objectName: "resourceSearchSlot"
                wanted: !page.businessesView
                Layout.fillWidth: true
                Layout.minimumHeight: Math.max(36, implicitHeight)
                Layout.maximumHeight: Math.max(36, implicitHeight)
                sourceComponent: WorkspaceResourceSearch { map: page.map }
            }
            PartLoader {
                objectName: "resourceLinksSlot"
                wanted: !page.businessesView && page.pageState.moreOptionsOpen
                Layout.fillWidth: true
                Layout.minimumHeight: Math.max(36, implicitHeight)
                Layout.maximumHeight: Math.max(36, implicitHeight)
                sourceComponent: ResourceLinksList { map: page.map; contentWidth: page.width }
            }
            PartLoader {
                objectName: "diagramSlot"
                wanted: !page.businessesView
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: Math.max(116, implicitHeight)
                sourceComponent: Item {
                    implicitHeight: diagramHost.implicitHeight
                    HostSlot {
                        id: diagramHost
                        objectName: "connectionDiagramSlot"
                        anchors.fill: parent
                        app: page.app
                        shell: page.shell
                        path: "map/ConnectionDiagram.qml"
                        feature: "The connection diagram"
                        showsNotice: true
                        condition: true
                    }
                }
            }
            PartLoader {
                objectName: "relationshipsRowSlot"
                wanted: !page.businessesView
                Layout.fillWidth: true
                Layout.minimumHeight: Math.max(40, implicitHeight)
                Layout.maximumHeight: Math.max(40, implicitHeight)
                sourceComponent: RelationshipsHeaderRow { app: page.app }
            }
            PartLoader {
                objectName: "relationshipEditorSlot"
                wanted: !page.businessesView && page.pageState.linkEditorOpen
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                Layout.minimumHeight: implicitHeight
                sourceComponent: RelationshipEditor { map: page.map }
            }
            PartLoader {
                objectName: "relationshipDetailsSlot"
                wanted: !page.businessesView && page.pageState.linkEditorOpen
                Layout.fillWidth: true
                Layout.minimumHeight: Math.max(36, implicitHeight)
                Layout.maximumHeight: Math.max(36, implicitHeight)
                sourceComponent: RelationshipEditorDetails { map: page.map }
            }
            PartLoader {
                objectName: "relationshipListSlot"
                wanted: !page.businessesView && page.pageState.relationshipsOpen
                Layout.fillWidth: true
                Layout.minimumWidth: 50
                Layout.minimumHeight: 94
                Layout.maximumHeight: 94
                sourceComponent: RelationshipList { map: page.map }
            }

            // Both views, each with its own line: the map's hint and link
            // messages belong to the asset map, the business actions' to
            // the businesses view.
            PartLoader {
                objectName: "mapMessageSlot"
                wanted: page.message !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                sourceComponent: MapMessageNote { text: page.message; width: column.width }
            }
        }
    }
}
