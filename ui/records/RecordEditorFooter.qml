import QtQuick
import Pelvo

// The editor's buttons at fixed places along its bottom edge: "Edit record"
// in view mode; in edit mode the save button and, for a stored record,
// "Cancel", which reloads the stored record and returns to view mode.
Item {
    id: footer

    required property AppWindowInterface app
    property real buttonHeight: 40

    readonly property RecordsController records: app.records

    // A save was asked for and answered on the status line.
    signal saveAnswered()
    readonly property bool editing: records.recordEditing
    readonly property real buttonY: height - buttonHeight - 14

    PartLoader {
        objectName: "editSlot"
        wanted: !footer.editing
        x: footer.width - 204
        y: footer.buttonY
        width: 190
        height: footer.buttonHeight
        sourceComponent: ThemedButton {
            objectName: "editButton"
            text: "Edit record"
            primary: true
            onClicked: footer.records.recordEditing = true
        }
    }

    // A stored, active record leaves the list; "Hidden records" restores it.
    PartLoader {
        objectName: "hideSlot"
        wanted: !footer.editing && footer.records.recordForm.id !== 0 && !footer.records.showHiddenRecords
        x: 14
        y: footer.buttonY
        width: 92
        height: footer.buttonHeight
        sourceComponent: ThemedButton {
            objectName: "hideButton"
            text: "Hide"
            onClicked: {
                const id = footer.records.recordForm.id
                footer.records.setRecordHidden(id, true)
                // Hidden: the editor has nothing left to show.
                if (footer.records.recordForm.id !== id)
                    footer.records.recordEditorOpen = false
            }
        }
    }

    PartLoader {
        objectName: "cancelSlot"
        wanted: footer.editing && footer.records.recordForm.id !== 0
        x: 14
        y: footer.buttonY
        width: 92
        height: footer.buttonHeight
        sourceComponent: ThemedButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: {
                footer.records.openRecord(footer.records.recordForm.id)
                footer.records.recordEditing = false
            }
        }
    }

    PartLoader {
        objectName: "saveSlot"
        wanted: footer.editing
        x: footer.width - 204
        y: footer.buttonY
        width: 190
        height: footer.buttonHeight
        sourceComponent: ThemedButton {
            objectName: "saveButton"
            text: footer.records.recordForm.pendingConfirmation ? "Confirm service" : "Save record"
            primary: true
            // Hidden records are restored from the list, not saved from here.
            enabled: !footer.records.showHiddenRecords
            onClicked: {
                footer.records.saveRecord()
                footer.saveAnswered()
            }
        }
    }
}
