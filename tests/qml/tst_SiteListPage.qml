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
        name: "SiteListPage"
        when: windowShown

        Component {
            id: interfaceComponent
            RecordingWindowInterface {}
        }

        property var api: null
        property var page: null
        property var hostWindow: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            page = createPage(1032, 696)
        }

        function cleanup() {
            // The window goes before the interface it shows, even after a failed check.
            if (hostWindow) {
                hostWindow.close()
                hostWindow.destroy()
            }
            hostWindow = null
            if (page)
                page.destroy()
            api.destroy()
            page = null
            api = null
        }

        // The page as the window places it: the page area is (W - 208) x (H - 104).
        function createPage(width, height) {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/sites/SiteListPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const item = component.createObject(root, { app: api, x: 0, y: 0, width: width, height: height })
            verify(item !== null)
            return item
        }

        function find(name, from) {
            const item = findChild(from === undefined ? page : from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function site(id, name, extra) {
            const s = { id: id, name: name, url: "https://" + name + ".example", environment: "Production",
                        status: "Active", purpose: "purpose " + id, tags: "" }
            return Object.assign(s, extra || {})
        }

        function rowsShown(count) {
            const body = find("rows")
            tryCompare(body, "count", count)
            return body
        }

        function test_title_and_toggle_follow_the_list_mode() {
            const title = find("title")
            const toggle = find("hiddenToggleButton")
            compare(title.text, "Web bookmarks")
            compare(title.textFormat, Text.PlainText)
            compare(toggle.text, "Hidden (0)")
            api.sites.hiddenSiteCount = 12
            compare(toggle.text, "Hidden (12)")
            api.sites.showHiddenSites = true
            compare(title.text, "Hidden bookmarks")
            compare(toggle.text, "Back to active")
            compare(toggle.Accessible.name, "Back to active")

            const sizes = [{ step: 1, px: 25 }, { step: 2, px: 28 }, { step: 3, px: 30 }]
            for (const c of sizes) {
                api.preferences.fontSizeStep = c.step
                compare(title.font.pixelSize, c.px, "step " + c.step)
            }
        }

        function test_geometry_by_window_size_and_editor() {
            const cases = [
                { name: "preferred, closed", w: 1240, h: 800, open: false, page: 1032, card: 534 },
                { name: "preferred, open", w: 1240, h: 800, open: true, page: 672, card: 534 },
                { name: "minimum, closed", w: 1000, h: 640, open: false, page: 792, card: 374 },
                { name: "minimum, open", w: 1000, h: 640, open: true, page: 432, card: 374 },
            ]
            for (const c of cases) {
                page.destroy()
                page = createPage(c.w - 208, c.h - 104)
                api.sites.siteEditorOpen = c.open
                const card = find("tableCard")
                compare(card.width, c.page, c.name)
                compare(card.y, 162, c.name)
                compare(card.height, c.card, c.name)
                compare(find("tableScrollArea").height, c.card - 37, c.name)
                compare(find("searchField").width, c.page, c.name)
                compare(find("searchField").y, 110, c.name)
                compare(find("actionRow").y, 62, c.name)
                compare(find("hiddenToggleButton").x, c.page - 132, c.name)
                compare(find("newSiteButton").x, c.page - 254, c.name)
                compare(find("newSiteButton").y, -4, c.name)
            }
        }

        function test_new_site_presets_the_editor_in_order() {
            const cases = [
                { environments: ["Staging", "Production"], statuses: ["Planned"], env: "Staging", status: "Planned" },
                { environments: [], statuses: [], env: "", status: "" },
            ]
            for (const c of cases) {
                api.preferences.environmentChoices = c.environments
                api.preferences.statusChoices = c.statuses
                api.sites.editingSiteId = 7
                api.sites.siteName = "old"
                api.sites.siteUrl = "https://old.example"
                api.sites.sitePurpose = "old"
                api.sites.siteTags = "old"
                api.setStatusMessageForTest("Site saved")
                api.sites.siteEditorOpen = false
                mouseClick(find("newSiteButton"))
                compare(api.sites.editingSiteId, 0)
                compare([api.sites.siteName, api.sites.siteUrl, api.sites.sitePurpose, api.sites.siteTags],
                        ["", "", "", ""])
                compare(api.sites.siteEnvironment, c.env)
                compare(api.sites.siteStatus, c.status)
                compare(api.status.statusMessage, "")
                verify(api.sites.siteEditorOpen)
            }
            compare(api.calls, ["new-site", "new-site"])
        }

        function test_toolbar_actions_raise_their_callbacks() {
            api.sites.siteTableScroll = -50
            mouseClick(find("hiddenToggleButton"))
            mouseClick(find("importButton"))
            mouseClick(find("fitColumnsButton"))
            compare(api.calls, ["set-show-hidden-sites true", "open-site-import", "fit-site-columns"])
            compare(api.sites.siteTableScroll, 0)

            // The box saves the bookmarks' own flag; the servers' goes along unchanged.
            api.clearCalls()
            api.preferences.fitColumnsOnOpen = true
            api.sites.siteTableScroll = -50
            const box = find("autoFitCheckBox")
            compare(box.checked, false)
            mouseClick(box)
            compare(api.preferences.siteFitColumnsOnOpen, true)
            compare(api.preferences.fitColumnsOnOpen, true)
            compare(api.calls, ["set-fit-columns-on-open true true", "fit-site-columns"])
            compare(api.sites.siteTableScroll, 0)
            api.clearCalls()
            api.preferences.fitColumnsOnOpen = false
            api.sites.siteTableScroll = -50
            mouseClick(box)
            compare(api.preferences.siteFitColumnsOnOpen, false)
            compare(api.calls, ["set-fit-columns-on-open false false"])
            compare(api.sites.siteTableScroll, -50)

            // A preference restored by the controller shows at once.
            api.preferences.siteFitColumnsOnOpen = true
            compare(box.checked, true)
        }

        function test_search_sends_every_edit_and_survives_the_page() {
            const field = find("searchField")
            compare(field.placeholderText, "\u2315  Search every field")
            field.takeFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(api.calls, ['search-sites "a"', 'search-sites "a "', 'search-sites "a"', 'search-sites ""'])
            keyClick(Qt.Key_B)
            compare(api.sites.siteSearchText, "b")

            page.destroy()
            page = createPage(1032, 696)
            compare(find("searchField").text, "b")
        }

        function test_header_asks_with_the_bookmark_numbers() {
            api.sites.siteColumnWidths = [150, 200, 120, 120, 150, 150]
            // The row lays its cells out on the next frame.
            tryCompare(find("header5"), "x", 740)
            const url = find("header1")
            compare(url.Accessible.name, "URL, not sorted")
            mouseClick(url, 30, 17)
            api.sites.siteSort = 2
            compare(url.Accessible.name, "URL, sorted ascending")
            mouseClick(url, 30, 17)
            mouseClick(find("actionsHeader"), 30, 17)
            mouseClick(find("copyColumn", find("header5")))
            const handle = find("resizeDrag", url)
            mouseDrag(handle, 2, 10, 40, 0)
            compare(api.calls.slice(0, 3), ["sort-sites 2", "sort-sites 3", "copy-table-cells 6 -1 5"])
            verify(api.calls.length > 3)
            verify(api.calls[api.calls.length - 1].startsWith("resize-site-column 1 "), api.calls.join("; "))
            compare(find("actionsHeader").x, 890)
            compare(find("filler").visible, false)
        }

        function test_rows_edit_hide_and_copy_by_id() {
            api.sites.siteColumnWidths = [100, 150, 100, 100, 100, 100]
            api.sites.siteTableWidth = 838
            api.setSiteRowsForTest([site(4, "docs"), site(9, "<b>wiki</b>", { tags: "a, b", purpose: "" })])
            const second = rowsShown(2).itemAtIndex(1)
            compare(find("cell0", second).Accessible.name, "Name: <b>wiki</b>")
            compare(find("cell0", second).textFormat, Text.PlainText)
            compare(find("cell4", second).Accessible.name, "Purpose: empty")
            compare(find("actions", second).x, 650)

            mouseClick(find("editButton", second))
            verify(api.sites.siteEditorOpen)
            compare(api.sites.editingSiteId, 9)
            compare([api.sites.siteName, api.sites.siteUrl, api.sites.siteEnvironment, api.sites.siteStatus,
                     api.sites.sitePurpose, api.sites.siteTags],
                    ["<b>wiki</b>", "https://<b>wiki</b>.example", "Production", "Active", "", "a, b"])
            compare(api.calls, ["edit-site 9"])
            api.clearCalls()

            api.sites.siteEditorOpen = false
            mouseClick(find("hideButton", second))
            compare(api.sites.hideSiteId, 9)
            compare(api.calls, [])
            mouseClick(find("copyRowButton", second))
            mouseClick(find("cell0", second))                 // no copy on click
            mouseClick(find("cell1", second))                 // the URL copies on click
            find("cell3", second).forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            mouseDoubleClickSequence(find("cell5", second))
            compare(api.calls, ["copy-table-cells 6 9 -1", 'copy-text "https://<b>wiki</b>.example" "URL"',
                                'edit-site-cell 9 3 "Active"', 'copy-text "Active" "Status"',
                                'edit-site-cell 9 5 "a, b"'])
        }

        function test_hidden_view_offers_restore_only() {
            api.sites.siteColumnWidths = [100, 100, 100, 100, 100, 100]
            api.setSiteRowsForTest([site(4, "docs")])
            const row = rowsShown(1).itemAtIndex(0)
            verify(findChild(row, "editButton") !== null)
            api.sites.showHiddenSites = true
            tryVerify(() => findChild(row, "editButton") === null && findChild(row, "hideButton") === null)
            mouseClick(find("restoreButton", row))
            compare(api.calls, ["restore-site 4"])
        }

        function test_empty_state_depends_only_on_the_mode() {
            const note = find("emptyState")
            compare(note.x, 40)
            compare(note.y, 94)
            compare(note.width, 952)
            compare(find("emptyStateText").text,
                    "No sites yet. Add one in the panel on the right, or import an Excel/CSV table.")
            api.sites.siteSearchText = "nothing matches"
            compare(find("emptyStateText").text,
                    "No sites yet. Add one in the panel on the right, or import an Excel/CSV table.")
            api.sites.showHiddenSites = true
            compare(find("emptyStateText").text, "No hidden sites.")
            api.setSiteRowsForTest([site(4, "docs")])
            compare(note.active, false)
            api.setSiteRowsForTest([])
            compare(note.active, true)
        }

        function test_header_and_rows_share_the_window_offset() {
            api.sites.siteColumnWidths = [400, 400, 400, 400, 400, 400]
            api.sites.siteTableWidth = 2588
            api.setSiteRowsForTest([site(4, "docs")])
            const body = rowsShown(1)
            body.contentX = 300
            compare(api.sites.siteTableScroll, -300)
            compare(find("header").x, -300)

            page.destroy()
            page = createPage(1032, 696)
            compare(find("rows").contentX, 300)
            compare(find("header").x, -300)
            api.sites.siteTableScroll = -100000
            compare(find("rows").contentX, 2588 - 1030)
            compare(api.sites.siteTableScroll, -(2588 - 1030))
        }

        // In the real window: the page on page 1, the editor beside it, and the
        // hide confirmation that holds the keyboard until it closes.
        function test_hosted_by_the_window() {
            page.destroy()
            page = null
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const win = component.createObject(null, { app: api, width: 1240, height: 800 })
            hostWindow = win
            win.show()
            api.navigation.currentPage = 1
            const slot = findChild(win.contentItem, "SiteListPageSlot")
            tryVerify(() => slot.item !== null)
            // Made over several frames and shown once whole: a frame drawn
            // from now on has placed its parts.
            win.update()
            verify(waitForRendering(win.contentItem), "no frame drawn")
            compare(findChild(slot.item, "title").text, "Web bookmarks")
            api.setSiteRowsForTest([site(4, "docs")])
            const row = findChild(slot.item, "rows")
            tryCompare(row, "count", 1)

            mouseClick(findChild(slot.item, "newSiteButton"))
            compare(api.calls, ["new-site"])
            api.clearCalls()
            const editorSlot = findChild(win.contentItem, "siteEditorSlot")
            tryVerify(() => editorSlot.item !== null)
            compare(editorSlot.x, 884)
            compare(editorSlot.y, 138)
            compare(findChild(slot.item, "tableCard").width, 672)

            // The dialog takes the keyboard from the row's Hide.
            api.sites.siteEditorOpen = false
            api.sites.siteColumnWidths = [100, 100, 100, 100, 100, 100]
            const hide = findChild(row.itemAtIndex(0), "hideButton")
            tryVerify(() => hide.width > 0)
            win.requestActivate()
            tryVerify(() => win.active)
            hide.takeFocus()
            tryVerify(() => hide.focused)
            mouseClick(hide)
            compare(api.sites.hideSiteId, 4)
            const dialog = findChild(win.contentItem, "hideSiteDialogSlot")
            tryVerify(() => dialog.item !== null && dialog.item.activeFocus)
            verify(!hide.focused)
            compare(findChild(dialog.item, "title").text, "Hide this site?")
            compare(findChild(dialog.item, "message").text,
                    "Move this site out of your active list. You can restore it from Hidden sites at any time.")
            // "Hide" reads the id at the moment of the click.
            api.sites.hideSiteId = 5
            mouseClick(findChild(dialog.item, "hideButton"))
            compare(api.calls, ["hide-site 5"])
            tryVerify(() => dialog.item === null)

            api.hideSucceeds = false
            api.sites.hideSiteId = 4
            tryVerify(() => dialog.item !== null)
            mouseClick(findChild(dialog.item, "hideButton"))
            compare(api.sites.hideSiteId, 4)
            verify(dialog.item !== null)
            mouseClick(findChild(dialog.item, "cancelButton"))
            compare(api.sites.hideSiteId, 0)
            compare(api.calls, ["hide-site 5", "hide-site 4"])

            api.navigation.currentPage = 0
            tryVerify(() => slot.item === null && editorSlot.item === null)
        }
    }
}
