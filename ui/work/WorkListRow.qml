import QtQuick
import Pelvo

// One work item of the inbox list: title, type and checklist progress, the
// status word, priority, due state and scope, and the quick status actions.
// A click outside the buttons, Space or Return opens it in the editor; the
// buttons ask for a status change, which shows once the list is read again.
Rectangle {
    id: row

    required property var rowId
    required property string title
    required property string kind
    required property string status
    required property string priority
    required property string owner
    required property string dueAt
    required property string dueState
    required property string checklist
    required property string scope

    signal activated(var workId)
    signal statusRequested(var workId, string status)

    readonly property real w: width
    // The main action by the status shown: its caption and the word it sends.
    readonly property var primaryAction: status === "In progress" ? ["Done", "done"]
                                       : status === "Blocked" ? ["Resume", "in_progress"]
                                       : status === "Done" || status === "Cancelled" ? ["Reopen", "planned"]
                                       : ["Start", "in_progress"]
    readonly property bool canBlock: status === "In progress" || status === "Ready"
    readonly property real metaSize: Theme.baseFontSize - 1
    // A row too narrow for the meta line beside the buttons (every row at
    // the window sizes in use) gives it a line of its own under them: the
    // buttons are a little lower so the line can run the row's width.
    readonly property bool narrow: w - 330 < 198

    height: 82
    color: Theme.cardSurface
    border.width: activeFocus ? 2 : 0
    border.color: Theme.focusColour
    activeFocusOnTab: true

    // A row the list keeps for reuse is out of sight but would still be
    // read out with its texts and buttons: hidden until the list shows it again.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + status + ", " + priority
    Accessible.description: "Activate to open work details."
    Accessible.focusable: true
    Accessible.onPressAction: row.activated(row.rowId)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            row.activated(row.rowId)
        }
    }

    Rectangle {
        x: 0
        y: 81
        width: row.w
        height: 1
        color: Theme.tintedSurface
    }
    MouseArea {
        id: touch
        x: 0
        y: 0
        width: Math.max(0, row.w - 108)
        height: 82
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            row.forceActiveFocus(Qt.MouseFocusReason)
            row.activated(row.rowId)
        }
    }
    // The status word as drawn (right-aligned in its box, clipped to it).
    TextMetrics {
        id: statusMetrics
        font: statusLabel.font
        text: statusLabel.text
    }
    // Ends 10 px before the status word, so a long title never runs under it.
    PlainText {
        objectName: "title"
        x: 14
        y: 8
        width: Math.max(0, row.w - 134 - Math.min(116, Math.ceil(statusMetrics.advanceWidth)))
        height: 24
        text: row.title
        font.weight: 700
        elide: Text.ElideRight
    }
    PlainText {
        objectName: "kindLine"
        x: 14
        y: 36
        width: row.narrow ? Math.max(0, row.w - 124) : 180
        height: 20
        text: row.kind + "  \u00b7  " + row.checklist
        font.pixelSize: row.metaSize
        color: Theme.secondaryText
        elide: Text.ElideRight
    }
    PlainText {
        id: statusLabel
        objectName: "statusLabel"
        x: row.w - 226
        y: 8
        width: 116
        height: 20
        clip: true
        horizontalAlignment: Text.AlignRight
        text: row.status
        font.pixelSize: row.metaSize
        font.weight: 700
        color: row.status === "Done" ? Theme.secondaryText
             : row.status === "Blocked" ? (Theme.dark ? "#ffb4ac" : "#a33a32")
             : (Theme.dark ? "#8bdcc7" : "#16715e")
    }
    // Right-aligned beside the buttons, growing towards the kind line as its
    // text needs; a row too narrow for it there gives it the line below.
    // Its whole width is measured apart: an elided text's own implicit width
    // follows the width it is given, which would lay the row out twice.
    TextMetrics {
        id: metaMetrics
        font: metaLine.font
        text: metaLine.text
    }
    ElidedText {
        id: metaLine
        objectName: "metaLine"
        readonly property bool below: row.narrow
        x: below ? 14 : row.w - 112 - width
        y: below ? 62 : 50
        width: below ? Math.max(0, row.w - 28) : Math.min(Math.max(218, Math.ceil(metaMetrics.advanceWidth)), row.w - 320)
        height: below ? 18 : 20
        horizontalAlignment: below ? Text.AlignLeft : Text.AlignRight
        text: row.priority + " \u00b7 " + row.dueState + (row.dueAt !== "" ? " " + row.dueAt : "") + " \u00b7 " + row.scope
        font.pixelSize: row.metaSize
        font.weight: row.dueState === "Overdue" || row.dueState === "Due today" ? 700 : 400
        color: row.dueState === "Overdue" ? (Theme.dark ? "#ffb4ac" : "#a33a32")
             : row.dueState === "Due today" || row.dueState === "Due soon" ? (Theme.dark ? "#f4cf8e" : "#76501d")
             : Theme.secondaryText
    }
    ThemedButton {
        objectName: "primaryAction"
        x: row.w - 102
        y: row.narrow ? 4 : 5
        width: 92
        height: row.narrow ? 26 : 28
        text: row.primaryAction[0]
        accessibleDescription: row.primaryAction[0] + ": " + row.title
        onClicked: row.statusRequested(row.rowId, row.primaryAction[1])
    }
    PartLoader {
        objectName: "blockSlot"
        x: row.w - 102
        y: row.narrow ? 34 : 39
        width: 92
        height: row.narrow ? 26 : 28
        wanted: row.canBlock
        sourceComponent: ThemedButton {
            objectName: "blockAction"
            text: "Block"
            accessibleDescription: "Block: " + row.title
            onClicked: row.statusRequested(row.rowId, "blocked")
        }
    }
}
