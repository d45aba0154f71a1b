import QtQuick
import QtQuick.Layouts
import Pelvo

// Transport, version and access address of a service, and for a saved
// service its connection action. Every editor writes the record form in
// place; the transport shows its stored text, also one outside the choices,
// and keeps it until the user picks an entry.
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
    // The stored text shows as it is (none is "Unspecified"); only the
    // user's pick changes it.
    KitComboBox {
        id: transportBox
        objectName: "transportBox"
        currentValue: root.form.transport === "" ? root.transportChoices[0] : root.form.transport
        model: root.transportChoices
        valueBound: true
        accessibleLabel: "Service transport"
        onSelected: value => root.form.transport = value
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
