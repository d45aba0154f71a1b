import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The port check dialog against the real window area, with its two commands
// counted instead of run.
TestCase {
    id: testCase
    name: "PortCheckDialog"
    width: 1000
    height: 760
    when: windowShown
    visible: true

    readonly property string intro: "Only check machines you own or have permission to inspect."

    Component {
        id: fakeAppComponent
        PortCheckTestWindow {}
    }

    // Stands in for the window layer around the dialog, which closes
    // whatever lets an Escape through.
    Component {
        id: hostComponent
        FocusScope {
            property int escapes: 0
            width: testCase.width
            height: testCase.height
            Keys.onEscapePressed: ++escapes
        }
    }

    property var app: null
    property var check: null
    property var dialog: null

    function init() {
        failOnWarning(/.*/)
        app = fakeAppComponent.createObject(testCase)
        check = app.portCheck
        dialog = createDialog(1000, 760)
    }

    function cleanup() {
        if (dialog)
            dialog.destroy()
        app.destroy()
        dialog = null
        check = null
        app = null
    }

    function createDialog(w, h, host) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/PortCheckDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(host === undefined ? testCase : host, { app: app, width: w, height: h })
        verify(item !== null)
        item.forceActiveFocus()
        return item
    }

    function find(name) {
        const item = findChild(dialog, name)
        verify(item !== null, "no " + name)
        return item
    }

    function click(name) {
        const item = find(name)
        mouseClick(item, 9, item.height / 2)
    }

    function typeInto(name, text) {
        const field = find(name)
        field.takeFocus()
        field.field.cursorPosition = field.field.length
        for (const c of text)
            keyClick(c)
    }

    function tick() {
        click("permissionBox")
        verify(check.portCheckPermission)
        verify(find("startButton").enabled)
    }

    function test_typing_goes_to_the_targets_once_it_opens() {
        verify(find("targetsField").focused)
        keyClick(Qt.Key_1)
        compare(check.portCheckTargets, "1")
    }

    function test_start_state() {
        compare(find("title").text, "Check server ports")
        compare(find("targetsField").text, "")
        compare(find("portsField").text, "22,80,443")
        compare(find("profileBox").currentValue, "TCP connection")
        compare(find("permissionBox").checked, false)
        compare(find("statusLine").text, intro)
        compare(find("resultsText").text, "")
        compare(find("progressFill").width, 0)
        compare(find("startButton").enabled, false)
        compare(find("stopButton").enabled, false)
        compare(find("closeButton").enabled, true)
        compare(find("targetsField").accessibleLabel, "Authorized targets")
        compare(find("portsField").accessibleLabel, "Authorized ports")
        compare(find("profileBox").accessibleLabel, "Authorized check profile")
    }

    function test_fields_write_the_window_values() {
        typeInto("targetsField", "10.0.0.5")
        compare(check.portCheckTargets, "10.0.0.5")
        typeInto("portsField", ",8080")
        compare(check.portCheckPorts, "22,80,443,8080")
        const box = find("profileBox")
        box.box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(check.portCheckProfile, 1)
        // A value written elsewhere shows at once; one out of range runs as TCP.
        check.portCheckProfile = 2
        compare(box.currentValue, "HTTPS headers and certificate validation")
        check.portCheckProfile = 7
        compare(box.currentValue, "TCP connection")
        check.portCheckTargets = "db.example.com"
        compare(find("targetsField").text, "db.example.com")
    }

    function test_permission_gates_start() {
        click("startButton")
        compare(app.starts, 0)
        tick()
        click("startButton")
        compare(app.starts, 1)
        click("permissionBox")
        compare(check.portCheckPermission, false)
        compare(find("startButton").enabled, false)
        // Cleared by the controller (a run ended): the box follows.
        tick()
        check.portCheckPermission = false
        compare(find("permissionBox").checked, false)
    }

    function test_an_edit_clears_the_permission_data() {
        return [
            { tag: "typed target", edit: () => typeInto("targetsField", "a") },
            { tag: "typed port", edit: () => typeInto("portsField", "1") },
            { tag: "erased port", edit: () => { typeInto("portsField", ""); keyClick(Qt.Key_Backspace) } },
            { tag: "chosen profile", edit: () => { find("profileBox").box.forceActiveFocus(); keyClick(Qt.Key_Down) } },
            { tag: "targets set elsewhere", edit: () => { check.portCheckTargets = "10.0.0.0/30" } },
        ]
    }

    function test_an_edit_clears_the_permission(data) {
        tick()
        data.edit()
        compare(check.portCheckPermission, false)
        compare(find("permissionBox").checked, false)
        compare(find("startButton").enabled, false)
        click("startButton")
        compare(app.starts, 0)
    }

    function test_a_run_locks_the_inputs_and_offers_stop() {
        tick()
        click("startButton")
        app.setRunningForTest(true)
        app.setProgressForTest(0.5)
        app.setMessageForTest("1/2: Checked 127.0.0.1:22")
        for (const name of ["targetsField", "portsField", "profileBox", "permissionBox", "startButton", "closeButton"])
            compare(find(name).enabled, false, name)
        const stop = find("stopButton")
        verify(stop.visible)
        verify(stop.enabled)
        compare(find("statusLine").text, "1/2: Checked 127.0.0.1:22")
        const track = find("progressTrack")
        const fill = find("progressFill")
        compare(fill.width, track.width / 2)
        compare(fill.x, track.width / 4)

        // Neither Close nor Escape ends the dialog during a run.
        click("closeButton")
        keyClick(Qt.Key_Escape)
        compare(check.portCheckOpen, true)
        click("stopButton")
        compare(app.stops, 1)

        app.setProgressForTest(1)
        compare(fill.width, track.width)
        app.setRunningForTest(false)
        app.setResultsForTest("127.0.0.1:22 | Open (1 ms) | Authorized TCP check")
        app.setMessageForTest("Stopped: 1 results.")
        for (const name of ["targetsField", "portsField", "profileBox", "permissionBox", "closeButton"])
            compare(find(name).enabled, true, name)
        compare(find("stopButton").enabled, false)
        compare(find("resultsText").text, "127.0.0.1:22 | Open (1 ms) | Authorized TCP check")
    }

    function test_outside_texts_are_shown_literally() {
        const markup = "<b>10.0.0.5:80</b> | HttpStatus(200) (4 ms) | <img src=\"http://127.0.0.1:9/x\">"
        app.setResultsForTest(markup)
        app.setMessageForTest("<i>refused</i>")
        const results = find("resultsText")
        compare(results.text, markup)
        compare(results.textFormat, Text.PlainText)
        compare(find("statusLine").textFormat, Text.PlainText)
        compare(find("statusLine").text, "<i>refused</i>")
    }

    function test_results_scroll_only_when_taller_than_the_area() {
        const area = find("resultsArea")
        const results = find("resultsText")
        const bar = findChild(area, "verticalBar")
        app.setResultsForTest("127.0.0.1:22 | Closed (0 ms) | Authorized TCP check")
        waitForItemPolished(area)
        verify(!bar.shown)
        fuzzyCompare(results.y, (area.height - results.implicitHeight) / 2, 1)

        const lines = []
        for (let i = 0; i < 60; ++i)
            lines.push("10.0.0." + i + ":443 | TimedOut (3000 ms) | Authorized HTTPS HEAD (certificate validation required) check")
        app.setResultsForTest(lines.join("\n"))
        waitForItemPolished(area)
        verify(bar.shown)
        compare(results.y, 0)
        compare(area.contentWidth, area.width)  // wrapped, never sideways
        verify(!findChild(area, "horizontalBar").shown)
    }

    function test_escape_during_a_run_reaches_no_host() {
        dialog.destroy()
        const host = hostComponent.createObject(testCase)
        dialog = createDialog(1000, 760, host)
        host.forceActiveFocus()
        dialog.forceActiveFocus()
        app.setRunningForTest(true)
        keyClick(Qt.Key_Escape)
        compare(host.escapes, 0)
        compare(check.portCheckOpen, true)
        app.setRunningForTest(false)
        keyClick(Qt.Key_Escape)
        compare(host.escapes, 0)
        compare(check.portCheckOpen, false)
        dialog.destroy()
        dialog = null
        host.destroy()
    }

    function test_close_and_escape_when_idle() {
        click("closeButton")
        compare(check.portCheckOpen, false)
        check.portCheckOpen = true
        find("targetsField").takeFocus()
        keyClick(Qt.Key_Escape)
        compare(check.portCheckOpen, false)
    }

    function test_panel_follows_the_window_data() {
        return [
            { tag: "wide", w: 1000, h: 760, panel: 800, x: 100 },
            { tag: "narrow", w: 500, h: 760, panel: 460, x: 20 },
            { tag: "low", w: 1000, h: 420, panel: 800, x: 100 },
        ]
    }

    function test_panel_follows_the_window(data) {
        dialog.destroy()
        dialog = createDialog(data.w, data.h)
        const panel = find("card")
        compare(panel.width, data.panel)
        compare(panel.x, data.x)
        compare(panel.y, 30)
        compare(panel.height, data.h - 60)
        waitForItemPolished(find("column"))
        const area = find("resultsArea")
        verify(area.height >= 50)
        compare(area.width, data.panel - 40)
        const buttons = find("buttonRow")
        const close = find("closeButton")
        fuzzyCompare(close.x + close.width, buttons.width, 1)  // pushed to the right end
        // The dimmed rest of the window takes clicks without effect.
        mouseClick(dialog, 5, 5)
        compare(check.portCheckOpen, true)
    }
}
