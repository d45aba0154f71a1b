import QtQuick
import QtQuick.Layouts
import Pelvo

// Transport, version and access address of a service, and for a saved
// service its connection action. Every editor writes the record form in
// place; the transport shows "Unspecified" for any text but "TCP" and "UDP"
// and keeps that text until the user picks an entry.
ColumnLayout {
    id: root

    required property var app
    readonly property var form: app.records.recordForm
    readonly property var transportChoices: ["Unspecified", "TCP", "UDP"]

    spacing: 8

    FormFieldCaption {
        objectName: "transportCaption"
        text: "TRANSPORT"
        Layout.fillWidth: true
    }
    // The stored word shows as its choice; any other stored text (a case or
    // space slip) as "Unspecified", kept until a pick replaces it.
    PositionComboBox {
        id: transportBox
        objectName: "transportBox"
        position: root.form.transport === "TCP" ? 1 : root.form.transport === "UDP" ? 2 : 0
        model: root.transportChoices
        accessibleLabel: "Service transport"
        onPicked: index => root.form.transport = root.transportChoices[index]
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    FormFieldCaption {
        objectName: "versionCaption"
        text: "VERSION"
        Layout.fillWidth: true
    }
    LineEdit {
        objectName: "versionField"
        text: root.form.version
        placeholderText: "16.4"
        accessibleLabel: "Service version"
        onEdited: value => root.form.version = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    FormFieldCaption {
        objectName: "addressCaption"
        text: "ACCESS ADDRESS"
        Layout.fillWidth: true
    }
    RowLayout {
        objectName: "addressRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.preferredHeight: 36

        LineEdit {
            objectName: "addressField"
            text: root.form.address
            placeholderText: "db-01.example.com"
            accessibleLabel: "Access address or DNS target"
            onEdited: value => root.form.address = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.minimumHeight: 32
        }
        ThemedButton {
            objectName: "copyAddressButton"
            text: "Copy"
            fitToText: true
            flat: true
            Layout.fillHeight: true
            onClicked: root.app.copyText(root.form.address, "Access address")
        }
    }

    PartLoader {
        id: connectionSlot
        objectName: "connectionSlot"
        wanted: Math.abs(root.form.id) >= 0.000001
        Layout.fillWidth: true
        Layout.minimumHeight: active ? 28 : 0
        Layout.preferredHeight: active ? 36 : 0
        sourceComponent: Item {
            ServiceConnectionButton {
                objectName: "serviceConnectionButton"
                app: root.app
                width: Math.max(28, Math.min(captionWidth + 28, parent.width))
                height: parent.height
            }
        }
    }
}
