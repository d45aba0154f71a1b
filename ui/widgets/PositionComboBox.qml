import QtQuick
import Pelvo

// A drop-down over a position its owner keeps: it shows `position` (nothing
// when the position is outside the list) and reports a pick through `picked`,
// never otherwise. A replaced list therefore never changes the owner's
// position, and the box shows the owner's choice again once the list has
// settled.
KitComboBox {
    id: box

    property int position: 0

    signal picked(int index)

    function showPosition() {
        const shown = position >= 0 && position < count ? position : -1
        if (currentIndex !== shown)
            KitProperty.write(box, "currentIndex", shown)
    }

    onPositionChanged: showPosition()
    onModelChanged: settle.restart()
    Component.onCompleted: showPosition()
    onSelected: picked(currentIndex)

    // After the box's own handling of the new list.
    Timer {
        id: settle
        interval: 0
        onTriggered: box.showPosition()
    }
}
