import QtQuick
import Pelvo

// A running discovery's step, its percentage and a bar whose fill grows from
// the middle. The percentage is shown as the worker reported it; only the bar
// keeps to 0..100.
Item {
    id: root

    required property string statusMessage
    required property int progress

    readonly property string percentText: String(progress) + "%"
    readonly property real fillWidth: width * Math.min(Math.max(progress, 0), 100) / 100

    implicitHeight: Math.max(step.implicitHeight, percent.implicitHeight) + 12

    PlainText {
        id: step
        objectName: "discoveryStepText"
        width: Math.max(0, root.width - percent.width - 12)
        text: root.statusMessage
        color: Theme.secondaryText
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    PlainText {
        id: percent
        objectName: "discoveryPercentText"
        x: root.width - width
        text: root.percentText
        font.weight: 650
    }
    Rectangle {
        id: track
        objectName: "discoveryProgressTrack"
        y: root.height - 6
        width: root.width
        height: 6
        radius: 3
        color: Theme.strongTintedSurface
        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Discovery progress"
        Accessible.description: root.percentText
        KitAccessible.value: root.percentText
        Rectangle {
            objectName: "discoveryProgressFill"
            x: (track.width - width) / 2
            width: root.fillWidth
            height: 6
            radius: 3
            color: Theme.accent
        }
    }
}
