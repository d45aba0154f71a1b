import QtQuick
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "SiteEditor"
    width: 1240
    height: 800
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        RecordingWindowInterface {}
    }

    property var api: null
    property var editor: null

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        api.sites.siteEditorOpen = true
        editor = createEditor(800)
    }

    function cleanup() {
        Theme.themeIndex = 0
        if (editor)
            editor.destroy()
        api.destroy()
        editor = null
        api = null
    }

    // Placed as the window places it: x W - 356, y 138, 328 x (H - 162).
    function createEditor(windowHeight) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/sites/SiteEditor.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(testCase, { app: api, x: 884, y: 138, width: 328,
                                                        height: windowHeight - 162 })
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

    function fillSite() {
        api.sites.editingSiteId = 7
        api.sites.siteName = "Portal"
        api.sites.siteUrl = "https://portal.example"
        api.sites.siteEnvironment = "Staging"
        api.sites.siteStatus = "Maintenance"
        api.sites.sitePurpose = "Billing"
        api.sites.siteTags = "customer-facing, billing"
    }

    function test_mode_follows_the_edited_id() {
        const heading = find("heading")
        const save = find("saveButton")
        compare(heading.text, "Add site")
        compare(heading.font.pixelSize, Theme.baseFontSize + 5)
        compare(save.text, "Add site")
        compare(save.Accessible.name, "Add site")
        fillSite()
        compare(heading.text, "Edit site")
        compare(save.text, "Save changes")
        // Reset from outside: the fields keep their values.
        api.sites.editingSiteId = 0
        compare(heading.text, "Add site")
        compare(find("nameField").text, "Portal")
    }

    function test_fields_are_the_window_properties_with_their_names() {
        fillSite()
        const cases = [
            { field: "nameField", label: "Site name", placeholder: "Customer portal", value: "Portal", prop: "siteName" },
            { field: "urlField", label: "Site URL", placeholder: "https://example.com", value: "https://portal.example", prop: "siteUrl" },
            { field: "purposeField", label: "Site purpose", placeholder: "What this site is for", value: "Billing", prop: "sitePurpose" },
            { field: "tagsField", label: "Site tags", placeholder: "customer-facing, billing", value: "customer-facing, billing", prop: "siteTags" },
        ]
        for (const c of cases) {
            const field = find(c.field)
            compare(field.accessibleLabel, c.label, c.field)
            compare(field.placeholderText, c.placeholder, c.field)
            compare(field.text, c.value, c.field)
            typeInto(field, "a")
            compare(api.sites[c.prop], c.value + "a", c.field)
            // A value written elsewhere shows at once.
            api.sites[c.prop] = "set"
            compare(field.text, "set", c.field)
            // Return in a field does not save.
            keyClick(Qt.Key_Return)
        }
        compare(find("environmentBox").currentValue, "Staging")
        compare(find("statusBox").currentValue, "Maintenance")
        // The boxes are named to a screen reader as the server editor names its own.
        compare(find("environmentBox").box.Accessible.name, "Site environment")
        compare(find("statusBox").box.Accessible.name, "Site status")
        compare(api.calls, [])
        const captions = ["Name *", "URL *", "Environment", "Status", "Purpose", "Tags"]
        for (const caption of captions)
            verify(Array.from(find("editorForm").children).some(
                       c => c.text === caption && c.font.pixelSize === Theme.baseFontSize - 1), caption)
    }

    function test_save_sends_the_seven_values_and_stays_open() {
        fillSite()
        mouseClick(find("saveButton"))
        compare(api.calls, ['save-site 7 "Portal" "https://portal.example" "Staging" "Maintenance" "Billing" "customer-facing, billing"'])
        verify(api.sites.siteEditorOpen)

        // A stored value that is no longer a choice is kept and sent unchanged.
        api.clearCalls()
        api.sites.siteEnvironment = "Legacy"
        compare(find("environmentBox").currentValue, "Legacy")
        find("saveButton").Accessible.pressAction()
        compare(api.calls, ['save-site 7 "Portal" "https://portal.example" "Legacy" "Maintenance" "Billing" "customer-facing, billing"'])
    }

    function test_close_only_clears_the_open_flag() {
        fillSite()
        api.setStatusMessageForTest("Site saved")
        mouseClick(find("closeButton"))
        verify(!api.sites.siteEditorOpen)
        compare(api.sites.editingSiteId, 7)
        compare(api.sites.siteName, "Portal")
        compare(api.status.statusMessage, "Site saved")
        compare(api.calls, [])
    }

    function test_status_text_colours_and_plain_text() {
        const slot = find("statusLineSlot")
        verify(!slot.active)
        api.setStatusErrorForTest(true)
        api.setStatusMessageForTest("Site name is required")
        verify(slot.active)
        const line = find("statusLine")
        compare(line.textFormat, Text.PlainText)
        compare(line.font.weight, Font.Normal)
        compare(line.font.pixelSize, Theme.baseFontSize)
        const colours = [
            { error: true, theme: 0, colour: "#a33a32" },
            { error: true, theme: 4, colour: "#ffb4ac" },
            { error: false, theme: 4, colour: "#8bdcc7" },
            { error: false, theme: 0, colour: "#16715e" },
        ]
        for (const c of colours) {
            api.setStatusErrorForTest(c.error)
            Theme.themeIndex = c.theme
            compare(String(line.color), c.colour, JSON.stringify(c))
        }
        api.setStatusMessageForTest("<b>Site saved</b>")
        compare(line.text, "<b>Site saved</b>")
        api.setStatusMessageForTest("")
        verify(!slot.active)
    }

    function test_geometry_at_the_preferred_and_minimum_height() {
        const cases = [{ window: 800, panel: 638 }, { window: 640, panel: 478 }]
        for (const c of cases) {
            editor.destroy()
            editor = createEditor(c.window)
            const save = find("saveButton")
            const body = find("editorBody")
            compare(save.x, 150)
            compare(save.width, 160)
            compare(save.height, 40)
            compare(save.y, c.panel - 40 - 14)
            compare(body.x, 1)
            compare(body.width, 326)
            compare(body.height, c.panel - 68)
            compare(find("nameField").width, 290)
            compare(find("nameField").height, 40)
        }
        // At the minimum height the form scrolls under a fixed save button.
        verify(find("editorBody").contentHeight > find("editorBody").height)
    }
}
