import QtQuick
import QtTest

TestCase {
    id: testCase
    name: "AppWindow"

    function init() {
        failOnWarning(/.*/)
    }

    function test_loads_without_warnings() {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        const win = component.createObject(null, { visible: false })
        verify(win !== null)
        compare(win.title, "PELVO - IT Resource Workspace")
        win.destroy()
    }
}
