import QtQuick
import Pelvo

// One step of a work checklist: its completion toggle, its title and the
// buttons that move it up or down or delete it. The row changes nothing
// itself: each button asks with the step's id, and the list follows the
// stored checklist.
Rectangle {
    id: row

    required property var rowId
    required property string title
    required property bool done

    signal doneRequested(var stepId, bool done)
    signal moveRequested(var stepId, int direction)
    signal deleteRequested(var stepId)

    // The button that has or takes the keyboard focus, by name.
    function focusButton(name) {
        const button = { toggle: toggleButton, up: upButton, down: downButton, remove: deleteButton }[name]
        if (button)
            button.takeFocus()
    }
    readonly property string focusedButton: toggleButton.focused ? "toggle" : upButton.focused ? "up"
                                          : downButton.focused ? "down" : deleteButton.focused ? "remove" : ""

    height: 42
    radius: 4
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.tintedSurface

    ThemedButton {
        id: toggleButton
        objectName: "toggleButton"
        x: 6
        y: 6
        width: 34
        height: 30
        text: row.done ? "\u2713" : "\u25cb"
        // Named by what it does to which step: the marks alone say neither.
        accessibleLabel: row.done ? "Mark step " + row.title + " open" : "Mark step " + row.title + " done"
        onClicked: row.doneRequested(row.rowId, !row.done)
    }
    PlainText {
        objectName: "title"
        x: 48
        y: 0
        width: Math.max(0, row.width - 210)
        height: 42
        text: row.title
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: row.done ? Theme.strongBorder : Theme.mainText
    }
    ThemedButton {
        id: upButton
        objectName: "upButton"
        x: row.width - 154
        y: 6
        width: 34
        height: 30
        text: "\u2191"
        accessibleLabel: "Move step " + row.title + " up"
        onClicked: row.moveRequested(row.rowId, -1)
    }
    ThemedButton {
        id: downButton
        objectName: "downButton"
        x: row.width - 116
        y: 6
        width: 34
        height: 30
        text: "\u2193"
        accessibleLabel: "Move step " + row.title + " down"
        onClicked: row.moveRequested(row.rowId, 1)
    }
    ThemedButton {
        id: deleteButton
        objectName: "deleteButton"
        x: row.width - 78
        y: 6
        width: 70
        height: 30
        text: "Delete"
        accessibleLabel: "Delete step " + row.title
        onClicked: row.deleteRequested(row.rowId)
    }
}
