import QtQuick
import Pelvo

// The work items as a table: sort by a column, copy a row or a column, and
// "Open" an item in the inbox view's editor.
DataGrid {
    id: grid

    required property AppWindowInterface app
    readonly property WorkController work: app.work

    objectName: "workGrid"
    tableId: Tables.Work
    columns: ["Title", "Type", "Owner", "Status", "Priority", "Due date"]
    columnWeights: [2.8, 1.2, 1.5, 1.2, 1.0, 1.3]
    rows: work.workGridRows
    // A 64-bit id, read as a number; this Qt's linter knows no 64-bit property type.
    selectedRowId: work.selectedWorkId // qmllint disable type
    sortColumn: work.workGridSortColumn < 0 ? -1 : Math.floor(work.workGridSortColumn / 2)
    sortDescending: work.workGridSortColumn >= 0 && work.workGridSortColumn % 2 === 1

    onRowAction: rowId => {
        grid.work.selectWork(rowId)
        grid.work.workTableView = false
    }
    onCopyCells: (table, rowId, column) => grid.app.copyTableCells(table, rowId, column)
    onSortRequested: (column, descending) => grid.app.sortTable(Tables.Work, column, descending)
}
