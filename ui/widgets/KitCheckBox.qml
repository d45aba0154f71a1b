import QtQuick
import QtQuick.Layouts
import Pelvo

// The check box: an 18 px square, filled with the palette's accent and a white
// mark while checked, and its label 12 px to the right. A click, Space, Return
// or the accessibility default action inverts `checked`, then `toggled` runs;
// a binding the owner gave `checked` stays and takes over at its next change.
Item {
    id: root

    property string text: ""
    property bool checked: false

    signal toggled()

    readonly property bool pressed: enabled && touch.pressed
    readonly property bool hovered: touch.containsMouse
    readonly property bool focused: focusScope.activeFocus
    // 1 disabled, 2 pressed, 3 hovered, 4 checked, 0 otherwise.
    readonly property int state_: !enabled ? 1 : pressed ? 2 : hovered ? 3 : checked ? 4 : 0
    readonly property bool dark: WidgetPalette.darkScheme

    function takeFocus() {
        focusScope.forceActiveFocus(Qt.OtherFocusReason)
    }

    function activate() {
        if (!enabled)
            return
        KitProperty.write(root, "checked", !checked)
        toggled()
    }

    implicitWidth: 18 + (text !== "" ? 12 + label.implicitWidth : 0)
    implicitHeight: Math.max(18, text !== "" ? label.implicitHeight : 0)
    Layout.minimumHeight: 18

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()

    Rectangle {
        id: indicator
        objectName: "indicator"
        width: 18
        height: 18
        y: (root.height - 18) / 2
        radius: 2
        border.width: root.checked ? 0 : 1
        border.color: root.state_ === 1 ? WidgetPalette.disabledText : WidgetPalette.inputBorder
        color: root.checked ? (root.state_ === 1 ? WidgetPalette.disabledText
                               : root.state_ === 2 ? Qt.darker(WidgetPalette.accent, 1.2)
                               : root.state_ === 3 ? Qt.lighter(WidgetPalette.accent, 1.1)
                               : WidgetPalette.accent)
                            : (root.state_ === 3 || root.state_ === 2 ? WidgetPalette.alternateBase : WidgetPalette.base)
        Behavior on color { ColorAnimation { duration: 150 } }

        PathGlyph {
            objectName: "mark"
            visible: root.checked
            x: 3
            // The 8.7 px mark centred in the box: the item on whole pixels.
            y: 4
            width: 12
            height: 10
            shape: PathGlyph.Check
            colour: "#ffffff"
        }

        Rectangle {
            objectName: "focusIndicator"
            visible: root.focused && root.enabled
            x: -3
            y: -3
            width: 24
            height: 24
            radius: 4
            color: "transparent"
            border.width: 2
            border.color: Theme.focusColour
        }
    }

    PlainText {
        id: label
        objectName: "label"
        visible: root.text !== ""
        x: 30
        width: Math.max(root.width - 30, 0)
        height: root.height
        text: root.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: root.state_ === 1 ? WidgetPalette.disabledText : WidgetPalette.text
        Accessible.ignored: true
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        onPressed: focusScope.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.activate()
    }

    Item {
        id: focusScope
        x: 9
        width: 0
        height: root.height
        enabled: root.enabled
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
}
