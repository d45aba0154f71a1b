import QtQuick
import QtQuick.Layouts
import Pelvo

// Where the record form goes in edit mode. Until the form lands, this shows
// the record's main fields read-only so that a new or opened record can be
// saved as it stands.
ColumnLayout {
    id: slot

    required property AppWindowInterface app
    readonly property RecordFormValues form: app.records.recordForm

    spacing: 14

    PlainText {
        objectName: "formPendingNote"
        text: "The record form is not available in this version; the record's main fields are shown as stored."
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    RecordDetailField {
        caption: slot.form.kind === 0 ? "Service" : "Domain"
        value: slot.form.name
        Layout.fillWidth: true
    }
    RecordDetailField {
        caption: "Access address / DNS target"
        value: slot.form.address
        Layout.fillWidth: true
    }
    RecordDetailField {
        visible: slot.form.kind === 0
        caption: "Port / protocol / transport"
        value: slot.form.ports + " / " + slot.form.protocol + " / " + slot.form.transport
        Layout.fillWidth: true
    }
}
