import QtQuick
import Pelvo

// The column header row of the server table: the six fixed columns, one per
// custom column, ACTIONS and a filler up to the table width. Width slot 2
// (ports) has no column here; custom column k has width slot 7 + k and copy
// number 6 + k.
TableHeaderRow {
    id: root

    property var customColumns: []

    readonly property var fixedColumns: [
        { caption: TableRules.serverCaption(0), slot: 0, copy: 0 },
        { caption: TableRules.serverCaption(1), slot: 1, copy: 1 },
        { caption: TableRules.serverCaption(3), slot: 3, copy: 2 },
        { caption: TableRules.serverCaption(4), slot: 4, copy: 3 },
        { caption: TableRules.serverCaption(5), slot: 5, copy: 4 },
        { caption: TableRules.serverCaption(6), slot: 6, copy: 5 }
    ]

    columns: fixedColumns.concat(customColumns.map((name, k) => ({ caption: name, slot: 7 + k, copy: 6 + k })))
    showFiller: true
}
