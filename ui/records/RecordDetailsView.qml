import QtQuick
import QtQuick.Layouts
import Pelvo

// The read-only view of the record in the form: what it is, how it is
// reached, where it runs, who looks after it, when it was checked, its saved
// account and its relations. Optional rows exist only while their value
// does; nothing here writes to the record.
ColumnLayout {
    id: view

    required property AppWindowInterface app

    readonly property RecordsController records: app.records
    readonly property RecordFormValues form: records.recordForm
    readonly property ResponsibilityForm context: records.recordContext
    readonly property bool service: form.kind === 0

    spacing: 14

    // 1: name, and the business beside it.
    RowLayout {
        objectName: "topLine"
        spacing: 12
        Layout.fillWidth: true

        RecordDetailField {
            objectName: "nameField"
            caption: view.service ? "Service" : "Domain"
            value: view.form.name
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
        PartLoader {
            objectName: "businessSlot"
            wanted: view.form.business !== ""
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            sourceComponent: RecordDetailField { caption: "Business / system"; value: view.form.business }
        }
    }

    // A hidden record is out of the lists until it is restored.
    PartLoader {
        objectName: "hiddenNoteSlot"
        wanted: view.records.recordHidden
        Layout.fillWidth: true
        sourceComponent: RecordNote {
            text: "This " + (view.service ? "service" : "domain")
                  + " is hidden. Restore it from Hidden records to list or connect to it again."
        }
    }

    // 2: awaiting confirmation.
    PartLoader {
        objectName: "pendingNoteSlot"
        wanted: view.form.pendingConfirmation
        Layout.fillWidth: true
        sourceComponent: RecordNote { text: "Pending confirmation. Choose Edit to check and confirm this service." }
    }

    // 3: how a service is reached.
    PartLoader {
        objectName: "connectionSlot"
        wanted: view.service
        Layout.fillWidth: true
        sourceComponent: RecordConnectionBlock { app: view.app }
    }

    // 4: the address and its copy button.
    RowLayout {
        objectName: "addressRow"
        spacing: 12
        Layout.fillWidth: true

        RecordDetailField {
            objectName: "addressField"
            caption: "Access address / DNS target"
            value: view.form.address
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
        PartLoader {
            objectName: "copyAddressSlot"
            wanted: view.form.address !== ""
            Layout.preferredWidth: implicitWidth + 4
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignTop
            sourceComponent: ThemedButton {
                objectName: "copyAddressButton"
                text: "Copy address"
                flat: true
                fitToText: true
                onClicked: view.app.copyText(view.form.address, "Address")
            }
        }
    }

    // 5: the domain's own rows.
    PartLoader {
        objectName: "domainSlot"
        wanted: !view.service
        Layout.fillWidth: true
        sourceComponent: RecordDomainSection { form: view.form }
    }

    // 6 to 8: linked servers.
    FormFieldCaption {
        objectName: "linkedServersHeading"
        text: "LINKED SERVERS"
        color: Theme.mainText
        font.weight: 650
        Layout.fillWidth: true
    }
    Column {
        objectName: "linkedServers"
        Layout.fillWidth: true
        Repeater {
            model: view.records.recordHostChoices
            delegate: PlainText {
                required property string label
                required property bool selected
                width: parent ? parent.width : 0
                visible: selected
                height: selected ? implicitHeight : 0
                text: selected ? label : ""
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.ListItem
            }
        }
    }
    ThemedButton {
        objectName: "viewServerDetailsButton"
        text: "View server details"
        flat: true
        fitToText: true
        Layout.preferredWidth: Math.min(captionWidth + 28, view.width)
        Layout.preferredHeight: 32
        onClicked: view.records.viewRecord(view.form.id)
    }

    // 9 to 16: tags, notes, responsibility and references.
    PartLoader {
        objectName: "tagsSlot"
        wanted: view.form.tags !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Tags"; value: view.form.tags }
    }
    PartLoader {
        objectName: "notesSlot"
        wanted: view.form.notes !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Notes"; value: view.form.notes }
    }
    PartLoader {
        objectName: "ownerSlot"
        wanted: view.context.owner !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Technical contact"; value: view.context.owner }
    }
    PartLoader {
        objectName: "backupContactSlot"
        wanted: view.context.backupContact !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Backup contact"; value: view.context.backupContact }
    }
    PartLoader {
        objectName: "environmentSlot"
        wanted: view.context.environment !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Environment"; value: view.context.environment }
    }
    PartLoader {
        objectName: "documentationSlot"
        wanted: view.context.documentationState !== 0
        Layout.fillWidth: true
        sourceComponent: RecordDetailField {
            caption: "Documentation"
            value: view.context.documentationState === 1 ? "Unknown"
                 : view.context.documentationState === 2 ? "Not applicable" : view.context.documentation
        }
    }
    PartLoader {
        objectName: "openDocumentationSlot"
        wanted: view.context.documentationState === 3 && view.context.documentation !== ""
        Layout.preferredWidth: Math.min(implicitWidth + 4, view.width)
        Layout.preferredHeight: 32
        sourceComponent: ThemedButton {
            objectName: "openDocumentationButton"
            text: "Open documentation"
            fitToText: true
            onClicked: view.app.openDocumentation(view.context.documentation)
        }
    }
    PartLoader {
        objectName: "sourceSlot"
        wanted: view.context.source !== ""
        Layout.fillWidth: true
        sourceComponent: RecordDetailField { caption: "Information source"; value: view.context.source }
    }

    // 17 to 20: checks, the saved account and relations.
    RecordDetailField {
        objectName: "verificationField"
        caption: "Verification"
        value: view.context.checkStatus
        Layout.fillWidth: true
    }
    PartLoader {
        objectName: "savedAccountSlot"
        wanted: view.form.hasCredentials
        Layout.fillWidth: true
        sourceComponent: SavedAccessAccountBlock { app: view.app }
    }
    RecordDetailField {
        objectName: "lastVerifiedField"
        caption: "Last verified"
        value: view.form.verifiedAt
        Layout.fillWidth: true
    }
    Column {
        objectName: "relations"
        spacing: 14
        Layout.fillWidth: true
        Repeater {
            model: view.records.serviceRelationRows
            delegate: RecordRelationRow {
                width: parent ? parent.width : 0
            }
        }
    }
}
