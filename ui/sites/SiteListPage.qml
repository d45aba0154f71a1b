import QtQuick
import QtQuick.Layouts
import Pelvo

// The web bookmarks page: title, toolbar, search field and the bookmark
// table with its header, rows and empty state. It keeps no list state:
// everything it shows comes from the window and every action ends in a
// controller method or property. It is narrower by the editor's width while
// the editor is open.
Item {
    id: root

    required property AppWindowInterface app
    // Set by the window's page slot; the page does not use it.
    property WindowShell shell: null

    readonly property SitesController sites: app.sites
    readonly property PreferencesController preferences: app.preferences
    readonly property real pageWidth: width - (sites.siteEditorOpen ? 360 : 0)
    readonly property real cardHeight: height - 162
    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real rowHeight: Theme.tableRowHeight

    Item {
        id: page
        objectName: "page"
        width: root.pageWidth
        height: root.height

        PageTitle {
            objectName: "title"
            x: 0
            y: 0
            text: root.sites.sitePageTitle
            fontSize: Theme.pageTitleFontSize(root.preferences.fontSizeStep)
        }

        ThemedButton {
            objectName: "newSiteButton"
            x: page.width - 254
            y: -4
            width: 112
            height: 32
            text: "New site"
            primary: true
            onClicked: root.sites.newSite()
        }

        ThemedButton {
            objectName: "hiddenToggleButton"
            x: page.width - 132
            y: -4
            width: 132
            height: 32
            text: root.sites.siteHiddenToggleCaption
            onClicked: root.sites.setShowHiddenSites(!root.sites.showHiddenSites)
        }

        RowLayout {
            objectName: "actionRow"
            x: 0
            y: 62
            width: page.width
            height: 36
            spacing: 12

            ThemedButton {
                objectName: "importButton"
                text: "Import sites"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: root.app.tableImport.openSiteImport()
            }
            ThemedButton {
                objectName: "fitColumnsButton"
                text: "Fit columns"
                flat: true
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: root.sites.fitSiteColumns()
            }
            BoundCheckBox {
                id: autoFit
                objectName: "autoFitCheckBox"
                text: "Auto-fit on open"
                source: root.preferences.siteFitColumnsOnOpen
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: Math.max(36, implicitHeight)
                onChangeRequested: on => root.sites.autoFitSiteColumns(on)
            }
            Item {
                objectName: "actionRowSpacer"
                Layout.fillWidth: true
                Layout.preferredWidth: 0
            }
        }

        LineEdit {
            objectName: "searchField"
            x: 0
            y: 110
            width: page.width
            height: 38
            placeholderText: "\u2315  Search every field"
            accessibleLabel: "Search sites"
            text: root.sites.siteSearchText
            onEdited: value => root.sites.searchSites(value)
        }

        Rectangle {
            id: tableCard
            objectName: "tableCard"
            x: 0
            y: 162
            width: page.width
            height: root.cardHeight
            color: Theme.cardSurface
            border.width: 1
            border.color: Theme.strongBorder

            Item {
                objectName: "headerStrip"
                x: 1
                y: 1
                width: page.width - 2
                height: 35
                clip: true

                SiteTableHeader {
                    objectName: "header"
                    x: root.sites.siteTableScroll
                    y: 0.5
                    viewLeft: -x
                    viewWidth: parent.width
                    columnWidths: root.sites.siteColumnWidths
                    tableWidth: root.sites.siteTableWidth
                    currentSort: root.sites.siteSort
                    headerFontSize: root.baseFontSize
                    onSortRequested: sort => root.sites.sortSites(sort)
                    onResizeColumn: (column, width) => root.sites.resizeSiteColumn(column, width)
                    onCopyColumnRequested: column => root.app.copyTableCells(Tables.Sites, -1, column)
                    onColumnFocused: (left, width) => tableBody.reveal(left, width)
                }
            }

            SiteTableBody {
                id: tableBody
                objectName: "tableScrollArea"
                x: 1
                y: 36
                width: page.width - 2
                height: root.cardHeight - 37
                app: root.app
                rowHeight: root.rowHeight
                cellFontSize: root.baseFontSize
                onEditSite: siteId => root.sites.editSite(siteId)
            }

            PartLoader {
                objectName: "emptyState"
                wanted: root.sites.siteRowCount === 0
                x: 40
                y: 94
                width: page.width - 80
                sourceComponent: PlainText {
                    objectName: "emptyStateText"
                    width: page.width - 80
                    text: root.sites.siteEmptyText
                    font.pixelSize: root.baseFontSize
                    color: Theme.secondaryText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
