import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 700
    height: 500

    TestCase {
        id: testCase
        name: "RestoreConfirmDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            BackupTestWindow {}
        }

        Component {
            id: hostComponent
            Item {
                id: host
                required property var app
                anchors.fill: parent
                Loader {
                    objectName: "dialogSlot"
                    anchors.fill: parent
                    active: host.app.restore.restoreConfirmOpen
                    focus: true
                    sourceComponent: RestoreConfirmDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null

        function init() {
            failOnWarning(/.*/)
            root.width = 700
            root.height = 500
            api = interfaceComponent.createObject(root)
            host = hostComponent.createObject(root, { app: api })
            api.restore.restoreBackupPath = "/home/user/pelvo-full-backup.db"
            api.restore.restoreConfirmOpen = true
            api.clearCalls()
        }

        function cleanup() {
            host.destroy()
            api.destroy()
        }

        function dialog() {
            return findChild(host, "dialogSlot").item
        }
        function part(name) {
            return findChild(dialog(), name)
        }

        function test_texts_and_card() {
            compare(part("title").text, "Replace this workspace?")
            compare(part("bodyText").text,
                    "All current workspace data and settings will be replaced. A recovery copy is saved as backups/pre-restore.db. PELVO closes after restoring; open it again to load the recovered workspace. Only a full backup from the same database schema is supported.")
            compare(part("backupPath").text, "/home/user/pelvo-full-backup.db")
            compare(part("backupPath").textFormat, Text.PlainText)
            compare(part("cancelButton").text, "Cancel")
            compare(part("restoreButton").text, "Restore and close")
            const card = part("card")
            compare(card.width, 652)
            compare(card.height, 430)
            compare(card.x, 24)
            compare(card.y, 35)
            tryCompare(part("bodyText"), "width", 604)
            // "Restore and close" sits 12 px right of "Cancel".
            const cancel = part("cancelButton")
            const restore = part("restoreButton")
            compare(cancel.x, 0)
            // Layouts place on whole pixels.
            tryVerify(() => Math.abs(restore.x - (cancel.x + cancel.width + 12)) <= 1)
            // In a window of normal size both are their text width + 28 px wide.
            for (const button of [cancel, restore])
                tryVerify(() => Math.abs(button.width - (button.captionWidth + 28)) <= 1,
                          1000, button.text + " is " + button.width + " px wide")
        }

        function test_restore_hands_over_and_stays_open() {
            mouseClick(part("restoreButton"))
            compare(api.calls, ["confirm-restore-backup"])
            verify(api.restore.restoreConfirmOpen)
            part("restoreButton").Accessible.pressAction()
            compare(api.calls, ["confirm-restore-backup", "confirm-restore-backup"])
        }

        function test_cancel_has_the_focus_and_forgets_the_file() {
            verify(part("cancelButton").focused)
            keyClick(Qt.Key_A)
            verify(api.restore.restoreConfirmOpen)
            keyClick(Qt.Key_Return)
            verify(!api.restore.restoreConfirmOpen)
            compare(api.restore.restoreBackupPath, "")
            compare(api.calls, [])
            compare(dialog(), null)
        }

        function test_escape_closes_and_forgets_the_file() {
            part("restoreButton").takeFocus()
            keyClick(Qt.Key_Escape)
            verify(!api.restore.restoreConfirmOpen)
            compare(api.restore.restoreBackupPath, "")
            compare(api.calls, [])
        }

        function test_cancel_click() {
            mouseClick(part("cancelButton"))
            verify(!api.restore.restoreConfirmOpen)
            compare(api.restore.restoreBackupPath, "")
        }

        function test_small_window() {
            root.width = 300
            compare(part("card").width, 252)
            tryCompare(part("bodyText"), "width", 204)
            root.width = 1200
            root.height = 900
            compare(part("card").width, 660)
            compare(part("card").x, 270)
            compare(part("card").y, 235)
        }
    }
}
