import QtQuick
import Pelvo

// A scope list of the work editor: its choices as chips, stacked (projects,
// servers) or side by side (resources), with the thin bars of the kit. A
// chip asks for its choice to flip; the work area keeps the ticks. A chosen
// resource says how it came into the scope.
Item {
    id: scope

    property var model: null
    property bool horizontal: false

    signal toggled(var choiceId, bool checked)

    // The strip's one row of chips holds two lines at every text size, so a
    // choice wider than the strip breaks onto a second line.
    readonly property real chipHeight: horizontal ? Math.max(32, Math.ceil(2 * chipFont.height) + 2) : 30
    FontMetrics {
        id: chipFont
        font.pixelSize: Theme.baseFontSize - 1
    }

    // Only the chips in sight exist, and in the order they were made: the
    // window's focus chain knows neither the rest nor the list's order. So
    // Tab and Shift+Tab bring the next choice into sight first and then
    // focus it, and past either end go on to the control beyond the list.
    function focusChoice(index, reason) {
        if (index < 0 || index >= list.count)
            return false
        list.positionViewAtIndex(index, ListView.Contain)
        const chip = list.itemAtIndex(index)
        if (!chip)
            return false
        chip.forceActiveFocus(reason)
        return true
    }

    function isChip(item) {
        return item !== null && item.parent === list.contentItem
    }

    // The first control of the focus chain outside the list, from `item` on.
    function beyond(item, forward) {
        let next = item
        for (let i = 0; i <= list.contentItem.children.length; ++i) {
            next = next.nextItemInFocusChain(forward)
            if (next === null || !isChip(next))
                return next
        }
        return null
    }

    function stepFocus(event, index, chip) {
        const back = event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier) !== 0
        const reason = back ? Qt.BacktabFocusReason : Qt.TabFocusReason
        if (focusChoice(back ? index - 1 : index + 1, reason)) {
            event.accepted = true
            return
        }
        const next = beyond(chip, !back)
        if (next !== null)
            next.forceActiveFocus(reason)
        event.accepted = next !== null
    }

    // Coming in from beyond either end, the focus lands on whichever chip
    // the chain meets first: it goes on to that end of the whole list. The
    // control it came from may be a chip of the next list. A click keeps
    // the chip it chose.
    property Item focusBefore: null
    Connections {
        target: scope.Window.window
        function onActiveFocusItemChanged() {
            const item = scope.Window.activeFocusItem
            const before = scope.focusBefore
            scope.focusBefore = item
            if (!scope.isChip(item) || before === null || scope.isChip(before))
                return
            const chip = item as LinkedResourceChip
            if (!chip || chip.clickFocusing)
                return
            const near = other => other === before
                                  || (other !== null && other.parent === before.parent
                                      && (before as LinkedResourceChip) !== null)
            if (near(scope.beyond(chip, true)))
                scope.focusChoice(list.count - 1, Qt.BacktabFocusReason)
            else if (near(scope.beyond(chip, false)))
                scope.focusChoice(0, Qt.TabFocusReason)
        }
    }

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        clip: true
        orientation: scope.horizontal ? ListView.Horizontal : ListView.Vertical
        spacing: scope.horizontal ? 4 : 2
        boundsBehavior: Flickable.StopAtBounds
        // Only the chips in sight exist; thousands of servers cost nothing until scrolled to.
        cacheBuffer: 0
        model: scope.model
        delegate: scope.horizontal ? resourceChip : plainChip
    }
    Component {
        id: plainChip
        LinkedResourceChip {
            id: chip
            required property int index
            required property var rowId
            required property string label
            required selected

            width: list.width
            // 30 px while the choice takes one line.
            height: Math.max(scope.chipHeight, Math.ceil(textHeight) + 12)
            maxLines: 0
            text: label
            onClicked: scope.toggled(rowId, !selected)
            onActiveFocusChanged: {
                if (activeFocus)
                    list.positionViewAtIndex(index, ListView.Contain)
            }
            Keys.onTabPressed: event => scope.stepFocus(event, index, chip)
            Keys.onBacktabPressed: event => scope.stepFocus(event, index, chip)
        }
    }
    Component {
        id: resourceChip
        LinkedResourceChip {
            id: chip
            required property int index
            required property var rowId
            required property string label
            required property string origin
            required selected

            // 250 px, or as wide as the choice needs up to the list's width.
            width: Math.max(250, Math.min(list.width, Math.ceil(textWidth) + 16))
            height: scope.chipHeight
            maxLines: 2
            text: !selected ? label : (origin === "manual" ? "[Manual] " : "[Direct] ") + label
            onClicked: scope.toggled(rowId, !selected)
            onActiveFocusChanged: {
                if (activeFocus)
                    list.positionViewAtIndex(index, ListView.Contain)
            }
            Keys.onTabPressed: event => scope.stepFocus(event, index, chip)
            Keys.onBacktabPressed: event => scope.stepFocus(event, index, chip)
        }
    }
    GridScrollBar {
        vertical: true
        flickable: list
        visible: !scope.horizontal && shown
    }
    GridScrollBar {
        vertical: false
        flickable: list
        visible: scope.horizontal && shown
    }
}
