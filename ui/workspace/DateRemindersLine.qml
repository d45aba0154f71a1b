import QtQuick
import Pelvo

// The overview's first card: the directory's count line on the left and the
// number of open date reminders on the right, amber while any is open.
Rectangle {
    id: line

    property string summary: ""
    property int openCount: 0

    readonly property real fontSize: Theme.baseFontSize + 3
    readonly property color countColour: openCount > 0 ? (Theme.themeIndex === 4 ? "#F4CF8E" : "#76501D")
                                                       : Theme.mainText

    implicitHeight: 84
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    // Surplus width is shared equally; the count is never cut.
    readonly property real inner: width - 60
    readonly property real surplus: inner - summaryText.implicitWidth - countText.implicitWidth
    readonly property real countWidth: surplus >= 0 ? countText.implicitWidth + surplus / 2 : countText.implicitWidth
    readonly property real summaryWidth: Math.max(inner - countWidth, 0)

    PlainText {
        id: summaryText
        objectName: "summary"
        x: 18; y: 18
        width: line.summaryWidth
        height: 48
        text: line.summary
        wrapMode: Text.WordWrap
        font.pixelSize: line.fontSize
        font.weight: 650
    }
    PlainText {
        id: countText
        objectName: "reminderCount"
        x: 18 + line.summaryWidth + 24; y: 18
        text: "Date reminders: " + line.openCount
        color: line.countColour
        font.pixelSize: line.fontSize
        font.weight: 650
    }
}
