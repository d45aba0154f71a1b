import QtQuick
import Pelvo

// The scrolling body of the server table: one row per server. Its
// horizontal offset is the window's `serverTableScroll` (0 or less, the
// header's x), so the header and the rows move sideways together and the
// offset outlives the page; the vertical offset starts at the top.
Item {
    id: root

    required property AppWindowInterface app
    property var customColumns: []
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize
    readonly property alias rows: rows

    // "Edit" on a row; the page opens the editor.
    signal editServer(int serverId)

    readonly property ServersController servers: app.servers

    function applyWindowOffset() {
        const reach = Math.max(0, rows.contentWidth - rows.width)
        const x = Math.min(Math.max(-servers.serverTableScroll, 0), reach)
        if (rows.contentX !== x)
            rows.contentX = x
    }

    clip: true

    ListView {
        id: rows
        objectName: "rows"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        boundsMovement: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        contentWidth: Math.max(width, root.servers.serverTableWidth)
        model: root.servers.serverRows

        Accessible.role: Accessible.List
        Accessible.name: "Servers"

        Component.onCompleted: root.applyWindowOffset()
        onContentXChanged: {
            if (-contentX !== root.servers.serverTableScroll)
                root.servers.serverTableScroll = -contentX
        }
        onContentWidthChanged: root.applyWindowOffset()
        onWidthChanged: root.applyWindowOffset()

        delegate: ServerTableRow {
            columnWidths: root.servers.serverColumnWidths
            customColumns: root.customColumns
            columnsWidth: root.servers.serverColumnsWidth
            tableWidth: root.servers.serverTableWidth
            rowHeight: root.rowHeight
            cellFontSize: root.cellFontSize
            showHidden: root.servers.showHiddenServers
            nameTooltips: root.app.preferences.showCellTooltips
            onCopyCell: (text, label) => root.app.copyText(text, label)
            onCopyRow: root.app.copyTableCells(5, rowId, -1)
            onEditCell: (serverId, column, value) => root.servers.editServerCell(serverId, column, value)
            onEditRow: root.editServer(rowId)
            onHideRow: root.servers.hideServerId = rowId
            onRestoreRow: root.servers.restoreServer(rowId)
        }
    }

    Connections {
        target: root.servers
        function onServerTableScrollChanged() { root.applyWindowOffset() }
    }

    // The shared overlay bars, shown only while the rows exceed the view.
    GridScrollBar {
        id: verticalBar
        objectName: "verticalBar"
        vertical: true
        flickable: rows
        otherShown: horizontalBar.shown
    }
    GridScrollBar {
        id: horizontalBar
        objectName: "horizontalBar"
        vertical: false
        flickable: rows
        otherShown: verticalBar.shown
    }
}
