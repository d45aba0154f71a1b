import QtQuick
import Pelvo

// Asks before a record leaves its active list: over the whole window, a
// centred card with a title, a message, "Cancel" and "Hide". It closes when
// its host resets the pending id. "Cancel" takes the focus; Escape is left to
// the window.
FocusScope {
    id: root

    property string title: ""
    property string message: ""

    signal cancelRequested()
    signal hideRequested()

    readonly property real baseFontSize: Theme.baseFontSize

    ModalCard {
        id: card
        width: 380
        height: 210
        borderWidth: 1
        shadow: true
        initialFocus: cancelButton
        closesOnEscape: false

        PlainText {
            objectName: "title"
            x: 24
            y: 24
            text: root.title
            font.pixelSize: root.baseFontSize + 5
            font.weight: 700
            color: Theme.mainText
        }

        PlainText {
            objectName: "message"
            x: 24
            y: 64
            width: 332
            text: root.message
            font.pixelSize: root.baseFontSize
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }

        ThemedButton {
            id: cancelButton
            objectName: "cancelButton"
            x: 172
            y: 146
            width: 84
            height: 36
            text: "Cancel"
            onClicked: root.cancelRequested()
        }

        ThemedButton {
            id: hideButton
            objectName: "hideButton"
            x: 268
            y: 146
            width: 88
            height: 36
            text: "Hide"
            primary: true
            onClicked: root.hideRequested()
        }
    }
}
