import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1000
    height: 640

    TestCase {
        id: testCase
        name: "HideConfirmDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            RecordingWindowInterface {}
        }

        // What the window shows while `hideServerId` is not 0, over a page button.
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
                Loader {
                    objectName: "dialogSlot"
                    anchors.fill: parent
                    active: host.app.servers.hideServerId !== 0
                    focus: true
                    sourceComponent: HideServerDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            host = hostComponent.createObject(root, { app: api })
        }

        function cleanup() {
            host.destroy()
            api.destroy()
        }

        function dialog() {
            return findChild(host, "dialogSlot").item
        }

        function test_cancel_hides_nothing() {
            api.servers.hideServerId = 12
            const d = dialog()
            verify(d !== null)
            compare(findChild(d, "title").text, "Hide this server?")
            compare(findChild(d, "message").text,
                    "Move this server out of your active list. You can restore it from Hidden servers at any time.")
            mouseClick(findChild(d, "cancelButton"))
            compare(api.servers.hideServerId, 0)
            compare(api.calls, [])
            compare(dialog(), null)
        }

        function test_hide_passes_the_id_and_a_failure_keeps_the_dialog() {
            api.hideSucceeds = false
            api.servers.hideServerId = -5
            mouseClick(findChild(dialog(), "hideButton"))
            compare(api.calls, ["hide-server -5"])
            verify(dialog() !== null)
            api.hideSucceeds = true
            findChild(dialog(), "hideButton").Accessible.pressAction()
            compare(api.calls, ["hide-server -5", "hide-server -5"])
            compare(api.servers.hideServerId, 0)
            compare(dialog(), null)
        }

        function test_the_page_below_gets_no_clicks_or_keys() {
            const pageButton = findChild(host, "pageButton")
            pageButton.takeFocus()
            api.servers.hideServerId = 3
            const d = dialog()
            const card = findChild(d, "card")
            compare(card.x, 310)
            compare(card.y, 215)
            mouseClick(pageButton)
            mouseClick(card, 10, 10)
            compare(host.pageClicks, 0)
            compare(api.servers.hideServerId, 3)

            // Focus moved to "Cancel": Space cancels, Escape does nothing.
            verify(findChild(d, "cancelButton").focused)
            keyClick(Qt.Key_Escape)
            compare(api.servers.hideServerId, 3)
            keyClick(Qt.Key_Space)
            compare(host.pageClicks, 0)
            compare(api.servers.hideServerId, 0)
            compare(api.calls, [])
        }

        function test_texts_follow_the_text_size() {
            api.servers.hideServerId = 1
            const d = dialog()
            compare(findChild(d, "title").font.pixelSize, 18)
            Theme.fontSizeStep = 3
            compare(findChild(d, "title").font.pixelSize, 20)
            compare(findChild(d, "message").font.pixelSize, 15)
            compare(findChild(d, "cancelButton").y, 146)
            Theme.fontSizeStep = 2
        }
    }
}
