import QtQuick
import QtQuick.Layouts
import Pelvo

// The responsibility & references form shown by a ResponsibilitySection. Every
// input writes its field of `info` as it changes and shows the field's
// current value, so a context loaded while the form is open shows at once.
Item {
    id: root

    required property ResponsibilityForm info
    property bool showEnvironment: true

    signal openDocumentation(string url)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.width
        spacing: 8

        PlainText {
            objectName: "formTitle"
            text: "Responsibility & references"
            font.pixelSize: Theme.baseFontSize + 1
            font.weight: 700
            Layout.fillWidth: true
        }
        PlainText {
            text: "Optional. Blank means not recorded. Enter Unknown or Not applicable explicitly when appropriate."
            font.pixelSize: Theme.baseFontSize - 1
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        PlainText { text: "Technical contact"; Layout.fillWidth: true }
        LineEdit {
            objectName: "ownerField"
            text: root.info.owner
            placeholderText: "Person, team or contact reference"
            accessibleLabel: "Technical contact"
            onEdited: value => root.info.owner = value
            Layout.fillWidth: true
            Layout.minimumWidth: 160
        }

        PlainText { text: "Backup contact"; Layout.fillWidth: true }
        LineEdit {
            objectName: "backupContactField"
            text: root.info.backupContact
            placeholderText: "Who can cover for the maintainer?"
            accessibleLabel: "Backup contact"
            onEdited: value => root.info.backupContact = value
            Layout.fillWidth: true
            Layout.minimumWidth: 160
        }

        PartLoader {
            objectName: "environmentSlot"
            wanted: root.showEnvironment
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: ColumnLayout {
                spacing: 8
                PlainText { text: "Environment"; Layout.fillWidth: true }
                LineEdit {
                    objectName: "environmentField"
                    text: root.info.environment
                    placeholderText: "Production, staging, Unknown..."
                    accessibleLabel: "Resource environment"
                    onEdited: value => root.info.environment = value
                    Layout.fillWidth: true
                    Layout.minimumWidth: 160
                }
            }
        }

        PlainText { text: "Documentation"; Layout.fillWidth: true }
        PositionComboBox {
            id: documentationBox
            objectName: "documentationStateBox"
            position: root.info.documentationState
            model: ["Not recorded", "Unknown", "Not applicable", "Link available"]
            accessibleLabel: "Documentation availability"
            onPicked: index => root.info.documentationState = index
            Layout.fillWidth: true
        }

        PartLoader {
            objectName: "documentationLinkSlot"
            wanted: root.info.documentationState === 3
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: RowLayout {
                spacing: 8
                LineEdit {
                    objectName: "documentationField"
                    text: root.info.documentation
                    placeholderText: "https://..."
                    accessibleLabel: "Documentation URL"
                    onEdited: value => root.info.documentation = value
                    Layout.fillWidth: true
                    Layout.minimumWidth: 160
                    Layout.fillHeight: true
                }
                ThemedButton {
                    objectName: "openDocumentationButton"
                    text: "Open"
                    fitToText: true
                    enabled: root.info.documentation !== ""
                    Layout.fillHeight: true
                    Layout.preferredHeight: 36
                    onClicked: root.openDocumentation(root.info.documentation)
                }
            }
        }

        PlainText { text: "Information source"; Layout.fillWidth: true }
        LineEdit {
            objectName: "sourceField"
            text: root.info.source
            placeholderText: "Import, colleague, ticket or reference"
            accessibleLabel: "Information source"
            onEdited: value => root.info.source = value
            Layout.fillWidth: true
            Layout.minimumWidth: 160
        }

        PlainText {
            objectName: "checkStatusText"
            text: root.info.checkStatus === "" ? "Not checked" : root.info.checkStatus
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        BoundCheckBox {
            id: checkedBox
            objectName: "checkedBox"
            source: root.info.checked
            text: "I checked this information"
            onChangeRequested: on => root.info.checked = on
            Layout.fillWidth: true
        }
        // The box follows the context; a context loaded later unticks it.

        PartLoader {
            objectName: "checkedBySlot"
            wanted: root.info.checked
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: LineEdit {
                objectName: "checkedByField"
                text: root.info.checkedBy
                placeholderText: "Checked by (optional)"
                accessibleLabel: "Checked by"
                onEdited: value => root.info.checkedBy = value
            }
        }

        PlainText {
            text: "Save applies this check. Edits require a new check. This is not live monitoring."
            font.pixelSize: Theme.baseFontSize - 1
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
    }
}
