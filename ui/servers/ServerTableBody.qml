import QtQuick
import Pelvo

// The scrolling body of the server table: one row per server, sideways at
// the window's `serverTableScroll`.
TableBody {
    id: root

    required property AppWindowInterface app
    property var customColumns: []
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize

    // "Edit" on a row; the page opens the editor.
    signal editServer(int serverId)

    readonly property ServersController servers: app.servers

    model: servers.serverRows
    tableWidth: servers.serverTableWidth
    onScrollOffsetEdited: offset => root.servers.serverTableScroll = offset
    // Followed by hand, not bound: the body writes the value back while
    // applying it (an offset beyond the table comes back clamped).
    Component.onCompleted: scrollOffset = servers.serverTableScroll
    Connections {
        target: root.servers
        function onServerTableScrollChanged() { root.scrollOffset = root.servers.serverTableScroll }
    }
    accessibleName: "Servers"
    // The right edge of each cell: the six fixed columns (the ports slot 2
    // has no cell), then the custom ones.
    dividers: {
        const widths = servers.serverColumnWidths
        const slots = [0, 1, 3, 4, 5, 6]
        for (let k = 0; k < customColumns.length; ++k)
            slots.push(7 + k)
        const out = []
        let x = 0
        for (const slot of slots) {
            const w = widths[slot]
            x += w === undefined ? 0 : w
            out.push(x - 1)
        }
        return out
    }

    delegate: ServerTableRow {
        viewLeft: root.rows.contentX
        viewWidth: root.rows.width
        onCellFocused: (left, width) => root.reveal(left, width)
        columnWidths: root.servers.serverColumnWidths
        customColumns: root.customColumns
        columnsWidth: root.servers.serverColumnsWidth
        tableWidth: root.servers.serverTableWidth
        rowHeight: root.rowHeight
        cellFontSize: root.cellFontSize
        showHidden: root.servers.showHiddenServers
        nameTooltips: root.app.preferences.showCellTooltips
        onCopyCell: (text, label) => root.app.copyText(text, label)
        onCopyRow: root.app.copyTableCells(Tables.Servers, rowId, -1)
        onEditCell: (serverId, column, value) => root.servers.editServerCell(serverId, column, value)
        onEditRow: root.editServer(rowId)
        onHideRow: root.servers.hideServerId = rowId
        onRestoreRow: root.servers.restoreServer(rowId)
    }
}
