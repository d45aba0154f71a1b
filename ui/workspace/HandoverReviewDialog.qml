import QtQuick
import QtQuick.Layouts
import Pelvo

// "Review your handover": the scope and notes choices over a preview of the
// Markdown document exactly as it will be saved. Every change of a choice
// regenerates the preview, off the UI thread, and the document shows as it
// is written; the preview is a list of the document's lines, so only the
// lines in sight are laid out. Escape is the
// window's (it closes the dialog); "Cancel" closes it too, "Save reviewed
// document" asks for a new file.
FocusScope {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property HandoverController handover: app.handover
    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real contentWidth: width - 104

    // The choices follow the controller too once the user has changed them.
    Connections {
        target: root.handover
        function onHandoverBusinessIndexChanged() { scope.currentIndex = root.handover.handoverBusinessIndex }
        function onHandoverIncludeNotesChanged() { includeNotes.checked = root.handover.handoverIncludeNotes }
    }

    ModalCard {
        id: card
        x: 32
        y: 32
        width: root.width - 64
        height: root.height - 64
        closesOnEscape: false

        ColumnLayout {
            x: 20
            y: 20
            width: root.contentWidth
            height: card.height - 40
            spacing: 12

            PlainText {
                objectName: "title"
                Layout.fillWidth: true
                text: "Review your handover"
                font.pixelSize: root.baseFontSize + 6
                font.weight: 700
                color: Theme.mainText
            }
            PlainText {
                objectName: "description"
                Layout.fillWidth: true
                text: "Choose all assets or one business and its saved downstream dependencies. Shared dependencies may be included. Hidden records and saved credentials are excluded. Review before sharing."
                font.pixelSize: root.baseFontSize
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
            }
            PositionComboBox {
                id: scope
                objectName: "scopeChoice"
                Layout.fillWidth: true
                Layout.minimumWidth: implicitWidth
                accessibleLabel: "Handover scope"
                model: root.handover.handoverBusinessChoices
                position: root.handover.handoverBusinessIndex
                onPicked: index => {
                    root.handover.handoverBusinessIndex = index
                    root.handover.generateHandover()
                }
            }
            BoundCheckBox {
                id: includeNotes
                objectName: "includeNotes"
                Layout.fillWidth: true
                Layout.minimumHeight: 18
                text: "Include purpose, notes, document links and sources"
                source: root.handover.handoverIncludeNotes
                onChangeRequested: on => {
                    root.handover.handoverIncludeNotes = on
                    root.handover.generateHandover()
                }
            }
            PartLoader {
                objectName: "sensitiveNoteSlot"
                Layout.fillWidth: true
                wanted: root.handover.handoverIncludeNotes
                sourceComponent: PlainText {
                    objectName: "sensitiveNote"
                    width: root.contentWidth
                    text: "Notes and links may contain sensitive information entered manually."
                    font.pixelSize: root.baseFontSize
                    color: Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d"
                    wrapMode: Text.WordWrap
                }
            }
            Item {
                id: previewArea
                objectName: "previewArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                Layout.minimumWidth: 50

                // One delegate per line of the document, made only while in
                // sight: a long document costs what the visible lines cost.
                ListView {
                    id: preview
                    objectName: "preview"
                    anchors.fill: parent
                    clip: true
                    focus: true
                    activeFocusOnTab: true
                    model: root.handover.handoverPreviewLines
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    boundsMovement: Flickable.StopAtBounds
                    keyNavigationEnabled: false

                    readonly property real lineStep: Math.ceil(lineMetrics.height)
                    readonly property real lastY: originY + Math.max(contentHeight - height, 0)

                    function scrollTo(y) {
                        contentY = Math.max(originY, Math.min(y, lastY))
                    }

                    Accessible.role: Accessible.Document
                    Accessible.name: "Handover document preview"
                    Accessible.description: root.handover.handoverBusy
                                            ? "Preparing the document"
                                            : CountText.counted(count, "line", "lines") + " of Markdown, exactly as they will be saved. Arrow keys, Page Up and Page Down scroll."
                    Accessible.focusable: true

                    Keys.onPressed: event => {
                        switch (event.key) {
                        case Qt.Key_Down: preview.scrollTo(preview.contentY + preview.lineStep); break
                        case Qt.Key_Up: preview.scrollTo(preview.contentY - preview.lineStep); break
                        case Qt.Key_PageDown: preview.scrollTo(preview.contentY + preview.height - preview.lineStep); break
                        case Qt.Key_PageUp: preview.scrollTo(preview.contentY - preview.height + preview.lineStep); break
                        case Qt.Key_Home: preview.positionViewAtBeginning(); break
                        case Qt.Key_End: preview.positionViewAtEnd(); break
                        default: return
                        }
                        event.accepted = true
                    }

                    FontMetrics {
                        id: lineMetrics
                        font.pixelSize: root.baseFontSize
                    }

                    delegate: PlainText {
                        required property string lineText
                        width: preview.width - 10
                        text: lineText
                        font.pixelSize: root.baseFontSize
                        color: Theme.mainText
                        wrapMode: Text.WordWrap
                    }
                }
                GridScrollBar {
                    vertical: true
                    flickable: preview
                }
                // Centred while nothing shows yet; below the lines once the
                // document's first lines are in, as the rest fills in.
                Rectangle {
                    visible: busyText.visible && preview.count > 0
                    x: busyText.x - 8
                    y: busyText.y - 4
                    width: busyText.width + 16
                    height: busyText.height + 8
                    radius: 4
                    color: Theme.cardSurface
                    border.color: Theme.strongBorder
                }
                PlainText {
                    id: busyText
                    objectName: "busyText"
                    x: (previewArea.width - width) / 2
                    y: preview.count > 0 ? previewArea.height - height - 12 : (previewArea.height - height) / 2
                    visible: root.handover.handoverBusy
                    text: "Preparing the handover document…"
                    font.pixelSize: root.baseFontSize
                    color: Theme.secondaryText
                }
            }
            PartLoader {
                objectName: "errorLineSlot"
                Layout.fillWidth: true
                wanted: root.app.status.statusIsError
                sourceComponent: PlainText {
                    objectName: "errorLine"
                    width: root.contentWidth
                    text: root.app.status.statusMessage
                    color: Theme.themeIndex === 4 ? "#ffb4ac" : "#a33a32"
                    wrapMode: Text.WordWrap
                }
            }
            RowLayout {
                objectName: "actions"
                Layout.fillWidth: true
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36
                Layout.fillHeight: false
                spacing: 12

                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                }
                ThemedButton {
                    objectName: "cancelButton"
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    fitToText: true
                    text: "Cancel"
                    onClicked: root.handover.handoverDialogOpen = false
                }
                ThemedButton {
                    objectName: "saveButton"
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    fitToText: true
                    primary: true
                    text: "Save reviewed document"
                    enabled: root.handover.handoverReady && !root.handover.handoverBusy
                    onClicked: root.handover.saveHandoverDocument()
                }
            }
        }
    }
}
