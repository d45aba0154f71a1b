import QtQuick
import Pelvo

// A step arrow of a scroll bar: a small triangle pointing along the bar.
MouseArea {
    id: arrow

    property bool vertical: true
    property bool towardsEnd: true
    property bool visibleNow: false
    readonly property bool dark: WidgetPalette.darkScheme
    // 1 pressed, 2 hovered, 0 otherwise.
    readonly property int state_: pressed ? 1 : containsMouse ? 2 : 0

    signal step()

    width: vertical ? 8 : 6
    height: vertical ? 6 : 8
    hoverEnabled: true
    opacity: visibleNow ? 1 : 0
    onClicked: step()

    PathGlyph {
        id: glyph
        readonly property real w: arrow.vertical ? (arrow.pressed ? 6 : 8) : (arrow.pressed ? 4 : 6)
        readonly property real h: arrow.vertical ? glyph.w * 6 / 8 : glyph.w * 8 / 6
        x: (arrow.width - glyph.w) / 2
        y: (arrow.height - glyph.h) / 2
        width: glyph.w
        height: glyph.h
        shape: PathGlyph.Arrow
        vertical: arrow.vertical
        towardsEnd: arrow.towardsEnd
        colour: {
            const alpha = arrow.state_ === 2 ? (arrow.dark ? 201 : 153) : (arrow.dark ? 20 : 115)
            return arrow.dark ? Qt.rgba(1, 1, 1, alpha / 255) : Qt.rgba(0, 0, 0, alpha / 255)
        }
    }
}
