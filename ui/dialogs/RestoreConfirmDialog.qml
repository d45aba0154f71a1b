import QtQuick
import QtQuick.Layouts
import Pelvo

// "Replace this workspace?": says what a restore does and shows the chosen
// backup file. "Restore and close" hands over to the controller; "Cancel"
// and Escape close the confirmation and forget the file. "Cancel" has the
// focus when it opens, so Return or Space cancels.
FocusScope {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property RestoreController restore: app.restore
    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 48, 660)
    readonly property real cardHeight: Math.min(height - 48, 430)
    readonly property real contentWidth: cardWidth - 48

    function cancel() {
        root.restore.restoreConfirmOpen = false
        root.restore.restoreBackupPath = ""
    }

    ModalCard {
        id: card
        width: root.cardWidth
        height: root.cardHeight
        initialFocus: cancelButton
        onCloseRequested: root.cancel()

        ColumnLayout {
            x: 24
            y: 24
            width: Math.max(root.contentWidth, 0)
            height: card.height - 48
            spacing: 16

            PlainText {
                objectName: "title"
                Layout.preferredWidth: root.contentWidth
                text: "Replace this workspace?"
                font.pixelSize: root.baseFontSize + 5
                font.weight: 700
                color: Theme.mainText
            }
            ScrollArea {
                id: body
                objectName: "body"
                Layout.preferredWidth: Math.max(root.contentWidth, 50)
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                contentWidth: width
                contentHeight: Math.max(height, bodyColumn.implicitHeight)

                Column {
                    id: bodyColumn
                    width: body.width
                    spacing: 12

                    PlainText {
                        objectName: "bodyText"
                        width: bodyColumn.width
                        text: "All current workspace data and settings will be replaced. A recovery copy is saved as backups/pre-restore.db. PELVO closes after restoring; open it again to load the recovered workspace. Only a full backup from the same database schema is supported."
                        font.pixelSize: root.baseFontSize
                        color: Theme.mainText
                        wrapMode: Text.WordWrap
                    }
                    PlainText {
                        objectName: "backupPath"
                        width: bodyColumn.width
                        text: root.restore.restoreBackupPath
                        font.pixelSize: root.baseFontSize
                        color: Theme.secondaryText
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    }
                    // While the file is copied and checked; "Cancel" stops it.
                    PlainText {
                        objectName: "restoreProgress"
                        width: bodyColumn.width
                        visible: root.restore.restoreBusy
                        text: root.restore.restoreProgressText
                        font.pixelSize: root.baseFontSize
                        color: Theme.mainText
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StatusBar
                        Accessible.name: text
                    }
                }
            }
            RowLayout {
                objectName: "actions"
                Layout.preferredWidth: root.contentWidth
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36
                Layout.fillHeight: false
                spacing: 12

                ThemedButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    // Grows to its widest (text + 28 px) while the row has room.
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    fitToText: true
                    text: "Cancel"
                    onClicked: root.cancel()
                }
                ThemedButton {
                    objectName: "restoreButton"
                    // Grows to its widest (text + 28 px) while the row has room.
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    fitToText: true
                    primary: true
                    enabled: !root.restore.restoreBusy
                    text: "Restore and close"
                    onClicked: root.restore.confirmRestoreBackup()
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
