import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        id: testCase
        name: "ConnectionDiagram"
        when: windowShown

        Component {
            id: interfaceComponent
            DiagramTestWindow {}
        }
        Component {
            id: shellComponent
            WindowShell {}
        }
        Component {
            id: hostComponent
            Item {}
        }
        SignalSpy {
            id: calls
            signalName: "requested"
        }

        property var api: null
        property var shell: null
        property var host: null
        property var diagram: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            shell = shellComponent.createObject(root)
            calls.target = api.map
            calls.clear()
        }

        function cleanup() {
            if (host)
                host.destroy()
            host = null
            diagram = null
            shell.destroy()
            api.destroy()
            Theme.themeIndex = 0
        }

        // The diagram in a host of the given size, as the page's slot holds it.
        function createDiagram(w, h) {
            host = hostComponent.createObject(root, { width: w, height: h })
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/map/ConnectionDiagram.qml")
            compare(component.status, Component.Ready, component.errorString())
            diagram = component.createObject(host, { app: api, shell: shell })
            verify(diagram !== null)
            return diagram
        }

        function find(name, from) {
            const item = findChild(from === undefined ? diagram : from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function requests() {
            const out = []
            for (let i = 0; i < calls.count; ++i)
                out.push(calls.signalArguments[i][0])
            calls.clear()
            return out
        }

        function click(item) {
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function test_visibleHeightIsKnownFromTheFirstFrame() {
            createDiagram(1100, 700)
            const scroll = find("connectionScrollArea")
            waitForRendering(diagram)
            verify(scroll.height > 400)
            compare(api.map.pageState.visibleHeight, scroll.height)
            // Overview bar 36 + 10, heading band 28 + 8, legend 22 + 8.
            compare(scroll.height, 700 - 46 - 36 - 30)
            host.height = 600
            compare(api.map.pageState.visibleHeight, scroll.height)
        }

        function test_overviewBarAndPager_data() {
            return [
                { tag: "compact overview", focus: "", compact: true, page: 0, count: 1,
                  button: "Overview", browse: true, pager: false },
                { tag: "focused, first of three", focus: "server:1", compact: false, page: 0, count: 3,
                  button: "Back to overview", browse: false, pager: true, indicator: "1 / 3",
                  previous: false, next: true },
                { tag: "last of three", focus: "", compact: false, page: 2, count: 3,
                  button: "Overview", browse: false, pager: true, indicator: "3 / 3", previous: true, next: false },
                { tag: "second of two", focus: " ", compact: false, page: 1, count: 2,
                  button: "Back to overview", browse: false, pager: true, indicator: "2 / 2",
                  previous: true, next: false },
                { tag: "one page", focus: "", compact: false, page: 0, count: 1,
                  button: "Overview", browse: false, pager: false },
                { tag: "no pages", focus: "", compact: false, page: 0, count: 0,
                  button: "Overview", browse: false, pager: false },
            ]
        }

        function test_overviewBarAndPager(data) {
            api.map.mapFocusKey = data.focus
            api.map.mapOverviewMode = data.compact
            api.map.mapPageIndex = data.page
            api.map.mapPageCount = data.count
            api.map.mapSummary = "1-80 of 200 assets | 3 context assets"
            createDiagram(1100, 700)
            compare(find("overviewButton").text, data.button)
            compare(find("browseAllButton").visible, data.browse)
            compare(find("pageIndicator").visible, data.pager)
            compare(find("previousPageButton").visible, data.pager)
            compare(find("nextPageButton").visible, data.pager)
            compare(find("connectionsSummary").text, "1-80 of 200 assets | 3 context assets")
            compare(find("legendHeading").text, data.compact ? "Choose a group to explore" : "Links")
            compare(findChild(diagram, "legendEntry0") !== null, !data.compact)
            // The legend follows the overview's switches after creation too.
            api.map.mapOverviewMode = !data.compact
            waitForRendering(diagram)
            compare(find("legendHeading").text, data.compact ? "Links" : "Choose a group to explore")
            api.map.mapOverviewMode = data.compact
            waitForRendering(diagram)

            const expected = []
            if (data.pager) {
                compare(find("pageIndicator").text, data.indicator)
                compare(find("previousPageButton").enabled, data.previous)
                compare(find("nextPageButton").enabled, data.next)
                // A disabled button sends nothing.
                click(find("nextPageButton"))
                if (data.next)
                    expected.push("focusMapResource 10 ")
                api.map.mapPageIndex = data.page
                click(find("previousPageButton"))
                if (data.previous)
                    expected.push("focusMapResource 9 ")
                api.map.mapPageIndex = data.page
            }
            if (data.browse) {
                click(find("browseAllButton"))
                expected.push("focusMapResource 7 ")
            }
            click(find("overviewButton"))
            expected.push("focusMapResource 0 ")
            compare(requests(), expected)
        }

        function test_viewActionsRowAndItsChoosers() {
            createDiagram(1100, 700)
            const state = api.map.pageState
            const slot = find("viewActionsSlot")
            state.selectedMapKey = "server:12"
            verify(!slot.active, "needs More options")
            state.moreOptionsOpen = true
            verify(slot.active)
            compare(find("hiddenCount").text, "0 hidden in this view")
            verify(!find("showAllResources").enabled)
            compare(findChild(diagram, "restoreBranchChooser"), null)

            const menu = find("viewActionMenu")
            menu.choose(0)
            compare(requests(), [])
            menu.choose(4)
            compare(requests(), ["focusMapResource 4 server:12"])
            compare(menu.currentIndex, 0)
            compare(menu.currentValue, "Choose view action")
            for (const kind of [1, 2, 3])
                menu.choose(kind)
            compare(requests(), ["focusMapResource 1 server:12", "focusMapResource 2 server:12",
                                 "focusMapResource 3 server:12"])

            state.selectedMapKey = ""
            api.map.mapHiddenCount = 123456
            api.map.mapRestoreKeys = ["server:3", "business:7"]
            api.map.mapRestoreLabels = ["Show server: db", "Expand business: Shop"]
            verify(slot.active)
            compare(find("viewActionMenuSlot").item, null)
            compare(find("hiddenCount").text, "123456 hidden in this view")
            verify(find("showAllResources").enabled)
            const restore = find("restoreBranchChooser")
            compare(restore.currentIndex, -1)
            restore.choose(1)
            compare(requests(), ["focusMapResource 5 business:7"])
            compare(restore.currentIndex, -1)
            api.map.mapRestoreLabels = ["Show server: db"]
            compare(restore.currentIndex, -1, "a new list shows no entry")
            click(find("showAllResources"))
            compare(requests(), ["focusMapResource 0 "])

            api.map.mapHiddenCount = 0
            api.map.mapRestoreLabels = []
            verify(!slot.active)
        }

        function test_headingsAndLegendFollowTheCanvas() {
            createDiagram(1220, 700)
            const canvas = find("linkCanvas")
            compare(canvas.width, 1220)
            const xs = [20, 320, 620, 920]
            for (let i = 0; i < 4; ++i) {
                compare(find("columnHeading" + i).x, xs[i])
                compare(find("columnHeading" + i).width, 220)
            }
            compare(find("columnHeading1").Accessible.name, "Connection column Domain / Subdomain")
            api.map.pageState.viewportX = -150
            compare(find("columnHeading0").x, -130)
            api.map.pageState.viewportX = 0
            for (let i = 0; i < 5; ++i)
                compare(find("legendEntry" + i).width, 112)
            compare(String(find("legendBar", find("legendEntry3")).color), "#b6531d")
            compare(String(find("legendBar", find("legendEntry4")).color), "#b45309")
            compare(String(find("columnHeading2").color), "#a95b08")
            Theme.themeIndex = 4
            compare(String(find("legendBar", find("legendEntry3")).color), "#ffb27f")
            compare(String(find("columnHeading2").color), "#ffd082")

            host.width = 600
            compare(find("linkCanvas").width, 820, "a narrow view keeps the canvas's minimum width")
            compare(find("columnHeading1").x, 820 / 1220 * 320)
        }

        function test_cardsSelectOpenAndCollapse() {
            api.setCardsForTest([
                { kind: "server", id: 1, label: "web", detail: "10.0.0.1", x: 620, y: 48, childCount: 2 },
                { kind: "server", id: 2, label: "db", detail: "10.0.0.2", x: 620, y: 156, childCount: 1,
                  collapsed: true },
                { kind: "service", id: 0, label: "9 services", detail: "Open", x: 920, y: 48, childCount: 0,
                  group: true },
                { kind: "domain", id: 5, label: "far.test", detail: "", x: 320, y: 5000 },
            ])
            createDiagram(1220, 700)
            compare(find("emptyState").visible, false)
            const web = find("card_server:1")
            compare(web.height, 90)
            compare(web.width, 220)
            compare(find("card_group:service").height, 66)
            compare(find("cardFrame", web).Accessible.name, "Select server: web")
            compare(find("cardContent", find("card_domain:5")).item, null, "out of the visible band: not built")

            click(find("cardTitle", web))
            verify(find("cardKeys", web).activeFocus, "a clicked card takes the keyboard")
            verify(!find("cardFocusRing", web).visible, "without a ring until a key is used")
            compare(api.map.pageState.selectedMapKey, "server:1")
            compare(api.map.pageState.selectedMapLabel, "web")
            compare(api.map.pageState.selectedMapDetail, "10.0.0.1")
            compare(find("cardFrame", web).border.width, 2)
            compare(requests(), [])

            compare(find("branchButton", web).text, "- Collapse 2")
            compare(find("branchButton", find("card_server:2")).text, "+ Expand 1")
            compare(find("branchButton", find("card_server:2")).accessibleLabel, "Expand branch db")
            click(find("branchButton", web))
            click(find("branchButton", find("card_server:2")))
            click(find("card_group:service"))
            compare(requests(), ["focusMapResource 2 server:1", "focusMapResource 3 server:2",
                                 "focusMapResource 8 service"])
            compare(api.map.pageState.selectedMapKey, "server:1", "branch actions keep the selection")

            // By keyboard: the card's own stop selects with Return.
            const keys = find("cardKeys", find("card_server:2"))
            keys.forceActiveFocus(Qt.TabFocusReason)
            verify(find("cardFocusRing", find("card_server:2")).visible)
            keyClick(Qt.Key_Return)
            compare(api.map.pageState.selectedMapKey, "server:2")
            compare(requests(), [])
            // Tab goes on to the group card, whose Space opens it.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(requests(), ["focusMapResource 8 service"])

            api.setCardsForTest([])
            verify(find("emptyState").visible)
            compare(find("emptyState").text,
                    "No connected resources. Add a business, domain, server or service to begin.")
        }

        // Twelve cards down one column, far taller than the view: Tab walks
        // them in model order, each scrolled fully into view and built, the
        // branch button before its card's own stop; Shift+Tab walks back.
        function test_tabReachesCardsPastTheVisibleBand() {
            const cards = []
            for (let i = 1; i <= 12; ++i)
                cards.push({ kind: "server", id: i, label: "srv" + i, detail: "", x: 620, y: 48 + 300 * (i - 1),
                             childCount: i === 6 ? 1 : 0 })
            api.setCardsForTest(cards)
            api.map.mapHeight = 48 + 300 * 12
            createDiagram(1220, 700)
            const state = api.map.pageState
            const shown = card => {
                const top = card.y + state.viewportY
                return top >= 0 && top + card.height <= state.visibleHeight
            }
            const focused = i => {
                const card = find("card_server:" + i)
                verify(find("cardKeys", card).activeFocus, "stop of card " + i)
                verify(shown(card), "card " + i + " in view at " + state.viewportY)
                compare(find("cardFrame", card).Accessible.name, "Select server: srv" + i)
                verify(find("cardFocusRing", card).visible)
            }
            compare(find("cardContent", find("card_server:12")).item, null)

            find("cardKeys", find("card_server:1")).forceActiveFocus(Qt.TabFocusReason)
            focused(1)
            for (let i = 2; i <= 12; ++i) {
                keyClick(Qt.Key_Tab)
                if (i === 6) {
                    verify(find("branchButton", find("card_server:6")).focused, "branch button first")
                    keyClick(Qt.Key_Tab)
                }
                focused(i)
            }
            verify(state.viewportY < -2500, "scrolled down to the last card")
            keyClick(Qt.Key_Return)
            compare(state.selectedMapKey, "server:12")

            for (let i = 11; i >= 1; --i) {
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                focused(i)
                if (i === 6) {
                    keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                    verify(find("branchButton", find("card_server:6")).focused, "then the card's branch button")
                }
            }
            verify(state.viewportY > -60, "back at the top")
        }

        // A view narrower than the canvas: Tab to a card in the last column
        // scrolls it in across, and back to the first column scrolls back.
        function test_tabScrollsACardIntoViewAcross() {
            api.setCardsForTest([
                { kind: "business", id: 1, label: "Shop", detail: "", x: 20, y: 48, childCount: 0 },
                { kind: "service", id: 2, label: "api", detail: "", x: 920, y: 48, childCount: 0 },
            ])
            api.map.mapHeight = 400
            createDiagram(600, 500)
            const state = api.map.pageState
            const scroll = find("connectionScrollArea")
            const shownAcross = card => {
                const left = card.x + state.viewportX
                return left >= 0 && left + card.width <= scroll.visibleWidth
            }
            const last = find("card_service:2")
            verify(!shownAcross(last), "starts out of view")
            find("cardKeys", find("card_business:1")).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(find("cardKeys", last).activeFocus)
            verify(shownAcross(last), "in view at " + state.viewportX)
            compare(scroll.flickable.contentX, -state.viewportX)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(shownAcross(find("card_business:1")), "back at " + state.viewportX)
        }

        function test_linksShowForTheSelectionAndScrollOutOfView() {
            api.setLinksForTest([
                { id: 1, relation: "hosted on", from: "service:9", to: "server:1", fromX: 920, fromY: 60,
                  fromLaneX: 880, channelY: 70, toLaneX: 880, toX: 840, toY: 70, fromRight: true, always: true },
                { id: 2, relation: "depends on", from: "service:9", to: "service:8", fromX: 920, fromY: 100,
                  fromLaneX: 880, channelY: 200, toLaneX: 880, toX: 920, toY: 300 },
                { id: 3, relation: "related to", from: "server:4", to: "server:5", fromX: 620, fromY: 1500,
                  fromLaneX: 580, channelY: 1550, toLaneX: 580, toX: 620, toY: 1600, always: true },
            ])
            api.map.mapHeight = 2000
            createDiagram(1220, 700)
            const layer = find("linkLayer")
            compare(layer.shownLinksForTest(), ["1"])
            api.map.pageState.selectedMapKey = "service:8"
            compare(layer.shownLinksForTest(), ["1", "2*"])
            api.map.pageState.selectedMapKey = ""
            api.map.selectedLinkId = 2
            compare(layer.shownLinksForTest(), ["1", "2*"])
            api.map.selectedLinkId = 0
            api.map.pageState.showAllLinks = true
            compare(layer.shownLinksForTest(), ["1", "2"])

            // The highlighted route in the highlight colour, the other in its own.
            api.map.pageState.selectedMapKey = "service:8"
            compare(layer.colourAtForTest(880.5, 150), "#ffb45309")
            compare(layer.colourAtForTest(870, 70.5), "#ff7950a0")
            // The window shows what the layer paints, not only its own image.
            const shown = grabImage(root)
            const windowColour = (x, y) => {
                const at = layer.mapToItem(root, x, y)
                return shown.pixel(Math.floor(at.x), Math.floor(at.y))
            }
            verify(Qt.colorEqual(windowColour(880, 150), "#b45309"), "window pixel " + windowColour(880, 150))
            verify(Qt.colorEqual(windowColour(870, 70), "#7950a0"), "window pixel " + windowColour(870, 70))
            Theme.themeIndex = 4
            compare(layer.colourAtForTest(880.5, 150), "#ffffd166")

            api.map.pageState.viewportY = -1200
            compare(find("connectionScrollArea").contentY, 1200)
            compare(layer.shownLinksForTest(), ["3"])
        }
    }
}
