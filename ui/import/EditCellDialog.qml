import QtQuick
import Pelvo

// Edits one cell of the server or bookmark table. The text is the window's
// `editCellValue`; "Save" has the controller save it as typed, which closes
// the dialog only when the value was saved, so a refusal keeps the text.
FocusScope {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property CellEditController cell: app ? app.cellEdit : null
    // The list pages behind show no status line: a refused save is said
    // here, and only what a save of this dialog reported.
    property bool saveTried: false
    readonly property string refusal: saveTried && app && app.status.statusIsError ? app.status.statusMessage : ""

    function save() {
        if (!cell)
            return
        saveTried = true
        cell.saveCell()
    }

    // Opening moves the keyboard into none of the dialog's controls: the
    // card holds it, so no key reaches the page behind, and Tab goes on to
    // the field. Escape is left to the window.
    ModalCard {
        width: 480
        height: 190
        radius: 6
        closesOnEscape: false

        PlainText {
            objectName: "title"
            x: 24
            y: 22
            text: "Edit cell"
            font.pixelSize: Theme.baseFontSize + 5
            font.weight: 700
            color: Theme.mainText
        }

        LineEdit {
            id: valueField
            objectName: "valueField"
            x: 24
            y: 64
            width: 432
            height: 40
            accessibleLabel: "Cell value"
            text: root.cell ? root.cell.editCellValue : ""
            onEdited: value => root.cell.editCellValue = value
        }

        PlainText {
            objectName: "errorLine"
            x: 24
            y: 112
            width: 216
            visible: root.refusal !== ""
            text: root.refusal
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.baseFontSize - 3
            color: Theme.errorColour
        }

        ThemedButton {
            id: cancelButton
            objectName: "cancelButton"
            x: 250
            y: 128
            width: 96
            height: 36
            text: "Cancel"
            onClicked: if (root.cell) root.cell.editCellColumn = -1
        }

        ThemedButton {
            id: saveButton
            objectName: "saveButton"
            x: 360
            y: 128
            width: 96
            height: 36
            text: "Save"
            primary: true
            onClicked: root.save()
        }
    }
}
