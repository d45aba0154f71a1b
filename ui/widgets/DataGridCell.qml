import QtQuick
import Pelvo

// One value of a grid row: one line of plain text, or in the grid's link
// column a clickable cell that reports `linkClicked` with the record id.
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
    clip: true

    Loader {
        objectName: "textCell"
        // A hidden column's cells make no text until it shows.
        active: cell.columnShown && !cell.isLink
        sourceComponent: PlainText {
            x: 8
            width: cell.cellWidth - 16
            height: cell.rowHeight
            text: cell.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Loader {
        objectName: "linkCell"
        active: cell.columnShown && cell.isLink
        sourceComponent: Rectangle {
            width: cell.cellWidth
            height: cell.rowHeight
            color: linkTouch.containsMouse ? Theme.strongTintedSurface : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: (cell.grid !== null ? cell.grid.linkLabelPrefix : "")
                             + (cell.row !== null ? cell.row.firstCell : "")
            Accessible.onPressAction: cell.activateLink()

            PlainText {
                x: 8
                width: cell.cellWidth - 16
                height: cell.rowHeight
                text: cell.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font.weight: 600
            }

            MouseArea {
                id: linkTouch
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: cell.activateLink()
            }
        }
    }

    Rectangle {
        objectName: "separator"
        x: cell.cellWidth - 1
        width: 1
        height: cell.rowHeight
        color: Theme.separatorColour
    }
}
