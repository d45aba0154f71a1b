import QtQuick
import QtQuick.Layouts
import Pelvo

// The optional details of a record: business or system, the service's
// transport part or the domain's part, tags and notes. Everything is written
// into the record form as typed; the save checks it.
ColumnLayout {
    id: root

    required property var app
    readonly property var form: app.records.recordForm
    readonly property bool service: form.kind === 0

    spacing: 8

    FormFieldCaption {
        objectName: "businessCaption"
        text: "BUSINESS / SYSTEM (OPTIONAL)"
        Layout.fillWidth: true
    }
    LineEdit {
        objectName: "businessField"
        text: root.form.business
        placeholderText: "Customer platform"
        accessibleLabel: "Business or system"
        onEdited: value => root.form.business = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    PartLoader {
        objectName: "serviceTransportSlot"
        wanted: root.service
        Layout.fillWidth: true
        Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
        Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: ServiceTransportSection {
            objectName: "serviceTransportSection"
            app: root.app
        }
    }

    PartLoader {
        objectName: "domainSlot"
        wanted: !root.service
        Layout.fillWidth: true
        Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
        Layout.minimumHeight: item ? (item as Item).implicitHeight : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: DomainSection {
            objectName: "domainSection"
            app: root.app
        }
    }

    FormFieldCaption {
        objectName: "tagsCaption"
        text: "TAGS (COMMA-SEPARATED)"
        Layout.fillWidth: true
    }
    LineEdit {
        objectName: "tagsField"
        text: root.form.tags
        placeholderText: "production, orders, critical"
        accessibleLabel: "Tags separated by commas"
        onEdited: value => root.form.tags = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    FormFieldCaption {
        objectName: "notesCaption"
        text: "NOTES"
        Layout.fillWidth: true
    }
    KitTextEdit {
        objectName: "notesField"
        text: root.form.notes
        accessibleLabel: "Notes"
        tabChangesFocus: true
        onEdited: value => root.form.notes = value
        Layout.fillWidth: true
        Layout.minimumHeight: 78
        Layout.maximumHeight: 78
        Layout.preferredHeight: 78
    }
}
