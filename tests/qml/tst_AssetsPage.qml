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

        function test_unbuilt_features_say_so_on_the_status_line() {
            api.navigation.discoveryOpen = true
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            tryVerify(() => findChild(page, "importServerCollection") !== null)
            mouseClick(find("importServerCollection"))
            compare(api.status.statusMessage, "Importing a server collection is not available yet.")
            verify(shown("statusLine"))
            // With nothing in the workspace there is nothing to hand over.
            verify(!shown("exportHandover"))
        }

        function test_messages_are_plain_text() {
            page = create("workspace/AssetsPage.qml", { width: 1032, height: 696 })
            api.directory.reportUnavailable("<b>bold</b>")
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
            verify(!shown("panelError"))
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
    }
}
