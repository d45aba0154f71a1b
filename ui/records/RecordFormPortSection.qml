import QtQuick
import QtQuick.Layouts
import Pelvo

// The port and the protocol of a service. Both fields edit the record form in
// place; "Copy port" copies the port text as it stands, also when empty.
ColumnLayout {
    id: root

    required property var app
    readonly property var form: app.records.recordForm

    spacing: 8

    FormFieldCaption {
        objectName: "portCaption"
        text: "PORT"
        Layout.fillWidth: true
    }

    RowLayout {
        objectName: "portRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: Math.max(portField.Layout.minimumHeight, 28)
        Layout.preferredHeight: 36

        LineEdit {
            id: portField
            objectName: "portField"
            text: root.form.ports
            placeholderText: "5432"
            accessibleLabel: "Service ports"
            onEdited: value => root.form.ports = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.minimumHeight: 32
        }
        ThemedButton {
            objectName: "copyPortButton"
            text: "Copy port"
            fitToText: true
            flat: true
            Layout.fillHeight: true
            onClicked: root.app.copyText(root.form.ports, "Port")
        }
    }

    HintText {
        objectName: "portHint"
        text: "Add a separate service for each port on the same server."
        Layout.fillWidth: true
    }

    FormFieldCaption {
        objectName: "protocolCaption"
        text: "PROTOCOL / APPLICATION"
        Layout.fillWidth: true
    }

    LineEdit {
        objectName: "protocolField"
        text: root.form.protocol
        placeholderText: "SSH, MySQL, PostgreSQL, HTTPS"
        accessibleLabel: "Service protocol"
        onEdited: value => root.form.protocol = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }
}
