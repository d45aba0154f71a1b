import QtQuick
import QtTest
import Pelvo
import PelvoTest

// What an editor opens, it keeps: a stored item opened in the real window
// and saved unchanged leaves every stored row as it was. The items hold
// values other than the defaults, and some outside the managed choices.
TestCase {
    id: testCase
    name: "EditorRoundTrip"
    when: windowShown

    Component {
        id: sessionComponent
        StoredSession {}
    }

    property var session: null
    property var win: null

    function cleanup() {
        if (win)
            win.destroy()
        if (session)
            session.destroy()
        win = null
        session = null
    }

    function startWindow(seed) {
        session = sessionComponent.createObject(testCase)
        compare(session.start(seed), "")
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: session.app, width: 1900, height: 800, visible: true })
        verify(win !== null)
        tryVerify(() => win.active || win.visible)
    }

    // Wide enough that a row's buttons are in sight without scrolling.
    // The first visible item under `from` for which `accept` holds.
    function findWhere(from, accept) {
        if (!from)
            return null
        if (from.visible !== false && accept(from))
            return from
        const kids = from.children === undefined ? [] : from.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findWhere(kids[i], accept)
            if (found)
                return found
        }
        return null
    }

    function findIn(from, name, accept) {
        return findWhere(from, item => item.objectName === name && (!accept || accept(item)))
    }

    function waitWhere(accept, what) {
        let item = null
        tryVerify(() => (item = findWhere(win.contentItem, accept)) !== null, 5000, "no " + what)
        return item
    }

    function waitFor(name, accept) {
        return waitWhere(item => item.objectName === name && (!accept || accept(item)), name)
    }

    // The loaded part of the window in the slot named `name`.
    function waitForSlot(name) {
        const slot = waitFor(name)
        tryVerify(() => slot.item !== null && slot.status === Loader.Ready, 5000, name + " not loaded")
        return slot.item
    }

    function serverRow(accept) {
        return waitWhere(r => r.rowId !== undefined && r.ipAddress !== undefined && accept(r), "server row")
    }

    function click(item) {
        tryVerify(() => item.width > 0 && item.height > 0)
        mouseClick(item)
    }

    // The stored rows are what they were; a difference names its lines.
    function compareStored(before) {
        const after = session.storedRows()
        if (after === before)
            return
        const a = after.split("\n"), b = before.split("\n")
        const gone = b.filter(line => a.indexOf(line) < 0)
        const added = a.filter(line => b.indexOf(line) < 0)
        fail("stored rows changed\nbefore: " + gone.join("\n        ") + "\nafter:  " + added.join("\n        "))
    }

    // The edit button of the server row whose first cell shows `name`.
    function editButtonOf(name) {
        const row = serverRow(r => r.name === name)
        return waitFor("editButton", b => {
            for (let p = b.parent; p; p = p.parent)
                if (p === row)
                    return true
            return false
        })
    }

    readonly property string serverSeed:
        "INSERT INTO server_custom_columns(id,name,position) VALUES (1,'Rack',0);" +
        "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports,environment,status,position,created_at,updated_at) VALUES " +
        "(11,'db-2','Replica of the main database','db, eu','10.0.4.2','5432','Staging','Maintenance',3,'2024-01-02 03:04:05','2024-05-06 07:08:09')," +
        "(12,'old-mail','Mail relay','legacy','192.0.2.7','25','production','Retired',4,'2023-01-02 03:04:05','2023-05-06 07:08:09');" +
        "INSERT INTO server_custom_values(server_id,column_id,value) VALUES (11,1,'R4-12'),(12,1,'R1-01');"

    function test_server_editor_keeps_what_it_opens_data() {
        return [
            { tag: "managed choices other than the first", server: "db-2", environment: "Staging", status: "Maintenance" },
            { tag: "values outside the managed choices", server: "old-mail", environment: "production", status: "Retired" }
        ]
    }

    function test_server_editor_keeps_what_it_opens(data) {
        startWindow(serverSeed)
        session.app.navigation.openPage(Pages.Servers)
        const before = session.storedRows()
        click(editButtonOf(data.server))
        const editor = waitForSlot("serverEditorSlot")
        const servers = session.app.servers
        tryCompare(servers, "serverName", data.server)
        compare(servers.serverEnvironment, data.environment)
        compare(servers.serverStatus, data.status)
        // What the boxes show: the stored value, chosen where it is a choice.
        const environmentBox = findIn(editor, "environmentBox")
        const statusBox = findIn(editor, "statusBox")
        compare(environmentBox.currentValue, data.environment)
        compare(statusBox.currentValue, data.status)
        compare(environmentBox.currentIndex, session.app.preferences.environmentChoices.indexOf(data.environment))
        compare(statusBox.currentIndex, session.app.preferences.statusChoices.indexOf(data.status))
        click(findIn(editor, "saveButton"))
        tryCompare(session.app.status, "statusIsError", false)
        compareStored(before)
    }

    // The same editor opened first and filled after: the order of opening
    // and filling never decides what is kept.
    function test_server_editor_opened_before_it_is_filled() {
        startWindow(serverSeed)
        session.app.navigation.openPage(Pages.Servers)
        const before = session.storedRows()
        const servers = session.app.servers
        servers.serverEditorOpen = true
        const editor = waitForSlot("serverEditorSlot")
        click(editButtonOf("old-mail"))
        tryCompare(servers, "editingServerId", 12)
        compare(findIn(editor, "statusBox").currentValue, "Retired")
        click(findIn(editor, "saveButton"))
        compareStored(before)
    }

    // A choice made in the box is what is stored, and the table's cell shows it.
    function test_a_changed_environment_is_stored_and_shown() {
        startWindow(serverSeed)
        session.app.navigation.openPage(Pages.Servers)
        click(editButtonOf("db-2"))
        const editor = waitForSlot("serverEditorSlot")
        const box = findIn(editor, "environmentBox")
        const development = session.app.preferences.environmentChoices.indexOf("Development")
        verify(development >= 0)
        box.choose(development)
        compare(session.app.servers.serverEnvironment, "Development")
        compare(findIn(editor, "statusBox").currentValue, "Maintenance")
        click(findIn(editor, "saveButton"))
        const row = serverRow(r => r.rowId === 11)
        tryCompare(row, "environment", "Development")
        compare(row.status, "Maintenance")
        verify(session.storedRows(["server_records"]).indexOf("'db-2'|'Development'|'Maintenance'") >= 0)
    }
}
