import QtQuick
import Pelvo

// The checklist of the work item in the editor, over the whole window: its
// steps (tick, move, delete), a field and "Add" for a new step, and "Close".
// It keeps nothing of its own: the steps and the typed text live in the work
// area. The keyboard stays inside while it is open (the window's focus trap
// keeps Tab here, and no key reaches the page below); Escape and clicks
// outside the card leave it open.
FocusScope {
    id: dialog

    required property AppWindowInterface app
    property WindowShell shell: null
    readonly property WorkController work: app.work
    readonly property ChecklistController checklist: app.checklist
    // 64-bit; this Qt's linter knows no 64-bit property type.
    readonly property real selectedId: work.selectedWorkId // qmllint disable type

    // After a step's action the model is new: the keyboard goes back to the
    // same button of the same step, wherever it went, or to the field.
    function refocus(stepId, buttonName) {
        for (let i = 0; i < steps.count; ++i) {
            const row = steps.itemAt(i) as ChecklistItemRow
            if (row && row.rowId === stepId) {
                row.focusButton(buttonName)
                return
            }
        }
        const next = steps.itemAt(Math.min(lastIndex, steps.count - 1)) as ChecklistItemRow
        if (next)
            next.focusButton(buttonName)
        else
            input.takeFocus()
    }
    property int lastIndex: 0

    function act(index, stepId, buttonName, call) {
        lastIndex = index
        call()
        refocus(stepId, buttonName)
    }

    // Keeps the focused step in sight.
    function reveal() {
        let item = dialog.Window.activeFocusItem
        while (item && item.parent !== column)
            item = item.parent
        if (!item)
            return
        const flick = list.flickable
        if (item.y < flick.contentY)
            flick.contentY = item.y
        else if (item.y + item.height > flick.contentY + list.height)
            flick.contentY = item.y + item.height - list.height
    }
    Connections {
        target: dialog.Window.window
        function onActiveFocusItemChanged() { dialog.reveal() }
    }

    ModalCard {
        id: card
        width: 560
        height: 500
        initialFocus: input
        closesOnEscape: false

        PlainText {
            objectName: "title"
            x: 24
            y: 20
            text: "Work checklist"
            font.pixelSize: Theme.baseFontSize + 7
            font.weight: 750
        }
        ThemedButton {
            objectName: "closeButton"
            x: 466
            y: 16
            width: 70
            height: 30
            text: "Close"
            onClicked: dialog.checklist.checklistDialogOpen = false
        }
        PlainText {
            objectName: "explanation"
            x: 24
            y: 54
            width: 512
            text: "Keep the execution steps visible and mark each one complete."
            font.pixelSize: Theme.baseFontSize - 3
            color: Theme.secondaryText
            elide: Text.ElideRight
        }
        ScrollArea {
            id: list
            objectName: "checklistList"
            x: 24
            y: 84
            width: 512
            height: 322
            clip: true
            contentWidth: 512
            contentHeight: Math.max(322, column.implicitHeight)

            Column {
                id: column
                objectName: "checklistRows"
                width: 512
                spacing: 4

                Repeater {
                    id: steps
                    objectName: "checklistRepeater"
                    model: dialog.checklist.checklistRows
                    delegate: ChecklistItemRow {
                        required property int index
                        width: 512
                        // The handler replaces the rows, this one included: the
                        // dialog carries the rest out.
                        onDoneRequested: (stepId, done) => dialog.act(index, stepId, "toggle",
                                                                      () => dialog.checklist.setChecklistItemDone(stepId, done))
                        onMoveRequested: (stepId, direction) => dialog.act(index, stepId, direction < 0 ? "up" : "down",
                                                                           () => dialog.checklist.moveChecklistItem(stepId, direction))
                        onDeleteRequested: stepId => dialog.act(index, stepId, "remove",
                                                                () => dialog.checklist.deleteChecklistItem(stepId))
                    }
                }
            }
        }
        PartLoader {
            objectName: "emptyStateSlot"
            x: 40
            y: 130
            width: 480
            wanted: steps.count === 0
            sourceComponent: ChecklistEmptyState {}
        }
        LineEdit {
            id: input
            objectName: "newStepField"
            x: 24
            y: 426
            width: 418
            height: 38
            placeholderText: "Add a verification or execution step"
            accessibleLabel: "New checklist step"
            text: dialog.checklist.newChecklistItem
            onEdited: value => dialog.checklist.newChecklistItem = value
        }
        ThemedButton {
            objectName: "addButton"
            x: 452
            y: 426
            width: 84
            height: 38
            text: "Add"
            onClicked: dialog.checklist.addChecklistItem(dialog.selectedId)
        }
    }
}
