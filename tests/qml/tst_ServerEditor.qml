import QtQuick
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "ServerEditor"
    width: 1240
    height: 800
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        EditorTestWindow {}
    }

    property var api: null
    property var editor: null

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        api.servers.serverEditorOpen = true
        editor = createEditor()
    }

    function cleanup() {
        Theme.themeIndex = 0
        if (editor)
            editor.destroy()
        api.destroy()
        editor = null
        api = null
    }

    // Placed as the window places it in a 1240 x 800 window.
    function createEditor() {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/ServerEditor.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(testCase, { app: api, x: 788, y: 80, width: 424, height: 696 })
        verify(item !== null)
        return item
    }

    function find(name, from) {
        const item = findChild(from === undefined ? editor : from, name)
        verify(item !== null, "no " + name)
        return item
    }

    function typeInto(field, text) {
        field.takeFocus()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function fillServer() {
        api.servers.editingServerId = 7
        api.servers.serverName = "web-1"
        api.servers.serverIpAddress = "10.0.0.5"
        api.servers.serverPorts = "22, 443"
        api.servers.serverEnvironment = "Staging"
        api.servers.serverStatus = "Maintenance"
        api.servers.serverPurpose = "Public API"
        api.servers.serverTags = "api, eu"
    }

    function test_mode_follows_the_edited_id() {
        const heading = find("heading")
        const save = find("saveButton")
        const hint = find("hint")
        const services = find("servicesSlot")
        compare(heading.text, "Add server")
        compare(save.text, "Add server")
        compare(save.Accessible.name, "Add server")
        compare(hint.text, "A pending SSH service on port 22 will be created in Services. Review it there before confirming.")
        verify(!services.active)

        fillServer()
        compare(heading.text, "Edit server")
        compare(save.text, "Save changes")
        compare(hint.text, "Manage ports, versions and access accounts in Services.")
        verify(services.active)
        // A negative id is not a new server either.
        api.servers.editingServerId = -3
        compare(heading.text, "Edit server")
        api.servers.editingServerId = 0
        verify(!services.active)
        compare(api.servers.serverName, "web-1")
    }

    function test_fields_show_and_write_the_window_properties() {
        fillServer()
        const name = find("nameField")
        compare(name.text, "web-1")
        compare(find("ipAddressField").text, "10.0.0.5")
        compare(find("purposeField").text, "Public API")
        compare(find("tagsField").text, "api, eu")
        compare(name.accessibleLabel, "Server name")
        compare(find("ipAddressField").accessibleLabel, "Server IP address")
        compare(find("environmentBox").currentValue, "Staging")
        compare(find("statusBox").currentValue, "Maintenance")

        typeInto(name, "x")
        compare(api.servers.serverName, "web-1x")
        // A value set by someone else shows at once.
        api.servers.serverTags = "db"
        compare(find("tagsField").text, "db")
        // Enter in a field does not save.
        keyClick(Qt.Key_Return)
        compare(api.calls.filter(c => c.startsWith("save-server")).length, 0)
    }

    function test_save_sends_the_eight_values_and_stays_open() {
        fillServer()
        mouseClick(find("saveButton"))
        compare(api.calls, ['save-server 7 "web-1" "10.0.0.5" "22, 443" "Staging" "Maintenance" "Public API" "api, eu"'])
        verify(api.servers.serverEditorOpen)

        // Empty fields are sent as they are; the controller answers.
        api.clearCalls()
        api.servers.editingServerId = 0
        api.servers.serverName = ""
        api.servers.serverIpAddress = ""
        api.servers.serverPorts = ""
        api.servers.serverPurpose = ""
        api.servers.serverTags = ""
        find("saveButton").Accessible.pressAction()
        compare(api.calls, ['save-server 0 "" "" "" "Staging" "Maintenance" "" ""'])
    }

    function test_close_only_clears_the_open_flag() {
        fillServer()
        api.setStatusMessageForTest("Server saved")
        mouseClick(find("closeButton"))
        verify(!api.servers.serverEditorOpen)
        compare(api.servers.editingServerId, 7)
        compare(api.servers.serverName, "web-1")
        compare(api.status.statusMessage, "Server saved")
        compare(api.calls, [])
    }

    function test_services_row_actions() {
        fillServer()
        mouseClick(find("servicesButton"))
        mouseClick(find("portsButton"))
        compare(api.calls, ["show-records 7", "open-ports-dialog 7"])

        api.clearCalls()
        api.setStatusMessageForTest("Server saved")
        api.setStatusErrorForTest(true)
        mouseClick(find("newButton"))
        compare(api.calls, ["new-server"])
        compare(api.servers.editingServerId, 0)
        compare(api.servers.serverName, "")
        compare(api.servers.serverIpAddress, "")
        compare(api.servers.serverPorts, "")
        compare(api.servers.serverEnvironment, api.preferences.environmentChoices[0])
        compare(api.servers.serverStatus, api.preferences.statusChoices[0])
        compare(api.servers.serverPurpose, "")
        compare(api.servers.serverTags, "")
        compare(api.status.statusMessage, "")
        verify(api.status.statusIsError)
        verify(api.servers.serverEditorOpen)
        verify(!find("servicesSlot").active)
        compare(find("heading").text, "Add server")
    }

    function test_new_with_no_choices_leaves_environment_and_status_empty() {
        fillServer()
        api.preferences.environmentChoices = []
        api.preferences.statusChoices = []
        mouseClick(find("newButton"))
        compare(api.servers.serverEnvironment, "")
        compare(api.servers.serverStatus, "")
    }

    function test_status_line_colours_and_plain_text() {
        const slot = find("statusLineSlot")
        verify(!slot.active)
        api.setStatusErrorForTest(true)
        api.setStatusMessageForTest("Enter a valid IPv4 or IPv6 address")
        verify(slot.active)
        const line = find("statusLine")
        compare(line.text, "Enter a valid IPv4 or IPv6 address")
        compare(line.textFormat, Text.PlainText)
        compare(String(line.color), "#a33a32")
        compare(line.font.weight, 650)
        Theme.themeIndex = 4
        compare(String(line.color), "#ffb4ac")
        api.setStatusErrorForTest(false)
        compare(String(line.color), "#8bdcc7")
        Theme.themeIndex = 0
        compare(String(line.color), "#16715e")
        api.setStatusMessageForTest("<b>Server saved</b>")
        compare(line.text, "<b>Server saved</b>")
        api.setStatusMessageForTest(" ")
        verify(slot.active)
        api.setStatusMessageForTest("")
        verify(!slot.active)
    }

    function test_geometry_keeps_the_save_button_below_the_body() {
        const save = find("saveButton")
        const body = find("editorBody")
        compare(save.x, 246)
        compare(save.width, 160)
        compare(save.height, 40)
        compare(save.y, 696 - 40 - 14)
        compare(body.height, 696 - 68)
        compare(body.width, 422)
        compare(find("nameField").width, 386)
        // The form sits 18 px in from each side of the body.
        const form = find("editorForm")
        compare([form.x, form.y, form.width], [18, 18, 386])
    }

    // Window heights 800 and 640 give the panel 696 and 536 px.
    function test_a_new_message_scrolls_into_sight_data() {
        return [
            { tag: "add refused, 800", height: 696, id: 0, open: true, isError: true,
              message: "Enter a valid IPv4 or IPv6 address" },
            { tag: "saved, 640", height: 536, id: 7, open: false, isError: false, message: "Server saved" },
            { tag: "long message, 640, responsibility open", height: 536, id: 7, open: true, isError: false,
              message: "Server added. Review the pending SSH service in Services. ".repeat(4) },
        ]
    }

    function test_a_new_message_scrolls_into_sight(data) {
        editor.height = data.height
        api.servers.editingServerId = data.id
        if (data.open)
            mouseClick(find("responsibilityToggle"))
        const body = find("editorBody")
        const form = find("editorForm")
        waitForItemPolished(form)
        // The end of the form lies below the fold, so the message would be out of sight.
        verify(form.y + form.implicitHeight > body.height, "the form fits; nothing to scroll")
        compare(body.contentY, 0)

        function inSight() {
            const line = findChild(editor, "statusLine")
            if (line === null)
                return false
            const top = line.mapToItem(body, 0, 0).y
            return top >= 0 && top + line.height <= body.height
        }
        api.setStatusErrorForTest(data.isError)
        api.setStatusMessageForTest(data.message)
        // Judged once the new line has its place in the form.
        waitForItemPolished(form)
        tryVerify(inSight, 2000, "the message is in sight")

        // Saving again gives the same text: scrolled away, it comes back into sight.
        body.contentY = 0
        verify(!inSight())
        mouseClick(find("saveButton"))
        tryVerify(inSight, 2000, "the same message is in sight again")
        // The rest of the form stays where the layout puts it.
        compare(find("editorForm").x, 18)
    }

    // Closed and opened again, the editor shows the form where it was left.
    function test_reopening_keeps_the_scroll_position() {
        editor.height = 536
        api.servers.editingServerId = 7
        const form = find("editorForm")
        waitForItemPolished(form)
        const bar = find("verticalBar", find("editorBody"))
        verify(bar.shown, "the form is taller than the editor")
        tryVerify(() => editor.scrollRestored)
        for (let i = 0; i < 3; ++i)
            bar.step(1)
        compare(find("editorBody").contentY, 30)
        compare(api.servers.serverEditorScroll, 30)

        editor.destroy()
        editor = null
        editor = createEditor()
        editor.height = 536
        tryVerify(() => editor.scrollRestored)
        compare(find("editorBody").contentY, 30)
        compare(api.servers.serverEditorScroll, 30)
    }

    function test_responsibility_section_edits_the_server_context() {
        fillServer()
        api.servers.serverContext.owner = "Ops"
        const toggle = find("responsibilityToggle")
        compare(toggle.text, "Responsibility & references (optional)")
        verify(!find("responsibilityFormSlot").active)
        mouseClick(toggle)
        compare(toggle.text, "Hide responsibility & references")
        verify(toggle.checked)
        const form = find("responsibilityFormSlot").item
        // The editor has an environment field of its own.
        verify(!find("environmentSlot", form).active)
        const owner = find("ownerField", form)
        compare(owner.text, "Ops")
        typeInto(owner, "!")
        compare(api.servers.serverContext.owner, "Ops!")

        // Collapsing keeps what was typed.
        mouseClick(toggle)
        verify(!find("responsibilityFormSlot").active)
        compare(api.servers.serverContext.owner, "Ops!")
        api.servers.serverContext.owner = ""
    }
}
