import QtQuick
import Pelvo

// One data cell of the server and bookmark tables: the value on one line,
// elided, a copy glyph and a divider. Space copies, Return or a double click
// asks for the cell editor; a copy-on-click cell also copies on a click. A
// value that does not fit offers its full text after the pointer rests.
Rectangle {
    id: root

    property string text: ""
    property string columnLabel: ""
    property int columnIndex: 0
    property int rowId: 0
    property bool copyOnClick: false
    property bool showTooltip: true
    property real fontSize: Theme.baseFontSize - 2

    signal copyRequested(string text, string columnLabel)
    signal editRequested(int rowId, int columnIndex, string text)

    readonly property bool focused: focusScope.activeFocus
    // The value text's natural width is its width unelided, on one line.
    readonly property real naturalWidth: valueText.implicitWidth
    readonly property bool cutOff: showTooltip && naturalWidth > width - 38

    function copy() {
        copyRequested(text, columnLabel)
    }
    function edit() {
        editRequested(rowId, columnIndex, text)
    }

    color: copyOnClick && pointer.containsMouse ? Theme.strongTintedSurface : "transparent"
    border.width: focused ? 2 : 0
    border.color: Theme.focusColour

    Accessible.role: Accessible.Button
    Accessible.name: TableRules.cellLabel(columnLabel, text)
    Accessible.description: "Press Space to copy. Press Enter to edit."
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: copyOnClick ? copy() : edit()

    Rectangle {
        objectName: "divider"
        x: root.width - 1
        width: 1
        height: root.height
        color: Theme.separatorColour
    }

    PlainText {
        id: valueText
        objectName: "value"
        x: 10
        width: root.width - 38
        height: root.height
        text: root.text
        font.pixelSize: root.fontSize
        color: Theme.mainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Loader {
        objectName: "tooltipArea"
        anchors.fill: parent
        active: root.cutOff
        sourceComponent: CellTooltip {
            text: root.text
            fontSize: root.fontSize
            naturalWidth: root.naturalWidth
        }
    }

    // The copy glyph "⧉" (two joined squares), drawn rather than typed:
    // common fonts lack the character.
    Item {
        id: glyph
        objectName: "copyGlyph"
        readonly property real size: Math.round((Theme.baseFontSize + 2) * 0.6)
        x: root.width - 28
        width: 18
        height: root.height

        Accessible.role: Accessible.StaticText
        Accessible.name: "\u29C9"

        Repeater {
            model: 2
            Rectangle {
                required property int index
                readonly property real step: Math.round(glyph.size / 3)
                x: (glyph.width - glyph.size - step) / 2 + index * step
                y: (glyph.height - glyph.size - step) / 2 + index * step
                width: glyph.size
                height: glyph.size
                color: "transparent"
                border.width: 1
                border.color: Theme.teal
            }
        }
    }

    MouseArea {
        id: pointer
        objectName: "pointer"
        anchors.fill: parent
        hoverEnabled: root.copyOnClick
        onClicked: {
            if (root.copyOnClick)
                root.copy()
        }
        onDoubleClicked: root.edit()
    }

    Item {
        id: focusScope
        objectName: "focusScope"
        x: root.width / 2
        width: 0
        height: root.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space) {
                event.accepted = true
                root.copy()
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                root.edit()
            } else {
                event.accepted = false
            }
        }
    }
}
