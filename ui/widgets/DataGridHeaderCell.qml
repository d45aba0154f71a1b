import QtQuick
import Pelvo

// The header of one grid column: a full-height flat sort button under the
// title and its sort arrow, a copy button and a resize handle on the right.
Item {
    id: cell

    property var grid: null
    property int columnIndex: 0
    property string title: ""

    readonly property real cellWidth: grid !== null ? grid.columnWidth(columnIndex) : 0
    readonly property bool columnShown: cellWidth > 0
    readonly property int sortColumn: grid !== null ? grid.sortColumn : -1
    readonly property bool sortDescending: grid !== null && grid.sortDescending
    readonly property string arrow: sortColumn === columnIndex ? (sortDescending ? " ↓" : " ↑") : ""
    readonly property string resizeLabel: "Resize column " + title
    readonly property real cellHeight: grid !== null ? grid.headerHeight : 36
    property real dragStartWidth: 0
    property real pressSceneX: 0

    function requestSort() {
        if (grid !== null)
            grid.sortRequested(columnIndex, GridMath.nextSortDescending(sortColumn, sortDescending, columnIndex))
    }

    function requestCopy() {
        if (grid !== null)
            grid.copyCells(grid.tableId, -1, columnIndex)
    }

    function beginResize(sceneX) {
        dragStartWidth = grid !== null ? grid.columnWidth(columnIndex) : 0
        pressSceneX = sceneX
    }

    // Measured in scene coordinates: the handle moves with the width it changes.
    function resizeTo(sceneX) {
        if (grid === null)
            return
        if (grid.fitColumns) {
            let frozen = []
            for (let i = 0; i < 9; ++i)
                frozen.push(grid.columnWidth(i))
            grid.applyColumnWidths(frozen)
            grid.applyFitColumns(false)
        }
        const stored = grid.columnWidths
        if (!stored || columnIndex >= stored.length)
            return
        let widths = []
        for (let i = 0; i < stored.length; ++i)
            widths.push(stored[i])
        widths[columnIndex] = GridMath.resizeWidth(dragStartWidth, sceneX - pressSceneX)
        grid.applyColumnWidths(widths)
    }

    width: cellWidth
    height: cellHeight
    clip: !columnShown
    visible: columnShown

    // A hidden column's controls are made once it shows: "More columns"
    // hides three of the directory's, and each costs its buttons' memory.
    PartLoader {
        objectName: "controls"
        wanted: cell.columnShown
        // Below the title, as the sort button's fill is.
        sourceComponent: Item {
            width: cell.cellWidth
            height: cell.cellHeight

            ThemedButton {
                objectName: "sortButton"
                x: 25
                width: cell.cellWidth - 50
                height: cell.cellHeight
                text: ""
                flat: true
                accessibleLabel: "Sort by " + cell.title
                onClicked: cell.requestSort()
            }

            CopyColumnButton {
                objectName: "copyButton"
                x: cell.cellWidth - 46
                y: (cell.cellHeight - 30) / 2
                title: cell.title
                onClicked: cell.requestCopy()
            }

            MouseArea {
                objectName: "resizeHandle"
                x: cell.cellWidth - 14
                width: 14
                height: cell.cellHeight
                cursorShape: Qt.SizeHorCursor
                preventStealing: true
                Accessible.role: Accessible.Button
                Accessible.name: cell.resizeLabel
                onPressed: mouse => cell.beginResize(mapToItem(null, mouse.x, mouse.y).x)
                onPositionChanged: mouse => {
                    if (pressed)
                        cell.resizeTo(mapToItem(null, mouse.x, mouse.y).x)
                }
            }
        }
    }

    PlainText {
        objectName: "title"
        x: 8
        width: cell.cellWidth - 58
        height: cell.cellHeight
        text: cell.title + cell.arrow
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Theme.baseFontSize - 1
        font.weight: 700
    }

    Rectangle {
        objectName: "separator"
        x: cell.cellWidth - 1
        width: 1
        height: cell.cellHeight
        color: Theme.separatorColour
    }

}
