import QtQuick
import Pelvo

// A scroll view around a panel's content, with the thin overlay bars of the
// grid. Children go into the scrolled content. `contentX`/`contentY` are Qt
// scroll positions (0 at the start, growing towards the end).
Item {
    id: root

    default property alias content: flick.flickableData
    property alias contentWidth: flick.contentWidth
    property alias contentHeight: flick.contentHeight
    property alias contentX: flick.contentX
    property alias contentY: flick.contentY
    // 0 as needed, 1 always off, 2 always on.
    property int verticalPolicy: 0
    property int horizontalPolicy: 0
    readonly property real visibleWidth: width
    readonly property real visibleHeight: height
    readonly property alias flickable: flick

    clip: true

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: root.width
        boundsBehavior: Flickable.StopAtBounds
        boundsMovement: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
    }

    GridScrollBar {
        id: vbar
        objectName: "verticalBar"
        vertical: true
        flickable: flick
        policy: root.verticalPolicy
        otherShown: hbar.shown
    }

    GridScrollBar {
        id: hbar
        objectName: "horizontalBar"
        vertical: false
        flickable: flick
        policy: root.horizontalPolicy
        otherShown: vbar.shown
    }
}
