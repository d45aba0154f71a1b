import QtQuick
import Pelvo

// One due date reminder on the overview: what is due and when, and "Review",
// which opens the work item or the recorded-expiry review behind it. Every
// row of the list has the same height, so the list can place the rows it
// does not make: the title and the detail take two lines each at the most,
// a longer text ends in "…" and shows whole in a hover tooltip.
Rectangle {
    id: card

    required property int index
    required property string key
    required property string title
    required property string detail

    signal review(string key)

    readonly property real base: Theme.baseFontSize

    // The fixed height of its size step, taller only when two lines of each
    // text need it.
    implicitHeight: Math.max(StackMath.reminderRowHeight(base), texts.implicitHeight + 32, 68)
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    Column {
        id: texts
        x: 16
        y: 16
        width: Math.max(card.width - 48 - reviewButton.width, 0)
        spacing: 6

        PlainText {
            id: reminderTitle
            objectName: "reminderTitle"
            width: texts.width
            text: card.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: card.base + 1
            font.weight: 650

            HoverToolTip {
                enabled: reminderTitle.truncated
                text: reminderTitle.text
            }
        }
        PlainText {
            id: reminderDetail
            objectName: "reminderDetail"
            width: texts.width
            text: card.detail
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.secondaryText

            HoverToolTip {
                enabled: reminderDetail.truncated
                text: reminderDetail.text
            }
        }
    }
    ThemedButton {
        id: reviewButton
        objectName: "reviewReminder"
        x: card.width - 16 - width
        y: 16
        width: implicitWidth
        height: 36
        text: "Review"
        fitToText: true
        onClicked: card.review(card.key)
    }
}
