import QtQuick
import QtQuick.Layouts
import Pelvo

// How a service is reached: port, protocol, transport and version, "Copy
// port" and the connection action, whose caption names what it does.
ColumnLayout {
    id: block

    required property AppWindowInterface app
    readonly property RecordsController records: app.records
    readonly property RecordFormValues form: records.recordForm

    spacing: 8

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        RecordDetailField {
            objectName: "portField"
            caption: "Port / protocol / transport"
            value: block.form.ports + " / " + block.form.protocol + " / " + block.form.transport
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
        RecordDetailField {
            objectName: "versionField"
            caption: "Version"
            value: block.form.version
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
        }
    }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        ThemedButton {
            objectName: "copyPortButton"
            text: "Copy port"
            fitToText: true
            Layout.preferredWidth: captionWidth + 28
            Layout.preferredHeight: 32
            onClicked: block.app.copyText(block.form.ports, "Port")
        }
        ThemedButton {
            objectName: "connectionButton"
            text: block.records.connectionActionCaption
            fitToText: true
            // A pending or hidden service cannot be connected to.
            enabled: !block.form.pendingConfirmation && !block.records.recordHidden
            Layout.preferredWidth: captionWidth + 28
            Layout.preferredHeight: 32
            onClicked: block.records.openServiceConnection()
        }
        Item { Layout.fillWidth: true }
    }
}
