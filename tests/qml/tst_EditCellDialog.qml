import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The cell editor over a real, in-memory workspace: what a save stores and
// what a refused save leaves on screen.
Item {
    id: root
    width: 1000
    height: 640

    TestCase {
        id: testCase
        name: "EditCellDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            TestWindowInterface {}
        }

        Component {
            id: hostComponent
            Item {
                id: host
                required property var app
                anchors.fill: parent
                property int pageClicks: 0
                ThemedButton {
                    objectName: "pageButton"
                    x: 10; y: 10; width: 100; height: 36
                    text: "Page"
                    onClicked: host.pageClicks++
                }
                // Tab stays inside the dialog, as the window keeps it.
                WindowShell {
                    app: host.app
                    keyWindow: host.Window.window
                    focusTrap: dialogSlot.item ? dialogSlot : null
                }
                Loader {
                    id: dialogSlot
                    objectName: "dialogSlot"
                    anchors.fill: parent
                    active: host.app.cellEdit.editCellColumn >= 0
                    focus: true
                    sourceComponent: EditCellDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null
        readonly property var cell: api ? api.cellEdit : null

        function init() {
            api = interfaceComponent.createObject(root)
            api.attachSitesForTest()
            host = hostComponent.createObject(root, { app: api })
            const servers = api.servers
            servers.editingServerId = 0
            servers.serverName = "web-01"
            servers.serverIpAddress = "192.0.2.1"
            servers.serverEnvironment = "Production"
            servers.serverStatus = "Active"
            servers.saveServer()
            const sites = api.sites
            sites.editingSiteId = 0
            sites.siteName = "Docs"
            sites.siteUrl = "https://docs.example.org"
            sites.siteEnvironment = "Production"
            sites.siteStatus = "Active"
            sites.saveSite()
            api.setStatusMessageForTest("")
        }

        function cleanup() {
            host.destroy()
            api.destroy()
        }

        function dialog() {
            return findChild(host, "dialogSlot").item
        }

        function field() {
            return findChild(dialog(), "valueField")
        }

        function retype(text) {
            field().takeFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }

        function test_column_zero_opens_and_cancel_keeps_the_text() {
            compare(dialog(), null)
            const pageButton = findChild(host, "pageButton")
            pageButton.takeFocus()
            verify(pageButton.focused)
            api.servers.editServerCell(1, 0, "web-01")
            verify(dialog() !== null)
            compare(findChild(dialog(), "title").text, "Edit cell")
            compare(field().text, "web-01")
            // Opening moves the keyboard into none of its controls, and the
            // page behind gets no key either: typing changes nothing, Space
            // presses nothing.
            for (const name of ["valueField", "cancelButton", "saveButton"])
                verify(!findChild(dialog(), name).focused, name + " took the focus")
            verify(!pageButton.focused)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Space)
            compare(cell.editCellValue, "web-01")
            compare(host.pageClicks, 0)
            // Tab goes to the field; Return and Escape neither save nor close.
            keyClick(Qt.Key_Tab)
            verify(field().focused)
            keyClick(Qt.Key_X)
            compare(cell.editCellValue, "web-01x")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Escape)
            verify(dialog() !== null)
            compare(api.status.statusMessage, "")
            // A press outside the card reaches nothing.
            mouseClick(root, 20, 20)
            compare(host.pageClicks, 0)
            mouseClick(findChild(dialog(), "cancelButton"))
            compare(dialog(), null)
            compare(cell.editCellColumn, -1)
            compare(cell.editCellValue, "web-01x")
            compare(api.status.statusMessage, "")
        }

        function test_a_refused_value_keeps_the_dialog_then_saves_by_keyboard() {
            // An error from before the dialog is not its refusal.
            api.setStatusMessageForTest("Clipboard is unavailable")
            api.setStatusErrorForTest(true)
            api.servers.editServerCell(1, 1, "192.0.2.1")
            verify(!findChild(dialog(), "errorLine").visible)
            retype("not an address")
            // Tab to "Save", Space presses it.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(api.status.statusMessage, "Enter a valid IPv4 or IPv6 address")
            verify(api.status.statusIsError)
            verify(dialog() !== null)
            const line = findChild(dialog(), "errorLine")
            verify(line.visible)
            compare(line.text, "Enter a valid IPv4 or IPv6 address")
            compare(line.textFormat, Text.PlainText)
            compare(field().text, "not an address")
            retype("192.0.2.9")
            mouseClick(findChild(dialog(), "saveButton"))
            compare(dialog(), null)
            compare(api.status.statusMessage, "Cell saved")
            verify(!api.status.statusIsError)
        }

        function test_a_site_cell_saves_to_the_site() {
            // The same id and column of a server would be its IP address.
            api.sites.editSiteCell(1, 1, "https://docs.example.org")
            verify(cell.editCellForSite)
            retype("ftp://docs")
            mouseClick(findChild(dialog(), "saveButton"))
            verify(dialog() !== null)
            verify(api.status.statusIsError)
            verify(api.status.statusMessage !== "Enter a valid IPv4 or IPv6 address")
            retype("https://handbook.example.org")
            mouseClick(findChild(dialog(), "saveButton"))
            compare(api.status.statusMessage, "Cell saved")
            compare(dialog(), null)
        }
    }
}
