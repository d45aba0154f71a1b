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

    // Each case stands alone: whatever a failed case left open (a dialog, a
    // popup, a page still being made), its window is gone, and then its
    // session, before the next case starts.
    function cleanup() {
        const window = win, ended = session
        win = null
        session = null
        // Closed first, as the program closes it: what it still makes is
        // finished before it goes. A deleted object's properties read as undefined.
        if (window) {
            window.close()
            window.destroy()
            tryVerify(() => window.objectName === undefined, 5000, "the window stayed")
        }
        if (ended) {
            ended.destroy()
            tryVerify(() => ended.objectName === undefined, 5000, "the session stayed")
        }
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
        // From the window's root: dialogs live in its overlay, beside the content.
        tryVerify(() => (item = findWhere(win.contentItem.parent, accept)) !== null, 5000, "no " + what)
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

    // Opens `page` and waits until its slot holds the page made whole: the
    // largest pages are made over several frames, their rows in place only
    // at the end.
    function openWholePage(page) {
        session.app.navigation.openPage(page)
        const slot = ({ [Pages.Sites]: "SiteListPageSlot", [Pages.Services]: "RecordsPageHostSlot",
                        [Pages.Domains]: "RecordsPageHostSlot", [Pages.Work]: "WorkPageSlot" })[page]
        if (slot !== undefined) {
            waitForSlot(slot)
            // Shown only once whole: its rows are placed in the frame after,
            // so a frame drawn from now on has placed them.
            win.update()
            verify(waitForRendering(win.contentItem), "no frame drawn")
        }
    }

    function serverRow(accept) {
        return waitWhere(r => r.rowId !== undefined && r.ipAddress !== undefined && accept(r), "server row")
    }

    // A control that may be scrolled out of sight, pressed as assistive
    // technology presses it.
    function press(item) {
        tryVerify(() => item.width > 0 && item.height > 0 && item.enabled)
        item.Accessible.pressAction()
    }

    function click(item) {
        tryVerify(() => item.width > 0 && item.height > 0)
        mouseClick(item)
    }

    // The stored rows are what they were; a difference names its lines.
    function compareStored(before, tables) {
        const after = session.storedRows(tables === undefined ? [] : tables)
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

    // Whether `item` lies inside `ancestor`.
    function isWithin(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }

    // The loaded item of a slot (a Loader) named `name` under `from`.
    function slotItem(from, name) {
        let slot = null
        tryVerify(() => (slot = findIn(from, name)) !== null && slot.item !== null, 5000, name + " not loaded")
        return slot.item
    }

    // Every stored setting but the page the window shows: opening a page
    // writes that one by design.
    function storedSettings() {
        return session.storedRows(["app_settings"]).split("\n").filter(l => l.indexOf("'workspace_page'") !== 0).join("\n")
    }

    function compareSettingsRows(before) {
        const after = storedSettings()
        if (after === before)
            return
        const a = after.split("\n"), b = before.split("\n")
        fail("stored settings changed\nbefore: " + b.filter(l => a.indexOf(l) < 0).join("\n        ")
             + "\nafter:  " + a.filter(l => b.indexOf(l) < 0).join("\n        "))
    }

    // ---- The bookmark editor.

    readonly property string siteSeed:
        "INSERT INTO sites(id,name,url,environment,status,purpose,tags,position,created_at,updated_at) VALUES " +
        "(21,'wiki','https://wiki.example.org/start','Staging','Maintenance','Team notes','docs, team',2,'2024-01-02 03:04:05','2024-05-06 07:08:09')," +
        "(22,'old-portal','http://portal.example.net/','legacy','Retired','Former portal','',5,'2023-01-02 03:04:05','2023-05-06 07:08:09');"

    function test_site_editor_keeps_what_it_opens_data() {
        return [
            { tag: "managed choices other than the first", site: 21, environment: "Staging", status: "Maintenance" },
            { tag: "values outside the managed choices", site: 22, environment: "legacy", status: "Retired" }
        ]
    }

    function test_site_editor_keeps_what_it_opens(data) {
        startWindow(siteSeed)
        openWholePage(Pages.Sites)
        const before = session.storedRows()
        const row = waitWhere(r => r.rowId === data.site && r.url !== undefined && r.cells !== undefined, "site row")
        click(waitFor("editButton", b => isWithin(b, row)))
        const editor = waitForSlot("siteEditorSlot")
        const sites = session.app.sites
        tryCompare(sites, "siteEnvironment", data.environment)
        compare(sites.siteStatus, data.status)
        compare(findIn(editor, "environmentBox").currentValue, data.environment)
        compare(findIn(editor, "statusBox").currentValue, data.status)
        click(findIn(editor, "saveButton"))
        tryCompare(session.app.status, "statusIsError", false)
        compareStored(before)
    }

    // ---- The record form: services and domains with every part filled.

    readonly property string recordSeed: [
        "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports,environment,status,position) VALUES " +
            "(11,'db-2','Replica','db','10.0.4.2','5432','Staging','Maintenance',0)," +
            "(12,'web-1','Front','web','10.0.4.3','443','Production','Active',1);",
        "INSERT INTO businesses(id,name,notes,tags,created_at,updated_at) VALUES (41,'Acme','Key account','retail','2024-01-01 00:00:00','2024-01-02 00:00:00');",
        "INSERT INTO operational_inventory(id,kind,data,credentials,business_id) VALUES " +
            "(31,0,'{\"name\":\"orders-db\",\"address\":\"db.example.com\",\"version\":\"16.4\",\"ports\":\"5432\",\"parent\":\"\",\"registrar\":\"\"," +
            "\"registered\":\"\",\"expires\":\"\",\"cdn\":\"\",\"business\":\"Acme\",\"tags\":\"db, eu\",\"notes\":\"Primary store\"," +
            "\"protocol\":\"PostgreSQL\",\"transport\":\"UDP\",\"pending_confirmation\":false}',x'01020304',41)," +
            "(32,0,'{\"name\":\"orders-replica\",\"address\":\"10.0.4.2\",\"version\":\"15\",\"ports\":\"5433\",\"parent\":\"\",\"registrar\":\"\"," +
            "\"registered\":\"\",\"expires\":\"\",\"cdn\":\"\",\"business\":\"\",\"tags\":\"\",\"notes\":\"\"," +
            "\"protocol\":\"pg\",\"transport\":\"sctp\",\"pending_confirmation\":false}',NULL,NULL)," +
            "(34,1,'{\"name\":\"example.com\",\"address\":\"\",\"version\":\"\",\"ports\":\"\",\"parent\":\"\",\"registrar\":\"Names Ltd\"," +
            "\"registered\":\"2019-03-01\",\"expires\":\"2027-03-01\",\"cdn\":\"\",\"business\":\"\",\"tags\":\"\",\"notes\":\"\"," +
            "\"protocol\":\"\",\"transport\":\"\",\"pending_confirmation\":false}',NULL,NULL)," +
            "(33,1,'{\"name\":\"api.example.com\",\"address\":\"edge.example.net\",\"version\":\"\",\"ports\":\"\",\"parent\":\"example.com\"," +
            "\"registrar\":\"Names Ltd\",\"registered\":\"2020-01-15\",\"expires\":\"2026-01-15\",\"cdn\":\"EdgeCo\",\"business\":\"Acme\"," +
            "\"tags\":\"api\",\"notes\":\"Public API\",\"protocol\":\"\",\"transport\":\"\",\"pending_confirmation\":false}',NULL,41);",
        "UPDATE operational_inventory SET parent_domain_id=34 WHERE id=33;",
        "INSERT INTO operational_hosts(inventory_id,server_id) VALUES (31,11),(32,11),(33,12);",
        "INSERT INTO operational_relations(id,source_id,target_id,kind,notes) VALUES (1,31,32,1,'streaming');",
        "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type,created_at,updated_at) VALUES " +
            "('business',41,'service',31,'owns','2024-02-01 00:00:00','2024-02-01 00:00:00')," +
            "('business',41,'domain',33,'owns','2024-02-01 00:00:00','2024-02-01 00:00:00')," +
            "('domain',34,'domain',33,'contains','2024-02-01 00:00:00','2024-02-01 00:00:00');",
        "INSERT INTO asset_context(resource_type,resource_id,data,verified_at,verified_by) VALUES " +
            "('service',31,'{\"owner\":\"Data team\",\"backup_contact\":\"ops@example.com\",\"environment\":\"prod-eu\"," +
            "\"documentation\":\"https://docs.example.com/orders\",\"documentation_state\":3,\"source\":\"Audit 2024\"}'," +
            "'2024-03-01 10:00:00','alice')," +
            "('domain',33,'{\"owner\":\"Web team\",\"backup_contact\":\"\",\"environment\":\"\",\"documentation\":\"\"," +
            "\"documentation_state\":1,\"source\":\"\"}','2024-03-02 10:00:00','bob');",
        // Set last: the triggers above clear a verification on every change.
        "UPDATE operational_inventory SET verified_at='2024-03-03 10:00:00',created_at='2024-01-05 00:00:00'," +
            "updated_at='2024-01-06 00:00:00' WHERE id IN (31,32,33,34);",
        "UPDATE asset_context SET verified_at='2024-03-01 10:00:00',verified_by='alice';"
    ].join("")

    function test_record_form_keeps_what_it_opens_data() {
        return [
            { tag: "service, every part open", page: Pages.Services, id: 31, details: true, account: true, relations: true },
            { tag: "service, the form alone", page: Pages.Services, id: 31, details: false, account: false, relations: false },
            { tag: "service, transport outside the choices", page: Pages.Services, id: 32, details: true, account: false, relations: true },
            { tag: "domain with parent, business and dates", page: Pages.Domains, id: 33, details: true, account: false, relations: false },
            { tag: "parent domain", page: Pages.Domains, id: 34, details: true, account: false, relations: false }
        ]
    }

    function test_record_form_keeps_what_it_opens(data) {
        startWindow(recordSeed)
        openWholePage(data.page)
        const before = session.storedRows()
        // The row's "View", then "Edit record" in the asset's details, then "Edit".
        const row = waitWhere(r => r.rowId === data.id && r.firstCell !== undefined && r.actionsX !== undefined, "record row")
        click(waitWhere(b => b.objectName === "rowActionButton" && isWithin(b, row), "View button"))
        click(waitWhere(b => b.objectName === "editRecord" && isWithin(b, waitFor("assetDetailSlot")), "Edit record"))
        const records = session.app.records
        tryVerify(() => records.recordForm.id === data.id, 5000, "record not opened")
        const editorSlot = waitFor("recordEditorSlot")
        if (!records.recordEditing)
            click(slotItem(editorSlot, "editSlot"))
        tryCompare(records, "recordEditing", true)
        const form = slotItem(editorSlot, "formSlot")
        const toggle = (name, wanted) => {
            const box = waitWhere(b => b.objectName === name && isWithin(b, form), name)
            if (box.checked !== wanted)
                press(box)
            tryCompare(box, "checked", wanted)
        }
        toggle("moreDetailsBox", data.details)
        if (data.page === Pages.Services) {
            toggle("recordFormAccountToggle", data.account)
            toggle("serviceRelationsToggle", data.relations)
        }
        if (data.details && data.page === Pages.Services) {
            const transport = waitWhere(b => b.objectName === "transportBox" && isWithin(b, form), "transportBox")
            const stored = records.recordForm.transport
            compare(transport.box.displayText, stored === "" ? "Unspecified" : stored)
        }
        press(slotItem(editorSlot, "saveSlot"))
        tryCompare(session.app.status, "statusMessage", "Inventory saved")
        compareStored(before)
    }

    // ---- The work editor and its checklist.

    readonly property string workSeed: [
        "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports,environment,status,position) VALUES " +
            "(11,'db-2','Replica','db','10.0.4.2','5432','Staging','Maintenance',0);",
        "INSERT INTO projects(id,name,description,position,created_at,updated_at) VALUES (61,'Billing','Invoices',0,'2024-01-01 00:00:00','2024-01-01 00:00:00');",
        "INSERT INTO assets(id,project_id,kind,name,position,created_at,updated_at) VALUES " +
            "(71,61,'service','billing-api',0,'2024-01-01 00:00:00','2024-01-01 00:00:00')," +
            "(72,61,'domain','billing.example.com',1,'2024-01-01 00:00:00','2024-01-01 00:00:00');",
        "INSERT INTO work_items(id,title,kind,status,priority,owner,start_at,due_at,notes,position,created_at,updated_at) VALUES " +
            "(51,'Move billing database','migration','blocked','P1','bob','2024-07-01','next window','Wait for the freeze',5,'2024-06-01 08:00:00','2024-06-02 09:00:00')," +
            "(52,'Renew the wildcard certificate','renewal','in_progress','Urgent!','carol','2024-08-01 09:00','2024-08-15','',2,'2024-06-03 08:00:00','2024-06-04 09:00:00');",
        "INSERT INTO work_item_projects(work_item_id,project_id) VALUES (51,61);",
        "INSERT INTO work_item_servers(work_item_id,server_id) VALUES (51,11);",
        "INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES (51,71,'manual');",
        "INSERT INTO work_item_impact_reviews(work_item_id,asset_id,decision,created_at) VALUES (51,72,'excluded','2024-06-05 10:00:00');",
        "INSERT INTO checklist_items(id,work_item_id,title,completed,position,created_at,updated_at) VALUES " +
            "(81,51,'Freeze writes',1,3,'2024-06-01 08:00:00','2024-06-01 09:00:00')," +
            "(82,51,'Copy the data',0,7,'2024-06-01 08:00:00','2024-06-01 08:00:00')," +
            "(83,52,'Order the certificate',0,0,'2024-06-03 08:00:00','2024-06-03 08:00:00')," +
            "(84,52,'Install it',0,0,'2024-06-03 08:00:00','2024-06-03 08:00:00');"
    ].join("")

    function test_work_editor_keeps_what_it_opens_data() {
        return [
            { tag: "scope, exclusion and a checklist", id: 51, kind: "migration", status: "blocked", priority: "P1", checklist: false },
            { tag: "priority outside the options, repeated step positions", id: 52, kind: "renewal", status: "in_progress", priority: "Urgent!", checklist: false },
            { tag: "through the checklist first", id: 51, kind: "migration", status: "blocked", priority: "P1", checklist: true },
            { tag: "checklist with repeated positions", id: 52, kind: "renewal", status: "in_progress", priority: "Urgent!", checklist: true }
        ]
    }

    function test_work_editor_keeps_what_it_opens(data) {
        startWindow(workSeed)
        openWholePage(Pages.Work)
        const work = session.app.work
        work.workTableView = false
        const view = waitForSlot("inboxViewSlot")
        const before = session.storedRows()
        const row = waitWhere(r => r.rowId === data.id && r.dueState !== undefined, "work row")
        click(row)
        tryCompare(work, "selectedWorkId", data.id)
        compare(work.workKind, data.kind)
        compare(work.workStatus, data.status)
        compare(work.workPriority, data.priority)
        compare(findIn(view, "kindField").currentIndex, work.workKindWords.indexOf(data.kind))
        compare(findIn(view, "statusField").currentIndex, work.workStatusWords.indexOf(data.status))
        compare(findIn(view, "priorityField").text, data.priority)
        if (data.checklist) {
            click(findIn(view, "checklistButton"))
            const dialog = waitWhere(d => d.objectName === "checklistList", "checklist")
            tryVerify(() => findIn(dialog, "checklistRepeater") !== null)
            click(waitFor("closeButton", b => isWithin(b, dialog.parent)))
            tryCompare(session.app.checklist, "checklistDialogOpen", false)
            compareStored(before)
        }
        click(findIn(view, "saveButton"))
        tryCompare(session.app.status, "statusIsError", false)
        compareStored(before)
    }

    // ---- The ports dialog.

    readonly property string portSeed: [
        "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports,environment,status,position,created_at,updated_at) VALUES " +
            "(11,'db-2','Replica','db','10.0.4.2','5432, 22, 161','Staging','Maintenance',0,'2024-01-02 03:04:05','2024-05-06 07:08:09');",
        "UPDATE server_endpoints SET transport='TCP',protocol='PostgreSQL',purpose='Replication' WHERE server_id=11 AND port=5432;",
        "UPDATE server_endpoints SET transport='UDP',protocol='SNMP',purpose='Monitoring' WHERE server_id=11 AND port=161;",
        "UPDATE server_endpoints SET protocol='SSH' WHERE server_id=11 AND port=22;"
    ].join("")

    function test_ports_dialog_keeps_what_it_opens_data() {
        return [
            { tag: "TCP", port: "5432", transport: "TCP" },
            { tag: "UDP", port: "161", transport: "UDP" },
            { tag: "unspecified", port: "22", transport: "Unspecified" }
        ]
    }

    function test_ports_dialog_keeps_what_it_opens(data) {
        startWindow(portSeed)
        session.app.navigation.openPage(Pages.Servers)
        const before = session.storedRows()
        click(editButtonOf("db-2"))
        const editor = waitForSlot("serverEditorSlot")
        click(waitWhere(b => b.objectName === "portsButton" && isWithin(b, editor), "portsButton"))
        const ports = session.app.ports
        tryCompare(ports, "portsDialogOpen", true)
        const list = waitFor("portRows")
        const row = waitWhere(r => r.port === data.port && r.transport !== undefined && isWithin(r, list), "port row")
        press(waitWhere(b => b.objectName === "editButton" && isWithin(b, row), "port edit button"))
        tryCompare(ports, "endpointPort", data.port)
        const box = waitWhere(b => b.objectName === "transportBox" && b.model === ports.transportChoices, "transportBox")
        compare(box.currentValue, data.transport)
        click(waitWhere(b => b.objectName === "saveButton" && isWithin(b, box.parent.parent.parent), "port save button"))
        tryVerify(() => ports.editingEndpointId === 0 || ports.portsDialogMessage !== "")
        compare(session.app.status.statusIsError, false)
        compareStored(before)
    }

    // ---- The appearance dialog and the settings page: the stored settings.

    // Every preference away from its default, some in forms this program
    // does not write itself (a sign, spaces in the list, values past the
    // choices' range).
    function settingsSeed(odd) {
        const rows = odd
            ? [["theme_index", "+2"], ["font_size_step", "03"], ["table_density", "2"], ["show_cell_tooltips", "0"],
               ["fit_columns_on_open", "1"], ["site_fit_columns_on_open", "0"], ["server_default_sort", "3"],
               ["site_default_sort", "4"], ["server_visible_columns", "[true, false, true, true, false, true, true]"],
               ["server_default_ports", "22, 443"], ["server_default_tags", "linux"], ["site_default_tags", "web"],
               ["import_duplicate_policy", "7"], ["backup_retention", "45"]]
            : [["theme_index", "3"], ["font_size_step", "2"], ["table_density", "2"], ["show_cell_tooltips", "0"],
               ["fit_columns_on_open", "1"], ["site_fit_columns_on_open", "0"], ["server_default_sort", "3"],
               ["site_default_sort", "4"], ["server_visible_columns", "[true,false,true,true,false,true,true]"],
               ["server_default_ports", "22, 443"], ["server_default_tags", "linux"], ["site_default_tags", "web"],
               ["import_duplicate_policy", "2"], ["backup_retention", "12"]]
        // A server, so that the first start's guide stays closed.
        return "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports) VALUES (11,'db-2','Replica','','10.0.4.2','22');" +
            "INSERT OR REPLACE INTO app_settings(key,value,updated_at) VALUES " +
            rows.map(r => "('" + r[0] + "','" + r[1] + "','2024-04-01 12:00:00')").join(",") + ";"
    }

    function test_settings_keep_what_they_open_data() {
        return [
            { tag: "appearance dialog, values away from the defaults", odd: false, appearance: true },
            { tag: "appearance dialog, stored forms of other writers", odd: true, appearance: true },
            { tag: "settings page, values away from the defaults", odd: false, appearance: false },
            { tag: "settings page, stored forms of other writers", odd: true, appearance: false }
        ]
    }

    function test_settings_keep_what_they_open(data) {
        startWindow(settingsSeed(data.odd))
        const preferences = session.app.preferences
        if (data.appearance) {
            session.app.navigation.openPage(Pages.Servers)
            waitFor("serverEditorSlot")
            const before = storedSettings()
            click(waitFor("appearanceButton"))
            tryCompare(preferences, "appearanceOpen", true)
            const dialog = waitWhere(d => d.objectName === "appearanceSettings" && d.preferences !== undefined, "appearance")
            verify(dialog !== null)
            click(waitFor("applyButton"))
            tryCompare(preferences, "appearanceOpen", false)
            compare(preferences.preferencesError, false)
            compareSettingsRows(before)
        } else {
            session.app.navigation.openPage(Pages.Settings)
            const button = waitFor("saveSettingsButton")
            const before = storedSettings()
            if (!data.odd) {
                compare(findIn(win.contentItem, "duplicatePolicyBox").currentIndex, 2)
                verify(findIn(win.contentItem, "retentionBox").currentValue !== "")
            }
            click(button)
            tryCompare(session.app.status, "statusMessage", "Preferences saved")
            compareSettingsRows(before)
        }
    }

    // ---- A choice made in one box is stored in that box's field alone.

    // A stored row's values, found by its id.
    function storedValuesOf(table, id) {
        const line = session.storedRows([table]).split("\n").find(l => l.indexOf("1:" + id + "|") === 0)
        verify(line !== undefined, "no stored row " + id + " in " + table)
        return line.split("|")
    }

    // What changed in a stored row, its times aside, as "old -> new".
    function changedValues(before, after) {
        const changed = []
        for (let i = 0; i < after.length; ++i)
            if (before[i] !== after[i] && !/^'\d{4}-\d\d-\d\d \d\d:\d\d:\d\d'$/.test(after[i]))
                changed.push(before[i] + " -> " + after[i])
        return changed
    }

    function test_a_box_choice_is_stored_in_its_own_field_data() {
        return [
            { tag: "server environment", editor: "server", box: "environmentBox", from: "Staging", to: "Development" },
            { tag: "server status", editor: "server", box: "statusBox", from: "Maintenance", to: "Active" },
            { tag: "bookmark environment", editor: "site", box: "environmentBox", from: "Staging", to: "Development" },
            { tag: "bookmark status", editor: "site", box: "statusBox", from: "Maintenance", to: "Active" },
            { tag: "work type", editor: "work", box: "kindField", from: "migration", to: "change" },
            { tag: "work status", editor: "work", box: "statusField", from: "blocked", to: "inbox" }
        ]
    }

    function test_a_box_choice_is_stored_in_its_own_field(data) {
        let editor = null, table = "", id = 0, choices = []
        if (data.editor === "server") {
            startWindow(serverSeed)
            session.app.navigation.openPage(Pages.Servers)
            click(editButtonOf("db-2"))
            editor = waitForSlot("serverEditorSlot")
            tryCompare(session.app.servers, "editingServerId", 11)
            table = "server_records"
            id = 11
        } else if (data.editor === "site") {
            startWindow(siteSeed)
            openWholePage(Pages.Sites)
            const row = waitWhere(r => r.rowId === 21 && r.url !== undefined && r.cells !== undefined, "site row")
            click(waitFor("editButton", b => isWithin(b, row)))
            editor = waitForSlot("siteEditorSlot")
            tryCompare(session.app.sites, "siteEnvironment", "Staging")
            table = "sites"
            id = 21
        } else {
            startWindow(workSeed)
            openWholePage(Pages.Work)
            session.app.work.workTableView = false
            editor = waitForSlot("inboxViewSlot")
            click(waitWhere(r => r.rowId === 51 && r.dueState !== undefined, "work row"))
            tryCompare(session.app.work, "selectedWorkId", 51)
            table = "work_items"
            id = 51
        }
        if (data.editor === "work")
            choices = data.box === "kindField" ? session.app.work.workKindWords : session.app.work.workStatusWords
        else
            choices = data.box === "environmentBox" ? session.app.preferences.environmentChoices
                                                    : session.app.preferences.statusChoices
        const index = choices.indexOf(data.to)
        verify(index >= 0, data.to + " is no choice")
        const before = storedValuesOf(table, id)
        verify(before.indexOf("'" + data.from + "'") >= 0)
        findIn(editor, data.box).choose(index)
        click(findIn(editor, "saveButton"))
        tryVerify(() => changedValues(before, storedValuesOf(table, id)).length > 0, 5000, "nothing stored")
        compare(session.app.status.statusIsError, false, session.app.status.statusMessage)
        compare(changedValues(before, storedValuesOf(table, id)), ["'" + data.from + "' -> '" + data.to + "'"])
    }
}
