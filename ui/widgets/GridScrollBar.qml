import QtQuick
import Pelvo

// An overlay scroll bar of the grid body: a thin thumb that thickens under
// the pointer, step arrows at both ends, wheel and thumb dragging. Shown only
// while the content is larger than the view. Values are Qt scroll positions
// (0 at the start, growing towards the end).
Item {
    id: bar

    property bool vertical: true
    property var flickable: null
    property bool otherShown: false
    // 0 as needed, 1 always off, 2 always on.
    property int policy: 0

    readonly property real visibleLength: flickable === null ? 0 : vertical ? flickable.height : flickable.width
    readonly property real contentLength: flickable === null ? 0 : vertical ? flickable.contentHeight : flickable.contentWidth
    readonly property real maximum: Math.max(contentLength - visibleLength, 0)
    readonly property bool shown: policy === 2 || (policy === 0 && maximum > 0)
    readonly property real track: visibleLength - (otherShown ? 14 : 0)
    readonly property real value: flickable === null ? 0 : vertical ? flickable.contentY - flickable.originY
                                                                    : flickable.contentX - flickable.originX
    readonly property real targetThumbLength: GridMath.thumbLength(track, visibleLength, maximum)
    property real thumbLength: targetThumbLength
    readonly property real thumbPosition: GridMath.thumbPosition(track, visibleLength, maximum, value)
    readonly property bool hovered: trackArea.containsMouse || startArrow.containsMouse || endArrow.containsMouse
    property real thickness: hovered ? 6 : 2
    readonly property bool dark: WidgetPalette.darkScheme

    // Drag start record: maximum, value and pointer position at the press.
    property real dragMaximum: 0
    property real dragValue: 0
    property real dragPointer: 0

    function setValue(v) {
        if (flickable === null)
            return
        if (vertical)
            flickable.contentY = flickable.originY + v
        else
            flickable.contentX = flickable.originX + v
    }

    function step(direction) {
        setValue(GridMath.arrowValue(value, direction, maximum))
    }

    function wheel(delta) {
        const next = GridMath.wheelValue(value, delta, maximum)
        if (next < 0)
            return false
        setValue(next)
        return true
    }

    function beginDrag(pointer) {
        dragMaximum = maximum
        dragValue = value
        dragPointer = pointer
    }

    function dragTo(pointer) {
        if (Math.abs(maximum - dragMaximum) >= 0.000001)
            beginDrag(pointer)
        setValue(GridMath.dragValue(track, visibleLength, maximum, dragValue, pointer - dragPointer))
    }

    Behavior on thumbLength { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
    Behavior on thickness { NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }

    visible: shown
    x: vertical ? parent.width - 14 : 0
    y: vertical ? 0 : parent.height - 14
    width: vertical ? 14 : Math.max(track, 0)
    height: vertical ? Math.max(track, 0) : 14

    Rectangle {
        objectName: "band"
        anchors.fill: parent
        radius: 7
        border.width: 1
        border.color: "transparent"
        color: bar.hovered ? (bar.dark ? "#2c2c2c" : "#f0f0f0") : "transparent"
        clip: true

        Rectangle {
            objectName: "thumb"
            x: bar.vertical ? 10 - bar.thickness : bar.thumbPosition
            y: bar.vertical ? bar.thumbPosition : 10 - bar.thickness
            width: bar.vertical ? bar.thickness : bar.thumbLength
            height: bar.vertical ? bar.thumbLength : bar.thickness
            radius: bar.thickness / 2
            color: bar.dark ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)
        }

        MouseArea {
            id: trackArea
            objectName: "trackArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            preventStealing: true
            onPressed: mouse => bar.beginDrag(bar.vertical ? mouse.y : mouse.x)
            onPositionChanged: mouse => {
                if (pressed)
                    bar.dragTo(bar.vertical ? mouse.y : mouse.x)
            }
            onWheel: wheel => {
                const px = bar.vertical ? wheel.pixelDelta.y : wheel.pixelDelta.x
                const angle = bar.vertical ? wheel.angleDelta.y : wheel.angleDelta.x
                wheel.accepted = bar.wheel(px !== 0 ? px : angle / 3)
            }
        }

        ScrollArrow {
            id: startArrow
            objectName: "startArrow"
            vertical: bar.vertical
            towardsEnd: false
            visibleNow: bar.hovered
            x: bar.vertical ? 3 : 4
            y: bar.vertical ? 4 : 3
            onStep: bar.step(-1)
        }

        ScrollArrow {
            id: endArrow
            objectName: "endArrow"
            vertical: bar.vertical
            towardsEnd: true
            visibleNow: bar.hovered
            x: bar.vertical ? 3 : bar.track - 10
            y: bar.vertical ? bar.track - 10 : 3
            onStep: bar.step(1)
        }
    }
}
