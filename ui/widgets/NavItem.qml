import QtQuick
import Pelvo

// A page entry of the sidebar and sub-navigation: tinted while active or
// hovered, an accent bar while active, a teal frame while focused.
Rectangle {
    id: root

    property string text: ""
    property bool active: false
    property real fontSize: Theme.baseFontSize

    signal clicked()

    readonly property bool hovered: touch.containsMouse
    readonly property bool focused: focusScope.activeFocus

    function takeFocus() {
        focusScope.forceActiveFocus(Qt.OtherFocusReason)
    }

    implicitWidth: 130
    implicitHeight: 34
    radius: 4
    color: active || hovered ? Theme.strongTintedSurface : "transparent"
    border.width: focused ? 2 : 0
    border.color: focused ? Theme.focusColour : Theme.strongBorder

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: root.clicked()

    Rectangle {
        objectName: "selectionBar"
        x: 0
        y: 8
        width: 3
        height: root.height - 16
        radius: 2
        color: root.active ? Theme.accent : "transparent"
    }

    PlainText {
        objectName: "label"
        x: 14
        width: root.width - 20
        height: root.height
        text: root.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: root.fontSize
        font.weight: root.active ? 750 : 500
        color: Theme.mainText
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: focusScope.forceActiveFocus(Qt.MouseFocusReason)
        onClicked: root.clicked()
    }

    Item {
        id: focusScope
        x: root.width / 2
        width: 0
        height: root.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.clicked()
            } else {
                event.accepted = false
            }
        }
    }
}
