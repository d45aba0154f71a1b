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
        name: "AssetsPage"
        when: windowShown

        Component {
            id: interfaceComponent
            TestWindowInterface {}
        }
        Component {
            id: overviewComponent
            OverviewTestWindow {}
        }
        Component {
            id: shellComponent
            WindowShell {}
        }

        property var api: null
        property var shell: null
        property var page: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            shell = shellComponent.createObject(root, { app: api })
            api.navigation.currentPage = 8
        }

        function cleanup() {
            for (const o of [page, shell, api])
                if (o)
                    o.destroy()
            page = shell = api = null
        }

        // The page as the window places it: 1240 x 800 window, page area 1032 x 696.
        function create(path, props) {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/" + path)
            compare(component.status, Component.Ready, component.errorString())
            const withWindow = path !== "workspace/DateRemindersLine.qml"
            const item = component.createObject(root, Object.assign(withWindow ? { app: api, shell: shell } : {}, props))
            verify(item !== null)
            return item
        }

        function find(name, from) {
            const item = findChild(from === undefined ? page : from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function shown(name) {
            const item = findChild(page, name)
            return item !== null && item.visible
        }

        function test_each_view_has_its_title_and_parts_data() {
            return [
                { tag: "overview", view: 8, title: "Your IT, at a glance", header: true, filter: false, overview: true },
                { tag: "assets", view: 9, title: "Assets", header: true, filter: true, overview: false },
                { tag: "reminders", view: 13, title: "Reminders", header: false, filter: false, overview: true },
            ]
        }
        function test_each_view_has_its_title_and_parts(data) {
            api.navigation.currentPage = data.view
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            const title = find("pageTitle")
            compare(title.text, data.title)
            compare(title.textFormat, Text.PlainText)
            compare(shown("newAssetType"), data.header)
            compare(shown("addAsset"), data.header)
            compare(shown("filterBar"), data.filter)
            compare(shown("handoverGapsToggle"), data.filter)
            compare(find("assetsTableSlot").active, data.filter)
            compare(find("overviewSlot").active, data.overview)
            compare(shown("reminderStatusBar"), data.view === 13)
            if (data.overview)
                tryVerify(() => find("overviewSlot").item !== null)
            // Left for another page, it keeps its view until it is dropped:
            // it does not first remake itself as another one.
            api.navigation.currentPage = 2
            compare(title.text, data.title)
            compare(shown("filterBar"), data.filter)
            compare(find("assetsTableSlot").active, data.filter)
            compare(find("overviewSlot").active, data.overview)
            compare(shown("reminderStatusBar"), data.view === 13)
            if (data.overview)
                compare(find("overviewSlot").item.overview, data.view === 8)
        }

        function test_a_view_moved_to_is_made_in_steps_data() {
            return [
                { tag: "overview to assets", from: 8, to: 9, slot: "assetsTableSlot" },
                { tag: "reminders to assets", from: 13, to: 9, slot: "assetsTableSlot" },
                { tag: "assets to overview", from: 9, to: 8, slot: "overviewSlot" },
                { tag: "assets to reminders", from: 9, to: 13, slot: "overviewSlot" },
            ]
        }
        // The view the page is made with is made at once, as the page is; the
        // one moved to later is made over frames after the turn that dropped
        // the other, and shows once whole.
        function test_a_view_moved_to_is_made_in_steps(data) {
            api.navigation.currentPage = data.from
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            const left = data.slot === "assetsTableSlot" ? find("overviewSlot") : find("assetsTableSlot")
            verify(left.item !== null, "made with the page")
            verify(!left.making)
            api.navigation.currentPage = data.to
            const slot = find(data.slot)
            verify(slot.making, "made in the turn of the change")
            verify(!slot.visible)
            verify(!left.active)
            tryVerify(() => slot.item !== null && !slot.making && slot.visible)
        }

        // Left while its part is still being made, a view finishes it hidden
        // and drops it; the view gone back to shows whole, with no warning.
        function test_a_view_left_while_it_is_made() {
            api.navigation.currentPage = 8
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            const table = find("assetsTableSlot")
            const overview = find("overviewSlot")
            api.navigation.currentPage = 9
            verify(table.making)
            api.navigation.currentPage = 8
            verify(!table.visible)
            tryVerify(() => !table.making && !table.active && table.item === null)
            tryVerify(() => overview.item !== null && !overview.making && overview.visible)
        }

        function test_search_text_waits_for_one_debounced_refresh() {
            api.navigation.currentPage = 9
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            const search = find("assetSearch")
            search.field.forceActiveFocus()
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_B)
            compare(api.directory.directorySearchText, "db")
            verify(api.directory.directoryRefreshPending)
        }

        function test_import_server_collection_asks_for_a_collection_file() {
            api.navigation.discoveryOpen = true
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            tryVerify(() => findChild(page, "importServerCollection") !== null)
            mouseClick(find("importServerCollection"))
            verify(api.fileChooser.chooserOpen)
            verify(!api.fileChooser.saveMode)
            compare(api.fileChooser.nameFilters, ["PELVO host collection (*.json *.JSON)"])
            api.fileChooser.cancel()
            compare(api.status.statusMessage, "")
            verify(!api.collection.collectionReviewOpen)
            // With nothing in the workspace there is nothing to hand over.
            verify(!shown("exportHandover"))
        }

        function test_messages_are_plain_text() {
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            api.setStatusMessageForTest("<b>bold</b> is not available yet.")
            const line = find("statusLine")
            compare(line.textFormat, Text.PlainText)
            compare(line.text, "<b>bold</b> is not available yet.")
        }

        function test_date_line_count_turns_amber_while_reminders_are_open() {
            page = create("workspace/DateRemindersLine.qml", { width: 900, summary: "3 assets", openCount: 0 })
            const count = find("reminderCount")
            compare(count.text, "Date reminders: 0")
            verify(Qt.colorEqual(count.color, Theme.mainText))
            page.openCount = 2
            compare(count.text, "Date reminders: 2")
            verify(Qt.colorEqual(count.color, "#76501D"))
            compare(page.height, 84)
            // The count is never cut: the summary gives way.
            page.width = 300
            verify(find("summary").width + count.implicitWidth + 60 <= 300 + 0.5)
        }

        function test_details_panel_parts_follow_its_state() {
            page = create("workspace/AssetDetailsPanel.qml", { width: 530, height: 728 })
            verify(!shown("backButton"))
            // Errors go to the window's status line, not a line of the panel's own.
            compare(findChild(page, "panelError"), null)
            verify(!shown("runbookButton"))
            verify(!shown("purposeNotes"))
            verify(shown("noConnections"))
            const toggle = find("historyToggle")
            compare(toggle.text, "Show history")
            verify(!shown("history"))
            mouseClick(toggle)
            compare(toggle.text, "Hide history")
            verify(shown("history"))
            compare(find("title").textFormat, Text.PlainText)
        }
    
        // The page's filters follow the directory after the user changed
        // them: leaving the reminders resets their filter, "Review all
        // handover gaps" sets the gaps filter, and the controls show it.
        function test_filters_follow_the_directory_after_a_choice() {
            api.navigation.currentPage = 13
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            const reminders = find("reminderFilter")
            reminders.box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(reminders.currentValue, "Postponed")
            compare(api.directory.reminderFilter, 2)
            api.directory.reminderFilter = 0
            compare(reminders.currentValue, "Needs attention")

            api.navigation.currentPage = 9
            const kinds = find("assetKindFilter")
            kinds.box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(api.directory.directoryKindFilter, 1)
            api.directory.directoryKindFilter = 0
            compare(kinds.currentValue, "All types")

            const gaps = find("handoverGapsToggle")
            mouseClick(gaps)
            mouseClick(gaps)
            verify(!api.directory.handoverGapsOnly)
            api.directory.handoverGapsOnly = true
            verify(gaps.checked)
        }

        // The rows of what a business owns: with the panel only a view's
        // worth, the others frame after frame, until every row is there in
        // the model's order, each with its View button named for it.
        function test_details_panel_makes_many_rows_over_frames() {
            api.destroy()
            shell.destroy()
            api = overviewComponent.createObject(root)
            shell = shellComponent.createObject(root, { app: api })
            const key = api.addBusinessOwningDomainsForTest("Registry", 125)
            verify(key !== "")
            api.directory.selectAsset(key)
            compare(api.directory.assetDetailEntries.count, 125)
            const made = () => {
                const rows = []
                const walk = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (child.objectName === "connectionRow")
                            rows.push(child)
                        else
                            walk(child)
                    }
                }
                walk(page)
                return rows
            }
            page = create("workspace/AssetDetailsPanel.qml", { width: 530, height: 728 })
            const first = made().length
            verify(first > 0 && first < 40, "made with the panel: " + first)
            tryVerify(() => made().length === 125, 10000)
            // A row made shows its slot, which the column places at its next
            // polish: the places are read once it is done.
            const column = made()[0].parent.parent
            tryVerify(() => !isPolishScheduled(column), 5000)
            const rows = made().sort((a, b) => a.mapToItem(page, 0, 0).y - b.mapToItem(page, 0, 0).y)
            const titles = new Set()
            for (let i = 0; i < rows.length; ++i) {
                compare(rows[i].parent.index, i)
                compare(findChild(rows[i], "viewButton").accessibleLabel, "View " + rows[i].title)
                titles.add(rows[i].title)
            }
            for (let i = 1; i <= 125; ++i)
                verify(titles.has("owned-" + i + ".example"))
        }

        // "Purpose & notes" shows for any purpose that is not empty, blanks too.
        function test_details_panel_shows_a_purpose_of_blanks_data() {
            return [
                { tag: "text", purpose: "Billing API", shown: true },
                { tag: "blanks", purpose: "   ", shown: true },
                { tag: "empty", purpose: "", shown: false },
            ]
        }

        function test_details_panel_shows_a_purpose_of_blanks(data) {
            api.destroy()
            shell.destroy()
            api = overviewComponent.createObject(root)
            shell = shellComponent.createObject(root, { app: api })
            const key = api.addBusinessWithNotesForTest("Billing", data.purpose)
            verify(key !== "")
            api.directory.selectAsset(key)
            compare(api.directory.assetDetailPurpose, data.purpose)
            page = create("workspace/AssetDetailsPanel.qml", { width: 530, height: 728 })
            compare(shown("purposeNotes"), data.shown)
        }
    }
}
