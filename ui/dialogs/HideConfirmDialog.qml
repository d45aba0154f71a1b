import QtQuick
import Pelvo

// Asks before a record leaves its active list. Covers the whole window: a
// dimmed backdrop that takes every click, and a centred card with a title, a
// message, "Cancel" and "Hide". It closes when its host resets the pending
// id. The keyboard stays in the dialog: "Cancel" takes the focus and keys do
// not reach the page below.
FocusScope {
    id: root

    property string title: ""
    property string message: ""

    signal cancelRequested()
    signal hideRequested()

    readonly property real baseFontSize: Theme.baseFontSize

    onActiveFocusChanged: {
        if (activeFocus && !cancelButton.focused && !hideButton.focused)
            cancelButton.takeFocus()
    }
    Keys.onPressed: event => {
        // Tab and Backtab stay with the window's focus handling.
        event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab
    }

    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: "#66000000"
    }

    MouseArea {
        objectName: "inputBlocker"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    // A soft shadow under the card: 8 px down, fading out over 24 px.
    Repeater {
        model: 6
        Rectangle {
            required property int index
            readonly property real grow: (index + 1) * 4
            x: card.x - grow / 2
            y: card.y + 8 - grow / 2
            width: card.width + grow
            height: card.height + grow
            radius: 8 + grow / 2
            color: Qt.rgba(0x10 / 255, 0x2b / 255, 0x33 / 255, 0.25 / 6)
        }
    }

    Rectangle {
        id: card
        objectName: "card"
        x: (root.width - 380) / 2
        y: (root.height - 210) / 2
        width: 380
        height: 210
        radius: 8
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.strongBorder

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
