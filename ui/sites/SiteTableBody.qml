import QtQuick
import Pelvo

// The scrolling body of the bookmark table: one row per bookmark, sideways
// at the window's `siteTableScroll`.
TableBody {
    id: root

    required property AppWindowInterface app
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize

    // "Edit" on a row; the page opens the editor.
    signal editSite(int siteId)

    readonly property SitesController sites: app.sites

    model: sites.siteRows
    tableWidth: sites.siteTableWidth
    onScrollOffsetEdited: offset => root.sites.siteTableScroll = offset
    accessibleName: "Web bookmarks"
    // The right edge of each of the six cells.
    dividers: {
        const widths = sites.siteColumnWidths
        const out = []
        let x = 0
        for (let slot = 0; slot < 6; ++slot) {
            const w = widths[slot]
            x += w === undefined ? 0 : w
            out.push(x - 1)
        }
        return out
    }
    // Followed by hand, not bound: the body writes the value back while
    // applying it (an offset beyond the table comes back clamped).
    Component.onCompleted: scrollOffset = sites.siteTableScroll
    Connections {
        target: root.sites
        function onSiteTableScrollChanged() { root.scrollOffset = root.sites.siteTableScroll }
    }

    delegate: SiteTableRow {
        viewLeft: root.rows.contentX
        viewWidth: root.rows.width
        onCellFocused: (left, width) => root.reveal(left, width)
        columnWidths: root.sites.siteColumnWidths
        tableWidth: root.sites.siteTableWidth
        rowHeight: root.rowHeight
        cellFontSize: root.cellFontSize
        showHidden: root.sites.showHiddenSites
        nameTooltips: root.app.preferences.showCellTooltips
        onCopyCell: (text, label) => root.app.copyText(text, label)
        onCopyRow: root.app.copyTableCells(Tables.Sites, rowId, -1)
        onEditCell: (siteId, column, value) => root.sites.editSiteCell(siteId, column, value)
        onEditRow: root.editSite(rowId)
        onHideRow: root.sites.hideSiteId = rowId
        onRestoreRow: root.sites.restoreSite(rowId)
    }
}
