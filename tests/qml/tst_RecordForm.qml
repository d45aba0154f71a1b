import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

// The record form's own rows: which parts exist for which record, the name
// field, the server choices and the keyboard path through the whole form.
TestCase {
    id: testCase
    name: "RecordForm"
    width: 600
    height: 1400
    when: windowShown
    visible: true

    Component { id: fakeComponent; RecordFormFakeApp {} }
    Component { id: switchesComponent; RecordFormSwitches {} }

    property var fake: null
    property var switches: null
    property var form: null

    function init() {
        failOnWarning(/.*/)
        fake = fakeComponent.createObject(testCase)
        switches = switchesComponent.createObject(testCase)
    }

    function cleanup() {
        Theme.themeIndex = 0
        if (form)
            form.destroy()
        form = null
        switches.destroy()
        fake.destroy()
    }

    function createForm(width) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/records/RecordForm.qml")
        compare(component.status, Component.Ready, component.errorString())
        form = component.createObject(testCase, { app: fake, switches: switches, x: 14, width: width || 410 })
        verify(form !== null)
        return form
    }

    function find(name, from) {
        const item = findChild(from === undefined ? form : from, name)
        verify(item !== null, "no " + name)
        return item
    }

    // Whether a row of the form is there: a loader's part or a shown element.
    function present(name) {
        const item = find(name)
        return item.active !== undefined ? item.active && item.item !== null : item.visible
    }

    function typeInto(field, text) {
        field.takeFocus()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_parts_follow_the_record_data() {
        return [
            { tag: "new service", kind: 0, id: 0,
              parts: ["portSectionSlot", "recordFormAccountToggle"] },
            { tag: "pending service", kind: 0, id: 0, pending: true,
              parts: ["recordFormPendingNote", "portSectionSlot", "recordFormAccountToggle"] },
            { tag: "new service, every switch on", kind: 0, id: 0, more: true, account: true, relations: true,
              parts: ["portSectionSlot", "detailSectionSlot", "recordFormAccountToggle", "accountSectionSlot"] },
            { tag: "saved service", kind: 0, id: 7,
              parts: ["portSectionSlot", "recordFormAccountToggle", "serviceRelationVerifiedLine",
                      "serviceRelationsToggle"] },
            { tag: "saved service, every switch on", kind: 0, id: 7, more: true, account: true, relations: true,
              parts: ["portSectionSlot", "detailSectionSlot", "recordFormAccountToggle", "accountSectionSlot",
                      "serviceRelationVerifiedLine", "serviceRelationsToggle", "relationsEditorSlot"] },
            { tag: "new domain, every switch on", kind: 1, id: 0, more: true, account: true, relations: true,
              parts: ["detailSectionSlot"] },
            { tag: "saved domain, every switch on", kind: 1, id: 3, more: true, account: true, relations: true,
              parts: ["detailSectionSlot", "serviceRelationVerifiedLine"] },
            { tag: "other kind as a domain", kind: 2, id: 3, account: true, relations: true,
              parts: ["serviceRelationVerifiedLine"] },
            { tag: "negative kind as a domain", kind: -1, id: 3, parts: ["serviceRelationVerifiedLine"] },
        ]
    }
    function test_parts_follow_the_record(data) {
        fake.loadRecord({ kind: data.kind, id: data.id, pendingConfirmation: data.pending === true })
        switches.moreRecordDetails = data.more === true
        switches.editServiceRelations = data.relations === true
        fake.records.editAccessAccount = data.account === true
        createForm()
        const all = ["recordFormPendingNote", "portSectionSlot", "detailSectionSlot", "recordFormAccountToggle",
                     "accountSectionSlot", "serviceRelationVerifiedLine", "serviceRelationsToggle",
                     "relationsEditorSlot"]
        for (const name of all)
            compare(present(name), data.parts.indexOf(name) >= 0, name)
        // The always-present rows.
        for (const name of ["nameCaption", "nameField", "serverGroup", "moreDetailsBox", "responsibilitySection"])
            verify(find(name).visible, name)
    }

    function test_replacing_the_record_switches_every_part_at_once() {
        switches.moreRecordDetails = true
        switches.editServiceRelations = true
        fake.records.editAccessAccount = true
        fake.loadRecord({ kind: 0, id: 7 })
        createForm()
        verify(present("relationsEditorSlot"))
        verify(find("serviceTransportSlot", find("detailSectionSlot").item).active)

        fake.loadRecord({ kind: 1, id: 0 })
        for (const name of ["portSectionSlot", "recordFormAccountToggle", "accountSectionSlot",
                            "serviceRelationVerifiedLine", "serviceRelationsToggle", "relationsEditorSlot"])
            verify(!present(name), name)
        // The page's switches stay as they were; the details now show the domain part.
        verify(present("detailSectionSlot"))
        verify(find("moreDetailsBox").checked)
        verify(find("domainSlot", find("detailSectionSlot").item).active)
        verify(fake.records.editAccessAccount)

        fake.records.recordForm.kind = 0
        fake.records.recordForm.id = 9
        verify(present("accountSectionSlot"))
        verify(present("relationsEditorSlot"))
    }

    function test_kind_texts_data() {
        return [
            { tag: "service", kind: 0, caption: "NAME *", placeholder: "Orders PostgreSQL primary",
              servers: "HOSTING SERVERS",
              help: "Choose all servers that run this service. Save record applies your selection." },
            { tag: "domain", kind: 1, caption: "DOMAIN / HOSTNAME *", placeholder: "api.example.com",
              servers: "ORIGIN SERVERS",
              help: "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection." },
            { tag: "kind 5", kind: 5, caption: "DOMAIN / HOSTNAME *", placeholder: "api.example.com",
              servers: "ORIGIN SERVERS",
              help: "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection." },
        ]
    }
    function test_kind_texts(data) {
        fake.loadRecord({ kind: data.kind })
        createForm()
        compare(find("nameCaption").text, data.caption)
        compare(find("nameCaption").Accessible.name, data.caption)
        const name = find("nameField")
        compare(name.placeholderText, data.placeholder)
        compare(name.accessibleLabel, "Service name or domain")
        compare(find("serverCaption").text, data.servers)
        compare(find("serverHelp").text, data.help)
        compare(find("serverHint").text, "Missing a server? Add it in the Servers tab first.")
        compare(find("moreDetailsBox").text, "More record details (optional)")
    }

    function test_name_field_edits_the_record_in_place() {
        createForm()
        const name = find("nameField")
        typeInto(name, " ab")
        compare(fake.records.recordForm.name, " ab")
        keyClick(Qt.Key_Return)
        compare(fake.calls.length, 0)
        fake.loadRecord({ name: "orders-db", id: 4 })
        compare(name.text, "orders-db")
        name.replaceText(0, -1, "x")
        compare(fake.records.recordForm.name, "x")
    }

    function test_pending_note_colour_data() {
        return [
            { tag: "light", theme: 0, colour: "#76501d" },
            { tag: "contrast", theme: 3, colour: "#76501d" },
            { tag: "dark", theme: 4, colour: "#f4cf8e" },
        ]
    }
    function test_pending_note_colour(data) {
        fake.loadRecord({ pendingConfirmation: true })
        createForm()
        Theme.themeIndex = data.theme
        const note = find("recordFormPendingNote")
        compare(note.text, "Pending confirmation. Check the port, protocol and hosting server, then choose Confirm service.")
        compare(note.textFormat, Text.PlainText)
        compare(String(note.color), data.colour)
        verify(note.y < find("nameCaption").y)
        fake.records.recordForm.pendingConfirmation = false
        verify(!note.visible)
    }

    function test_server_list_height_data() {
        return [
            { tag: "none", n: 0, height: 76 },
            { tag: "one", n: 1, height: 72 },
            { tag: "two", n: 2, height: 136 },
            { tag: "three", n: 3, height: 200 },
            { tag: "four", n: 4, height: 224 },
            { tag: "ten", n: 10, height: 224 },
        ]
    }
    function test_server_list_height(data) {
        let rows = []
        for (let i = 0; i < data.n; ++i)
            rows.push([i + 1, "srv-" + i + " (10.0.0." + i + ")", false])
        fake.setHostChoices(rows)
        createForm()
        const list = find("serverList")
        tryCompare(list, "height", data.height)
        const note = find("recordFormNoServersNote")
        compare(note.visible, data.n === 0)
        if (data.n === 0) {
            compare(note.height, 64)
            compare(note.text, "No servers yet. Add a server in the Servers tab, then return to link it here.")
        } else {
            const content = find("serverListContent")
            compare(content.y, 4)
            compare(content.height, 64 * data.n - 8)
            compare(list.contentHeight, Math.max(data.height, 64 * data.n))
        }
    }

    function test_server_choices_show_and_write_the_list() {
        fake.setHostChoices([[3, "web-1 (10.0.0.1)", false], [5, "<b>db</b> (10.0.0.2)", true],
                             [8, "cache (10.0.0.3) [hidden]", false]])
        createForm()
        const list = find("serverRows")
        compare(list.count, 3)
        const first = list.itemAt(0)
        const second = list.itemAt(1)
        compare(second.box.text, "<b>db</b> (10.0.0.2)")
        compare(find("label", second.box).textFormat, Text.PlainText)
        verify(second.box.checked && !first.box.checked)
        compare(String(second.color), String(Theme.strongTintedSurface))
        compare(String(second.border.color), "#16715e")
        compare(String(first.color), String(Theme.cardSurface))
        compare(String(first.border.color), String(Theme.strongBorder))

        mouseClick(first.box)
        const entry = fake.records.recordHostChoices.get(0)
        compare([entry.rowId, entry.label, entry.selected], [3, "web-1 (10.0.0.1)", true])
        verify(first.box.checked)
        compare(String(first.border.color), "#16715e")
        compare(fake.records.recordHostChoices.get(1).selected, true)

        // The controller changes the entry in place: the box follows, also
        // after the user has toggled it.
        fake.records.recordHostChoices.setProperty(0, "selected", false)
        verify(!first.box.checked)
        first.box.Accessible.pressAction()
        verify(fake.records.recordHostChoices.get(0).selected)
        mouseClick(first.box)
        verify(!fake.records.recordHostChoices.get(0).selected)
        verify(!first.box.checked)

        Theme.themeIndex = 4
        compare(String(second.border.color), "#8bdcc7")
    }

    function test_server_rows_scroll_into_view_from_the_keyboard() {
        let rows = []
        for (let i = 0; i < 6; ++i)
            rows.push([i + 1, "srv-" + i, false])
        fake.setHostChoices(rows)
        createForm()
        const list = find("serverList")
        const last = find("serverRows").itemAt(5)
        last.box.takeFocus()
        tryVerify(() => list.contentY + list.height >= last.y + last.height)
        keyClick(Qt.Key_Space)
        verify(fake.records.recordHostChoices.get(5).selected)
    }

    function test_narrow_form_keeps_fields_at_least_160_wide() {
        fake.setHostChoices([[1, "a", false]])
        createForm(120)
        // Port field 160 + gap 8 + button at least 28.
        verify(form.Layout.minimumWidth >= 196, form.Layout.minimumWidth)
        tryVerify(() => find("nameField").width >= 160)
        verify(find("serverList").width >= 160)
        verify(find("protocolField", find("recordFormPortSection")).width >= 160)
        form.width = 600
        tryCompare(find("nameField"), "width", 600)
        compare(find("serverList").width, 600)
        compare(find("recordFormPart").width, 592)
    }

    // Every field and button of a saved service with every part open, in
    // the order of the form, then Space and Return on the buttons and boxes.
    function focusOwner(names) {
        let item = form.Window.activeFocusItem
        while (item && names.indexOf(item.objectName) < 0)
            item = item.parent
        return item ? item.objectName : "(none)"
    }

    readonly property var tabOrder: [
        "nameField", "portField", "copyPortButton", "protocolField", "choiceBox", "choiceBox",
        "moreDetailsBox", "businessField", "transportBox", "versionField", "addressField", "copyAddressButton",
        "serviceConnectionButton", "tagsField", "notesField", "responsibilityToggle", "recordFormAccountToggle",
        "recordFormUnlockAccountButton", "usernameField", "copyUserButton", "passwordField", "copyPasswordButton",
        "showAccountFieldsBox", "recordFormRemoveAccountToggle", "serviceRelationsToggle", "relationKindBox",
        "relationTargetBox", "relationNotesField", "addRelationButton", "removeRelationButton"
    ]

    function openEverything() {
        fake.setHostChoices([[1, "web-1", false], [2, "web-2", true]])
        fake.setTargets([[11, "payments"]], 0)
        fake.records.serviceRelationRows.append({ summary: "orders → depends on → payments", notes: "", rowId: 31 })
        fake.loadRecord({ kind: 0, id: 7, hasCredentials: true, protocol: "SSH" })
        fake.records.credentialStorageAvailable = true
        fake.records.editAccessAccount = true
        switches.moreRecordDetails = true
        switches.editServiceRelations = true
        createForm()
    }

    function test_tab_reaches_every_field_and_button_in_order() {
        openEverything()
        find("nameField").takeFocus()
        let seen = [focusOwner(tabOrder)]
        for (let i = 1; i < tabOrder.length; ++i) {
            keyClick(Qt.Key_Tab)
            seen.push(focusOwner(tabOrder))
        }
        compare(seen, tabOrder)
        for (let i = tabOrder.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(focusOwner(tabOrder), tabOrder[i], "back to " + i)
        }
    }

    function test_space_and_return_work_every_button_and_box_data() {
        return [
            { tag: "copy port", target: "copyPortButton", call: ["copyText", "", "Port"] },
            { tag: "copy address", target: "copyAddressButton", call: ["copyText", "", "Access address"] },
            { tag: "connection", target: "serviceConnectionButton", call: ["openServiceConnection"] },
            { tag: "unlock", target: "recordFormUnlockAccountButton", call: ["unlockCredentials"] },
            { tag: "copy user", target: "copyUserButton", call: ["copyCredential", false] },
            { tag: "copy password", target: "copyPasswordButton", call: ["copyCredential", true] },
            { tag: "add relation", target: "addRelationButton", call: ["addServiceRelation"] },
            { tag: "remove relation", target: "removeRelationButton", call: ["deleteServiceRelation", 31] },
        ]
    }
    function test_space_and_return_work_every_button_and_box(data) {
        openEverything()
        for (const key of [Qt.Key_Space, Qt.Key_Return]) {
            find(data.target).takeFocus()
            fake.calls = []
            keyClick(key)
            compare(fake.calls, [data.call])
        }
    }

    function test_space_and_return_toggle_the_switches() {
        openEverything()
        const boxes = [
            ["moreDetailsBox", () => switches.moreRecordDetails],
            ["showAccountFieldsBox", () => fake.records.showAccountFields],
            ["recordFormRemoveAccountToggle", () => fake.records.removeSavedAccount],
            ["serviceRelationsToggle", () => switches.editServiceRelations],
            ["recordFormAccountToggle", () => fake.records.editAccessAccount],
        ]
        for (const [name, value] of boxes) {
            const before = value()
            find(name).takeFocus()
            keyClick(Qt.Key_Space)
            compare(value(), !before, name + " by Space")
            if (name === "recordFormAccountToggle")
                break
            find(name).takeFocus()
            keyClick(Qt.Key_Return)
            compare(value(), before, name + " by Return")
        }
    }
}
