import QtQuick
import Pelvo

// The column header row of the server table: the six fixed columns, one per
// custom column, ACTIONS and a filler up to the table width. It forwards the
// headers' requests with the column numbers the window expects: the width
// slot for resizing, the shown column for copying, the sort code unchanged.
Rectangle {
    id: root

    property var columnWidths: []
    property var customColumns: []
    property real columnsWidth: 0
    property real tableWidth: 0
    property int currentSort: 0
    property real headerFontSize: Theme.baseFontSize - 3

    signal sortRequested(int sort)
    signal resizeColumn(int column, real width)
    signal copyColumnRequested(int column)

    // Width slot 2 (ports) has no column here.
    readonly property var fixedColumns: [
        { caption: "NAME", slot: 0, copy: 0 },
        { caption: "IP ADDRESS", slot: 1, copy: 1 },
        { caption: "ENVIRONMENT", slot: 3, copy: 2 },
        { caption: "STATUS", slot: 4, copy: 3 },
        { caption: "PURPOSE", slot: 5, copy: 4 },
        { caption: "TAGS", slot: 6, copy: 5 }
    ]

    function widthAt(slot) {
        const w = root.columnWidths[slot]
        return w === undefined ? 0 : w
    }

    width: tableWidth
    height: 34
    color: Theme.tintedSurface
    border.width: 1
    border.color: Theme.strongBorder

    Row {
        objectName: "headerRow"
        height: 34

        Repeater {
            model: root.fixedColumns
            SortableColumnHeader {
                required property var modelData
                objectName: "header" + modelData.slot
                width: root.widthAt(modelData.slot)
                height: 34
                caption: modelData.caption
                ascendingSort: 2 * modelData.slot
                descendingSort: 2 * modelData.slot + 1
                currentSort: root.currentSort
                copyable: true
                fontSize: root.headerFontSize
                onSortRequested: sort => root.sortRequested(sort)
                onResizeRequested: w => root.resizeColumn(modelData.slot, w)
                onCopyColumnRequested: root.copyColumnRequested(modelData.copy)
            }
        }

        Repeater {
            model: root.customColumns
            SortableColumnHeader {
                required property int index
                required property string modelData
                objectName: "header" + (7 + index)
                width: root.widthAt(7 + index)
                height: 34
                caption: modelData
                ascendingSort: 2 * (7 + index)
                descendingSort: 2 * (7 + index) + 1
                currentSort: root.currentSort
                copyable: true
                fontSize: root.headerFontSize
                onSortRequested: sort => root.sortRequested(sort)
                onResizeRequested: w => root.resizeColumn(7 + index, w)
                onCopyColumnRequested: root.copyColumnRequested(6 + index)
            }
        }

        SortableColumnHeader {
            objectName: "actionsHeader"
            width: 188
            height: 34
            caption: "ACTIONS"
            fontSize: root.headerFontSize
        }

        Rectangle {
            objectName: "filler"
            width: Math.max(0, root.tableWidth - root.columnsWidth - 188)
            height: 34
            color: Theme.separatorColour
        }
    }
}
