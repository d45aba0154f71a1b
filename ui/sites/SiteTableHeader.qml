import QtQuick
import Pelvo

// The column header row of the bookmark table: six columns whose width slot,
// resize and copy numbers are their position, then ACTIONS; no filler.
TableHeaderRow {
    columns: [
        { caption: "NAME", slot: 0, copy: 0 },
        { caption: "URL", slot: 1, copy: 1 },
        { caption: "ENVIRONMENT", slot: 2, copy: 2 },
        { caption: "STATUS", slot: 3, copy: 3 },
        { caption: "PURPOSE", slot: 4, copy: 4 },
        { caption: "TAGS", slot: 5, copy: 5 }
    ]
}
