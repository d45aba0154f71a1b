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

    height: 56
    color: Theme.cardSurface

    Rectangle {
        y: 55
        width: row.width
        height: 1
        color: Theme.tintedSurface
    }
    PlainText { objectName: "nameCell"; x: 12; width: 170; height: 56; clip: true; verticalAlignment: Text.AlignVCenter; text: row.name }
    PlainText {
        objectName: "descriptionCell"; x: 182; width: 260; height: 56; verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight; color: Theme.secondaryText; text: row.description
    }
    PlainText { objectName: "startCell"; x: 442; width: 120; height: 56; clip: true; verticalAlignment: Text.AlignVCenter; text: row.startAt }
    PlainText {
        objectName: "priorityCell"; x: 562; width: 120; height: 56; clip: true; verticalAlignment: Text.AlignVCenter
        font.weight: 700; color: row.priorityColour; text: row.priority
    }
    PlainText { objectName: "launchCell"; x: 682; width: 140; height: 56; clip: true; verticalAlignment: Text.AlignVCenter; text: row.launchAt }
}
