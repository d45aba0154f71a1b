pragma Singleton
import QtQuick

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

    // The bubble is a Popup; the type is not named here, so that reading
    // this singleton does not read the toolkit's popup.
    function makeBubble(tip) {
        if (bubbleComponent === null)
            bubbleComponent = Qt.createComponent(Qt.resolvedUrl("ToolTipBubble.qml"))
        return bubbleComponent.createObject(tip.parent, { tip: tip })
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

    // Read from its file when the first bubble shows: nothing at start-up
    // needs the toolkit's popup type.
    property Component bubbleComponent: null
}
