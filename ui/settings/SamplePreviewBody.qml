import QtQuick
import Pelvo

// The small sample server table of the appearance preview: a tinted header
// and two fixed rows, drawn with the Theme's colours and text size at the
// row height the host gives it. Nothing clips: the square header covers the
// rounded top of the border.
Rectangle {
    id: body

    property real rowHeight: 42

    objectName: "sampleTable"
    height: 36 + 2 * rowHeight
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 4

    Rectangle {
        objectName: "sampleHeader"
        x: 0
        y: 0
        width: body.width
        height: 36
        color: Theme.tintedSurface
        PlainText {
            objectName: "sampleHeaderText"
            x: 12
            width: body.width - 24
            height: 36
            verticalAlignment: Text.AlignVCenter
            text: "Server / Environment / Status"
            color: Theme.secondaryText
        }
    }
    Repeater {
        model: ["app-01", "db-01"]
        Item {
            id: row
            required property int index
            required property string modelData
            objectName: "sampleRow"
            x: 0
            y: 36 + index * body.rowHeight
            width: body.width
            height: body.rowHeight
            PlainText {
                objectName: "sampleText"
                x: 12
                width: row.width - 24
                height: row.height
                verticalAlignment: Text.AlignVCenter
                text: row.modelData + "     Production     Active"
            }
            Rectangle {
                y: row.height - 1
                width: row.width
                height: 1
                color: Theme.strongBorder
            }
        }
    }
}
