import QtQuick
import Pelvo

// The asset directory in the shared data grid (table 4): four columns, seven
// with "More columns"; sorting and layout live in the directory.
DataGrid {
    id: table

    required property DirectoryController directory
    required property AppWindowInterface app
    property bool moreColumns: false

    tableId: Tables.AssetDirectory
    columns: ["Name", "Address / host", "Type", "Purpose", "Environment", "Contact", "Last checked"]
    columnWeights: [2.0, 2.5, 1.0, 2.0, 1.2, 1.2, 1.4, 1.0, 1.0]
    visibleColumns: [true, true, true, moreColumns, moreColumns, true, moreColumns]
    rows: directory.directoryGridRows
    sortColumn: GridMath.sortCodeColumn(directory.directorySortColumn)
    sortDescending: GridMath.sortCodeDescending(directory.directorySortColumn)
    columnWidths: directory.directoryColumnWidths
    fitColumns: directory.directoryLayoutFlag
    emptyText: "No matching assets. Add one, or change your search."

    onRowAction: rowId => table.directory.selectDirectoryRow(rowId)
    onSortRequested: (column, descending) => {
        table.directory.directorySortColumn = GridMath.sortCode(column, descending)
        table.directory.requestDirectoryRefresh()
    }
    onCopyCells: (tableNumber, rowId, column) => table.app.copyTableCells(tableNumber, rowId, column)
    onColumnWidthsEdited: widths => table.directory.directoryColumnWidths = widths
    onFitColumnsEdited: fit => table.directory.directoryLayoutFlag = fit
}
