import QtQuick
import Pelvo

// A push button of a table row ("Edit", "Hide", "Restore", "Copy row"),
// drawn and answering like ThemedButton but made of few items: a long table
// repeats it on every row it shows. A click, Space or Return (once per
// press, not on key repeat) or the accessible press raise `clicked`. The
// caption is one line; one too long for the button ends in "…" and shows
// whole in a hover tooltip (the accessible name is always whole).
Rectangle {
    id: root

    property string text: ""
    // What a screen reader says; the caption when empty.
    property string accessibleLabel: ""
    property bool flat: false
    property real fontSize: Theme.baseFontSize

    signal clicked()

    // Pressed while the pointer stays on the button; a release elsewhere
    // does not click.
    readonly property bool pressed: enabled && touch.pressed && touch.containsMouse
    readonly property bool hovered: enabled && touch.containsMouse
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
    Accessible.name: accessibleLabel.length > 0 ? accessibleLabel : text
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

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        // A disabled button shows no hand.
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: root.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.activate()
    }

    // Plain text that the button's name already tells: no accessible item.
    Text {
        id: caption
        objectName: "caption"
        // A narrow inset: the row's captions fit their buttons whole at
        // every text size.
        x: 3
        y: root.pressed ? 1 : 0
        width: root.width - 6
        height: root.height - y
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // One line: a second one would be cut by the row's short button.
        elide: Text.ElideRight
        font.pixelSize: root.fontSize
        font.weight: Font.DemiBold
        color: !root.enabled ? (Theme.dark ? "#9caebf" : "#68756b") : Theme.mainText
        textFormat: Text.PlainText
    }

    HoverToolTip {
        enabled: caption.truncated
        text: root.text
    }
}
