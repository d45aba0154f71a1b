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

    PositionComboBox {
        id: kindBox
        objectName: "relationKindBox"
        position: root.records.relationKindIndex
        model: root.kindChoices
        accessibleLabel: "Relation kind"
        onPicked: index => root.records.relationKindIndex = index
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    PositionComboBox {
        id: targetBox
        objectName: "relationTargetBox"
        position: root.records.relationTargetIndex
        model: root.targetLabels
        accessibleLabel: "Target service"
        onPicked: index => root.records.relationTargetIndex = index
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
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
}
