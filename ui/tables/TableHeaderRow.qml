import QtQuick
import Pelvo

// The column header row of a record table: one sortable header per column,
// ACTIONS over the rows' 188 px actions area and, where the table asks for
// it, a filler up to the table width. Each column names its width slot (also
// its resize number and the base of its sort codes) and its copy number;
// the row forwards the headers' requests with those numbers.
Rectangle {
    id: root

    // [{ caption, slot, copy }] in display order.
    property var columns: []
    property var columnWidths: []
    property real tableWidth: 0
    property int currentSort: 0
    property real headerFontSize: Theme.baseFontSize - 3
    // The filler spans what the columns leave of the table width.
    property bool showFiller: false
    property real columnsWidth: 0

    signal sortRequested(int sort)
    signal resizeColumn(int column, real width)
    signal copyColumnRequested(int column)
    // A header or its copy button took the focus: where the column lies.
    signal columnFocused(real left, real width)

    // As in the rows: the headers that start right of the view are not
    // made, but the one after the last focused header is.
    property real viewLeft: 0
    property real viewWidth: Infinity
    property int lastFocusedIndex: -1
    readonly property var columnWidthList: columns.map(column => widthAt(column.slot))
    readonly property int madeCount: viewWidth === Infinity ? columns.length
        : TableRules.madeCellCount(columnWidthList, viewLeft + viewWidth, lastFocusedIndex)
    readonly property real unmadeWidth: columnWidthList.slice(madeCount).reduce((sum, w) => sum + w, 0)

    // Where the column at `index` starts, from the widths.
    function columnLeft(index: int): real {
        return columnWidthList.slice(0, index).reduce((sum, w) => sum + w, 0)
    }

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
            model: CountModel { count: root.madeCount }
            SortableColumnHeader {
                required property int index
                readonly property var modelData: root.columns[index] ?? ({ caption: "", slot: -1, copy: -1 })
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
                onHoldsFocusChanged: {
                    if (holdsFocus) {
                        root.lastFocusedIndex = index
                        root.columnFocused(root.columnLeft(index), width)
                    }
                }
            }
        }

        Item {
            objectName: "unmadeHeaders"
            width: root.unmadeWidth
            height: 34
        }

        ActionsColumnHeader {
            id: actionsHeader
            objectName: "actionsHeader"
            width: 188
            height: 34
            caption: "ACTIONS"
            fontSize: root.headerFontSize
        }

        Rectangle {
            objectName: "filler"
            visible: root.showFiller
            // Up to the table width, from wherever the columns end.
            width: root.showFiller ? Math.max(0, root.tableWidth - actionsHeader.x - 188) : 0
            height: 34
            color: Theme.separatorColour
        }
    }
}
