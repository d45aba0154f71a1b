import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The records page with a recording records area: which parts of the record
// details exist for which record, the editor footer's states, and that record
// texts are shown as plain text.
TestCase {
    id: testCase
    name: "RecordsPage"
    width: 1240
    height: 800
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        EditorTestWindow {}
    }

    property var api: null
    property var page: null

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/records/RecordsPage.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(testCase, { app: api, x: 0, y: 0, width: 1032, height: 696 })
        verify(page !== null)
    }

    function cleanup() {
        page.destroy()
        api.destroy()
        page = null
        api = null
    }

    function form() { return api.records.recordForm }
    function context() { return api.records.recordContext }

    function present(name) {
        const item = findChild(page, name)
        return item !== null && item.visible
    }

    function openView(kind, id) {
        form().kind = kind
        form().id = id
        api.records.recordEditorOpen = true
        api.records.recordEditing = false
        waitForRendering(page)
    }

    function test_detailsVisibility_data() {
        const all = ["businessSlot", "pendingNoteSlot", "connectionSlot", "copyAddressSlot", "domainSlot",
                     "tagsSlot", "notesSlot", "ownerSlot", "backupContactSlot", "environmentSlot",
                     "documentationSlot", "openDocumentationSlot", "sourceSlot", "savedAccountSlot"]
        return [
            { tag: "empty service", kind: 0, form: {}, context: {}, shown: ["connectionSlot"], all: all },
            { tag: "domain with expiry", kind: 1, form: { expires: "2027-01-01" }, context: {},
              shown: ["domainSlot"], all: all },
            { tag: "kind 2 shows as a domain", kind: 2, form: {}, context: {}, shown: ["domainSlot"], all: all },
            { tag: "blank notes count as present", kind: 1, form: { notes: " " }, context: {},
              shown: ["domainSlot", "notesSlot"], all: all },
            { tag: "texts", kind: 0,
              form: { business: "Shop", address: "10.0.0.1", tags: "a", pendingConfirmation: true,
                      hasCredentials: true },
              context: { owner: "Al", backupContact: "Bo", environment: "Prod", source: "me" },
              shown: ["businessSlot", "pendingNoteSlot", "connectionSlot", "copyAddressSlot", "tagsSlot",
                      "ownerSlot", "backupContactSlot", "environmentSlot", "sourceSlot", "savedAccountSlot"],
              all: all },
            { tag: "documentation unknown", kind: 1, form: {}, context: { documentationState: 1 },
              shown: ["domainSlot", "documentationSlot"], all: all },
            { tag: "documentation link", kind: 1, form: {},
              context: { documentationState: 3, documentation: "https://docs.example/x" },
              shown: ["domainSlot", "documentationSlot", "openDocumentationSlot"], all: all },
            { tag: "state 3 without a link has no dead button", kind: 1, form: {},
              context: { documentationState: 3, documentation: "" }, shown: ["domainSlot", "documentationSlot"],
              all: all },
            { tag: "a link without state 3", kind: 1, form: {},
              context: { documentationState: 2, documentation: "https://docs.example/x" },
              shown: ["domainSlot", "documentationSlot"], all: all },
        ]
    }

    function test_detailsVisibility(data) {
        for (const key in data.form)
            form()[key] = data.form[key]
        for (const key in data.context)
            context()[key] = data.context[key]
        openView(data.kind, 3)
        verify(present("detailsSlot"))
        for (const name of data.all)
            compare(present(name), data.shown.indexOf(name) >= 0, name)
    }

    function test_kindSwitchKeepsTheView() {
        openView(0, 3)
        const view = findChild(page, "detailsSlot").item
        verify(present("connectionSlot"))
        form().kind = 1
        // Another kind closes the editor: the page shows the table alone.
        verify(!present("recordEditorSlot"))
        api.records.recordEditorOpen = true
        waitForRendering(page)
        verify(present("domainSlot"))
        verify(!present("connectionSlot"))
        verify(findChild(page, "detailsSlot").item !== null)
        verify(view !== undefined)
    }

    function test_markupIsShownLiterally() {
        form().name = "<b>api</b> <img src=\"http://tracker.invalid/x\">"
        form().notes = "<i>n</i>"
        openView(0, 3)
        const field = findChild(findChild(page, "nameField"), "value")
        compare(field.text, "<b>api</b> <img src=\"http://tracker.invalid/x\">")
        compare(field.textFormat, Text.PlainText)
        const notes = findChild(findChild(page, "notesSlot").item, "value")
        compare(notes.text, "<i>n</i>")
        compare(notes.textFormat, Text.PlainText)
        compare(findChild(page, "title").textFormat, Text.PlainText)
    }

    function test_passwordIsNeverReadAloud() {
        form().hasCredentials = true
        openView(0, 3)
        api.records.accountUsername = "admin"
        api.records.accountPassword = "s3cret-pw"
        api.records.showAccountFields = true
        const password = findChild(findChild(page, "savedAccountSlot").item, "passwordField")
        verify(password !== null)
        const value = findChild(password, "value")
        compare(value.text, "s3cret-pw")
        verify(value.Accessible.name.indexOf("s3cret") < 0, value.Accessible.name)
        const user = findChild(findChild(page, "savedAccountSlot").item, "usernameField")
        compare(findChild(user, "value").Accessible.name, "admin")
        api.records.showAccountFields = false
        compare(findChild(page, "accountFieldsSlot").item, null)
    }

    function test_footerStates_data() {
        return [
            { tag: "view mode", editing: false, id: 4, pending: false, hidden: false,
              edit: true, hide: true, cancel: false, save: false, saveText: "", saveEnabled: true },
            { tag: "view mode, never saved", editing: false, id: 0, pending: false, hidden: false,
              edit: true, hide: false, cancel: false, save: false, saveText: "", saveEnabled: true },
            { tag: "view mode, hidden list", editing: false, id: 4, pending: false, hidden: true,
              edit: true, hide: false, cancel: false, save: false, saveText: "", saveEnabled: true },
            { tag: "new record", editing: true, id: 0, pending: false, hidden: false,
              edit: false, hide: false, cancel: false, save: true, saveText: "Save record", saveEnabled: true },
            { tag: "stored record", editing: true, id: 4, pending: false, hidden: false,
              edit: false, hide: false, cancel: true, save: true, saveText: "Save record", saveEnabled: true },
            { tag: "pending service", editing: true, id: 4, pending: true, hidden: false,
              edit: false, hide: false, cancel: true, save: true, saveText: "Confirm service", saveEnabled: true },
            { tag: "hidden list", editing: true, id: 4, pending: false, hidden: true,
              edit: false, hide: false, cancel: true, save: true, saveText: "Save record", saveEnabled: false },
        ]
    }

    function test_footerStates(data) {
        form().pendingConfirmation = data.pending
        api.records.setShowHiddenRecords(data.hidden)
        openView(0, data.id)
        api.records.recordEditing = data.editing
        const footer = findChild(page, "footer")
        compare(findChild(footer, "editSlot").item !== null, data.edit)
        compare(findChild(footer, "hideSlot").item !== null, data.hide)
        compare(findChild(footer, "cancelSlot").item !== null, data.cancel)
        const save = findChild(footer, "saveSlot").item
        compare(save !== null, data.save)
        if (save) {
            compare(save.text, data.saveText)
            compare(save.enabled, data.saveEnabled)
        }
    }

    function sortButton(grid, column) {
        const row = findChild(grid, "headerRow")
        for (let k = 0; k < row.children.length; ++k)
            if (row.children[k].columnIndex === column)
                return findChild(row.children[k], "sortButton")
        return null
    }

    // A header click asks the records area for the shown kind's grid, by key.
    function test_headerClicksSortTheShownKind() {
        const grid = findChild(page, "recordsGrid")
        verify(grid !== null)
        waitForRendering(page)
        api.clearCalls()
        mouseClick(sortButton(grid, 0))
        form().kind = 1
        waitForRendering(page)
        mouseClick(sortButton(grid, 4))
        compare(api.calls, ["sort-records 1 0 false", "sort-records 2 4 false"])
    }

    function test_footerActions() {
        openView(0, 4)
        const footer = findChild(page, "footer")
        // "Hide" asks the records area to hide the record shown.
        api.clearCalls()
        const hide = findChild(footer, "hideSlot").item
        compare(hide.text, "Hide")
        compare(hide.Accessible.name, "Hide")
        mouseClick(hide)
        compare(api.calls, ["set-record-hidden 4 true"])
        api.clearCalls()
        mouseClick(findChild(footer, "editSlot").item)
        verify(api.records.recordEditing)
        compare(findChild(page, "title").text, "Edit service")
        api.clearCalls()
        mouseClick(findChild(footer, "saveSlot").item)
        compare(api.calls, ["save-record"])
        mouseClick(findChild(footer, "cancelSlot").item)
        compare(api.calls, ["save-record", "open-record 4"])
        verify(!api.records.recordEditing)
        compare(findChild(page, "title").text, "View service")
    }

    // Edit mode shows the record form on the window's records area; the
    // page's switches outlive the form, which is rebuilt each time.
    function test_editModeHostsTheRecordForm() {
        openView(0, 4)
        compare(findChild(page, "formSlot").item, null)
        api.records.recordEditing = true
        let recordForm = findChild(page, "formSlot").item
        verify(recordForm !== null)
        compare(findChild(page, "title").text, "Edit service")

        // The keyboard starts at the name.
        const name = findChild(recordForm, "nameField")
        verify(name.focused)
        keyClick("a")
        compare(form().name, "a")
        for (const box of ["moreDetailsBox", "recordFormAccountToggle"]) {
            findChild(recordForm, box).takeFocus()
            keyClick(Qt.Key_Space)
        }
        verify(page.pageState.formSwitches.moreRecordDetails)
        verify(api.records.editAccessAccount)

        api.records.recordEditing = false
        compare(findChild(page, "formSlot").item, null)
        api.records.recordEditing = true
        recordForm = findChild(page, "formSlot").item
        verify(findChild(recordForm, "recordFormDetailSection") !== null)
        verify(findChild(recordForm, "recordFormAccountSection") !== null)
        compare(findChild(recordForm, "nameField").text, "a")
    }

    function test_focusedFieldAndSaveAnswerAreScrolledIntoView() {
        page.height = 400
        openView(0, 4)
        api.records.recordEditing = true
        waitForRendering(page)
        const recordForm = findChild(page, "formSlot").item
        const body = findChild(page, "body")
        compare(body.contentY, 0)
        const shown = item => {
            const top = item.mapToItem(body, 0, 0).y
            return top >= 0 && top + item.height <= body.height
        }
        const toggle = findChild(recordForm, "recordFormAccountToggle")
        verify(!shown(toggle))
        toggle.takeFocus()
        tryVerify(() => shown(toggle))
        const name = findChild(recordForm, "nameField")
        verify(!shown(name))
        name.takeFocus()
        tryVerify(() => shown(name))

        // The answer to a save is shown under the form.
        api.setStatusMessageForTest("Inventory saved")
        const strip = findChild(page, "messageStripSlot")
        verify(!shown(strip))
        mouseClick(findChild(findChild(page, "footer"), "saveSlot").item)
        tryVerify(() => shown(strip))
    }

    function test_messageStripFollowsTheStatusLine() {
        openView(1, 4)
        verify(!present("messageStripSlot"))
        api.setStatusMessageForTest("Inventory saved")
        api.setStatusErrorForTest(false)
        verify(present("messageStripSlot"))
        const strip = findChild(page, "messageStripSlot").item
        compare(strip.text, "Inventory saved")
        compare(String(strip.color), "#16715e")
        api.setStatusErrorForTest(true)
        compare(String(strip.color), "#a33a32")
    }

    function test_tableGivesWayOnANarrowPage() {
        page.width = 1101
        verify(present("recordsTableSlot"))
        api.records.recordEditorOpen = true
        verify(present("recordsTableSlot"))
        tryCompare(findChild(page, "recordEditorSlot"), "width", 440)
        page.width = 1100
        verify(!present("recordsTableSlot"))
        tryCompare(findChild(page, "recordEditorSlot"), "width", 1100)
    }

    // The form takes the editor's width: its hints wrap instead of pushing
    // the fields out of sight. Only below the fields' own minimum does the
    // body scroll sideways.
    function test_formFitsTheEditorWidth_data() {
        const rows = []
        for (const pageWidth of [1192, 1032, 792])
            for (const kind of [0, 1])
                for (const id of [0, 4])
                    rows.push({ tag: pageWidth + (kind === 0 ? " service " : " domain ") + id,
                                pageWidth: pageWidth, kind: kind, id: id })
        return rows
    }

    function test_formFitsTheEditorWidth(data) {
        page.width = data.pageWidth
        openView(data.kind, data.id)
        api.records.recordEditing = true
        waitForRendering(page)
        const body = findChild(findChild(page, "recordEditorSlot").item, "body")
        const recordForm = findChild(page, "formSlot").item
        verify(recordForm !== null)
        compare(body.contentWidth, body.width)
        verify(!findChild(body, "horizontalBar").shown)
        const right = recordForm.mapToItem(body, recordForm.width, 0).x
        verify(right <= body.width - 14, "the form ends at " + right + " in a body " + body.width + " wide")
        const help = findChild(recordForm, "serverHelp")
        verify(help.width <= recordForm.width)
        compare(help.lineCount > 1, help.implicitWidth > recordForm.width)
    }

    // Opened from "New", the editor starts at its top with the title in
    // sight, the keyboard in the name field.
    function test_aNewRecordOpensAtTheTop() {
        page.height = 536
        page.pageState.formSwitches.moreRecordDetails = false
        api.records.newRecord(0)
        api.records.recordEditing = true
        api.records.recordEditorOpen = true
        const slot = findChild(page, "recordEditorSlot")
        tryVerify(() => slot.item !== null && findChild(slot.item, "formSlot").item !== null)
        waitForRendering(page)
        const body = findChild(slot.item, "body")
        verify(body.contentHeight > body.height)
        verify(findChild(findChild(slot.item, "formSlot").item, "nameField").focused)
        compare(body.contentY, 0)
    }

    function test_aNarrowEditorScrollsOnlyBelowTheFieldsMinimum() {
        page.width = 150
        openView(1, 0)
        api.records.recordEditing = true
        waitForRendering(page)
        const body = findChild(page, "body")
        compare(body.width, 148)
        // The name field keeps 160 px, with the body's padding on both sides.
        compare(body.contentWidth, 188)
        verify(findChild(body, "horizontalBar").shown)
        compare(findChild(findChild(page, "formSlot").item, "nameField").width, 160)
    }

    // "View" in the active list closes the editor and shows the row's asset
    // in the asset details panel; hidden records are restored instead.
    function test_viewSelectsTheRowsAsset_data() {
        return [
            { tag: "services", page: 4, kind: 0, key: "service:7" },
            { tag: "domains", page: 5, kind: 1, key: "domain:7" },
        ]
    }

    function test_viewSelectsTheRowsAsset(data) {
        // Wide enough to show the table beside the open editor.
        page.width = 1200
        api.navigation.currentPage = data.page
        openView(data.kind, 3)
        api.clearCalls()
        const grid = findChild(page, "recordsGrid")
        grid.rowAction(7)
        compare(api.calls, ["select-asset \"" + data.key + "\""])
        verify(!api.records.recordEditorOpen)

        api.clearCalls()
        api.records.setShowHiddenRecords(true)
        api.clearCalls()
        grid.rowAction(7)
        compare(api.calls, ["set-record-hidden 7 false"])
    }

    // The view lists each relation of the record as a caption (its text)
    // over a value (its notes), both plain text.
    function test_relationRowsOfTheView() {
        openView(0, 3)
        api.setRelationRowsForTest([
            { summary: "a → related to → <b>b</b> [hidden]", notes: "", id: 1 },
            { summary: "c → fails over to → a", notes: "<img src='http://x'/>", id: 2 },
        ])
        const list = findChild(page, "relations")
        const relationRows = () => Array.from(list.children).filter(c => c.objectName === "relationRow")
        tryVerify(() => relationRows().length === 2)
        const rows = relationRows()
        const shown = rows.map(r => [findChild(r, "caption").text, findChild(r, "value").text])
        compare(shown, [["a → related to → <b>b</b> [hidden]", "Not recorded"],
                        ["c → fails over to → a", "<img src='http://x'/>"]])
        for (const r of rows) {
            compare(findChild(r, "caption").textFormat, Text.PlainText)
            compare(findChild(r, "value").textFormat, Text.PlainText)
        }
        compare(rows[0].width, list.width)
        api.setRelationRowsForTest([])
        tryVerify(() => relationRows().length === 0)
    }
}
