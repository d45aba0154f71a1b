import QtQuick
import Pelvo

// The scrolling body of a record table: one delegate per model row. The
// horizontal offset is a window value (0 or less, the header row's x), so
// the header and the rows move sideways together and the offset outlives the
// page; the vertical offset starts at the top.
Item {
    id: root

    property alias model: rows.model
    property alias delegate: rows.delegate
    property real tableWidth: 0
    // The window's offset, assigned by the host whenever the window's value
    // changes; a scroll in the body reports its new value.
    property real scrollOffset: 0
    property string accessibleName: ""
    // Where the vertical lines between the cells run, in table coordinates;
    // drawn once over the rows instead of once per cell.
    property var dividers: []
    readonly property alias rows: rows

    signal scrollOffsetEdited(real offset)

    // Scrolls sideways as little as shows the part of the table from `left`
    // (table coordinates) `width` wide, its start if it is wider than the view.
    function reveal(left: real, width: real) {
        const reach = Math.max(0, rows.contentWidth - rows.width)
        let x = rows.contentX
        if (left + width > x + rows.width)
            x = left + width - rows.width
        if (left < x)
            x = left
        x = Math.min(Math.max(x, 0), reach)
        if (rows.contentX !== x)
            rows.contentX = x
    }

    function applyWindowOffset() {
        const reach = Math.max(0, rows.contentWidth - rows.width)
        const x = Math.min(Math.max(-root.scrollOffset, 0), reach)
        if (rows.contentX !== x)
            rows.contentX = x
    }

    onScrollOffsetChanged: applyWindowOffset()
    clip: true

    ListView {
        id: rows
        objectName: "rows"
        // Ends above the horizontal bar while it shows, so the bar never
        // covers the last row.
        width: root.width
        height: root.height - (horizontalBar.shown ? 14 : 0)
        boundsBehavior: Flickable.StopAtBounds
        boundsMovement: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        // No rows made ahead of the view: they cost start-up time and memory,
        // and a scroll makes the rows it shows in about the same time.
        cacheBuffer: 0
        // A row scrolled out is kept and handed the next record instead of
        // made again: a scroll step then stays within a frame.
        reuseItems: true
        contentWidth: Math.max(width, root.tableWidth)

        Accessible.role: Accessible.List
        Accessible.name: root.accessibleName

        Component.onCompleted: root.applyWindowOffset()
        onContentXChanged: {
            if (-contentX !== root.scrollOffset)
                root.scrollOffsetEdited(-contentX)
        }
        onContentWidthChanged: root.applyWindowOffset()
        onWidthChanged: root.applyWindowOffset()
    }

    Item {
        objectName: "columnDividers"
        x: -rows.contentX
        width: root.tableWidth
        height: Math.min(rows.height, Math.max(0, rows.contentHeight - rows.contentY))

        Repeater {
            model: root.dividers
            Rectangle {
                required property real modelData
                x: modelData
                width: 1
                height: parent.height
                color: Theme.separatorColour
            }
        }
    }

    // The shared overlay bars, shown only while the rows exceed the view.
    GridScrollBar {
        id: verticalBar
        objectName: "verticalBar"
        vertical: true
        flickable: rows
        // The rows already end above the horizontal bar.
        otherShown: false
    }
    GridScrollBar {
        id: horizontalBar
        objectName: "horizontalBar"
        vertical: false
        flickable: rows
        otherShown: verticalBar.shown
    }
}
