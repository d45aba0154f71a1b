import QtQuick
import QtQuick.Layouts
import Pelvo

// The list side of the services and domains page: heading with its commands,
// the server filter and visibility choice, the hidden-records note, search,
// "More columns" and the grid of the shown kind. It keeps no state: all of
// it lives in the records area or the records page.
ColumnLayout {
    id: table

    required property AppWindowInterface app
    property WindowShell shell: null
    required property RecordsPageState pageState

    readonly property RecordsController records: app.records
    readonly property bool services: records.recordForm.kind === 0
    readonly property bool more: pageState.recordMoreColumns

    spacing: 8
    Layout.minimumWidth: 280

    RowLayout {
        objectName: "headingRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.preferredHeight: 44
        Layout.maximumHeight: 44

        PlainText {
            objectName: "title"
            text: table.services ? "Services" : "Domains"
            font.pixelSize: Theme.baseFontSize + 11
            font.weight: 750
            color: Theme.mainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ThemedButton {
            objectName: "connectionsButton"
            text: "Connections"
            fitToText: true
            Layout.preferredWidth: captionWidth + 28
            Layout.preferredHeight: 44
            onClicked: {
                if (table.shell)
                    table.shell.openPageUnlessDialogOpen(Pages.AssetMap)
            }
        }
        ThemedButton {
            objectName: "exportButton"
            text: "Export CSV"
            flat: true
            fitToText: true
            Layout.preferredWidth: captionWidth + 28
            Layout.preferredHeight: 44
            onClicked: table.records.exportInventoryCsv()
        }
        ThemedButton {
            objectName: "newButton"
            text: "New"
            primary: true
            fitToText: true
            Layout.preferredWidth: Math.max(captionWidth + 28, 60)
            Layout.preferredHeight: 44
            onClicked: {
                table.records.newRecord(table.records.recordForm.kind)
                table.records.recordEditing = true
                table.records.recordEditorOpen = true
            }
        }
    }

    RowLayout {
        objectName: "filterRow"
        spacing: 16
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.preferredHeight: 36
        Layout.fillHeight: false

        PlainText {
            objectName: "serverFilterLabel"
            text: table.records.recordServerFilterLabel
            color: Theme.secondaryText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        PartLoader {
            objectName: "allServersSlot"
            wanted: table.records.recordServerFilter !== 0
            Layout.preferredWidth: implicitWidth + 4
            Layout.fillHeight: true
            sourceComponent: ThemedButton {
                objectName: "allServersButton"
                text: "All servers"
                fitToText: true
                onClicked: table.records.filterRecordsByServer(0)
            }
        }
        // The choice follows the records area, whoever changed it.
        PositionComboBox {
            id: visibilityChoice
            objectName: "visibilityChoice"
            position: table.records.showHiddenRecords ? 1 : 0
            model: ["Active records", "Hidden records"]
            accessibleLabel: "Record visibility"
            Layout.preferredWidth: 190
            Layout.preferredHeight: 36
            onPicked: index => {
                table.records.setShowHiddenRecords(index === 1)
                table.records.newRecord(table.records.recordForm.kind)
            }
        }
    }

    PartLoader {
        objectName: "hiddenNoteSlot"
        wanted: table.records.showHiddenRecords
        Layout.fillWidth: true
        sourceComponent: PlainText {
            objectName: "hiddenNote"
            text: "Hidden records are kept here. Choose Restore to return one to the active list."
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    LineEdit {
        objectName: "searchField"
        text: table.records.recordSearchText
        placeholderText: "Search name, tag, note, host, version…"
        accessibleLabel: "Search inventory"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: 36
        onEdited: text => table.records.searchRecords(text)
    }

    BoundCheckBox {
        id: moreColumns
        objectName: "moreColumnsBox"
        text: "More columns"
        source: table.pageState.recordMoreColumns
        Layout.fillWidth: true
        Layout.minimumHeight: 18
        Layout.preferredHeight: Math.max(18, implicitHeight)
        onChangeRequested: on => table.pageState.recordMoreColumns = on
    }

    DataGrid {
        objectName: "recordsGrid"
        columns: table.services
                 ? ["Service", "Hosting servers", "Port", "Protocol", "Version", "Status", "Tags"]
                 : ["Domain", "Origin servers", "Parent domain", "Registrar", "Expiry", "CDN", "Tags"]
        visibleColumns: table.services
                        ? [true, true, true, true, table.more, true, table.more]
                        : [true, true, table.more, table.more, true, true, table.more]
        columnWeights: [2.8, 2.8, 1.0, 1.3, 1.0, 1.7, 1.5]
        rows: table.records.recordGridRows
        tableId: table.services ? Tables.Services : Tables.Domains
        linkColumn: 1
        selectedRowId: table.records.recordForm.id
        sortColumn: table.services ? table.records.serviceGridSortColumn : table.records.domainGridSortColumn
        sortDescending: table.services ? table.records.serviceGridSortDescending : table.records.domainGridSortDescending
        rowActionLabel: table.records.showHiddenRecords ? "Restore" : "View"
        Layout.fillWidth: true
        Layout.fillHeight: true

        onRowAction: rowId => {
            if (table.records.showHiddenRecords) {
                table.records.setRecordHidden(rowId, false)
                return
            }
            // The record as an asset, in the asset details panel; an open
            // editor closes first.
            table.records.recordEditorOpen = false
            const kind = table.app.navigation.currentPage === Pages.Services ? "service:" : "domain:"
            table.app.directory.selectAsset(kind + rowId)
        }
        onLinkClicked: (rowId, column) => table.records.viewRecord(rowId)
        onCopyCells: (tableNumber, rowId, column) => table.app.copyTableCells(tableNumber, rowId, column)
        onSortRequested: (column, descending) => table.records.sortRecords(table.services ? 1 : 2, column, descending)
    }
}
