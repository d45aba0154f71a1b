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
        name: "TagFilterPopup"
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
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/ServerListPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            page = component.createObject(root, { app: api, width: 1032, height: 696 })
        }

        function cleanup() {
            page.destroy()
            api.destroy()
        }

        function tags(n) {
            const list = []
            for (let i = 0; i < n; ++i)
                list.push("tag-" + i)
            return list
        }

        function openPopup() {
            mouseClick(findChild(page, "tagFilterButton"))
            const popup = page.openTagPopup
            verify(popup !== null)
            tryCompare(popup, "opened", true)
            return popup
        }

        function test_size_follows_the_tags() {
            const cases = [
                { tags: 0, height: 52, button: 36, scrolls: false },
                { tags: 7, height: 332, button: 36, scrolls: false },
                { tags: 8, height: 360, button: -1, scrolls: false },
                { tags: 10, height: 360, button: 28, scrolls: true },
            ]
            for (const c of cases) {
                api.servers.serverTagChoices = tags(c.tags)
                const popup = openPopup()
                compare(popup.x, 134, c.tags)
                compare(popup.y, 76)
                compare(popup.width, 240)
                compare(popup.height, c.height)
                const all = findChild(popup.contentItem, "allServersButton")
                compare(all.mapToItem(popup.contentItem, 0, 0).x, 8)
                compare(all.width, 224)
                if (c.button > 0)
                    compare(all.height, c.button, c.tags)
                else
                    verify(all.height < 36 && all.height >= 28)
                const list = popup.contentItem
                compare(list.contentHeight > list.height, c.scrolls, c.tags)
                compare(findChild(list, "verticalBar").visible, c.scrolls, c.tags)
                compare(findChild(list, "horizontalBar").visible, false)
                if (c.tags > 0 && c.button === 36)
                    compare(findChild(popup.contentItem, "tagRow0").mapToItem(popup.contentItem, 0, 0).y, 48)
                popup.close()
            }
        }

        function test_choices_filter_then_close() {
            api.servers.serverTagChoices = ["db", "<i>web</i>"]
            let popup = openPopup()
            const row = findChild(popup.contentItem, "tagRow1")
            compare(row.text, "<i>web</i>")
            mouseClick(row)
            compare(api.calls, ['filter-servers-by-tag "<i>web</i>"'])
            compare(page.openTagPopup, null)
            tryVerify(() => popup.visible !== true)

            popup = openPopup()
            findChild(popup.contentItem, "allServersButton").Accessible.pressAction()
            compare(api.calls, ['filter-servers-by-tag "<i>web</i>"', 'filter-servers-by-tag ""'])
            tryVerify(() => popup.visible !== true)
        }

        function test_reopening_never_leaves_two_and_escape_changes_nothing() {
            api.servers.serverTagChoices = ["db"]
            const first = openPopup()
            const second = openPopup()
            verify(first !== second)
            tryVerify(() => first.visible !== true)
            verify(second.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => second.visible !== true)
            compare(api.calls, [])

            // The list follows tag changes while open.
            const third = openPopup()
            api.servers.serverTagChoices = ["a", "b", "c"]
            compare(third.height, 172)
            verify(findChild(third.contentItem, "tagRow2") !== null)
        }
    }
}
