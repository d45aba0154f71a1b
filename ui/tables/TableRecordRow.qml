import QtQuick
import Pelvo

// One record of a record table: its cells, the 188 px actions area (Edit and
// Hide, or Restore in the hidden list, and Copy row) and, where the table
// asks for it, a filler up to the table width. Cells copy and ask for the
// cell editor with the record's id; the buttons raise the row's requests.
Rectangle {
    id: root

    property int rowId: 0
    // [{ slot, label, value, copyOnClick }] in display order; the slot is the
    // width slot and the column number the cell editor gets.
    property var cells: []
    property var columnWidths: []
    property real tableWidth: 0
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize - 2
    property bool showHidden: false
    // Whether the Name cell (slot 0) offers its full text; the others always do.
    property bool nameTooltips: true
    property bool showFiller: false
    property real columnsWidth: 0

    signal copyCell(string text, string label)
    signal copyRow()
    signal editCell(int recordId, int column, string value)
    signal editRow()
    signal hideRow()
    signal restoreRow()
    // A cell took the focus: where it lies in the row, for the table to
    // bring it into view.
    signal cellFocused(real left, real width)

    // The part of the row the table shows, in row coordinates. Cells that
    // start right of it are not made: a wide table shows a few of its
    // columns, and every cell costs start-up time and memory. By default the
    // row makes every cell.
    property real viewLeft: 0
    property real viewWidth: Infinity

    readonly property real buttonY: (rowHeight - 28) / 2
    // The cell under the pointer, if any.
    property RecordGridBody hoveredCell: null

    // The cell at a point of the row, or null (the actions, the filler).
    function cellAt(position: point): RecordGridBody {
        return cellItems.cellAt(position)
    }

    // The cell with the keyboard focus, or null.
    function focusedCell(): RecordGridBody {
        return cellItems.focusedCell()
    }

    width: tableWidth
    height: rowHeight
    color: Theme.cardSurface

    // A row the list keeps for reuse is out of sight but would still be
    // read out with its cells: hidden until the list shows it again.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    // Keys its focused cell passes on: Space copies it, Return asks to edit
    // it. One handler for the row instead of one in every cell.
    Keys.onPressed: event => {
        const cell = root.focusedCell()
        if (cell !== null && event.key === Qt.Key_Space) {
            event.accepted = true
            cell.copy()
        } else if (cell !== null && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.edit()
        } else {
            event.accepted = false
        }
    }

    function followPointer() {
        const at = Qt.point(pointer.mouseX, pointer.mouseY)
        const cell = pointer.containsMouse ? cellAt(at) : null
        if (cell !== null)
            cell.pointer = Qt.point(at.x - cell.x, at.y - cell.y)
        // Set by hand rather than bound in every cell: only two cells change.
        if (hoveredCell !== cell) {
            if (hoveredCell !== null)
                hoveredCell.hovered = false
            hoveredCell = cell
            if (cell !== null)
                cell.hovered = true
        }
    }

    // One pointer area for all the cells: they stay single items and the
    // row tells the one under the pointer. A click copies a copy-on-click
    // cell, a double click asks to edit any cell.
    MouseArea {
        id: pointer
        objectName: "pointer"
        width: actions.x
        height: root.rowHeight
        hoverEnabled: true
        onPositionChanged: root.followPointer()
        onContainsMouseChanged: root.followPointer()
        onClicked: mouse => {
            const cell = root.cellAt(Qt.point(mouse.x, mouse.y))
            if (cell !== null && cell.copyOnClick)
                cell.copy()
        }
        onDoubleClicked: mouse => {
            const cell = root.cellAt(Qt.point(mouse.x, mouse.y))
            if (cell !== null)
                cell.edit()
        }
    }

    Rectangle {
        objectName: "divider"
        y: root.rowHeight - 1
        width: root.tableWidth
        height: 1
        color: Theme.separatorColour
    }

    // The cells; they keep to the view and take the focus one by one.
    TableCells {
        id: cellItems
        objectName: "cells"
        cells: root.cells
        columnWidths: root.columnWidths
        rowId: root.rowId
        rowHeight: root.rowHeight
        fontSize: root.cellFontSize
        textColour: Theme.mainText
        nameTooltips: root.nameTooltips
        viewLeft: root.viewLeft
        viewWidth: root.viewWidth
        onCopyCell: (text, label) => root.copyCell(text, label)
        onEditCell: (id, column, value) => root.editCell(id, column, value)
        onCellFocused: (left, width) => root.cellFocused(left, width)
        // Read from its file the first time a cell wants it: most starts
        // never need it.
        onDecorationWanted: cell => {
            const decoration = Qt.createComponent(Qt.resolvedUrl("CellDecoration.qml"))
            cell.decorationItem = decoration.createObject(cell, { cell: cell }) as Item
        }
    }

    Item {
        id: actions
        objectName: "actions"
        x: cellItems.cellsWidth
        width: 188
        height: root.rowHeight

        // Edit, or Restore in the hidden list: one button that changes.
        // The three share the column by their captions, so each shows whole
        // at every text size.
        RowButton {
            objectName: root.showHidden ? "restoreButton" : "editButton"
            x: 4
            y: root.buttonY
            width: root.showHidden ? 89 : 40
            height: 28
            text: root.showHidden ? "Restore" : "Edit"
            onClicked: root.showHidden ? root.restoreRow() : root.editRow()
        }
        PartLoader {
            wanted: !root.showHidden
            x: 48
            y: root.buttonY
            width: 45
            height: 28
            sourceComponent: RowButton {
                objectName: "hideButton"
                text: "Hide"
                onClicked: root.hideRow()
            }
        }
        RowButton {
            objectName: "copyRowButton"
            x: 97
            y: root.buttonY
            width: 86
            height: 28
            text: "Copy row"
            flat: true
            onClicked: root.copyRow()
        }
    }

    // Up to the table width, from wherever the cells and actions end.
    Item {
        objectName: "filler"
        x: actions.x + 188
        width: root.showFiller ? Math.max(0, root.tableWidth - actions.x - 188) : 0
        height: root.rowHeight
    }
}
