import QtQuick
import QtQuick.Controls
import Pelvo

// A hover tooltip over its parent item: shown after the pointer has rested for
// `delay` ms, 8 px below the pointer; hidden when the pointer leaves. Clicks do
// not open or close it. The text is always plain. Only the hover handler is
// made up front: the delay runs on ToolTipClock, and the bubble is made the
// first time it shows (a table header holds many tooltips and shows one).
HoverHandler {
    id: root

    property string text: ""
    property int delay: 500
    readonly property bool shown: bubble !== null && bubble.visible
    property Popup bubble: null

    // Called by the clock once the pointer has rested long enough.
    function showBubble() {
        if (!hovered)
            return
        if (!bubble)
            bubble = ToolTipClock.makeBubble(root)
        bubble.close()
        bubble.x = point.position.x
        bubble.y = point.position.y + 8
        bubble.open()
    }

    onHoveredChanged: {
        if (hovered) {
            ToolTipClock.start(root)
        } else {
            ToolTipClock.stop(root)
            if (bubble)
                bubble.close()
        }
    }
}
