import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1280
    height: 800

    TestCase {
        id: testCase
        name: "UpdateDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            SettingsTestWindow {}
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
                    active: host.app.updates.updateDialogOpen
                    focus: true
                    sourceComponent: UpdateDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null

        function init() {
            failOnWarning(/.*/)
            root.width = 1280
            root.height = 800
            api = interfaceComponent.createObject(root)
            host = hostComponent.createObject(root, { app: api })
            api.updates.updateCurrentVersion = "0.6.6"
            api.updates.availableUpdateVersion = "0.7.0"
            api.updates.updateStatusText = ""
            api.updates.updateDialogOpen = true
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
        function shown(name) {
            const p = part(name)
            return p !== null && p.visible
        }

        function test_texts_and_card() {
            compare(part("title").text, "Update PELVO")
            compare(part("versionLine").text, "0.6.6  to  0.7.0")
            api.updates.availableUpdateVersion = ""
            compare(part("versionLine").text, "0.6.6  to  ")
            compare(part("card").x, 280)
            compare(part("card").y, 180)
            compare(part("card").width, 720)
            compare(part("card").height, 440)
            root.width = 600
            root.height = 400
            compare(part("card").x, 20)
            compare(part("card").y, 24)
            compare(part("card").width, 560)
            compare(part("card").height, 352)
            compare(part("progressTrack").height, 8)
        }

        function test_feed_and_status_texts_stay_plain() {
            api.updates.updateStatusText = "<b>bold</b> <img src='https://example.invalid/x.png'>"
            for (const name of ["title", "versionLine", "message", "note"])
                compare(part(name).textFormat, Text.PlainText, name)
            compare(part("message").text, "<b>bold</b> <img src='https://example.invalid/x.png'>")
        }

        function test_progress() {
            const track = part("progressTrack")
            const fill = part("progressFill")
            const cases = [[0, 0, "0%"], [0.125, 84, "13%"], [0.5, 336, "50%"], [0.995, 668.64, "100%"], [1, 672, "100%"]]
            for (const [progress, width, text] of cases) {
                api.updates.updateProgress = progress
                compare(fill.width, width, "fill at " + progress)
                compare(dialog().progressPercentText, text, "text at " + progress)
                compare(AccessibilityProbe.value(track), text, "accessible value at " + progress)
            }
            compare(track.Accessible.name, "Update download progress")
        }

        // update-ready × update-busy: which buttons exist, their texts and states.
        function test_phases() {
            const phases = [
                { ready: false, busy: false, buttons: ["downloadButton"], download: "Download update", later: true, escape: true },
                { ready: false, busy: true, buttons: ["downloadButton", "cancelButton"], download: "Downloading...", later: false, escape: false },
                { ready: true, busy: false, buttons: ["installButton"], later: true, escape: true },
                { ready: true, busy: true, buttons: ["installButton", "cancelButton"], later: false, escape: false },
            ]
            for (const phase of phases) {
                const label = "ready " + phase.ready + ", busy " + phase.busy
                api.updates.updateDialogOpen = true
                api.updates.updatePackageReady = phase.ready
                api.updates.updateBusy = phase.busy
                for (const name of ["downloadButton", "installButton", "cancelButton"])
                    compare(shown(name), phase.buttons.includes(name), label + ": " + name)
                if (phase.download !== undefined) {
                    compare(part("downloadButton").text, phase.download, label)
                    compare(part("downloadButton").enabled, !phase.busy, label)
                }
                if (phase.ready)
                    compare(part("installButton").enabled, !phase.busy, label)
                if (phase.busy)
                    verify(part("cancelButton").enabled, label)
                compare(part("laterButton").enabled, phase.later, label)
                dialog().forceActiveFocus()
                keyClick(Qt.Key_Escape)
                compare(api.updates.updateDialogOpen, !phase.escape, label)
            }
        }

        function test_install_caption_follows_the_package_format() {
            api.updates.updatePackageReady = true
            api.updates.updatePackageIsAppimage = true
            compare(part("installButton").text, "Install and restart")
            api.updates.updatePackageIsAppimage = false
            compare(part("installButton").text, "Open installer")
        }

        function test_buttons_call_the_controller() {
            mouseClick(part("downloadButton"))
            api.updates.updateBusy = true
            mouseClick(part("cancelButton"))
            api.updates.updateBusy = false
            api.updates.updatePackageReady = true
            mouseClick(part("installButton"))
            compare(api.calls, ["download-update", "cancel-update-download", "install-update"])
            // "Later" only closes.
            mouseClick(part("laterButton"))
            compare(api.calls, ["download-update", "cancel-update-download", "install-update"])
            verify(!api.updates.updateDialogOpen)
        }

        function test_demo_workspace_disables_download_and_install() {
            api.navigation.sampleMode = true
            verify(!part("downloadButton").enabled)
            mouseClick(part("downloadButton"))
            api.updates.updatePackageReady = true
            verify(!part("installButton").enabled)
            api.updates.updateBusy = true
            verify(part("cancelButton").enabled)
            compare(api.calls, [])
        }

        function test_action_row_layout() {
            const download = part("downloadButton")
            const later = part("laterButton")
            const laterX = later.x
            compare(download.parent.x, 0)
            api.updates.updateBusy = true
            const cancel = part("cancelButton")
            tryVerify(() => Math.abs(cancel.parent.x - (download.parent.x + download.parent.width + 12)) <= 1)
            compare(later.x, laterX)
        }
    }
}
