import QtQuick
import Pelvo

// The card of a modal dialog. Its parent is the dialog, which covers the
// window (or its popup); the card sits centred in it unless placed, dims the
// rest of it and takes every press, hover and wheel there, so nothing behind
// reacts. The dialog's controls are the card's children. While it shows,
// assistive technology does not reach the page behind it either
// (KitAccessible.modal).
//
// Keyboard: when the card gets the focus and no element inside holds it,
// `initialFocus` takes it. The keys the card's elements leave end here, but
// Tab and Backtab, which go on to the window's or the popup's focus handling.
// Escape asks the dialog to close (`closeRequested`), or is taken and does
// nothing while `busy`; a dialog that Escape does not close
// (`closesOnEscape` false) leaves it to the window's own Escape rule.
FocusScope {
    id: card

    property real radius: 8
    property real borderWidth: 0
    property color borderColour: Theme.strongBorder
    property color scrimColour: "#66000000"
    // A soft shadow under the card: 8 px down, fading out over 24 px.
    property bool shadow: false
    // A kit control (button, field, check box): they share no type, only
    // their `takeFocus()`.
    property var initialFocus: null
    property bool closesOnEscape: true
    property bool busy: false

    signal closeRequested()

    objectName: "card"
    KitAccessible.modal: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    focus: true

    onActiveFocusChanged: {
        if (activeFocus && initialFocus && Window.activeFocusItem === card)
            initialFocus.takeFocus()
    }

    Keys.onEscapePressed: event => {
        event.accepted = closesOnEscape
        if (closesOnEscape && !busy)
            closeRequested()
    }
    Keys.onPressed: event => {
        event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab
                         && event.key !== Qt.Key_Escape
    }

    // The whole dialog, behind the card.
    Rectangle {
        objectName: "scrim"
        x: -card.x
        y: -card.y
        width: card.parent ? card.parent.width : 0
        height: card.parent ? card.parent.height : 0
        color: card.scrimColour

        MouseArea {
            objectName: "inputBlocker"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Repeater {
        model: card.shadow ? 6 : 0
        Rectangle {
            required property int index
            readonly property real grow: (index + 1) * 4
            x: -grow / 2
            y: 8 - grow / 2
            width: card.width + grow
            height: card.height + grow
            radius: card.radius + grow / 2
            color: Qt.rgba(0x10 / 255, 0x2b / 255, 0x33 / 255, 0.25 / 6)
        }
    }

    Rectangle {
        objectName: "cardSurface"
        anchors.fill: parent
        radius: card.radius
        color: Theme.cardSurface
        border.width: card.borderWidth
        border.color: card.borderColour
    }
}
