import QtQuick
import QtQuick.Layouts
import Pelvo

// The businesses view's body: the business list (active or hidden ones,
// narrowed by the search) and, to its right while it is open, the business
// editor. Choosing a row loads the business first, so the editor opens
// filled.
Item {
    id: panel

    required property AppWindowInterface app
    readonly property MapController map: app.map

    RowLayout {
        anchors.fill: parent
        spacing: 16

        DataGrid {
            id: grid
            objectName: "businessGrid"
            tableId: Tables.Businesses
            columns: ["Business", "Tags", "Notes / responsibility"]
            columnWeights: [2.5, 2, 3]
            rows: panel.map.mapGridRows
            selectedRowId: panel.map.selectedBusinessId
            sortColumn: GridMath.sortCodeColumn(panel.map.mapGridSortColumn)
            sortDescending: GridMath.sortCodeDescending(panel.map.mapGridSortColumn)
            emptyText: "No businesses."
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0

            onRowAction: rowId => {
                panel.map.selectBusiness(rowId)
                panel.map.businessDetailsOpen = true
            }
            onCopyCells: (table, rowId, column) => panel.app.copyTableCells(table, rowId, column)
            onSortRequested: (column, descending) => panel.app.sortTable(Tables.Businesses, column, descending)
        }

        PartLoader {
            objectName: "businessEditorSlot"
            wanted: panel.map.businessDetailsOpen
            Layout.fillHeight: true
            Layout.minimumWidth: 340
            Layout.maximumWidth: 340
            Layout.preferredWidth: 340
            sourceComponent: BusinessEditor { app: panel.app }
        }
    }
}
