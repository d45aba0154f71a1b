import QtQuick
import Pelvo

// What a table cell adds while the pointer rests on it or it has the focus:
// the hover highlight of a copy-on-click cell, the focus frame, the copy
// glyph and, for a cut-off value, the full-text bubble. Made by the cell,
// drawn under its text.
Item {
    id: root

    required property RecordGridBody cell

    anchors.fill: parent
    z: -1

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        visible: root.cell.copyOnClick && root.cell.hovered
        color: Theme.strongTintedSurface
    }

    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        visible: root.cell.focused
        color: "transparent"
        border.width: 2
        border.color: Theme.focusColour
    }

    // The copy glyph "⧉" (two joined squares), drawn rather than typed:
    // common fonts lack the character.
    Item {
        id: glyph
        objectName: "copyGlyph"
        readonly property real size: Math.round((Theme.baseFontSize + 2) * 0.6)
        readonly property real step: Math.round(size / 3)
        x: root.width - 28
        width: 18
        height: root.height

        Accessible.role: Accessible.StaticText
        Accessible.name: "\u29C9"

        Rectangle {
            x: (glyph.width - glyph.size - glyph.step) / 2
            y: (glyph.height - glyph.size - glyph.step) / 2
            width: glyph.size
            height: glyph.size
            color: "transparent"
            border.width: 1
            border.color: Theme.teal
        }
        Rectangle {
            x: (glyph.width - glyph.size - glyph.step) / 2 + glyph.step
            y: (glyph.height - glyph.size - glyph.step) / 2 + glyph.step
            width: glyph.size
            height: glyph.size
            color: "transparent"
            border.width: 1
            border.color: Theme.teal
        }
    }

    PartLoader {
        objectName: "tooltipArea"
        anchors.fill: parent
        wanted: root.cell.hovered && root.cell.cutOff()
        sourceComponent: CellTooltip {
            text: root.cell.text
            fontSize: root.cell.fontSize
            naturalWidth: root.cell.naturalWidth()
            hovered: root.cell.hovered
            pointer: root.cell.pointer
        }
    }
}
