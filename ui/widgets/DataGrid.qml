import QtQuick
import QtQuick.Layouts
import Pelvo

// The table of the records, assets, business and work lists: titled columns
// with fitted or user widths, a row count, "Fit columns", sort arrows, resize
// handles, copy buttons, a row action and "Copy row" per row, an optional link
// column, an empty state and scroll bars of its own. It sorts, copies and opens
// nothing itself: every request leaves through a signal, by record id.
//
// `rows` is a list model with the roles `rowId` and `cells`, or an array of
// { id, cells } objects. Rows are virtualised: only those in view exist.
Rectangle {
    id: dataGrid

    property var columns: []
    property var rows: []
    property var visibleColumns: [true, true, true, true, true, true, true, true, true]
    property var columnWeights: [2.5, 2, 1.5, 1.5, 1.3, 1.3, 1.3, 1.3, 1.3]
    property var columnWidths: [180, 150, 130, 140, 130, 120, 140, 140, 140]
    property bool fitColumns: true
    // The sort key: its column (-1: unsorted) and direction.
    property int sortColumn: -1
    property bool sortDescending: false
    property int tableId: 0
    property string emptyText: "No matching records."
    property string rowActionLabel: "Open"
    property int linkColumn: -1
    // The accessible label of a link cell is this prefix and the row's first cell.
    property string linkLabelPrefix: "View hosting servers for "
    // Record ids are 64-bit: they travel as numbers, never as 32-bit ints.
    property real selectedRowId: 0

    signal copyCells(int table, double rowId, int column)
    signal rowAction(double rowId)
    signal sortRequested(int column, bool descending)
    signal linkClicked(double rowId, int column)
    // A resize or "Fit columns" changed the layout. An embedder that binds
    // `columnWidths`/`fitColumns` stores the value here and keeps its binding;
    // otherwise the grid stores it itself.
    signal columnWidthsEdited(var widths)
    signal fitColumnsEdited(bool fit)

    readonly property real base: Theme.baseFontSize
    readonly property real headerHeight: GridMath.headerHeight(base)
    readonly property real rowHeight: GridMath.rowHeight(base)
    readonly property var layout: GridMath.columnLayout(columns, visibleColumns, columnWeights, columnWidths,
                                                        fitColumns, width, base)
    readonly property real columnsWidth: layout.columnsWidth
    readonly property real visibleWidth: Math.max(width - 2, 50)
    readonly property real visibleHeight: Math.max(height - 36 - headerHeight, 50)
    readonly property real contentWidth: Math.max(visibleWidth, columnsWidth + 162)
    readonly property int rowCount: Array.isArray(rows) ? rows.length
                                  : rows && rows.count !== undefined ? rows.count
                                  : rows && rows.length !== undefined ? rows.length : 0
    readonly property bool tooManyRows: rowCount > 1048576
    readonly property color separatorColour: Theme.separatorColour
    readonly property alias body: list
    readonly property alias verticalBar: vbar
    readonly property alias horizontalBar: hbar

    // What a cell shows (DataGridCell), made once for all its cells; each
    // look reaches its cell through the loader that holds it.
    readonly property Component textCellLook: Component {
        PlainText {
            id: plain
            readonly property DataGridCell cell: parent !== null ? parent.parent as DataGridCell : null
            x: 8
            width: plain.cell !== null ? plain.cell.cellWidth - 16 : 0
            height: plain.cell !== null ? plain.cell.rowHeight : 0
            text: plain.cell !== null ? plain.cell.text : ""
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    readonly property Component linkCellLook: Component {
        Rectangle {
            id: link
            readonly property DataGridCell cell: parent !== null ? parent.parent as DataGridCell : null
            width: link.cell !== null ? link.cell.cellWidth : 0
            height: link.cell !== null ? link.cell.rowHeight : 0
            color: linkTouch.containsMouse ? Theme.strongTintedSurface : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: dataGrid.linkLabelPrefix
                             + (link.cell !== null && link.cell.row !== null ? link.cell.row.firstCell : "")
            Accessible.onPressAction: {
                if (link.cell !== null)
                    link.cell.activateLink()
            }

            PlainText {
                x: 8
                width: link.width - 16
                height: link.height
                text: link.cell !== null ? link.cell.text : ""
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
                onClicked: {
                    if (link.cell !== null)
                        link.cell.activateLink()
                }
            }
        }
    }

    function columnWidth(i) {
        return i >= 0 && i < 9 ? layout.widths[i] : 0
    }

    // Left edge of cell k in a row: the widths of the cells before it.
    function columnX(k) {
        let x = 0
        for (let i = 0; i < Math.min(k, 9); ++i)
            x += layout.widths[i]
        return x
    }

    function applyColumnWidths(widths) {
        columnWidthsEdited(widths)
        if (columnWidths !== widths)
            columnWidths = widths
    }

    function applyFitColumns(fit) {
        fitColumnsEdited(fit)
        if (fitColumns !== fit)
            fitColumns = fit
    }

    function fitToWidth() {
        applyFitColumns(true)
        list.contentX = 0
    }

    onTooManyRowsChanged: {
        if (tooManyRows)
            console.debug("A repeater's model has " + rowCount + " rows: too many to instantiate")
    }

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder

    implicitWidth: Math.max(countLabel.implicitWidth + fitButton.implicitWidth + 12, 50) + 2
    implicitHeight: headerHeight + 34 + 50 + 2
    Layout.minimumWidth: Math.max(countLabel.implicitWidth + 28 + 12, 50) + 2
    Layout.minimumHeight: headerHeight + 34 + 50 + 2
    Layout.fillWidth: true
    Layout.fillHeight: true

    Item {
        id: topBar
        objectName: "topBar"
        x: 1
        y: 1
        width: dataGrid.width - 2
        height: 34

        PlainText {
            id: countLabel
            objectName: "countLabel"
            x: 8
            height: 34
            text: dataGrid.rowCount + " records"
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: dataGrid.base - 1
            color: Theme.secondaryText
        }

        ThemedButton {
            id: fitButton
            objectName: "fitColumnsButton"
            x: topBar.width - 4 - width
            height: 34
            width: Math.max(implicitWidth, 28)
            text: "Fit columns"
            flat: true
            fitToText: true
            onClicked: dataGrid.fitToWidth()
        }
    }

    Rectangle {
        id: headerStrip
        objectName: "headerStrip"
        x: 1
        y: 35
        width: dataGrid.width - 2
        height: dataGrid.headerHeight
        color: Theme.tintedSurface
        clip: true

        Row {
            id: headerRow
            objectName: "headerRow"
            x: -list.contentX
            height: dataGrid.headerHeight

            Repeater {
                model: dataGrid.columns
                DataGridHeaderCell {
                    required property int index
                    required property var modelData
                    grid: dataGrid
                    columnIndex: index
                    title: modelData === undefined || modelData === null ? "" : String(modelData)
                }
            }

            PlainText {
                objectName: "actionsLabel"
                width: 162
                height: dataGrid.headerHeight
                text: "Actions"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.secondaryText
            }
        }
    }

    Item {
        id: bodyBand
        objectName: "bodyBand"
        x: 1
        y: 35 + dataGrid.headerHeight
        width: dataGrid.visibleWidth
        height: dataGrid.visibleHeight
        clip: true

        ListView {
            id: list
            objectName: "rowsView"
            anchors.fill: parent
            contentWidth: dataGrid.contentWidth
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            boundsMovement: Flickable.StopAtBounds
            pixelAligned: true
            reuseItems: true
            // No rows made ahead of the view, as the server table: each costs
            // its buttons' memory at start-up, and a scroll makes the rows it
            // shows about as fast.
            cacheBuffer: 0
            model: dataGrid.tooManyRows ? 0 : dataGrid.rows
            Accessible.role: Accessible.Table
            Accessible.name: dataGrid.rowCount + " records"

            delegate: DataGridRow {
                grid: dataGrid
            }
        }

        // The lines between the columns, drawn once for the shown rows
        // rather than once in every cell.
        Repeater {
            objectName: "columnLines"
            model: dataGrid.rowCount > 0 ? dataGrid.columns.length : 0
            Rectangle {
                required property int index
                readonly property real edge: dataGrid.columnX(index + 1)
                visible: dataGrid.columnWidth(index) > 0
                x: edge - 1 - list.contentX
                width: 1
                height: Math.max(0, Math.min(bodyBand.height, list.contentHeight - list.contentY))
                color: dataGrid.separatorColour
            }
        }

        DataGridEmptyState {
            objectName: "emptyState"
            visible: dataGrid.rowCount === 0
            x: -list.contentX
            width: dataGrid.contentWidth
            text: dataGrid.emptyText
        }

        GridScrollBar {
            id: vbar
            objectName: "verticalBar"
            vertical: true
            flickable: list
            otherShown: hbar.shown
        }

        GridScrollBar {
            id: hbar
            objectName: "horizontalBar"
            vertical: false
            flickable: list
            otherShown: vbar.shown
        }
    }
}
