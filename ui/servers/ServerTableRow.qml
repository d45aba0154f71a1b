import QtQuick
import Pelvo

// One server of the server table: six fixed cells, one per custom value, the
// row actions and a filler up to the table width. Cells copy and ask for the
// cell editor with the server's id; the buttons raise the row's requests.
Rectangle {
    id: root

    // The row's server (roles of the server list model).
    required property int rowId
    required property string name
    required property string ipAddress
    required property string environment
    required property string status
    required property string purpose
    required property string tags
    required property var customValues

    property var columnWidths: []
    property var customColumns: []
    property real columnsWidth: 0
    property real tableWidth: 0
    property real rowHeight: 42
    property real cellFontSize: Theme.baseFontSize - 2
    property bool showHidden: false
    property bool nameTooltips: true

    signal copyCell(string text, string label)
    signal copyRow()
    signal editCell(int serverId, int column, string value)
    signal editRow()
    signal hideRow()
    signal restoreRow()

    readonly property var fixedCaptions: ["Name", "IP address", "", "Environment", "Status", "Purpose", "Tags"]
    readonly property var fixedValues: [name, ipAddress, "", environment, status, purpose, tags]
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
            model: [0, 1, 3, 4, 5, 6]
            RecordGridBody {
                required property int modelData
                objectName: "cell" + modelData
                width: root.widthAt(modelData)
                height: root.rowHeight
                text: root.fixedValues[modelData]
                columnLabel: root.fixedCaptions[modelData]
                columnIndex: modelData
                rowId: root.rowId
                fontSize: root.cellFontSize
                copyOnClick: modelData === 1
                showTooltip: modelData === 0 ? root.nameTooltips : true
                onCopyRequested: (text, label) => root.copyCell(text, label)
                onEditRequested: (id, column, value) => root.editCell(id, column, value)
            }
        }

        Repeater {
            model: root.customValues
            RecordGridBody {
                required property int index
                required property string modelData
                objectName: "cell" + (7 + index)
                width: root.widthAt(7 + index)
                height: root.rowHeight
                text: modelData
                columnLabel: root.customColumns[index] === undefined ? "" : root.customColumns[index]
                columnIndex: 7 + index
                rowId: root.rowId
                fontSize: root.cellFontSize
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
            width: Math.max(0, root.tableWidth - root.columnsWidth - 188)
            height: root.rowHeight
        }
    }
}
