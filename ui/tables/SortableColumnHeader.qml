import QtQuick
import Pelvo

// One column header of the server and bookmark tables: shows the caption and
// the sort state, asks its host to sort (click, Space, Return), to resize the
// column (drag the right edge) and to copy the column. Its sort mark, resize
// handle and copy button are made with it, hidden without sort codes or
// copying; the actions column is an ActionsColumnHeader.
Rectangle {
    id: root

    property string caption: ""
    property int ascendingSort: -1
    property int descendingSort: -1
    property int currentSort: -1
    property bool copyable: false
    property real fontSize: Theme.baseFontSize - 3

    signal sortRequested(int sort)
    signal resizeRequested(real width)
    signal copyColumnRequested()

    readonly property bool sortable: ascendingSort >= 0
    readonly property int sortState: TableRules.sortState(currentSort, ascendingSort, descendingSort)
    readonly property bool sorted: sortState !== TableRules.NotSorted
    readonly property real clickAreaWidth: copyable ? width - 50 : width - 14
    readonly property bool focused: focusScope.activeFocus
    // The sort key or the copy button has the focus.
    readonly property bool holdsFocus: focused || copyButton.focused
    readonly property string hint: TableRules.sortHint(currentSort, ascendingSort, descendingSort)
    // The caption's room beside the header's controls. A caption too long
    // for it takes the unsorted mark's place as well, so a narrow column
    // keeps at least the first letters of its name; the tooltip and the
    // accessible name carry the whole name.
    readonly property real captionRoom: copyable ? width - 82 : sortable ? width - 38 : width - 16
    readonly property bool markGivesWay: sortable && !sorted && captionMetrics.advanceWidth > captionRoom

    function activate() {
        const sort = TableRules.sortRequest(currentSort, ascendingSort, descendingSort)
        if (sort >= 0)
            sortRequested(sort)
    }

    // The actions column reports itself disabled; a copy button keeps working.
    enabled: sortable || copyable
    color: clickArea.containsMouse || clickArea.pressed ? Theme.strongBorder
         : sorted ? Theme.strongTintedSurface : Theme.tintedSurface
    border.width: focused ? 2 : 0
    border.color: Theme.focusColour

    Accessible.role: Accessible.Button
    Accessible.name: TableRules.sortLabel(caption, currentSort, ascendingSort, descendingSort)
    Accessible.description: TableRules.headerDescription(ascendingSort)
    Accessible.focusable: sortable
    Accessible.focused: focused
    Accessible.onPressAction: activate()

    Rectangle {
        objectName: "divider"
        x: root.width - 1
        width: 1
        height: root.height
        color: Theme.strongBorder
    }

    TextMetrics {
        id: captionMetrics
        font: captionText.font
        text: captionText.text
    }
    PlainText {
        id: captionText
        objectName: "caption"
        x: 10
        width: Math.max(0, root.captionRoom + (root.markGivesWay ? 24 : 0))
        height: root.height
        text: root.caption
        font.pixelSize: root.fontSize
        font.weight: 700
        color: root.sorted ? Theme.teal : Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // Plain text that the header's name already tells: no accessible item.
    Text {
        objectName: "sortIndicator"
        visible: root.sortable && !root.markGivesWay
        x: root.copyable ? root.width - 78 : root.width - 34
        width: 20
        height: root.height
        text: root.sortState === TableRules.SortedAscending ? "\u2191"
            : root.sortState === TableRules.SortedDescending ? "\u2193" : "\u2195"
        font.pixelSize: Theme.baseFontSize + 3
        font.weight: 700
        color: root.sorted ? Theme.teal : Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }

    MouseArea {
        id: clickArea
        objectName: "clickArea"
        x: (root.width - root.clickAreaWidth) / 2
        width: root.clickAreaWidth
        height: root.height
        enabled: root.sortable
        hoverEnabled: true
        // Every button sorts, even through the copy button, which takes
        // only the left one.
        acceptedButtons: Qt.AllButtons
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()

        // The actions column explains nothing on hover: it cannot be sorted.
        HoverToolTip {
            objectName: "sortHintTip"
            enabled: root.sortable
            text: captionText.truncated ? root.caption + "\n" + root.hint : root.hint
        }
    }

    CopyColumnButton {
        id: copyButton
        objectName: "copyColumn"
        visible: root.copyable
        x: root.width - 46
        y: (root.height - 30) / 2
        title: root.caption
        onClicked: root.copyColumnRequested()
    }

    Item {
        id: focusScope
        objectName: "focusScope"
        x: root.width / 2
        width: 0
        height: root.height
        enabled: root.sortable
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                // A held key keeps toggling, as repeated presses do.
                root.activate()
            } else {
                event.accepted = false
            }
        }
    }

    Rectangle {
        objectName: "resizeHandle"
        visible: root.sortable
        readonly property bool lit: drag.containsMouse || drag.pressed
        x: root.width - 14
        width: 14
        height: root.height
        color: lit ? Theme.strongBorder : "transparent"

        Rectangle {
            x: 11
            y: 6
            width: 2
            height: parent.height - 12
            color: parent.lit ? Theme.teal : Theme.strongBorder
        }

        MouseArea {
            id: drag
            objectName: "resizeDrag"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SizeHorCursor
            property real pressX: 0
            onPressed: mouse => pressX = mouse.x
            onPositionChanged: mouse => {
                if (pressed)
                    root.resizeRequested(root.width + mouse.x - pressX)
            }
        }
    }
}
