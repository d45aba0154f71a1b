import QtQuick
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "ResponsibilitySection"
    width: 600
    height: 900
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        EditorTestWindow {}
    }
    Component {
        id: sectionComponent
        ResponsibilitySection {}
    }

    property var api: null
    property var section: null
    property var requested: []

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        requested = []
    }

    function cleanup() {
        if (section)
            section.destroy()
        api.destroy()
        section = null
        api = null
    }

    function open(showEnvironment) {
        section = sectionComponent.createObject(testCase, { info: api.records.recordContext,
                                                            showEnvironment: showEnvironment, width: 386 })
        section.openDocumentation.connect(url => requested.push(url))
        mouseClick(find("responsibilityToggle", section))
        return find("responsibilityFormSlot", section).item
    }

    function find(name, from) {
        const item = findChild(from, name)
        verify(item !== null, "no " + name)
        return item
    }

    function typeInto(field, text) {
        field.takeFocus()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_conditional_rows_follow_the_context_data() {
        return [
            { tag: "plain", env: true, state: 0, checked: false, envRow: true, link: false, checkedBy: false },
            { tag: "no environment", env: false, state: 0, checked: false, envRow: false, link: false, checkedBy: false },
            { tag: "unknown", env: true, state: 1, checked: false, envRow: true, link: false, checkedBy: false },
            { tag: "not applicable", env: true, state: 2, checked: true, envRow: true, link: false, checkedBy: true },
            { tag: "link", env: false, state: 3, checked: true, envRow: false, link: true, checkedBy: true },
            { tag: "out of range", env: true, state: 7, checked: false, envRow: true, link: false, checkedBy: false },
        ]
    }
    function test_conditional_rows_follow_the_context(row) {
        const info = api.records.recordContext
        info.documentationState = row.state
        info.checked = row.checked
        const form = open(row.env)
        compare(find("environmentSlot", form).active, row.envRow)
        compare(find("documentationLinkSlot", form).active, row.link)
        compare(find("checkedBySlot", form).active, row.checkedBy)
        compare(find("checkedBox", form).checked, row.checked)
    }

    function test_every_field_writes_its_context_field() {
        const info = api.records.recordContext
        const form = open(true)
        typeInto(find("ownerField", form), "Ana")
        typeInto(find("backupContactField", form), "Bo")
        typeInto(find("environmentField", form), "prod")
        typeInto(find("sourceField", form), "ticket")
        compare(info.owner, "Ana")
        compare(info.backupContact, "Bo")
        compare(info.environment, "prod")
        compare(info.source, "ticket")

        mouseClick(find("checkedBox", form))
        verify(info.checked)
        typeInto(find("checkedByField", form), "Cy")
        compare(info.checkedBy, "Cy")
        // Unticking hides the name but keeps it.
        mouseClick(find("checkedBox", form))
        verify(!info.checked)
        verify(!find("checkedBySlot", form).active)
        compare(info.checkedBy, "Cy")
        mouseClick(find("checkedBox", form))
        compare(find("checkedByField", form).text, "Cy")
    }

    function test_a_context_loaded_while_open_replaces_every_field() {
        const info = api.records.recordContext
        info.checked = true
        info.checkedBy = "Cy"
        const form = open(true)
        verify(find("checkedBySlot", form).active)
        info.owner = "Other team"
        info.checked = false
        info.checkStatus = "Review due; last checked 2025-01-01 10:00:00 by Ana"
        compare(find("ownerField", form).text, "Other team")
        verify(!find("checkedBox", form).checked)
        verify(!find("checkedBySlot", form).active)
        compare(find("checkStatusText", form).text, "Review due; last checked 2025-01-01 10:00:00 by Ana")
        info.checkStatus = ""
        compare(find("checkStatusText", form).text, "Not checked")
    }

    function test_documentation_link_opens_the_typed_text_unchanged() {
        const info = api.records.recordContext
        info.documentationState = 3
        const form = open(false)
        const openButton = find("openDocumentationButton", form)
        verify(!openButton.enabled)
        info.documentation = " "
        verify(openButton.enabled)
        info.documentation = " javascript:alert(1) "
        mouseClick(openButton)
        compare(requested, [" javascript:alert(1) "])

        // Hiding the row keeps the address in the context.
        info.documentationState = 1
        verify(!find("documentationLinkSlot", form).active)
        compare(info.documentation, " javascript:alert(1) ")
    }

    function test_documentation_choice_writes_the_state() {
        const info = api.records.recordContext
        const form = open(true)
        const box = find("documentationStateBox", form)
        compare(box.currentIndex, 0)
        box.currentIndex = 3
        box.choose(3)
        compare(info.documentationState, 3)
        verify(find("documentationLinkSlot", form).active)
    }

    function test_toggle_never_wider_than_the_section() {
        section = sectionComponent.createObject(testCase, { info: api.records.recordContext, width: 60 })
        const toggle = find("responsibilityToggle", section)
        tryCompare(toggle, "width", 60)
        section.width = 10
        tryCompare(toggle, "width", 28)
    }

    // In a narrow editor at a large text (the business panel) the toggle's
    // caption shows whole on more lines, and the form below makes room.
    function test_toggle_caption_wraps_in_a_narrow_editor() {
        const saved = Theme.fontSizeStep
        try {
            Theme.fontSizeStep = 3
            section = sectionComponent.createObject(testCase, { info: api.records.recordContext, width: 240 })
            const toggle = find("responsibilityToggle", section)
            const caption = find("caption", toggle)
            tryCompare(toggle, "width", 240)
            verify(!caption.truncated, "the caption is cut")
            verify(caption.lineCount > 1)
            verify(caption.contentHeight <= toggle.height, "the caption runs out of the button")
            verify(section.implicitHeight >= toggle.height)
            section.width = 600
            tryCompare(caption, "lineCount", 1)
            tryCompare(toggle, "height", 36)
        } finally {
            Theme.fontSizeStep = saved
        }
    }
}
