import QtQuick
import QtQuick.Layouts
import Pelvo

// Read-only text in a scrolling area that fills its column: wrapped at the
// area's width, scrolling down where it is taller, and sitting in the middle
// of the area while it is shorter.
ScrollArea {
    id: area

    property string text: ""
    // The text item's own name, for whoever looks it up.
    property string textName: ""

    horizontalPolicy: 1
    contentWidth: width
    contentHeight: Math.max(height, shown.implicitHeight)
    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.minimumWidth: 50
    Layout.minimumHeight: 50

    PlainText {
        id: shown
        objectName: area.textName
        width: area.width
        y: (area.contentHeight - implicitHeight) / 2
        text: area.text
        wrapMode: Text.Wrap
    }
}
