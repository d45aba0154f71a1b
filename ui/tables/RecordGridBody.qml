import QtQuick
import Pelvo

// One data cell of the server and bookmark tables: the value on one line,
// elided, in a single item. The row turns keys and clicks on it into its
// requests: Space copies, Return asks for the cell editor, a double click
// edits, a click copies where `copyOnClick`. The highlight, focus frame, copy glyph
// and full-text bubble are made only while the pointer rests on the cell or
// it has the focus: a long table shows many cells and points at one.
PlainText {
    id: root

    property string columnLabel: ""
    property int columnIndex: 0
    property int rowId: 0
    property bool copyOnClick: false
    property bool showTooltip: true
    property real fontSize: Theme.baseFontSize - 2
    // Set by the row: whether the pointer is on the cell, and where.
    property bool hovered: false
    property point pointer
    // What the cell shows while hovered or focused (a CellDecoration).
    property Component decoration: null

    signal copyRequested(string text, string columnLabel)
    signal editRequested(int rowId, int columnIndex, string text)

    readonly property bool focused: activeFocus
    readonly property bool decorated: hovered || activeFocus
    property Item decorationItem: null

    // The value's natural width: unelided, on one line, without the padding.
    // Asked for only while the pointer rests on the cell: measuring it lays
    // the text out a second time.
    function naturalWidth(): real {
        return implicitWidth - leftPadding - rightPadding
    }
    function cutOff(): bool {
        return showTooltip && naturalWidth() > width - 38
    }

    function copy() {
        copyRequested(text, columnLabel)
    }
    function edit() {
        editRequested(rowId, columnIndex, text)
    }

    onDecoratedChanged: {
        if (decorated && decorationItem === null && decoration !== null) {
            decorationItem = decoration.createObject(root, { cell: root }) as Item
        } else if (!decorated && decorationItem !== null) {
            decorationItem.destroy()
            decorationItem = null
        }
    }

    leftPadding: 10
    rightPadding: 28
    font.pixelSize: fontSize
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight

    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: TableRules.cellLabel(columnLabel, text)
    Accessible.description: "Press Space to copy. Press Enter to edit."
    Accessible.focusable: true
    Accessible.focused: focused
    Accessible.onPressAction: copyOnClick ? copy() : edit()
}
