import QtQuick
import Pelvo

// One active project with its plan: name, description, start, priority in
// its colour, launch. Read-only.
Rectangle {
    id: row

    required property string name
    required property string description
    required property string startAt
    required property string priority
    required property string launchAt

    // Fixed by the exact text: only "P0", "P1" and "P2" have colours of their own.
    readonly property color priorityColour: priority === "P0" ? (Theme.dark ? "#ffb4ac" : "#a33a32")
                                          : priority === "P1" ? (Theme.dark ? "#f4cf8e" : "#76501d")
                                          : priority === "P2" ? "#1f5d99"
                                          : (Theme.dark ? "#8bdcc7" : "#16715e")

    // A row narrower than its columns takes the room from the description,
    // so the start, priority and launch still show.
    readonly property real squeeze: Math.min(142, Math.max(0, 830 - width))

    height: 56
    color: Theme.cardSurface

    Rectangle {
        y: 55
        width: row.width
        height: 1
        color: Theme.tintedSurface
    }
    // One line each: a text its column cuts ends in "…" and shows whole under
    // the pointer, so none runs into the next column.
    ElidedText { objectName: "nameCell"; x: 12; width: 162; height: 56; verticalAlignment: Text.AlignVCenter; text: row.name }
    ElidedText {
        objectName: "descriptionCell"; x: 182; width: 222 - row.squeeze; height: 56; verticalAlignment: Text.AlignVCenter
        color: Theme.secondaryText; text: row.description
    }
    ElidedText { objectName: "startCell"; x: 412 - row.squeeze; width: 162; height: 56; verticalAlignment: Text.AlignVCenter; text: row.startAt }
    ElidedText {
        objectName: "priorityCell"; x: 582 - row.squeeze; width: 92; height: 56; verticalAlignment: Text.AlignVCenter
        font.weight: 700; color: row.priorityColour; text: row.priority
    }
    ElidedText { objectName: "launchCell"; x: 682 - row.squeeze; width: 140; height: 56; verticalAlignment: Text.AlignVCenter; text: row.launchAt }
}
