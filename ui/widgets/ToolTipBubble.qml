import QtQuick
import QtQuick.Controls
import Pelvo

// The bubble of a hover tooltip (HoverToolTip), made by ToolTipClock the
// first time the tooltip shows.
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
