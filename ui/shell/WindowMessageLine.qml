import QtQuick
import Pelvo

// The status line below the page area, for pages that show none of their
// own: an error, the start-up notice (a read-only workspace, values shown
// empty) or, for a few seconds, a confirmation must not go unseen whichever
// page the user is on.
Rectangle {
    id: line

    required property AppWindowInterface app

    implicitHeight: messageText.implicitHeight + 16
    radius: 4
    color: Theme.cardSurface
    border.width: 1
    border.color: messageText.color

    PlainText {
        id: messageText
        objectName: "windowMessageText"
        x: 12
        y: 8
        width: line.width - 24
        wrapMode: Text.WordWrap
        font.weight: 650
        color: line.app.status.statusIsError ? Theme.errorColour : Theme.successColour
        text: line.app.status.statusMessage
        // Reachable over a dialog, whose outcomes it reports.
        KitAccessible.statusLine: true
    }
}
