import QtQuick
import Pelvo

// One work item of the inbox list: title, type, status, priority and owner,
// when it is due and how far its checklist and scope are. A click, Space or
// Return opens it in the editor.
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

    height: 82
    color: touch.containsMouse ? Theme.hoverFill : "transparent"
    border.width: activeFocus ? 2 : 0
    border.color: Theme.focusColour
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + status + ", " + dueState
    Accessible.focusable: true
    Accessible.onPressAction: row.activated(row.rowId)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            row.activated(row.rowId)
        }
    }

    PlainText {
        objectName: "title"
        x: 16
        y: 10
        width: row.width - 32
        text: row.title
        font.pixelSize: Theme.baseFontSize + 1
        font.weight: 700
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    PlainText {
        objectName: "facts"
        x: 16
        y: 34
        width: row.width - 32
        text: row.kind + " · " + row.status + (row.priority !== "" ? " · " + row.priority : "")
              + (row.owner !== "" ? " · " + row.owner : "")
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.secondaryText
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    PlainText {
        objectName: "progress"
        x: 16
        y: 56
        width: row.width - 32
        text: (row.dueAt === "" ? row.dueState : row.dueState + " " + row.dueAt) + " · " + row.checklist + " · " + row.scope
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.secondaryText
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Rectangle {
        x: 0
        y: row.height - 1
        width: row.width
        height: 1
        color: Theme.separatorColour
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            row.forceActiveFocus(Qt.MouseFocusReason)
            row.activated(row.rowId)
        }
    }
}
