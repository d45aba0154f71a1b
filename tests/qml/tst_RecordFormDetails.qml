import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

// The port section, the optional details (business, tags, notes and the
// service or domain part), the connection action and the verification line.
TestCase {
    id: testCase
    name: "RecordFormDetails"
    width: 600
    height: 1600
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
        switches.moreRecordDetails = true
    }

    function cleanup() {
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

    function details() {
        const slot = find("detailSectionSlot")
        return slot.active ? slot.item : null
    }

    function typeInto(field, text) {
        field.takeFocus()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_port_section_edits_and_copies_the_ports() {
        createForm()
        const section = find("recordFormPortSection")
        compare(find("portCaption", section).text, "PORT")
        compare(find("protocolCaption", section).text, "PROTOCOL / APPLICATION")
        compare(find("portHint", section).text, "Add a separate service for each port on the same server.")
        const port = find("portField", section)
        compare(port.placeholderText, "5432")
        compare(port.accessibleLabel, "Service ports")
        compare(find("protocolField", section).placeholderText, "SSH, MySQL, PostgreSQL, HTTPS")
        compare(find("protocolField", section).accessibleLabel, "Service protocol")

        const copy = find("copyPortButton", section)
        mouseClick(copy)
        compare(fake.calls, [["copyText", "", "Port"]])
        typeInto(port, "22, x ")
        compare(fake.records.recordForm.ports, "22, x ")
        typeInto(find("protocolField", section), "ssh")
        compare(fake.records.recordForm.protocol, "ssh")
        mouseClick(copy)
        compare(fake.calls[1], ["copyText", "22, x ", "Port"])
        fake.loadRecord({ ports: "5432", protocol: "PostgreSQL" })
        compare(port.text, "5432")
        compare(find("protocolField", section).text, "PostgreSQL")
    }

    function test_fields_write_exactly_what_is_typed_data() {
        return [
            { tag: "business", kind: 0, field: "businessField", key: "business", label: "Business or system",
              placeholder: "Customer platform" },
            { tag: "tags", kind: 1, field: "tagsField", key: "tags", label: "Tags separated by commas",
              placeholder: "production, orders, critical" },
            { tag: "version", kind: 0, field: "versionField", key: "version", label: "Service version",
              placeholder: "16.4" },
            { tag: "access address", kind: 0, field: "addressField", key: "address",
              label: "Access address or DNS target", placeholder: "db-01.example.com" },
            { tag: "parent", kind: 1, field: "parentField", key: "parent", label: "Parent domain",
              placeholder: "example.com (optional)" },
            { tag: "registrar", kind: 1, field: "registrarField", key: "registrar", label: "Domain registrar",
              placeholder: "Registrar" },
            { tag: "registered", kind: 1, field: "registeredField", key: "registered",
              label: "Registration date YYYY-MM-DD", placeholder: "2026-01-01" },
            { tag: "expires", kind: 1, field: "expiresField", key: "expires", label: "Expiry date YYYY-MM-DD",
              placeholder: "2027-01-01" },
            { tag: "cdn", kind: 1, field: "cdnField", key: "cdn", label: "CDN or proxy",
              placeholder: "Cloudflare proxied; zone/account reference" },
            { tag: "dns target", kind: 1, field: "dnsTargetField", key: "address", label: "Access address or DNS target",
              placeholder: "CNAME or public address (not the origin)" },
        ]
    }
    function test_fields_write_exactly_what_is_typed(data) {
        fake.loadRecord({ kind: data.kind })
        createForm()
        const field = find(data.field, details())
        compare(field.accessibleLabel, data.label)
        compare(field.placeholderText, data.placeholder)
        typeInto(field, "a,, 31.12.2026 ")
        compare(fake.records.recordForm[data.key], "a,, 31.12.2026 ")
        fake.records.recordForm[data.key] = "from the controller"
        compare(field.text, "from the controller")
    }

    function test_details_sections_follow_the_kind() {
        fake.loadRecord({ kind: 0, notes: "first" })
        createForm()
        const d = details()
        compare(find("businessCaption", d).text, "BUSINESS / SYSTEM (OPTIONAL)")
        compare(find("tagsCaption", d).text, "TAGS (COMMA-SEPARATED)")
        compare(find("notesCaption", d).text, "NOTES")
        const notes = find("notesField", d)
        compare(notes.height, 78)
        compare(notes.accessibleLabel, "Notes")
        compare(notes.text, "first")
        verify(find("serviceTransportSlot", d).active && !find("domainSlot", d).active)

        fake.records.recordForm.kind = 1
        verify(!find("serviceTransportSlot", d).active && find("domainSlot", d).active)
        fake.records.recordForm.kind = 3
        verify(!find("serviceTransportSlot", d).active && find("domainSlot", d).active)
        fake.records.recordForm.kind = 0
        verify(find("serviceTransportSlot", d).active)

        // Hiding the details loses nothing: the values live in the record form.
        find("notesField", d).takeFocus()
        keyClick(Qt.Key_End, Qt.ControlModifier)
        for (const c of " more")
            keyClick(c)
        compare(fake.records.recordForm.notes, "first more")
        mouseClick(find("moreDetailsBox"))
        verify(!switches.moreRecordDetails)
        verify(details() === null)
        mouseClick(find("moreDetailsBox"))
        compare(find("notesField", details()).text, "first more")
    }

    function test_notes_let_tab_move_on() {
        createForm()
        const notes = find("notesField", details())
        notes.takeFocus()
        keyClick(Qt.Key_Tab)
        compare(fake.records.recordForm.notes, "")
        verify(!notes.area.activeFocus)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(notes.area.activeFocus)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(find("tagsField", details()).focused)
    }

    // A choice shows selected; any other stored text shows as it is, with
    // no choice selected, and is kept.
    function test_transport_shows_the_stored_text_data() {
        return [
            { tag: "TCP", stored: "TCP", shown: "TCP", index: 1 },
            { tag: "UDP", stored: "UDP", shown: "UDP", index: 2 },
            { tag: "empty", stored: "", shown: "Unspecified", index: 0 },
            { tag: "word", stored: "Unspecified", shown: "Unspecified", index: 0 },
            { tag: "other tool's", stored: "sctp", shown: "sctp", index: -1 },
            { tag: "lower case", stored: "tcp", shown: "tcp", index: -1 },
            { tag: "padded", stored: " UDP", shown: " UDP", index: -1 },
        ]
    }
    function test_transport_shows_the_stored_text(data) {
        fake.loadRecord({ kind: 0, transport: data.stored })
        createForm()
        const box = find("transportBox", details())
        compare(box.accessibleLabel, "Service transport")
        compare(box.currentValue, data.shown)
        compare(box.box.displayText, data.shown)
        compare(box.currentIndex, data.index)
        compare(fake.records.recordForm.transport, data.stored)
    }

    function test_transport_pick_writes_the_word() {
        fake.loadRecord({ kind: 0, transport: "tcp" })
        createForm()
        const box = find("transportBox", details())
        box.choose(0)
        compare(fake.records.recordForm.transport, "Unspecified")
        box.box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(fake.records.recordForm.transport, "TCP")
        // Opening another record shows its transport, also after a pick.
        fake.loadRecord({ kind: 0, transport: "UDP" })
        compare(box.currentValue, "UDP")
        fake.loadRecord({ kind: 0, transport: "" })
        compare(box.currentValue, "Unspecified")
    }

    function test_copy_address_copies_the_field() {
        fake.loadRecord({ kind: 0 })
        createForm()
        const copy = find("copyAddressButton", details())
        mouseClick(copy)
        fake.records.recordForm.address = "10.0.0.5"
        mouseClick(copy)
        compare(fake.calls, [["copyText", "", "Access address"], ["copyText", "10.0.0.5", "Access address"]])
    }

    function test_connection_caption_data() {
        return [
            { tag: "ssh", protocol: "SSH", caption: "Copy SSH command" },
            { tag: "ssh padded lower", protocol: " ssh ", caption: "Copy SSH command" },
            { tag: "http", protocol: "HTTP", caption: "Open in browser" },
            { tag: "https lower", protocol: "https", caption: "Open in browser" },
            { tag: "empty", protocol: "", caption: "Copy connection address" },
            { tag: "postgres", protocol: "PostgreSQL", caption: "Copy connection address" },
            { tag: "https in words", protocol: "HTTPS proxy", caption: "Copy connection address" },
        ]
    }
    function test_connection_caption(data) {
        fake.loadRecord({ kind: 0, id: 5, protocol: data.protocol })
        createForm()
        const button = find("serviceConnectionButton", details())
        compare(button.text, data.caption)
        compare(button.Accessible.name, data.caption)
        verify(Math.abs(button.width - (button.captionWidth + 28)) < 0.5)
    }

    function test_connection_enabled_data() {
        return [
            { tag: "confirmed, active list", pending: false, hidden: false, enabled: true },
            { tag: "pending", pending: true, hidden: false, enabled: false },
            { tag: "hidden list", pending: false, hidden: true, enabled: false },
        ]
    }
    function test_connection_enabled(data) {
        fake.loadRecord({ kind: 0, id: 5, pendingConfirmation: data.pending })
        fake.records.showHiddenRecords = data.hidden
        createForm()
        const button = find("serviceConnectionButton", details())
        compare(button.enabled, data.enabled)
        mouseClick(button)
        button.Accessible.pressAction()
        compare(fake.calls.length, data.enabled ? 2 : 0)
    }

    function test_connection_exists_only_for_a_saved_service() {
        fake.loadRecord({ kind: 0, id: 0 })
        createForm()
        const transport = find("serviceTransportSection", details())
        verify(!find("connectionSlot", transport).active)
        fake.records.recordForm.id = 12
        verify(find("connectionSlot", transport).active)
    }

    function test_date_row_shares_its_width() {
        fake.loadRecord({ kind: 1 })
        createForm(472)
        const d = details()
        const registered = find("registeredField", d)
        const expires = find("expiresField", d)
        tryCompare(registered, "width", 232)
        compare(expires.width, 232)
        compare(expires.mapToItem(d, 0, 0).x - registered.mapToItem(d, 0, 0).x, 240)
        compare(find("datesCaption", d).text, "REGISTERED / EXPIRES (YYYY-MM-DD)")
        compare(find("parentCaption", d).text, "PARENT DOMAIN / REGISTRAR")
        compare(find("cdnCaption", d).text, "CDN / PROXY")
        compare(find("dnsTargetCaption", d).text, "DNS TARGET / ACCESS ADDRESS")
        // Two 160 px fields and the gap set the section's least width.
        compare(find("domainSection", d).Layout.minimumWidth, 328)
    }

    function test_verification_line_data() {
        return [
            { tag: "never", verifiedAt: "", text: "Not yet verified" },
            { tag: "date", verifiedAt: "2024-03-05", text: "Last verified 2024-03-05" },
            { tag: "blank", verifiedAt: " ", text: "Last verified  " },
            { tag: "markup", verifiedAt: "<b>x</b>", text: "Last verified <b>x</b>" },
        ]
    }
    function test_verification_line(data) {
        fake.loadRecord({ kind: 1, id: 4, verifiedAt: data.verifiedAt })
        switches.moreRecordDetails = false
        createForm()
        const line = find("serviceRelationVerifiedLine")
        verify(line.visible)
        compare(line.text, data.text)
        compare(line.textFormat, Text.PlainText)
        compare(line.wrapMode, Text.NoWrap)
        compare(String(line.color), String(Theme.secondaryText))
    }
}
