import QtQuick
import Pelvo

// The column header row of the bookmark table: six columns whose width slot,
// resize and copy numbers are their position, then ACTIONS; no filler.
TableHeaderRow {
    columns: [
        { caption: TableRules.siteCaption(0), slot: 0, copy: 0 },
        { caption: TableRules.siteCaption(1), slot: 1, copy: 1 },
        { caption: TableRules.siteCaption(2), slot: 2, copy: 2 },
        { caption: TableRules.siteCaption(3), slot: 3, copy: 3 },
        { caption: TableRules.siteCaption(4), slot: 4, copy: 4 },
        { caption: TableRules.siteCaption(5), slot: 5, copy: 5 }
    ]
}
