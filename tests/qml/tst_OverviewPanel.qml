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
        name: "OverviewPanel"
        when: windowShown

        Component {
            id: interfaceComponent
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
            Theme.fontSizeStep = 2
            for (const o of [page, shell, api])
                if (o)
                    o.destroy()
            page = shell = api = null
        }

        // The workspace page as the window places it (page area 1032 x 696).
        function createPage() {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/workspace/AssetsPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            page = component.createObject(root, { app: api, shell: shell, width: 1032, height: 696 })
            verify(page !== null)
        }

        function part(name) {
            return findChild(page, name)
        }
        function present(name) {
            const item = part(name)
            return item !== null && item.visible
        }
        function yOf(name) {
            return part(name).mapToItem(page, 0, 0).y
        }
        // Every item under `item` with that object name.
        function named(item, name) {
            let out = item.objectName === name ? [item] : []
            const children = item.children ?? []
            for (let i = 0; i < children.length; ++i)
                out = out.concat(named(children[i], name))
            return out
        }
        function addAsset() {
            verify(api.addServerForTest("web-01", "10.0.0.5"))
            verify(api.directory.workspaceHasAssets)
        }

        function test_parts_follow_page_sample_discovery_and_assets() {
            const cases = [
                // page, sample, discovery, assets: port check bar, banner, quick, start, handover
                { page: 8, sample: false, discovery: false, assets: false, ports: false, banner: false, quick: true, start: true, handover: false },
                { page: 8, sample: false, discovery: true, assets: false, ports: true, banner: false, quick: true, start: true, handover: false },
                { page: 8, sample: true, discovery: true, assets: false, ports: false, banner: true, quick: true, start: true, handover: false },
                { page: 8, sample: false, discovery: true, assets: true, ports: true, banner: false, quick: true, start: true, handover: true },
                { page: 8, sample: true, discovery: false, assets: true, ports: false, banner: true, quick: true, start: true, handover: true },
                { page: 13, sample: false, discovery: true, assets: true, ports: false, banner: false, quick: false, start: false, handover: false },
            ]
            createPage()
            for (const c of cases) {
                if (c.assets && !api.directory.workspaceHasAssets)
                    addAsset()
                compare(api.directory.workspaceHasAssets, c.assets, "fixture runs in order")
                api.navigation.currentPage = c.page
                api.navigation.sampleMode = c.sample
                api.navigation.discoveryOpen = c.discovery
                const tag = JSON.stringify(c)
                compare(present("portCheckActions"), c.ports, tag)
                compare(present("sampleBanner"), c.banner, tag)
                compare(present("quickActions"), c.quick, tag)
                compare(present("startActions"), c.start, tag)
                compare(present("handoverPanel"), c.handover, tag)
            }
        }

        function test_parts_stack_in_slot_order_twelve_apart() {
            addAsset()
            api.navigation.discoveryOpen = true
            createPage()
            const order = ["dateRemindersLine", "portCheckActions", "quickActions", "startActions",
                           "discoveryStartForm", "noReminders", "handoverPanel"]
            tryVerify(() => order.every(n => present(n)))
            for (let i = 1; i < order.length; ++i) {
                const above = part(order[i - 1])
                compare(yOf(order[i]), yOf(order[i - 1]) + above.height + 12, order[i])
            }
            verify(part("handoverPanel").height >= part("handoverPanel").implicitHeight)
            // The sample banner goes between the date line and the quick actions.
            api.navigation.sampleMode = true
            tryVerify(() => present("sampleBanner"))
            verify(!present("portCheckActions"))
            compare(yOf("sampleBanner"), yOf("dateRemindersLine") + 84 + 12)
            compare(yOf("quickActions"), yOf("sampleBanner") + part("sampleBanner").height + 12)
        }

        function test_discover_button_flips_discovery_outside_the_sample() {
            createPage()
            compare(part("discoverButton").text, "Discover from URL")
            mouseClick(part("discoverButton"))
            verify(api.navigation.discoveryOpen)
            compare(part("discoverButton").text, "Hide discovery")
            tryVerify(() => present("portCheckActions"))
            mouseClick(part("discoverButton"))
            verify(!api.navigation.discoveryOpen)
            compare(part("discoverButton").text, "Discover from URL")
            tryVerify(() => !present("portCheckActions"))
            compare(api.calls, [])
            compare(api.status.statusMessage, "")
        }

        function test_discover_in_the_sample_returns_home_and_keeps_discovery_open() {
            api.navigation.sampleMode = true
            api.navigation.discoveryOpen = true
            createPage()
            compare(part("discoverButton").text, "Discover from URL")
            verify(!present("portCheckActions"))
            mouseClick(part("discoverButton"))
            compare(api.calls, ["return-to-workspace", "open-page 8"])
            verify(!api.navigation.sampleMode)
            verify(api.navigation.discoveryOpen)
            tryVerify(() => present("portCheckActions"))
            compare(part("discoverButton").text, "Hide discovery")
        }

        function test_check_server_ports_opens_the_dialog_once() {
            api.navigation.discoveryOpen = true
            createPage()
            tryVerify(() => present("checkServerPorts"))
            compare(part("checkServerPorts").text, "Check server ports")
            mouseClick(part("checkServerPorts"))
            verify(api.portCheck.portCheckOpen)
            // A second click while it is shown changes nothing.
            mouseClick(part("checkServerPorts"))
            verify(api.portCheck.portCheckOpen)
            compare(part("importServerCollection").text, "Import server collection")
        }

        function test_handover_panel_views_one_asset_and_reviews_all_gaps() {
            addAsset()
            createPage()
            tryVerify(() => present("handoverPanel"))
            const gaps = api.directory.handoverGapCount
            verify(gaps > 0)
            compare(findChild(part("handoverPanel"), "gapSummary").text.split(" ")[0], String(gaps))
            mouseClick(findChild(part("handoverPanel"), "examplesButton"))
            const row = findChild(part("handoverPanel"), "gapRow")
            verify(row !== null)
            tryVerify(() => row.width > 0 && row.height >= 68)
            mouseClick(findChild(row, "viewButton"))
            verify(api.directory.assetDetailsOpen)
            compare(api.directory.selectedAssetKey, row.key)

            api.directory.directorySearchText = "nothing matches"
            api.directory.directoryKindFilter = 3
            mouseClick(findChild(part("handoverPanel"), "reviewAllButton"))
            compare(api.directory.directorySearchText, "")
            compare(api.directory.directoryKindFilter, 0)
            verify(api.directory.handoverGapsOnly)
            compare(api.calls, ["open-page 9"])
            compare(api.navigation.currentPage, 9)
            compare(api.directory.directoryRowKeys.length, gaps)
        }

        function test_examples_stay_open_while_the_page_lives() {
            addAsset()
            createPage()
            tryVerify(() => present("handoverPanel"))
            mouseClick(findChild(part("handoverPanel"), "examplesButton"))
            verify(page.showHandoverExamples)
            api.navigation.currentPage = 9
            tryVerify(() => !present("handoverPanel"))
            api.navigation.currentPage = 8
            tryVerify(() => present("handoverPanel"))
            verify(part("handoverPanel").showExamples)
            compare(findChild(part("handoverPanel"), "examplesButton").text, "Hide examples")
        }

        function test_checklist_shows_without_assets_or_by_the_toggle() {
            createPage()
            tryVerify(() => present("gettingStartedChecklist"))
            verify(part("guideToggle") === null || !part("guideToggle").visible, "no toggle without assets")
            const title = findChild(part("gettingStartedChecklist"), "checklistTitle")
            compare(title.text, "Make your first useful connection")
            api.navigation.sampleMode = true
            compare(title.text, "Sample workspace - explore without changing your data")
            api.navigation.sampleMode = false
            compare(part("gettingStartedChecklist").height, 195)
            compare(yOf("noReminders"), yOf("gettingStartedChecklist") + 195 + 12)

            addAsset()
            tryVerify(() => !present("gettingStartedChecklist"))
            let toggle = null
            tryVerify(() => (toggle = part("guideToggle")) !== null && toggle.visible && toggle.Window.window !== null)
            compare(toggle.text, "Getting started")
            mouseClick(toggle)
            tryVerify(() => present("gettingStartedChecklist"))
            // The stack was rebuilt with the new part: find the toggle again.
            tryVerify(() => (toggle = part("guideToggle")) !== null && toggle.Window.window !== null
                            && toggle.text === "Hide guide")
            verify(!api.navigation.guideOpen, "the toggle is not the guide popup")
            mouseClick(toggle)
            tryVerify(() => !present("gettingStartedChecklist"))
        }

        function test_backup_and_recovery_opens_the_settings_scrolled_down() {
            createPage()
            tryVerify(() => present("gettingStartedChecklist"))
            mouseClick(findChild(part("gettingStartedChecklist"), "backupAndRecovery"))
            compare(api.calls, ["open-page 2"])
            compare(api.preferences.settingsViewportY, -620)
        }

        function test_reminder_cards_replace_the_empty_state_and_grow_for_large_text() {
            createPage()
            tryVerify(() => present("noReminders"))
            compare(findChild(part("noReminders"), "noRemindersTitle").text, "No date reminders due")
            compare(part("noReminders").height, 130)
            const longName = "a rather long shop name ".repeat(12) + "example"
            verify(api.addDomainForTest("shop.example", "2025-06-25") > 0)
            api.directory.refreshAssetDirectory()
            tryVerify(() => present("reminderRow"))
            verify(!present("noReminders"))
            compare(part("reminderRow").height, 108)
            compare(findChild(part("reminderRow"), "reminderTitle").text, "shop.example · expires in 10 days")
            // At a larger text size every card grows to hold two lines of
            // its title and detail; a title longer than that ends in "…".
            verify(api.addDomainForTest(longName, "2025-06-26") > 0)
            api.directory.refreshAssetDirectory()
            Theme.fontSizeStep = 3
            let card = null
            tryVerify(() => (card = named(page, "reminderRow").find(
                                 r => findChild(r, "reminderTitle").text.startsWith("a rather"))) !== undefined)
            const detail = findChild(card, "reminderDetail")
            tryVerify(() => card.height > 108 && detail.mapToItem(card, 0, 0).y + detail.height <= card.height - 16,
                      1000, "the card holds its text")
            verify(findChild(card, "reminderTitle").truncated)
            for (const other of named(page, "reminderRow"))
                compare(other.height, card.height)
        }

        // Thirty due rows, more than three screens of the 696 px page: the
        // rows near the view are made, in date order down the page, and Tab
        // walks every row's Review in turn, each scrolled into sight.
        function test_reminder_rows_are_made_near_the_view_and_each_reached_by_tab() {
            createPage()
            const count = 30
            const name = i => "due-" + (i < 10 ? "0" : "") + i + ".example"
            for (let i = 0; i < count; ++i)
                verify(api.addDomainForTest(name(i), Qt.formatDate(new Date(2025, 5, 15 + i), "yyyy-MM-dd")) > 0)
            const panel = part("overviewSlot").item
            tryCompare(api.directory.reminderRows, "count", count)
            // The rows in sight come within a frame, those a screen below soon after.
            tryVerify(() => named(page, "reminderRow").length > 6)
            const title = row => findChild(row, "reminderTitle").text
            let made = named(page, "reminderRow")
            verify(made.length > 0 && made.length < count, "made " + made.length + " of " + count)
            made.sort((a, b) => a.mapToItem(page, 0, 0).y - b.mapToItem(page, 0, 0).y)
            for (let i = 0; i < made.length; ++i)
                verify(title(made[i]).startsWith(name(i)), title(made[i]))

            findChild(findChild(made[0], "reviewReminder"), "focusScope").forceActiveFocus()
            for (let i = 0; i < count; ++i) {
                if (i > 0)
                    keyClick(Qt.Key_Tab)
                let focused = null
                tryVerify(() => (focused = root.Window.activeFocusItem) !== null
                                && focused.parent.objectName === "reviewReminder"
                                && title(focused.parent.parent).startsWith(name(i)), 1000, "row " + i + " has the focus")
                const top = focused.mapToItem(panel.flickable.contentItem, 0, 0).y
                verify(top >= panel.contentY && top + focused.height <= panel.contentY + panel.height,
                       "row " + i + " in sight")
            }
            verify(named(page, "reminderRow").length < count)
        }
    }
}
