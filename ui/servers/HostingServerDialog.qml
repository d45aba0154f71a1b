import QtQuick
import QtQuick.Layouts
import Pelvo

// Read-only text about the servers that host one service or domain record.
// It covers the whole window with a dimmed backdrop that swallows every
// pointer press; Close and Escape clear the window's flag, which closes it.
FocusScope {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property real cardWidth: Math.min(width - 40, 720)
    readonly property real cardHeight: Math.min(height - 40, 620)

    function close() {
        root.app.records.hostingServerDialogOpen = false
    }

    ModalCard {
        id: card
        width: root.cardWidth
        height: root.cardHeight
        initialFocus: closeButton
        onCloseRequested: root.close()

        ColumnLayout {
            x: 20
            y: 20
            width: card.width - 40
            height: card.height - 40
            spacing: 12

            RowLayout {
                objectName: "headerRow"
                Layout.fillHeight: false
                Layout.maximumHeight: Math.max(title.implicitHeight, 36)
                spacing: 0
                Layout.fillWidth: true
                Layout.minimumHeight: Math.max(title.implicitHeight, 28)
                Layout.preferredHeight: Math.max(title.implicitHeight, 36)

                PlainText {
                    id: title
                    objectName: "title"
                    text: "Hosting server details"
                    font.pixelSize: Theme.baseFontSize + 5
                    font.weight: 700
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ThemedButton {
                    id: closeButton
                    objectName: "closeButton"
                    text: "Close"
                    fitToText: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    onClicked: root.close()
                }
            }

            ScrollArea {
                id: body
                objectName: "body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                Layout.minimumWidth: 50
                // The text keeps its own line breaks; it sits centred while
                // it is smaller than the body and scrolls where it is larger.
                contentWidth: Math.max(width, details.implicitWidth)
                contentHeight: Math.max(height, details.implicitHeight)

                PlainText {
                    id: details
                    objectName: "detailsText"
                    x: (body.contentWidth - width) / 2
                    y: (body.contentHeight - height) / 2
                    text: root.app.records.hostingServerDetails
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
