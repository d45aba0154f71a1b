import QtQuick
import QtQuick.Layouts
import Pelvo

// Relations from the edited service to other services. The kind, target and
// notes are the controller's values: the boxes show them and a pick writes
// the picked position back. The target list is rebuilt by the controller,
// which also says which position is chosen afterwards, so nothing here keeps
// a position of its own across a rebuild.
ColumnLayout {
    id: root

    required property var app
    readonly property var records: app.records
    readonly property var kindChoices: ["Depends on", "Replicates to", "Fails over to", "Balances to"]
    readonly property var targetLabels: records.relationTargetLabels
    readonly property int targetCount: targetLabels ? targetLabels.length : 0

    spacing: 8

    FormFieldCaption {
        objectName: "relationsCaption"
        text: "SERVICE RELATIONS · SOURCE → TARGET"
        Layout.fillWidth: true
    }
    HintText {
        objectName: "relationsHint"
        text: "The current service is the source. Reverse links appear on the target service too."
        fontSize: Theme.baseFontSize - 2
        Layout.fillWidth: true
    }

    KitComboBox {
        id: kindBox
        objectName: "relationKindBox"
        model: root.kindChoices
        accessibleLabel: "Relation kind"
        onSelected: root.records.relationKindIndex = currentIndex
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }
    Binding {
        target: kindBox
        property: "currentIndex"
        value: root.records.relationKindIndex
    }

    KitComboBox {
        id: targetBox
        objectName: "relationTargetBox"
        model: root.targetLabels
        accessibleLabel: "Target service"
        onSelected: root.records.relationTargetIndex = currentIndex
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
        // A rebuilt list may clamp the box's own position; show the
        // controller's choice again once both have settled.
        onModelChanged: settle.restart()
    }
    Timer {
        id: settle
        interval: 0
        onTriggered: root.showChosenTarget()
    }
    Binding {
        target: targetBox
        property: "currentIndex"
        value: root.records.relationTargetIndex
    }

    LineEdit {
        id: notesField
        objectName: "relationNotesField"
        text: root.records.relationNotes
        placeholderText: "Relation notes"
        accessibleLabel: "Service relation notes"
        onEdited: value => root.records.relationNotes = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    ThemedButton {
        id: addButton
        objectName: "addRelationButton"
        text: "Add / update relation"
        fitToText: true
        flat: true
        enabled: root.targetCount > 0
        Layout.preferredWidth: Math.max(28, Math.min(captionWidth + 28, root.width))
        onClicked: root.records.addServiceRelation()
    }

    Repeater {
        id: relationRows
        objectName: "relationRows"
        model: root.records.serviceRelationRows
        delegate: ServiceRelationRow {
            required property int index
            Layout.fillWidth: true
            onRemoveRequested: root.removeRelation(index, rowId)
        }
    }

    // The pressed button leaves with its row: the keyboard moves on to the
    // row that takes its place, else the last row, else back to the adding.
    function removeRelation(index, relationId) {
        const hadFocus = (relationRows.itemAt(index) as ServiceRelationRow).removeFocused
        root.records.deleteServiceRelation(relationId)
        if (hadFocus)
            focusAfterRemoval(index)
    }

    function focusAfterRemoval(index) {
        const count = relationRows.count
        if (count > 0)
            (relationRows.itemAt(Math.min(index, count - 1)) as ServiceRelationRow).focusRemoveButton()
        else if (addButton.enabled)
            addButton.takeFocus()
        else
            notesField.takeFocus()
    }

    function showChosenTarget() {
        const chosen = root.records.relationTargetIndex
        if (chosen >= 0 && chosen < root.targetCount && targetBox.currentIndex !== chosen)
            targetBox.currentIndex = chosen
    }
}
