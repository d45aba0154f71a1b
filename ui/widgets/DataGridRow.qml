import QtQuick
import Pelvo

// One record of a DataGrid: its cells at the columns' widths, then the row
// action and "Copy row" buttons. Every callback carries the record id.
Rectangle {
    id: gridRow

    required property int index
    required property var model
    property var grid: null

    // A list-model row (roles rowId, cells) or an array element { id, cells }.
    readonly property var record: model.modelData !== undefined && model.modelData !== null ? model.modelData : model
    readonly property real rowId: record.rowId !== undefined ? record.rowId : record.id !== undefined ? record.id : 0
    readonly property var cells: record.cells ? record.cells : []
    readonly property int cellCount: cells.length > 1048576 ? 0 : cells.length
    readonly property string firstCell: cellCount > 0 && cells[0] !== undefined && cells[0] !== null
                                        ? String(cells[0]) : ""
    readonly property real rowHeight: grid !== null ? grid.rowHeight : 40
    readonly property real actionsX: grid !== null ? grid.columnX(cellCount) : 0
    readonly property bool selected: grid !== null && Math.abs(rowId - grid.selectedRowId) < 0.000001

    width: grid !== null ? grid.contentWidth : 0
    height: rowHeight
    color: selected ? Theme.strongTintedSurface : ((index % 2 + 2) % 2 === 0 ? Theme.cardSurface : Theme.windowBackground)

    Accessible.role: Accessible.Row
    Accessible.name: firstCell

    // A row the list keeps for reuse is out of sight but would still be
    // read out with its buttons: hidden until the list shows it again.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Repeater {
        model: gridRow.cellCount
        DataGridCell {
            required property int index
            row: gridRow
            grid: gridRow.grid
            columnIndex: index
            text: gridRow.cells[index] === undefined || gridRow.cells[index] === null ? "" : String(gridRow.cells[index])
        }
    }

    Item {
        objectName: "actions"
        x: gridRow.actionsX
        width: 162
        height: gridRow.rowHeight

        // Drawn buttons: every shown row has two, and a QML button costs
        // several times their memory.
        RowButton {
            objectName: "rowActionButton"
            x: 6
            y: (gridRow.rowHeight - 30) / 2
            width: 62
            height: 30
            text: gridRow.grid !== null ? gridRow.grid.rowActionLabel : ""
            accessibleLabel: text + " " + gridRow.firstCell
            onClicked: {
                if (gridRow.grid !== null)
                    gridRow.grid.rowAction(gridRow.rowId)
            }
        }

        RowButton {
            objectName: "copyRowButton"
            x: 72
            y: (gridRow.rowHeight - 30) / 2
            width: 86
            height: 30
            text: "Copy row"
            flat: true
            accessibleLabel: "Copy row " + gridRow.firstCell
            onClicked: {
                if (gridRow.grid !== null)
                    gridRow.grid.copyCells(gridRow.grid.tableId, gridRow.rowId, -1)
            }
        }
    }

    Rectangle {
        objectName: "bottomSeparator"
        y: gridRow.rowHeight - 1
        width: gridRow.width
        height: 1
        color: Theme.separatorColour
    }
}
