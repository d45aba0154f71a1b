import QtQuick
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "HostingServerDialog"
    width: 1280
    height: 900
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        EditorTestWindow {}
    }

    property var api: null
    property var dialog: null

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        api.records.hostingServerDialogOpen = true
        dialog = createDialog(1280, 900)
    }

    function cleanup() {
        if (dialog)
            dialog.destroy()
        api.destroy()
        dialog = null
        api = null
    }

    function createDialog(w, h) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/HostingServerDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(testCase, { app: api, width: w, height: h })
        verify(item !== null)
        return item
    }

    function find(name) {
        const item = findChild(dialog, name)
        verify(item !== null, "no " + name)
        return item
    }

    function test_card_is_centred_and_capped() {
        const card = find("card")
        compare([card.x, card.y, card.width, card.height], [280, 140, 720, 620])
        dialog.width = 600
        dialog.height = 400
        compare([card.x, card.y, card.width, card.height], [20, 20, 560, 360])
        dialog.width = 1600
        dialog.height = 1000
        compare([card.x, card.y, card.width, card.height], [440, 190, 720, 620])
    }

    function test_body_shows_the_text_as_plain_text_and_follows_it() {
        const text = find("detailsText")
        compare(find("title").text, "Hosting server details")
        compare(text.text, "")
        api.records.hostingServerDetails = "No hosting servers assigned."
        compare(text.text, "No hosting servers assigned.")
        api.records.hostingServerDetails = "<img src=\"http://example.invalid/x.png\">web-1 (10.0.0.5)"
        compare(text.textFormat, Text.PlainText)
        compare(text.Accessible.name, api.records.hostingServerDetails)
    }

    function test_a_long_text_scrolls_from_its_start() {
        let lines = []
        for (let i = 0; i < 200; ++i)
            lines.push("2026-01-01 00:00:00 | updated | change " + i)
        api.records.hostingServerDetails = lines.join("\n")
        const body = find("body")
        verify(body.contentHeight > body.height)
        compare(body.contentY, 0)
        compare(find("detailsText").y, 0)
    }

    function test_close_and_escape_clear_the_flag_other_keys_and_backdrop_do_not() {
        mouseClick(find("inputBlocker"), 5, 5)
        verify(api.records.hostingServerDialogOpen)
        dialog.forceActiveFocus()
        keyClick(Qt.Key_A)
        verify(api.records.hostingServerDialogOpen)
        keyClick(Qt.Key_Escape)
        verify(!api.records.hostingServerDialogOpen)
        api.records.hostingServerDialogOpen = true
        find("closeButton").Accessible.pressAction()
        verify(!api.records.hostingServerDialogOpen)
        api.records.hostingServerDialogOpen = true
        mouseClick(find("closeButton"))
        verify(!api.records.hostingServerDialogOpen)
    }
}
