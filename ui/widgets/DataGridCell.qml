import QtQuick
import Pelvo

// One value of a grid row: one line of plain text, or in the grid's link
// column a clickable cell that reports `linkClicked` with the record id.
// The lines between columns are the grid's (DataGrid's column lines).
Item {
    id: cell

    property var row: null
    property var grid: null
    property int columnIndex: 0
    property string text: ""

    readonly property real cellWidth: grid !== null && row !== null ? grid.columnWidth(columnIndex) : 0
    readonly property bool columnShown: cellWidth > 0
    readonly property bool isLink: grid !== null && Math.abs(columnIndex - grid.linkColumn) < 0.000001
    readonly property real rowHeight: grid !== null ? grid.rowHeight : 40

    function activateLink() {
        if (grid !== null && row !== null)
            grid.linkClicked(row.rowId, columnIndex)
    }

    x: grid !== null ? grid.columnX(columnIndex) : 0
    width: cellWidth
    height: rowHeight
    visible: columnShown

    // One loader for either look, both made once by the grid: the link
    // column's cells are few, and an idle loader or a component of its own
    // in every cell costs memory on every shown row. A hidden column's
    // cells make nothing until it shows. The look finds this cell as its
    // loader's parent.
    PartLoader {
        objectName: cell.isLink ? "linkCell" : "textCell"
        wanted: cell.columnShown && cell.grid !== null
        part: cell.grid === null ? null : cell.isLink ? cell.grid.linkCellLook : cell.grid.textCellLook
    }
}
