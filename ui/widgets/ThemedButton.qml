import QtQuick
import QtQuick.Layouts
import Pelvo

// The program's one push button: plain, primary, checkable, flat (no frame at
// rest), as wide as its caption (`fitToText`) and with an optional colour
// swatch above the caption.
Rectangle {
    id: root

    property string text: ""
    property bool primary: false
    property bool checkable: false
    property bool checked: false
    property bool flat: false
    property bool fitToText: false
    // The caption wraps to more lines where the width cuts it; the owner
    // gives the button the height they need (a long toggle in a narrow panel).
    property bool wrapCaption: false
    property color swatchColour: "#00000000"
    property real fontSize: Theme.baseFontSize
    property real horizontalStretch: 0
    property string accessibleLabel: text
    property string accessibleDescription: ""

    signal clicked()

    readonly property bool pressed: enabled && touch.pressed
    readonly property bool hovered: touch.containsMouse
    readonly property bool focused: focusScope.activeFocus
    readonly property bool hasSwatch: swatchColour.a > 0 || swatchColour.r > 0
                                      || swatchColour.g > 0 || swatchColour.b > 0
    readonly property real captionWidth: metrics.advanceWidth
    readonly property real captionTop: hasSwatch ? 17 : (pressed ? 1 : 0)
    readonly property bool accentLook: primary || checked

    // Moves keyboard focus to the button (dialogs focus their default button).
    function takeFocus() {
        focusScope.forceActiveFocus(Qt.OtherFocusReason)
    }

    function activate() {
        if (!enabled)
            return
        if (checkable)
            checked = !checked
        clicked()
    }

    implicitWidth: Math.max(captionWidth + 24, 0)
    implicitHeight: 36
    Layout.minimumWidth: 28
    Layout.preferredWidth: horizontalStretch > 0 ? 1 : implicitWidth
    Layout.maximumWidth: fitToText ? Math.min(captionWidth + 28, 3.4028234663852886e38) : 100000
    Layout.fillWidth: horizontalStretch > 0
    Layout.minimumHeight: 28
    Layout.preferredHeight: 36

    radius: 5
    border.width: focused ? 2 : 1
    border.color: focused ? Theme.focusColour
                : (flat && !hovered) ? "transparent"
                : !enabled ? "#bdc8be"
                : Theme.buttonFrame
    color: {
        if (!enabled)
            return Theme.dark ? "#2b3541" : "#e4e8e3"
        if (accentLook) {
            if (pressed)
                return Theme.dark ? "#88c6b4" : "#123829"
            return hovered ? Theme.accentStrong : Theme.accent
        }
        if (pressed)
            return Theme.pressedFill
        if (hovered)
            return Theme.hoverFill
        if (flat)
            return "transparent"
        return ["#dce8df", "#d5e4fa", "#e9d8ba", "#dce8df", "#34485c"][Theme.column]
    }
    readonly property color captionColour: !enabled ? (Theme.dark ? "#9caebf" : "#68756b")
                                         : accentLook ? (Theme.dark ? "#132c26" : "#ffffff")
                                         : Theme.mainText

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.description: accessibleDescription
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: activate()

    TextMetrics {
        id: metrics
        text: root.text
        font.pixelSize: root.fontSize
        font.weight: 600
    }

    Rectangle {
        objectName: "focusRing"
        visible: root.focused
        x: -3
        y: -3
        width: root.width + 6
        height: root.height + 6
        radius: 7
        color: "transparent"
        border.width: 2
        border.color: Theme.focusColour
    }

    Rectangle {
        objectName: "swatch"
        visible: root.hasSwatch
        x: 10
        y: 7
        width: root.width - 20
        height: 7
        radius: 2
        color: root.swatchColour
        border.width: 1
        border.color: root.checked ? "#dce8df" : Theme.buttonFrame
    }

    // Plain text that the button's name already tells: no accessible item.
    // One line: a caption too long for the button ends in "…" and shows
    // whole in a hover tooltip, never as two lines the button cuts.
    Text {
        id: caption
        objectName: "caption"
        x: 5
        y: root.captionTop
        width: root.width - 10
        height: root.height - root.captionTop - (root.hasSwatch ? 3 : 0)
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: root.wrapCaption ? Text.Wrap : Text.NoWrap
        elide: root.wrapCaption ? Text.ElideNone : Text.ElideRight
        font.pixelSize: root.fontSize
        font.weight: 600
        color: root.captionColour
        textFormat: Text.PlainText
    }

    HoverToolTip {
        enabled: caption.truncated
        text: root.text
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: focusScope.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.activate()
    }

    Item {
        id: focusScope
        objectName: "focusScope"
        x: root.width / 2
        width: 0
        height: root.height
        enabled: root.enabled
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                // A held key acts once, not on every repeat (a sort would flip back and forth).
                if (!event.isAutoRepeat)
                    root.activate()
            } else {
                event.accepted = false
            }
        }
    }
}
