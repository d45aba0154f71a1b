import QtQuick
import QtQuick.Layouts
import Pelvo

// The access account of a service: user name and password with copy buttons,
// "Show account fields", and, while the stored record has a saved account,
// the unlock button and the removal mark. Every value lives in the
// controller; storing, refusing and relocking are its work. The fields stay
// open for typing even where accounts cannot be stored, so that a save can
// be tried and answered plainly by the controller.
ColumnLayout {
    id: root

    required property var app
    readonly property var records: app.records
    readonly property bool storage: records.credentialStorageAvailable
    readonly property bool hasCredentials: records.recordForm.hasCredentials
    readonly property bool masked: !records.showAccountFields

    spacing: 8

    FormFieldCaption {
        objectName: "accountCaption"
        text: "ACCESS ACCOUNT (OPTIONAL)"
        Layout.fillWidth: true
    }

    HintText {
        objectName: "platformNote"
        text: root.storage
              ? "Protected for this user. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted."
              : "Credential storage is not available on this platform: an account typed here is not stored. Keep secrets in your password manager."
        fontSize: Theme.baseFontSize - 2
        Layout.fillWidth: true
    }

    PartLoader {
        objectName: "unlockSlot"
        wanted: root.hasCredentials
        Layout.fillWidth: true
        Layout.minimumHeight: active ? 28 : 0
        Layout.preferredHeight: active ? 36 : 0
        sourceComponent: Item {
            ThemedButton {
                objectName: "recordFormUnlockAccountButton"
                text: "Unlock saved account (30 sec)"
                fitToText: true
                flat: true
                enabled: root.storage
                width: Math.max(28, Math.min(captionWidth + 28, parent.width))
                height: parent.height
                onClicked: root.records.unlockCredentials()
            }
        }
    }

    RowLayout {
        objectName: "usernameRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.preferredHeight: 36

        LineEdit {
            objectName: "usernameField"
            text: root.records.accountUsername
            placeholderText: "Username"
            accessibleLabel: "Service username"
            inputType: root.masked ? "password" : "plain"
            onEdited: value => root.records.accountUsername = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.minimumHeight: 32
        }
        ThemedButton {
            objectName: "copyUserButton"
            text: "Copy user"
            fitToText: true
            flat: true
            enabled: root.storage
            Layout.fillHeight: true
            onClicked: root.records.copyCredential(false)
        }
    }

    RowLayout {
        objectName: "passwordRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.preferredHeight: 36

        LineEdit {
            objectName: "passwordField"
            text: root.records.accountPassword
            placeholderText: "Password"
            accessibleLabel: "Service password"
            inputType: root.masked ? "password" : "plain"
            onEdited: value => root.records.accountPassword = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.minimumHeight: 32
        }
        ThemedButton {
            objectName: "copyPasswordButton"
            text: "Copy password"
            fitToText: true
            flat: true
            enabled: root.storage
            Layout.fillHeight: true
            onClicked: root.records.copyCredential(true)
        }
    }

    BoundCheckBox {
        objectName: "showAccountFieldsBox"
        text: "Show account fields"
        enabled: root.storage
        source: root.records.showAccountFields
        onChangeRequested: on => root.records.showAccountFields = on
        Layout.fillWidth: true
    }

    PartLoader {
        objectName: "removeToggleSlot"
        wanted: root.hasCredentials
        Layout.fillWidth: true
        Layout.minimumHeight: active ? 18 : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: BoundCheckBox {
            objectName: "recordFormRemoveAccountToggle"
            text: "Remove saved account on save"
            source: root.records.removeSavedAccount
            onChangeRequested: on => root.records.removeSavedAccount = on
        }
    }

    HintText {
        objectName: "accountHint"
        text: "Blank fields keep the saved account. Enter both fields to replace it. Clipboard history may retain copied secrets."
        fontSize: Theme.baseFontSize - 2
        Layout.fillWidth: true
    }
}
