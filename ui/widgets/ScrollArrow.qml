import QtQuick
import Pelvo

// A step arrow of a scroll bar: a small triangle pointing along the bar. The
// icon is white at 0.5442 fill opacity, tinted black (light scheme) or white
// (dark), stronger under the pointer; it narrows by 2 px while pressed. Tint
// and width changes ease in over 150 ms.
MouseArea {
    id: arrow

    property bool vertical: true
    property bool towardsEnd: true
    property bool visibleNow: false
    readonly property bool dark: WidgetPalette.darkScheme
    // 1 pressed, 2 hovered, 0 otherwise.
    readonly property int state_: pressed ? 1 : containsMouse ? 2 : 0
    readonly property alias glyph: glyph

    signal step()

    width: vertical ? 8 : 6
    height: vertical ? 6 : 8
    hoverEnabled: true
    opacity: visibleNow ? 1 : 0
    onClicked: step()

    PathGlyph {
        id: glyph
        objectName: "arrowGlyph"
        readonly property real fillOpacity: 0.5442
        readonly property real tintAlpha: arrow.state_ === 2 ? (arrow.dark ? 201 : 153) : (arrow.dark ? 20 : 115)
        property real w: arrow.vertical ? (arrow.pressed ? 6 : 8) : (arrow.pressed ? 4 : 6)
        readonly property real h: arrow.vertical ? glyph.w * 6 / 8 : glyph.w * 8 / 6
        x: (arrow.width - glyph.w) / 2
        y: (arrow.height - glyph.h) / 2
        width: glyph.w
        height: glyph.h
        shape: PathGlyph.Arrow
        vertical: arrow.vertical
        towardsEnd: arrow.towardsEnd
        colour: {
            const alpha = glyph.fillOpacity * glyph.tintAlpha / 255
            return arrow.dark ? Qt.rgba(1, 1, 1, alpha) : Qt.rgba(0, 0, 0, alpha)
        }
        readonly property alias tintBehavior: tintBehavior
        readonly property alias widthBehavior: widthBehavior
        readonly property alias tintAnimation: tintAnimation
        readonly property alias widthAnimation: widthAnimation
        Behavior on colour {
            id: tintBehavior
            ColorAnimation { id: tintAnimation; duration: 150; easing.type: Easing.Linear }
        }
        Behavior on w {
            id: widthBehavior
            NumberAnimation {
                id: widthAnimation
                duration: 150
                easing.type: Easing.Bezier
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
    }
}
