import QtQuick
import Pelvo

// The "Preview" heading over a small sample server table drawn with the
// current theme, text size and row spacing.
Item {
    id: preview

    property real rowHeight: 42

    PlainText {
        id: heading
        text: "Preview"
        font.weight: 650
    }

    Rectangle {
        objectName: "sampleTable"
        y: heading.height + 8
        width: preview.width
        height: 36 + 2 * preview.rowHeight
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.strongBorder
        radius: 4
        clip: true

        Rectangle {
            x: 1
            y: 1
            width: parent.width - 2
            height: 35
            color: Theme.tintedSurface
            Row {
                x: 12
                height: parent.height
                Repeater {
                    model: ["Server", "Environment", "Status"]
                    PlainText {
                        required property string modelData
                        width: (preview.width - 24) / 3
                        height: 35
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        font.weight: 700
                        color: Theme.secondaryText
                    }
                }
            }
        }
        Repeater {
            model: ["app-01", "db-01"]
            // A sample row: one text, the name and its environment and status.
            Item {
                required property int index
                required property string modelData
                objectName: "sampleRow"
                y: 36 + index * preview.rowHeight
                width: preview.width
                height: preview.rowHeight
                PlainText {
                    objectName: "sampleText"
                    x: 12
                    width: parent.width - 24
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: modelData + "     Production     Active"
                }
                Rectangle {
                    y: parent.height - 1
                    width: parent.width
                    height: 1
                    color: Theme.strongBorder
                }
            }
        }
    }
}
