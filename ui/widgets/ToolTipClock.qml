pragma Singleton
import QtQuick
import QtQuick.Controls

// The one delay clock and bubble maker of every hover tooltip (HoverToolTip):
// the pointer rests on one tooltip at a time, so a table header with many of
// them makes no timer or component of its own. Being a singleton of the
// module, it names none of the module's other types.
QtObject {
    id: clock

    // The tooltip the pointer rests on, waiting for its delay.
    property var pending: null

    function start(tip) {
        pending = tip
        timer.interval = tip.delay
        timer.restart()
    }

    function stop(tip) {
        if (pending === tip) {
            timer.stop()
            pending = null
        }
    }

    function makeBubble(tip): Popup {
        return bubbleComponent.createObject(tip.parent, { tip: tip }) as Popup
    }

    readonly property Timer timer: Timer {
        onTriggered: {
            const tip = clock.pending
            clock.pending = null
            // A tooltip destroyed while waiting has no function left to call.
            if (tip && typeof tip.showBubble === "function")
                tip.showBubble()
        }
    }

    readonly property Component bubbleComponent: Component {
        Popup {
            id: bubble

            required property var tip

            objectName: "toolTipBubble"
            closePolicy: Popup.NoAutoClose
            leftPadding: 9
            rightPadding: 9
            topPadding: 6
            bottomPadding: 6
            background: Rectangle {
                radius: 4
                color: WidgetPalette.toolTipBackground
                border.width: 1
                border.color: WidgetPalette.toolTipFrame
            }
            // Made with the bubble: laying out every tooltip's text up front
            // costs a header with many columns at start-up.
            contentItem: Text {
                objectName: "toolTipText"
                text: bubble.tip.text
                textFormat: Text.PlainText
                color: WidgetPalette.toolTipText
                font.pixelSize: Theme.baseFontSize - 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
