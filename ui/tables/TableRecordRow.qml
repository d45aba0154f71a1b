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

    readonly property real buttonY: (rowHeight - 28) / 2

    function widthAt(slot) {
        const w = root.columnWidths[slot]
        return w === undefined ? 0 : w
    }

    width: tableWidth
    height: rowHeight
    color: Theme.cardSurface

    Rectangle {
        objectName: "divider"
        y: root.rowHeight - 1
        width: root.tableWidth
        height: 1
        color: Theme.separatorColour
    }

    Row {
        objectName: "cells"
        height: root.rowHeight

        Repeater {
            model: root.cells
            RecordGridBody {
                required property var modelData
                objectName: "cell" + modelData.slot
                width: root.widthAt(modelData.slot)
                height: root.rowHeight
                text: modelData.value
                columnLabel: modelData.label
                columnIndex: modelData.slot
                rowId: root.rowId
                fontSize: root.cellFontSize
                copyOnClick: modelData.copyOnClick === true
                showTooltip: modelData.slot === 0 ? root.nameTooltips : true
                onCopyRequested: (text, label) => root.copyCell(text, label)
                onEditRequested: (id, column, value) => root.editCell(id, column, value)
            }
        }

        Item {
            objectName: "actions"
            width: 188
            height: root.rowHeight

            Loader {
                active: !root.showHidden
                x: 5
                y: root.buttonY
                width: 44
                height: 28
                sourceComponent: ThemedButton {
                    objectName: "editButton"
                    text: "Edit"
                    onClicked: root.editRow()
                }
            }
            Loader {
                active: !root.showHidden
                x: 53
                y: root.buttonY
                width: 58
                height: 28
                sourceComponent: ThemedButton {
                    objectName: "hideButton"
                    text: "Hide"
                    onClicked: root.hideRow()
                }
            }
            Loader {
                active: root.showHidden
                x: 9
                y: root.buttonY
                width: 98
                height: 28
                sourceComponent: ThemedButton {
                    objectName: "restoreButton"
                    text: "Restore"
                    onClicked: root.restoreRow()
                }
            }
            ThemedButton {
                objectName: "copyRowButton"
                x: 116
                y: root.buttonY
                width: 66
                height: 28
                text: "Copy row"
                flat: true
                fitToText: true
                onClicked: root.copyRow()
            }
        }

        Item {
            objectName: "filler"
            width: root.showFiller ? Math.max(0, root.tableWidth - root.columnsWidth - 188) : 0
            height: root.rowHeight
        }
    }
}
