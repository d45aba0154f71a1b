import QtQuick
import QtQuick.Layouts
import Pelvo

// The global search over every server, service, domain and business. What
// it shows lives in the search area (query, results, highlight, count line)
// and the directory (error), so closing the popup loses nothing. Escape,
// Return with a result, a click on a row and "Close search" close it.
FocusScope {
    id: popup

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property DirectoryController directory: app.directory
    readonly property SearchController search: app.search
    readonly property real base: Theme.baseFontSize
    readonly property real columnWidth: width - 164

    // Up and Down work from the field and from anywhere else in the popup.
    function handleKey(event) {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            popup.search.moveSearchSelection(event.key === Qt.Key_Down ? 1 : -1)
            event.accepted = true
        }
    }

    ModalCard {
        id: panel
        x: 60
        y: 72
        width: popup.width - 120
        height: popup.height - 144
        borderWidth: 1
        initialFocus: query
        onCloseRequested: popup.search.searchOpen = false
        Keys.onUpPressed: event => popup.handleKey(event)
        Keys.onDownPressed: event => popup.handleKey(event)

        ColumnLayout {
            x: 22
            y: 22
            width: popup.columnWidth
            height: panel.height - 44
            spacing: 14

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.minimumHeight: 28
                Layout.preferredHeight: Math.max(title.implicitHeight, 36)
                Layout.maximumHeight: Layout.preferredHeight
                spacing: 0

                PlainText {
                    id: title
                    objectName: "title"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignTop
                    text: "Search your IT environment"
                    elide: Text.ElideRight
                    font.pixelSize: popup.base + 6
                    font.weight: 700
                }
                ThemedButton {
                    objectName: "closeSearch"
                    Layout.fillHeight: true
                    text: "Close search"
                    fitToText: true
                    onClicked: popup.search.searchOpen = false
                }
            }

            LineEdit {
                id: query
                objectName: "query"
                Layout.preferredWidth: Math.max(popup.columnWidth, 160)
                Layout.preferredHeight: 36
                accessibleLabel: "Search all assets"
                placeholderText: "Name, IP, domain, purpose or contact"
                text: popup.search.referenceSearch
                onEdited: text => popup.search.searchQueryEdited(text)
                onAccepted: popup.search.openSelectedSearchResult()
                onKeyPressed: event => popup.handleKey(event)
            }

            PlainText {
                objectName: "resultCount"
                Layout.fillWidth: true
                text: popup.search.referenceSearchSummary
                elide: Text.ElideRight
                color: Theme.secondaryText
            }

            PlainText {
                objectName: "errorLine"
                visible: popup.directory.directoryError !== ""
                Layout.fillWidth: true
                text: popup.directory.directoryError
                wrapMode: Text.WordWrap
                color: Theme.errorColour
            }

            ScrollArea {
                id: results
                objectName: "results"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                Layout.minimumWidth: 50
                contentWidth: width
                contentHeight: Math.max(height, list.implicitHeight)

                Column {
                    id: list
                    objectName: "resultList"
                    width: results.width
                    spacing: 8
                    Accessible.role: Accessible.List
                    Accessible.name: "Search results"

                    Repeater {
                        model: popup.search.referenceSearchRows
                        delegate: SearchResultRow {
                            objectName: "searchResult"
                            width: list.width
                            height: implicitHeight
                            selectedIndex: popup.search.searchSelectedIndex
                            onActivated: key => popup.search.openSearchRow(key)
                        }
                    }
                }
            }
        }
    }
}
