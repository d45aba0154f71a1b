import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pelvo

// The list under "Filter tags": "All servers", then one entry per tag of the
// current view. A choice filters the list and then asks the page to close the
// popup. Built afresh at every opening; closes on a click outside or Escape.
Controls.Popup {
    id: root

    required property AppWindowInterface app
    // A choice was made; the page closes the popup it has recorded.
    signal chosen()

    readonly property var tags: app ? app.servers.serverTagChoices : []

    x: 134
    y: 76
    width: 240
    height: TableRules.tagPopupHeight(tags.length)
    padding: 0
    focus: true
    closePolicy: Controls.Popup.CloseOnEscape | Controls.Popup.CloseOnPressOutside
    onClosed: destroy()

    function choose(tag) {
        if (root.app)
            root.app.servers.filterServersByTag(tag)
        root.chosen()
    }

    background: Rectangle {
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.strongBorder
    }

    contentItem: ScrollArea {
        id: view
        objectName: "tagList"
        contentWidth: width
        contentHeight: Math.max(height, list.Layout.minimumHeight)

        ColumnLayout {
            id: list
            x: 8
            y: 8
            width: view.width - 16
            height: view.contentHeight - 16
            spacing: 4
            // 16 px of padding, 28 px per entry, 4 px between entries.
            Layout.minimumHeight: 16 + 28 * (root.tags.length + 1) + 4 * root.tags.length

            ThemedButton {
                objectName: "allServersButton"
                text: "All servers"
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: root.choose("")
            }

            Repeater {
                model: root.tags
                TagFilterRow {
                    onChosen: tag => root.choose(tag)
                }
            }
        }
    }
}
