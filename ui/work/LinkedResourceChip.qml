import QtQuick
import Pelvo

// One choice of a scope list: highlighted while chosen or under the pointer,
// a teal frame while it has the keyboard focus. A click, Space or Return
// asks for the choice to flip; assistive technology sees a check box.
Rectangle {
    id: chip

    property string text: ""
    property bool selected: false
    // The most lines the label takes before it is cut at the end; 0: as
    // many as it needs, and the chip's row grows by them.
    property int maxLines: 1
    // The label's one-line width, and its height at the chip's width.
    readonly property real textWidth: label.implicitWidth
    readonly property real textHeight: label.implicitHeight

    signal clicked()

    readonly property bool focused: activeFocus
    // True while a click gives the chip the focus.
    property bool clickFocusing: false

    radius: 4
    color: selected || touch.containsMouse ? Theme.colour(9) : "transparent"
    border.width: focused ? 2 : 0
    border.color: Theme.focusColour
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.focusable: true
    Accessible.onPressAction: chip.clicked()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            chip.clicked()
        }
    }

    PlainText {
        id: label
        objectName: "chipText"
        x: 8
        width: chip.width - 16
        height: chip.height
        // The mark says the state to those who cannot tell the tint.
        text: (chip.selected ? "\u2713 " : "\u25a1 ") + chip.text
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.mainText
        wrapMode: chip.maxLines === 1 ? Text.NoWrap : Text.Wrap
        maximumLineCount: chip.maxLines > 0 ? chip.maxLines : 1 << 30
        elide: chip.maxLines > 0 ? Text.ElideRight : Text.ElideNone
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            chip.clickFocusing = true
            chip.forceActiveFocus(Qt.MouseFocusReason)
            chip.clickFocusing = false
            chip.clicked()
        }
    }
}
