import QtQuick
import QtQuick.Layouts
import Pelvo

// "Your IT, at a glance": easy starting points for a new user over the whole
// window. It changes no data itself: every starting point closes the guide
// first and then hands over to the window or the controller. Nothing closes
// it but its own controls, Escape and the controller.
FocusScope {
    id: guide

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property real base: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 48, 800)
    readonly property real cardHeight: Math.min(height - 48, 440)

    ModalCard {
        id: card
        width: guide.cardWidth
        height: guide.cardHeight
        initialFocus: closeButton
        onCloseRequested: guide.app.navigation.guideOpen = false

        ColumnLayout {
            x: 24
            y: 24
            width: Math.max(card.width - 48, 50)
            height: card.height - 48
            spacing: 16

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: Math.max(heading.implicitHeight, 38)
                Layout.maximumHeight: Layout.preferredHeight
                spacing: 16

                PlainText {
                    id: heading
                    objectName: "heading"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignTop
                    text: "Your IT, at a glance"
                    elide: Text.ElideRight
                    font.pixelSize: guide.base + 9
                    font.weight: 750
                }
                ThemedButton {
                    id: closeButton
                    objectName: "closeGuide"
                    Layout.preferredWidth: 90
                    Layout.minimumWidth: 90
                    Layout.maximumWidth: 90
                    Layout.preferredHeight: 38
                    Layout.alignment: Qt.AlignTop
                    text: "Close"
                    accessibleLabel: "Close guide"
                    onClicked: guide.app.navigation.guideOpen = false
                }
            }

            ScrollArea {
                id: body
                objectName: "body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                Layout.minimumWidth: 50
                contentWidth: Math.max(width, content.minimumWidth)
                contentHeight: Math.max(height, content.implicitHeight)

                Column {
                    id: content
                    objectName: "content"
                    // The cards' texts wrap: each needs only its button's 28 px and padding.
                    readonly property real minimumWidth: 2 * 60 + 16
                    width: body.contentWidth
                    spacing: 18

                    PlainText {
                        objectName: "introduction"
                        width: content.width
                        text: "Choose an easy starting point. No account needed."
                        wrapMode: Text.WordWrap
                        color: Theme.secondaryText
                    }
                    RowLayout {
                        objectName: "cards"
                        width: content.width
                        height: Math.max(164, sampleCard.implicitHeight, websiteCard.implicitHeight)
                        spacing: 16

                        StartingPointCard {
                            id: sampleCard
                            objectName: "sampleCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: "See how PELVO works"
                            description: "Explore a complete sample workspace and asset map. Your own data stays untouched."
                            buttonText: "Try sample data"
                            onActivated: guide.shell.trySampleData()
                        }
                        StartingPointCard {
                            id: websiteCard
                            objectName: "websiteCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: "Start with your website"
                            description: "Enter a public URL, review discovered domains and pages, then confirm what to add."
                            buttonText: "Discover from URL"
                            onActivated: guide.shell.discoverFromUrl()
                        }
                    }
                    PlainText {
                        objectName: "manualNote"
                        width: content.width
                        text: "Prefer to start manually? Add a server or import your existing spreadsheet below."
                        wrapMode: Text.WordWrap
                        color: Theme.secondaryText
                    }
                }
            }

            RowLayout {
                objectName: "footer"
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: 40
                Layout.minimumHeight: 40
                Layout.maximumHeight: 40
                spacing: 12

                ThemedButton {
                    objectName: "addFirstServer"
                    Layout.fillHeight: true
                    text: "Add first server"
                    fitToText: true
                    onClicked: guide.shell.addFirstServer()
                }
                ThemedButton {
                    objectName: "importTable"
                    Layout.fillHeight: true
                    text: "Import a table"
                    fitToText: true
                    onClicked: guide.shell.importTable()
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
