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
        { caption: "NAME", slot: 0, copy: 0 },
        { caption: "IP ADDRESS", slot: 1, copy: 1 },
        { caption: "ENVIRONMENT", slot: 3, copy: 2 },
        { caption: "STATUS", slot: 4, copy: 3 },
        { caption: "PURPOSE", slot: 5, copy: 4 },
        { caption: "TAGS", slot: 6, copy: 5 }
    ]

    columns: fixedColumns.concat(customColumns.map((name, k) => ({ caption: name, slot: 7 + k, copy: 6 + k })))
    showFiller: true
}
