import QtQuick
import Pelvo

// A push button of a table row ("Edit", "Hide", "Restore", "Copy row"),
// drawn and answering like ThemedButton but made of two items: a long table
// repeats it on every row it shows.
Rectangle {
    id: root

    property string text: ""
    property bool flat: false
    property real fontSize: Theme.baseFontSize

    signal clicked()

    readonly property bool pressed: enabled && tap.pressed
    readonly property bool hovered: hover.hovered
    readonly property bool focused: activeFocus

    // Moves keyboard focus to the button (dialogs focus their default button).
    function takeFocus() {
        forceActiveFocus(Qt.OtherFocusReason)
    }

    function activate() {
        if (enabled)
            clicked()
    }

    radius: 5
    border.width: focused ? 2 : 1
    border.color: focused ? Theme.focusColour
                : (flat && !hovered) ? "transparent"
                : !enabled ? "#bdc8be"
                : Theme.buttonFrame
    color: {
        if (!enabled)
            return Theme.dark ? "#2b3541" : "#e4e8e3"
        if (pressed)
            return Theme.pressedFill
        if (hovered)
            return Theme.hoverFill
        if (flat)
            return "transparent"
        return ["#dce8df", "#d5e4fa", "#e9d8ba", "#dce8df", "#34485c"][Theme.column]
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: false
    Accessible.checked: false
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: activate()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            // A held key acts once, not on every repeat.
            if (!event.isAutoRepeat)
                root.activate()
        } else {
            event.accepted = false
        }
    }

    HoverHandler {
        id: hover
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        id: tap
        enabled: root.enabled
        onPressedChanged: {
            if (tap.pressed)
                root.forceActiveFocus(Qt.MouseFocusReason)
        }
        onTapped: root.activate()
    }

    // Plain text that the button's name already tells: no accessible item.
    Text {
        objectName: "caption"
        x: 5
        y: root.pressed ? 1 : 0
        width: root.width - 10
        height: root.height - y
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        font.pixelSize: root.fontSize
        font.weight: 600
        color: !root.enabled ? (Theme.dark ? "#9caebf" : "#68756b") : Theme.mainText
        textFormat: Text.PlainText
    }
}
