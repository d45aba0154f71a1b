import QtQuick
import QtQuick.Layouts
import Pelvo

// "Replace this file?": the chosen save file exists. "Replace" writes over it;
// "Cancel" (the default, also Escape) goes back to the file dialog.
FocusScope {
    id: root

    required property FileChooserBridge chooser

    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 48, 460)

    ModalCard {
        id: card
        width: root.cardWidth
        height: column.implicitHeight + 48
        borderWidth: 1
        initialFocus: cancelButton
        onCloseRequested: root.chooser.declineReplace()

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: Math.max(card.width - 48, 0)
            spacing: 12

            PlainText {
                objectName: "title"
                Layout.fillWidth: true
                text: "Replace this file?"
                font.pixelSize: root.baseFontSize + 5
                font.weight: 700
                color: Theme.mainText
            }
            PlainText {
                objectName: "message"
                Layout.fillWidth: true
                text: "A file with this name already exists. Replacing it overwrites everything it holds."
                font.pixelSize: root.baseFontSize
                color: Theme.mainText
                wrapMode: Text.WordWrap
            }
            PlainText {
                objectName: "filePath"
                Layout.fillWidth: true
                text: root.chooser.replaceFilePath
                font.pixelSize: root.baseFontSize
                color: Theme.secondaryText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 12

                Item {
                    Layout.fillWidth: true
                }
                ThemedButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    Layout.preferredHeight: 36
                    fitToText: true
                    text: "Cancel"
                    onClicked: root.chooser.declineReplace()
                }
                ThemedButton {
                    id: replaceButton
                    objectName: "replaceButton"
                    Layout.preferredHeight: 36
                    fitToText: true
                    primary: true
                    text: "Replace"
                    onClicked: root.chooser.confirmReplace()
                }
            }
        }
    }
}
