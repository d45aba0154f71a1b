import QtQuick
import QtQuick.Controls as Controls
import Pelvo

// The scrolling body of the server table: one row per server. Its
// horizontal offset is the window's server-table-scroll (0 or less, the
// header's x), so the header and the rows move sideways together and the
// offset outlives the page; the vertical offset starts at the top.
ListView {
    id: root

    required property AppWindowInterface app
    property var customColumns: []
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize

    // "Edit" on a row; the page opens the editor.
    signal editServer(int serverId)

    readonly property var servers: app.servers

    function applyWindowOffset() {
        const reach = Math.max(0, contentWidth - width)
        const x = Math.min(Math.max(-servers.serverTableScroll, 0), reach)
        if (contentX !== x)
            contentX = x
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.AutoFlickIfNeeded
    contentWidth: Math.max(width, servers.serverTableWidth)
    model: servers.serverRows

    Accessible.role: Accessible.List
    Accessible.name: "Servers"

    Component.onCompleted: applyWindowOffset()
    onContentXChanged: {
        if (-contentX !== servers.serverTableScroll)
            servers.serverTableScroll = -contentX
    }
    onContentWidthChanged: applyWindowOffset()
    onWidthChanged: applyWindowOffset()
    Connections {
        target: root.servers
        function onServerTableScrollChanged() { root.applyWindowOffset() }
    }

    Controls.ScrollBar.vertical: Controls.ScrollBar { policy: Controls.ScrollBar.AsNeeded }
    Controls.ScrollBar.horizontal: Controls.ScrollBar { policy: Controls.ScrollBar.AsNeeded }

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
