import QtQuick
import QtTest
import PelvoTest

TestCase {
    id: testCase
    name: "AppWindow"

    TestWindowInterface { id: api }

    function init() {
        failOnWarning(/.*/)
    }

    function createWindow() {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        const win = component.createObject(null, { app: api, visible: false })
        verify(win !== null)
        return win
    }

    function test_loads_with_the_interface_without_warnings() {
        const win = createWindow()
        compare(win.title, "PELVO - IT Resource Workspace")
        compare(win.app.navigation.currentPage, 8)
        win.destroy()
    }

    function test_bindings_follow_interface_changes() {
        const win = createWindow()
        const light = String(win.color)
        api.preferences.themeIndex = 4
        verify(String(win.color) !== light)
        api.preferences.themeIndex = 0
        compare(String(win.color), light)
        win.destroy()
    }

    function test_row_lists_and_forms_reach_qml() {
        compare(api.servers.serverRows.count, 0)
        api.servers.serverContext.owner = "Ops team"
        compare(api.servers.serverContext.owner, "Ops team")
        compare(api.servers.serverColumnWidths.length, 7)
        compare(api.preferences.environmentChoices[0], "Production")
        api.servers.serverContext.owner = ""
    }
}
