import QtQuick
import QtQuick.Layouts
import Pelvo

// The servers page: title, toolbar, search field and the server table with
// its header, rows and empty state. It keeps no list state: everything it
// shows comes from the window and every action ends in a window callback or
// property. It is narrower by the editor's width while the editor is open.
Item {
    id: root

    required property AppWindowInterface app
    // Set by the window's page slot; the page does not use it.
    property WindowShell shell: null

    readonly property ServersController servers: app.servers
    readonly property real pageWidth: width - (servers.serverEditorOpen ? 444 : 0)
    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real rowHeight: Theme.tableRowHeight
    // A page too narrow for the check box beside the two buttons (the editor
    // open in a small window, or large text) gives it a line of its own
    // under them; the search field and the table move down by that line.
    readonly property bool autoFitBelow: importButton.implicitWidth + fitButton.implicitWidth + autoFit.implicitWidth + 16
                                         > pageWidth
    readonly property real toolbarShift: autoFitBelow ? 44 : 0
    // The tag filter popup (a TagFilterPopup) on screen, if any. Its type is
    // read the first time it opens.
    property var openTagPopup: null

    function openTagFilter() {
        closeTagFilter()
        openTagPopup = Qt.createComponent("TagFilterPopup.qml").createObject(page, { app: root.app })
        openTagPopup.chosen.connect(root.closeTagFilter)
        openTagPopup.open()
    }

    function closeTagFilter() {
        const shown = openTagPopup
        openTagPopup = null
        if (shown)
            shown.close()
    }

    Item {
        id: page
        objectName: "page"
        width: root.pageWidth
        height: root.height

        PageTitle {
            objectName: "title"
            x: 0
            y: 0
            text: root.servers.serverPageTitle
            fontSize: Theme.pageTitleFontSize(root.app.preferences.fontSizeStep)
        }

        ThemedButton {
            objectName: "newServerButton"
            x: 0
            y: 40
            width: 126
            height: 32
            text: "New server"
            primary: true
            fitToText: true
            onClicked: root.servers.newServer()
        }

        ThemedButton {
            objectName: "tagFilterButton"
            x: 134
            y: 40
            width: 160
            height: 32
            text: root.servers.serverTagFilterCaption
            flat: true
            fitToText: true
            onClicked: root.openTagFilter()
        }

        ThemedButton {
            objectName: "hiddenToggleButton"
            x: page.width - 132
            y: -4
            width: 132
            height: 32
            text: root.servers.serverHiddenToggleCaption
            onClicked: root.servers.setShowHiddenServers(!root.servers.showHiddenServers)
        }

        RowLayout {
            objectName: "actionRow"
            x: 0
            y: 82
            width: page.width
            height: 36
            spacing: 8

            ThemedButton {
                id: importButton
                objectName: "importButton"
                text: "Import servers"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: root.app.tableImport.openServerImport()
            }
            ThemedButton {
                id: fitButton
                objectName: "fitColumnsButton"
                text: "Fit columns"
                flat: true
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: root.servers.fitServerColumns()
            }
            // The check box's place in the row, empty while it is below.
            Item {
                objectName: "autoFitPlace"
                Layout.preferredWidth: root.autoFitBelow ? 0 : autoFit.implicitWidth
                Layout.preferredHeight: 36
            }
            Item {
                objectName: "actionRowSpacer"
                Layout.fillWidth: true
                Layout.preferredWidth: 0
            }
        }
        BoundCheckBox {
            id: autoFit
            objectName: "autoFitCheckBox"
            source: root.app.preferences.fitColumnsOnOpen
            x: root.autoFitBelow ? 0 : fitButton.x + fitButton.width + 8
            y: root.autoFitBelow ? 126 : 82
            width: Math.min(implicitWidth, page.width)
            height: Math.max(36, implicitHeight)
            text: "Auto-fit on open"
            onChangeRequested: on => root.servers.autoFitServerColumns(on)
        }

        LineEdit {
            objectName: "searchField"
            x: 0
            y: 126 + root.toolbarShift
            width: page.width
            height: 32
            placeholderText: "Search every field"
            accessibleLabel: "Search servers"
            text: root.servers.serverSearchText
            onEdited: value => root.servers.searchServers(value)
        }

        Rectangle {
            id: tableCard
            objectName: "tableCard"
            x: 0
            y: 162 + root.toolbarShift
            width: page.width
            height: page.height - 162 - root.toolbarShift
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.strongBorder

            Item {
                objectName: "headerStrip"
                x: 1
                y: 1
                width: page.width - 2
                height: 35
                clip: true

                ServerTableHeader {
                    objectName: "header"
                    x: root.servers.serverTableScroll
                    y: 0.5
                    viewLeft: -x
                    viewWidth: parent.width
                    columnWidths: root.servers.serverColumnWidths
                    customColumns: root.servers.serverCustomColumnCaptions
                    columnsWidth: root.servers.serverColumnsWidth
                    tableWidth: root.servers.serverTableWidth
                    currentSort: root.servers.serverSort
                    headerFontSize: root.baseFontSize
                    onSortRequested: sort => root.servers.sortServers(sort)
                    onResizeColumn: (column, width) => root.servers.resizeServerColumn(column, width)
                    onCopyColumnRequested: column => root.app.copyTableCells(Tables.Servers, -1, column)
                    onColumnFocused: (left, width) => tableBody.reveal(left, width)
                }
            }

            ServerTableBody {
                id: tableBody
                objectName: "tableScrollArea"
                x: 1
                y: 36
                width: page.width - 2
                height: page.height - 199 - root.toolbarShift
                app: root.app
                customColumns: root.servers.serverCustomColumnCaptions
                rowHeight: root.rowHeight
                cellFontSize: root.baseFontSize
                onEditServer: serverId => root.servers.editServer(serverId)
            }

            PartLoader {
                objectName: "emptyState"
                wanted: root.servers.serverRows.count === 0
                x: 40
                y: 130
                width: page.width - 80
                sourceComponent: PlainText {
                    objectName: "emptyStateText"
                    width: page.width - 80
                    text: root.servers.serverEmptyText
                    font.pixelSize: root.baseFontSize
                    color: Theme.secondaryText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
