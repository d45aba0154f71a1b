import QtQuick
import Pelvo

// The date reminders' empty state: nothing is due, and how reminders come
// about.
Rectangle {
    id: card

    readonly property real base: Theme.baseFontSize

    // 130 px, taller only when large text needs it.
    implicitHeight: Math.max(130, column.implicitHeight + 40)
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    Column {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 8

        PlainText {
            objectName: "noRemindersTitle"
            width: column.width
            text: "No date reminders due"
            font.pixelSize: card.base + 3
            font.weight: 650
        }
        PlainText {
            objectName: "noRemindersExplanation"
            width: column.width
            text: "Record a domain expiry date, or add a dated check in Work. Missing dates are never guessed."
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
        }
    }
}
