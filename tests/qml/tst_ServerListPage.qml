import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1240
    height: 800

    TestCase {
        id: testCase
        name: "ServerListPage"
        when: windowShown

        Component {
            id: interfaceComponent
            RecordingWindowInterface {}
        }

        property var api: null
        property var page: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            page = createPage()
        }

        function cleanup() {
            if (page)
                page.destroy()
            api.destroy()
            page = null
            api = null
            Theme.fontSizeStep = 2
        }

        // The page as the window places it: 1240 x 800 window, page area 1032 x 696.
        function createPage() {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/ServerListPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const item = component.createObject(root, { app: api, x: 0, y: 0, width: 1032, height: 696 })
            verify(item !== null)
            return item
        }

        function find(name, from) {
            const item = findChild(from === undefined ? page : from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function server(id, name, tags) {
            return { id: id, name: name, ipAddress: "10.0.0." + id, ports: "22", environment: "Production",
                     status: "Active", purpose: "purpose " + id, tags: tags }
        }

        function test_title_and_toolbar_texts_follow_the_list_state() {
            const title = find("title")
            const tagButton = find("tagFilterButton")
            const toggle = find("hiddenToggleButton")
            compare(title.text, "Servers")
            compare(title.textFormat, Text.PlainText)
            compare(tagButton.text, "Filter tags")
            compare(toggle.text, "Hidden (0)")

            api.servers.serverTagFilter = " <b>db</b>"
            compare(title.text, "Servers tagged  <b>db</b>")
            compare(title.Accessible.name, title.text)
            compare(tagButton.text, " <b>db</b>")
            api.servers.hiddenServerCount = 4
            compare(toggle.text, "Hidden (4)")
            api.servers.showHiddenServers = true
            compare(title.text, "Hidden servers")
            compare(toggle.text, "Back to active")
            compare(toggle.Accessible.name, "Back to active")

            compare(title.font.pixelSize, 28)
            api.preferences.fontSizeStep = 3
            compare(title.font.pixelSize, 30)
            api.preferences.fontSizeStep = 1
            compare(title.font.pixelSize, 25)
        }

        function test_editor_narrows_the_page_by_its_width() {
            const toggle = find("hiddenToggleButton")
            const card = find("tableCard")
            const search = find("searchField")
            compare(card.width, 1032)
            compare(toggle.x, 900)
            api.servers.serverEditorOpen = true
            compare(card.width, 588)
            compare(search.width, 588)
            compare(toggle.x, 456)
            compare(find("newServerButton").x, 0)
            compare(find("tagFilterButton").x, 134)
            compare(card.y, 162)
            compare(card.height, 534)
            compare(find("tableScrollArea").height, 497)
        }

        function test_toolbar_captions_show_whole_beside_the_editor_data() {
            // The page areas of a 1000 x 640 and a 1240 x 800 window.
            return [
                { tag: "1000 x 640", w: 792, h: 536, step: 2 },
                { tag: "1000 x 640, largest text", w: 792, h: 536, step: 3 },
                { tag: "1240 x 800", w: 1032, h: 696, step: 2 },
                { tag: "1240 x 800, largest text", w: 1032, h: 696, step: 3 },
            ]
        }

        // With the editor open, "Auto-fit on open" shows whole, clear of the
        // buttons and the search field, and the table's sideways bar lies
        // under its last row, not over it.
        function test_toolbar_captions_show_whole_beside_the_editor(data) {
            Theme.fontSizeStep = data.step
            page.width = data.w
            page.height = data.h
            api.servers.serverEditorOpen = true
            api.servers.serverColumnWidths = [400, 400, 0, 400, 400, 400, 400]
            api.servers.serverColumnsWidth = 2400
            api.servers.serverTableWidth = 2588
            const many = []
            for (let i = 1; i <= 40; ++i)
                many.push(server(i, "host-" + i, ""))
            api.setServerRowsForTest(many)
            // The toolbar's row lays itself out before the frame.
            waitForRendering(page)
            const inPage = item => { const p = item.mapToItem(page, 0, 0); return { l: p.x, t: p.y, r: p.x + item.width, b: p.y + item.height } }
            const apart = (a, b) => a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t
            const box = find("autoFitCheckBox")
            verify(!find("label", box).truncated, "the check box's caption is cut at " + box.width + " px")
            const at = inPage(box)
            verify(at.l >= 0 && at.r <= find("page").width, "the check box leaves the page")
            for (const name of ["importButton", "fitColumnsButton", "searchField", "tableCard", "newServerButton", "tagFilterButton"])
                verify(apart(at, inPage(find(name))), "the check box runs into " + name)
            for (const name of ["importButton", "fitColumnsButton"])
                verify(!find("caption", find(name)).truncated, name + " is cut")
            verify(inPage(find("searchField")).b <= inPage(find("tableCard")).t)

            const rows = find("rows")
            const bar = find("horizontalBar")
            verify(bar.visible)
            rows.contentY = rows.contentHeight - rows.height
            verify(rows.y + rows.height <= bar.y, "the rows run under the bar: " + (rows.y + rows.height) + " > " + bar.y)
            const last = rows.itemAtIndex(39)
            verify(last !== null)
            verify(last.mapToItem(bar.parent, 0, 0).y + last.height <= bar.y, "the bar lies over the last row")
        }

        function test_empty_state_tells_why_the_list_is_empty() {
            const cases = [
                { name: "new workspace", hidden: false, any: false,
                  text: "No servers yet. Choose New server or import an Excel/CSV table." },
                { name: "filtered", hidden: false, any: true, text: "No servers match the current filters." },
                { name: "hidden view", hidden: true, any: true, text: "No hidden servers." },
            ]
            for (const c of cases) {
                api.servers.showHiddenServers = c.hidden
                api.servers.serverListHasRows = c.any
                compare(find("emptyStateText").text, c.text, c.name)
            }
            const note = find("emptyState")
            compare(note.x, 40)
            compare(note.y, 130)
            compare(note.width, 952)

            api.setServerRowsForTest([server(1, "web-01", "")])
            compare(note.active, false)
            api.setServerRowsForTest([])
            compare(note.active, true)
        }

        function test_new_server_opens_an_empty_editor() {
            api.preferences.environmentChoices = ["Staging", "Production"]
            api.preferences.statusChoices = ["Planned"]
            api.servers.editingServerId = 7
            api.servers.serverName = "old"
            api.setStatusMessageForTest("Server saved")
            mouseClick(find("newServerButton"))
            compare(api.calls, ["new-server"])
            compare(api.servers.editingServerId, 0)
            compare(api.servers.serverName, "")
            compare(api.servers.serverEnvironment, "Staging")
            compare(api.servers.serverStatus, "Planned")
            compare(api.status.statusMessage, "")
            verify(api.servers.serverEditorOpen)
        }

        function test_toolbar_actions_raise_their_callbacks() {
            api.servers.serverTableScroll = -50
            mouseClick(find("hiddenToggleButton"))
            mouseClick(find("importButton"))
            mouseClick(find("fitColumnsButton"))
            compare(api.calls, ["set-show-hidden-servers true", "open-server-import", "fit-server-columns"])
            compare(api.servers.serverTableScroll, 0)

            // From the hidden view the same button goes back to the active list.
            api.clearCalls()
            api.servers.showHiddenServers = true
            mouseClick(find("hiddenToggleButton"))
            compare(api.calls, ["set-show-hidden-servers false"])

            // Unticking saves only; ticking saves, fits and scrolls back.
            api.clearCalls()
            api.servers.serverTableScroll = -50
            api.preferences.fitColumnsOnOpen = true
            const box = find("autoFitCheckBox")
            verify(box.checked)
            mouseClick(box)
            compare(api.preferences.fitColumnsOnOpen, false)
            compare(api.calls, ["set-fit-columns-on-open false false"])
            compare(api.servers.serverTableScroll, -50)
            mouseClick(box)
            compare(api.preferences.fitColumnsOnOpen, true)
            compare(api.calls, ["set-fit-columns-on-open false false", "set-fit-columns-on-open true false", "fit-server-columns"])
            compare(api.servers.serverTableScroll, 0)

            // A change from elsewhere shows at once.
            api.preferences.fitColumnsOnOpen = false
            compare(box.checked, false)
        }

        function test_search_sends_the_whole_text_on_every_edit() {
            const field = find("searchField")
            field.takeFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Backspace)
            compare(api.calls, ['search-servers "a"', 'search-servers "ab"', 'search-servers "ab "', 'search-servers "ab"'])
        }

        // A screen reader finds the field by name and setting its value searches as typing does.
        function test_search_field_is_named_and_settable_through_accessibility() {
            const field = find("searchField").field
            compare(field.Accessible.name, "Search servers")
            compare(field.Accessible.description, "Search every field")
            AccessibilityProbe.setTextContents(field, "db 10.0")
            compare(api.calls, ['search-servers "db 10.0"'])
        }

        function test_header_requests_reach_the_window() {
            api.servers.serverSort = 6
            const environment = find("header3")
            compare(environment.Accessible.name, "ENVIRONMENT, sorted ascending")
            mouseClick(environment, 30, 17)
            mouseClick(find("header0"), 30, 17)
            mouseClick(find("actionsHeader"), 30, 17)
            mouseClick(find("copyColumn", environment))
            compare(api.calls, ["sort-servers 7", "sort-servers 0", "copy-table-cells 5 -1 2"])
        }

        function test_rows_raise_edit_hide_restore_and_copies() {
            api.servers.serverColumnWidths = [100, 100, 0, 100, 100, 100, 100]
            api.servers.serverColumnsWidth = 600
            api.setServerRowsForTest([server(4, "web-01", "web, edge"), server(9, "db-01", "")])
            const body = find("rows")
            tryCompare(body, "count", 2)
            const second = body.itemAtIndex(1)
            compare(second.name, "db-01")

            mouseClick(find("editButton", second))
            compare(api.calls, ["load-server-context 9"])
            verify(api.servers.serverEditorOpen)
            compare(api.servers.editingServerId, 9)
            compare(api.servers.serverName, "db-01")
            compare(api.servers.serverIpAddress, "10.0.0.9")
            compare(api.servers.serverTags, "")

            // The editor narrows the table; back to the full width for the actions.
            api.servers.serverEditorOpen = false
            api.clearCalls()
            mouseClick(find("hideButton", second))
            compare(api.servers.hideServerId, 9)
            compare(api.calls, [])
            mouseClick(find("copyRowButton", second))
            mouseClick(find("cell1", second))
            find("cell4", second).forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(api.calls, ["copy-table-cells 5 9 -1", 'copy-text "10.0.0.9" "IP address"',
                                'edit-server-cell 9 4 "Active"', 'copy-text "Active" "Status"'])
        }

        // A new order hands the row items other servers, rows go and come:
        // every cell shows its own server, and no cell of a row that went
        // keeps the focus.
        function test_kept_rows_show_the_servers_they_are_given() {
            api.servers.serverCustomColumnCount = 1
            api.servers.serverColumnTitles = ["Rack"]
            const withRack = (s, rack) => Object.assign(s, { customValues: [rack] })
            api.setServerRowsForTest([withRack(server(1, "web-01", "web"), "r1"),
                                      withRack(server(2, "db-01", ""), "r2"),
                                      withRack(server(3, "mail-01", ""), "r3")])
            const body = find("rows")
            tryCompare(body, "count", 3)
            const shows = (names, racks) => {
                body.forceLayout()
                for (let i = 0; i < names.length; ++i) {
                    const row = body.itemAtIndex(i)
                    compare(find("cell0", row).text, names[i])
                    compare(find("cell0", row).Accessible.name, "Name: " + names[i])
                    compare(find("cell7", row).text, racks[i])
                    compare(find("cell7", row).Accessible.name, "Rack: " + (racks[i] === "" ? "empty" : racks[i]))
                }
            }
            api.setServerRowsForTest([withRack(server(3, "mail-01", ""), "r3"),
                                      withRack(server(2, "db-01", ""), "r2"),
                                      withRack(server(1, "web-01", "web"), "r1")], true)
            shows(["mail-01", "db-01", "web-01"], ["r3", "r2", "r1"])

            find("cell0", body.itemAtIndex(1)).forceActiveFocus()
            api.setServerRowsForTest([withRack(server(3, "mail-01", ""), "r3"),
                                      withRack(server(8, "dns-01", ""), ""),
                                      withRack(server(9, "<b>x</b>", ""), "r9")], true)
            shows(["mail-01", "dns-01", "<b>x</b>"], ["r3", "", "r9"])
            for (let i = 0; i < 3; ++i)
                verify(!find("cell0", body.itemAtIndex(i)).activeFocus)
            verify(body.activeFocus)
        }

        // A scroll hands the rows that went out of sight to the servers that
        // come in: each shows and reads out its new server.
        function test_reused_rows_show_the_servers_they_come_back_with() {
            const many = []
            for (let id = 1; id <= 40; ++id)
                many.push(server(id, "host-" + id, ""))
            api.setServerRowsForTest(many)
            const body = find("rows")
            tryCompare(body, "count", many.length)
            for (const y of [600, 1200, 0]) {
                body.contentY = y
                body.forceLayout()
                let checked = 0
                for (let i = 0; i < body.count; ++i) {
                    const row = body.itemAtIndex(i)
                    if (row === null || !row.visible)
                        continue
                    compare(find("cell0", row).text, "host-" + (i + 1), "at " + y)
                    compare(find("cell5", row).Accessible.name, "Purpose: purpose " + (i + 1), "at " + y)
                    ++checked
                }
                verify(checked > 5, checked + " rows at " + y)
            }
        }

        // A row the list no longer shows, whether the server went, the list
        // was replaced or the view scrolled past it, is read out by nothing.
        function test_rows_out_of_the_list_are_read_out_by_nothing() {
            const many = []
            for (let id = 1; id <= 40; ++id)
                many.push(server(id, "host-" + id, ""))
            const body = find("rows")
            // The names a screen reader finds in the rows made for the list.
            const readable = () => {
                body.forceLayout()
                const names = []
                const walk = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (child.objectName === "cell0" && !AccessibilityProbe.states(child).invisible)
                            names.push(child.text)
                        walk(child)
                    }
                }
                walk(body.contentItem)
                return names.sort()
            }
            const shown = () => {
                const names = []
                for (let i = 0; i < body.count; ++i) {
                    const row = body.itemAtIndex(i)
                    if (row !== null && row.y + row.height > body.contentY && row.y < body.contentY + body.height)
                        names.push(find("cell0", row).text)
                }
                return names.sort()
            }
            const cases = [
                { what: "servers gone by id", rows: [many[4], many[6]], byId: true, scroll: 0 },
                { what: "the list replaced", rows: [many[9]], byId: false, scroll: 0 },
                { what: "scrolled past", rows: many, byId: true, scroll: 600 },
            ]
            for (const c of cases) {
                api.setServerRowsForTest(many)
                tryCompare(body, "count", many.length)
                body.contentY = 0
                compare(readable(), shown(), c.what + ": before")
                verify(readable().length > 5, c.what + ": " + readable().length + " rows made")
                api.setServerRowsForTest(c.rows, c.byId)
                tryCompare(body, "count", c.rows.length)
                body.contentY = c.scroll
                compare(readable(), shown(), c.what)
            }
        }

        function test_hidden_view_offers_restore_only() {
            api.setServerRowsForTest([server(4, "web-01", "")])
            const body = find("rows")
            tryCompare(body, "count", 1)
            const row = body.itemAtIndex(0)
            verify(findChild(row, "editButton") !== null)
            api.servers.showHiddenServers = true
            tryVerify(() => findChild(row, "editButton") === null && findChild(row, "hideButton") === null)
            mouseClick(find("restoreButton", row))
            compare(api.calls, ["restore-server 4"])
        }

        function test_header_and_rows_scroll_sideways_together_and_the_offset_outlives_the_page() {
            // A table that fits shows no bars.
            compare(find("horizontalBar").visible, false)
            compare(find("verticalBar").visible, false)
            api.servers.serverColumnWidths = [400, 400, 0, 400, 400, 400, 400]
            api.servers.serverColumnsWidth = 2400
            api.servers.serverTableWidth = 2588
            api.setServerRowsForTest([server(4, "web-01", "")])
            const body = find("rows")
            const header = find("header")
            compare(find("horizontalBar").visible, true)
            body.contentX = 300
            compare(api.servers.serverTableScroll, -300)
            compare(header.x, -300)
            body.contentY = 0

            page.destroy()
            page = createPage()
            compare(find("rows").contentX, 300)
            compare(find("header").x, -300)
            compare(find("rows").contentY, 0)

            api.servers.serverTableScroll = 0
            compare(find("rows").contentX, 0)
            // An offset beyond the table is brought back within it.
            api.servers.serverTableScroll = -100000
            compare(find("rows").contentX, 2588 - 1030)
            compare(api.servers.serverTableScroll, -(2588 - 1030))
        }

        // The keyboard brings what it focuses into view: a cell or a header
        // past the view's edge scrolls the table sideways, rows and header
        // together, as little as shows it.
        function test_focus_scrolls_the_table_to_what_it_reaches() {
            api.servers.serverColumnWidths = [400, 400, 0, 400, 400, 400, 400]
            api.servers.serverColumnsWidth = 2400
            api.servers.serverTableWidth = 2588
            api.setServerRowsForTest([server(4, "web-01", "")])
            const rows = find("rows")
            find("cell0").forceActiveFocus()
            compare(rows.contentX, 0)
            const steps = [
                { key: Qt.Key_Tab, focused: "cell1", scroll: 0 },
                { key: Qt.Key_Tab, focused: "cell3", scroll: 1200 - 1030 },
                { key: Qt.Key_Tab, focused: "cell4", scroll: 1600 - 1030 },
                { key: Qt.Key_Tab, focused: "cell5", scroll: 2000 - 1030 },
                { key: Qt.Key_Tab, focused: "cell6", scroll: 2400 - 1030 },
                { key: Qt.Key_Backtab, focused: "cell5", scroll: 2400 - 1030 },
                { key: Qt.Key_Backtab, focused: "cell4", scroll: 1200 },
                { key: Qt.Key_Backtab, focused: "cell3", scroll: 800 },
            ]
            for (const s of steps) {
                keyClick(s.key)
                compare(root.Window.activeFocusItem.objectName, s.focused)
                compare(rows.contentX, s.scroll, s.focused)
                compare(api.servers.serverTableScroll, -s.scroll, s.focused)
                compare(find("header").x, -s.scroll, s.focused)
            }

            find("focusScope", find("header6")).forceActiveFocus()
            compare(rows.contentX, 2400 - 1030)
            find("focusScope", find("header0")).forceActiveFocus()
            compare(rows.contentX, 0)
        }

        // In the real window: the page while page 0 is shown, narrowed by the
        // editor, the hide confirmation over it while a server awaits hiding.
        function test_hosted_by_the_window() {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const win = component.createObject(null, { app: api, width: 1240, height: 800 })
            win.show()
            api.navigation.currentPage = 0
            const slot = findChild(win.contentItem, "ServerListPageSlot")
            tryVerify(() => slot.item !== null)
            compare(findChild(slot.item, "title").text, "Servers")
            compare(findChild(slot.item, "tableCard").width, 1032)
            api.servers.serverEditorOpen = true
            compare(findChild(slot.item, "tableCard").width, 588)
            api.preferences.tableDensity = 0
            compare(slot.item.rowHeight, 37)

            api.servers.hideServerId = 4
            const dialog = findChild(win.contentItem, "hideServerDialogSlot")
            tryVerify(() => dialog.item !== null)
            mouseClick(findChild(dialog.item, "hideButton"))
            compare(api.calls, ["hide-server 4"])
            tryVerify(() => dialog.item === null)

            api.navigation.currentPage = 1
            tryVerify(() => slot.item === null)
            win.close()
            win.destroy()
        }
    }
}
