import QtQuick
import Pelvo

// The copy icon at the right end of a column header: asks the header to copy
// the displayed rows of its column. Looks like a flat ThemedButton.
Item {
    id: root

    property string title: ""

    signal clicked()

    readonly property bool pressed: touch.pressed
    readonly property bool hovered: touch.containsMouse
    readonly property bool focused: focusScope.activeFocus
    readonly property alias toolTip: tip

    function takeFocus() {
        focusScope.forceActiveFocus(Qt.OtherFocusReason)
    }

    function activate() {
        clicked()
    }

    width: 32
    height: 30

    Rectangle {
        id: body
        objectName: "body"
        width: 32
        height: 30
        radius: 5
        border.width: root.focused ? 2 : 1
        border.color: root.focused ? Theme.focusColour : root.hovered ? Theme.buttonFrame : "transparent"
        color: root.pressed ? Theme.pressedFill : root.hovered ? Theme.hoverFill : "transparent"

        Accessible.role: Accessible.Button
        Accessible.name: "Copy column " + root.title
        Accessible.description: "Copy all displayed rows in this column. Does not change sorting."
        Accessible.checkable: false
        Accessible.checked: false
        Accessible.focusable: true
        Accessible.focused: root.focused
        Accessible.onPressAction: root.activate()

        Rectangle {
            objectName: "focusRing"
            visible: root.focused
            x: -3
            y: -3
            width: 38
            height: 36
            radius: 7
            color: "transparent"
            border.width: 2
            border.color: Theme.focusColour
        }

        MouseArea {
            id: touch
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: focusScope.forceActiveFocus(Qt.MouseFocusReason)
            onClicked: root.activate()
        }

        Item {
            id: focusScope
            x: 16
            width: 0
            height: 30
            activeFocusOnTab: true
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    event.accepted = true
                    root.activate()
                } else {
                    event.accepted = false
                }
            }
        }

        HoverToolTip {
            id: tip
            text: "Copy column: " + root.title + " (displayed rows)"
        }
    }

    // The icon: two overlapping sheets.
    Rectangle {
        x: 9
        y: 6
        width: 11
        height: 13
        radius: 1
        color: Theme.tintedSurface
        border.width: 1
        border.color: Theme.mainText
    }
    Rectangle {
        x: 12
        y: 10
        width: 11
        height: 13
        radius: 1
        color: Theme.tintedSurface
        border.width: 1
        border.color: Theme.mainText
    }
}
