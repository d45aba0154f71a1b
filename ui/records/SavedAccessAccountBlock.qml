import QtQuick
import QtQuick.Layouts
import Pelvo

// The saved access account of a service: unlock for 30 seconds, copy the
// user name or password, and show both while "Show saved account" is ticked.
// The password is never read aloud and has no copy of its own besides
// "Copy password", which marks it secret for clipboard managers.
ColumnLayout {
    id: block

    required property AppWindowInterface app
    readonly property RecordsController records: app.records
    readonly property bool unlocked: records.accountUsername !== "" || records.accountPassword !== ""

    spacing: 8

    PlainText {
        objectName: "accountTitle"
        text: "Saved access account (protected)"
        font.pixelSize: Theme.baseFontSize + 1
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    ThemedButton {
        objectName: "unlockButton"
        text: "Unlock saved account (30 sec)"
        fitToText: true
        enabled: block.records.credentialStorageAvailable
        Layout.preferredWidth: Math.max(28, Math.min(captionWidth + 28, block.width))
        Layout.preferredHeight: 36
        onClicked: block.records.unlockCredentials()
    }
    RowLayout {
        spacing: 8
        ThemedButton {
            objectName: "copyUserButton"
            text: "Copy user"
            fitToText: true
            Layout.preferredWidth: captionWidth + 24
            Layout.preferredHeight: 32
            onClicked: block.records.copyCredential(false)
        }
        ThemedButton {
            objectName: "copyPasswordButton"
            text: "Copy password"
            fitToText: true
            Layout.preferredWidth: captionWidth + 24
            Layout.preferredHeight: 32
            onClicked: block.records.copyCredential(true)
        }
    }
    BoundCheckBox {
        id: showBox
        objectName: "showAccountBox"
        source: block.records.showAccountFields
        text: "Show saved account"
        enabled: block.records.credentialStorageAvailable && block.unlocked
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(18, implicitHeight)
        onChangeRequested: on => block.records.showAccountFields = on
    }
    PartLoader {
        objectName: "accountFieldsSlot"
        wanted: block.records.showAccountFields
        Layout.fillWidth: true
        sourceComponent: Column {
            spacing: 8
            RecordDetailField {
                objectName: "usernameField"
                width: parent.width
                caption: "Username"
                value: block.records.accountUsername
            }
            RecordDetailField {
                objectName: "passwordField"
                width: parent.width
                caption: "Password"
                value: block.records.accountPassword
                secret: true
            }
        }
    }
    PlainText {
        objectName: "clipboardWarning"
        text: "Clipboard history may retain copied secrets."
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
