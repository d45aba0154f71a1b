import QtQuick
import QtQuick.Layouts
import Pelvo

// The edit form of one service or domain. It holds nothing of its own: every
// field edits the controller's record form, host choices, context and
// account values in place, and the page keeps the switches that outlive the
// form. `kind` 0 is a service; any other kind is shown as a domain. The host
// gives the form its width (the editor's content width less 28 px) and takes
// its implicit height.
Item {
    id: root

    required property var app
    required property RecordFormSwitches switches

    readonly property var records: app.records
    readonly property var form: records.recordForm
    readonly property bool service: form.kind === 0
    readonly property bool saved: form.id !== 0
    readonly property int hostCount: records.recordHostChoices ? records.recordHostChoices.count : 0
    // 76 px for the note alone, whole 64 px rows up to three, then three and a half.
    readonly property real hostListHeight: hostCount === 0 ? 76 : hostCount <= 3 ? 64 * hostCount + 8 : 224

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    // Below this width the rows would squeeze a field under 160 px; they then
    // all keep this width together and reach past the form's edge.
    Layout.minimumWidth: column.Layout.minimumWidth

    function focusName() {
        nameField.takeFocus()
    }

    // Brings a focused server row into the list's view.
    function revealHostRow(row) {
        const flick = hostList.flickable
        const top = row.y
        const bottom = row.y + row.height + 4
        if (top - 4 < flick.contentY)
            flick.contentY = Math.max(0, top - 4)
        else if (bottom > flick.contentY + hostList.height)
            flick.contentY = Math.min(bottom - hostList.height, Math.max(0, flick.contentHeight - hostList.height))
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 8

        PlainText {
            objectName: "recordFormPendingNote"
            visible: root.form.pendingConfirmation
            text: "Pending confirmation. Check the port, protocol and hosting server, then choose Confirm service."
            color: Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d"
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        FormFieldCaption {
            objectName: "nameCaption"
            text: root.service ? "NAME *" : "DOMAIN / HOSTNAME *"
            Layout.fillWidth: true
        }
        LineEdit {
            id: nameField
            objectName: "nameField"
            text: root.form.name
            placeholderText: root.service ? "Orders PostgreSQL primary" : "api.example.com"
            accessibleLabel: "Service name or domain"
            onEdited: value => root.form.name = value
            Layout.fillWidth: true
            Layout.minimumWidth: 160
            Layout.minimumHeight: 32
            Layout.preferredHeight: 32
        }

        PartLoader {
            objectName: "portSectionSlot"
            wanted: root.service
            Layout.fillWidth: true
            Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
            Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: RecordFormPortSection {
                objectName: "recordFormPortSection"
                app: root.app
            }
        }

        ColumnLayout {
            objectName: "serverGroup"
            spacing: 12
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12

            FormFieldCaption {
                objectName: "serverCaption"
                text: root.service ? "HOSTING SERVERS" : "ORIGIN SERVERS"
                Layout.fillWidth: true
            }
            HintText {
                objectName: "serverHelp"
                text: root.service
                      ? "Choose all servers that run this service. Save record applies your selection."
                      : "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection."
                Layout.fillWidth: true
            }
            ScrollArea {
                id: hostList
                objectName: "serverList"
                Layout.fillWidth: true
                Layout.minimumWidth: 50
                Layout.minimumHeight: root.hostListHeight
                Layout.maximumHeight: root.hostListHeight
                Layout.preferredHeight: root.hostListHeight
                contentHeight: Math.max(height, hostColumn.implicitHeight + 8)

                Column {
                    id: hostColumn
                    objectName: "serverListContent"
                    x: 4
                    y: 4
                    width: hostList.width - 8
                    spacing: 8

                    Repeater {
                        objectName: "serverRows"
                        model: root.records.recordHostChoices
                        delegate: RecordFormPart {
                            id: row
                            objectName: "recordFormPart"
                            width: hostColumn.width
                            height: 56
                            Connections {
                                target: row.box
                                function onFocusedChanged() {
                                    if (row.box.focused)
                                        root.revealHostRow(row)
                                }
                            }
                        }
                    }

                    PlainText {
                        objectName: "recordFormNoServersNote"
                        visible: root.hostCount === 0
                        width: hostColumn.width
                        height: 64
                        text: "No servers yet. Add a server in the Servers tab, then return to link it here."
                        font.pixelSize: Theme.baseFontSize + 1
                        color: Theme.secondaryText
                        wrapMode: Text.WordWrap
                    }
                }
            }
            HintText {
                objectName: "serverHint"
                text: "Missing a server? Add it in the Servers tab first."
                Layout.fillWidth: true
            }
        }

        BoundCheckBox {
            objectName: "moreDetailsBox"
            text: "More record details (optional)"
            source: root.switches.moreRecordDetails
            onChangeRequested: on => root.switches.moreRecordDetails = on
            Layout.fillWidth: true
        }

        PartLoader {
            objectName: "detailSectionSlot"
            wanted: root.switches.moreRecordDetails
            Layout.fillWidth: true
            Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
            Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: RecordFormDetailSection {
                objectName: "recordFormDetailSection"
                app: root.app
            }
        }

        ResponsibilitySection {
            objectName: "responsibilitySection"
            info: root.records.recordContext
            onOpenDocumentation: url => root.app.openDocumentation(url)
            Layout.fillWidth: true
        }

        BoundCheckBox {
            objectName: "recordFormAccountToggle"
            visible: root.service
            text: "Edit access account (optional)"
            source: root.records.editAccessAccount
            // Closing it also drops the removal mark (the controller's rule).
            onChangeRequested: on => root.records.editAccessAccount = on
            Layout.fillWidth: true
        }

        PartLoader {
            objectName: "accountSectionSlot"
            wanted: root.service && root.records.editAccessAccount
            Layout.fillWidth: true
            Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
            Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: RecordFormAccountSection {
                objectName: "recordFormAccountSection"
                app: root.app
            }
        }

        PlainText {
            objectName: "serviceRelationVerifiedLine"
            visible: root.saved
            text: root.form.verifiedAt === "" ? "Not yet verified" : "Last verified " + root.form.verifiedAt
            font.pixelSize: Theme.baseFontSize + 1
            color: Theme.secondaryText
            Layout.fillWidth: true
            Layout.minimumWidth: implicitWidth
        }

        BoundCheckBox {
            objectName: "serviceRelationsToggle"
            visible: root.service && root.saved
            text: "Edit service relationships"
            source: root.switches.editServiceRelations
            onChangeRequested: on => root.switches.editServiceRelations = on
            Layout.fillWidth: true
        }

        PartLoader {
            objectName: "relationsEditorSlot"
            wanted: root.service && root.saved && root.switches.editServiceRelations
            Layout.fillWidth: true
            Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
            Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: ServiceRelationsEditor {
                objectName: "serviceRelationsEditor"
                app: root.app
            }
        }
    }
}
