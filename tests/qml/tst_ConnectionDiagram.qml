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
        property var api: null
        property var shell: null
        property var host: null
        property var diagram: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            shell = shellComponent.createObject(root)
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

        // What the map shows: its focus, type filter, hidden, collapsed and
        // revealed branches and page.
        function view() {
            const m = api.map
            return { focus: m.mapFocusKey, kind: m.mapKindFilter, hidden: m.mapHiddenKeys,
                     collapsed: m.mapCollapsedKeys, revealed: m.mapRevealedKeys, page: m.mapPageIndex }
        }
        // Does `action` and checks that the view changed by `changes` only.
        function step(action, changes, what) {
            const expected = Object.assign(view(), changes)
            action()
            compare(view(), expected, what)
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
            // Under the overview bar: the heading band (28 px), the legend
            // band (22 px) and the canvas down to the host's bottom, 8 px apart.
            const top = item => item.mapToItem(host, 0, 0).y
            const bottom = item => top(item) + item.height
            const band = find("kindHeadingBand")
            const legend = find("legendBand")
            compare(top(band) - bottom(find("connectionsOverview")), 10)
            compare(band.height, 28)
            compare(top(legend) - bottom(band), 8)
            compare(legend.height, 22)
            compare(top(scroll) - bottom(legend), 8)
            compare(bottom(scroll), host.height)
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

            if (data.pager) {
                compare(find("pageIndicator").text, data.indicator)
                compare(find("previousPageButton").enabled, data.previous)
                compare(find("nextPageButton").enabled, data.next)
                // A disabled button changes nothing.
                click(find("nextPageButton"))
                compare(api.map.mapPageIndex, data.next ? data.page + 1 : data.page)
                api.map.mapPageIndex = data.page
                click(find("previousPageButton"))
                compare(api.map.mapPageIndex, data.previous ? data.page - 1 : data.page)
                api.map.mapPageIndex = data.page
            }
            api.map.mapHiddenKeys = "server:3"
            if (data.browse)
                step(() => click(find("browseAllButton")), { kind: "all", page: 0 })
            // The overview starts the map over.
            click(find("overviewButton"))
            compare(view(), { focus: "", kind: "", hidden: "", collapsed: "", revealed: "", page: 0 })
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
            step(() => menu.choose(0), {})
            step(() => menu.choose(4), { hidden: "server:12" })
            compare(menu.currentIndex, 0)
            compare(menu.currentValue, "Choose view action")
            // Focus, collapse, expand: once focused, an expanded branch is
            // revealed too.
            step(() => menu.choose(1), { focus: "server:12", kind: "all" })
            step(() => menu.choose(2), { collapsed: "server:12" })
            step(() => menu.choose(3), { collapsed: "", revealed: "server:12" })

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
            api.map.mapHiddenKeys = "business:7\nserver:12"
            api.map.mapCollapsedKeys = "business:7"
            step(() => restore.choose(1), { hidden: "server:12", collapsed: "" })
            compare(restore.currentIndex, -1)
            api.map.mapRestoreLabels = ["Show server: db"]
            compare(restore.currentIndex, -1, "a new list shows no entry")
            click(find("showAllResources"))
            compare(view(), { focus: "", kind: "", hidden: "", collapsed: "", revealed: "", page: 0 })

            api.map.mapHiddenCount = 0
            api.map.mapRestoreLabels = []
            verify(!slot.active)
        }

        function test_headingsAndLegendFollowTheCanvas() {
            api.setCardsForTest([{ kind: "domain", id: 1, label: "shop.test", detail: "", x: 320, y: 48 }])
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
            // The heading stays above its column's cards.
            const heading = find("columnHeading1")
            const card = find("card_domain:1")
            compare(heading.mapToItem(diagram, 0, 0).x, card.mapToItem(diagram, 0, 0).x)
            compare(heading.width, card.width)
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
            api.map.mapCollapsedKeys = "server:2"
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
            const unchanged = view()
            compare(unchanged, { focus: "", kind: "", hidden: "", collapsed: "server:2", revealed: "", page: 0 },
                    "selecting changes nothing of the map's view")

            compare(find("branchButton", web).text, "- Collapse 2")
            compare(find("branchButton", find("card_server:2")).text, "+ Expand 1")
            compare(find("branchButton", find("card_server:2")).accessibleLabel, "Expand branch db")
            step(() => click(find("branchButton", web)), { collapsed: "server:1\nserver:2" })
            step(() => click(find("branchButton", find("card_server:2"))), { collapsed: "server:1" })
            step(() => click(find("card_group:service")), { kind: "service" })
            compare(api.map.pageState.selectedMapKey, "server:1", "branch actions keep the selection")

            // By keyboard: the card's own stop selects with Return.
            const keys = find("cardKeys", find("card_server:2"))
            keys.forceActiveFocus(Qt.TabFocusReason)
            verify(find("cardFocusRing", find("card_server:2")).visible)
            api.map.mapKindFilter = ""
            step(() => keyClick(Qt.Key_Return), {})
            compare(api.map.pageState.selectedMapKey, "server:2")
            // Tab goes on to the group card, whose Space opens it.
            keyClick(Qt.Key_Tab)
            step(() => keyClick(Qt.Key_Space), { kind: "service" })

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
            // What the window shows at a point of the canvas the links lie on.
            const canvas = find("linkLayer").parent
            const colourAt = (x, y) => {
                const shown = grabImage(root)
                const at = canvas.mapToItem(root, x, y)
                return shown.pixel(Math.floor(at.x), Math.floor(at.y))
            }
            const legend = i => find("legendBar", find("legendEntry" + i)).color
            const same = (x, y, colour, what) =>
                verify(Qt.colorEqual(colourAt(x, y), colour), what + ": " + colourAt(x, y) + ", not " + colour)
            // Link 1 always shows, in the hosting colour; link 2's lane only
            // with its resource or itself selected, or with all links shown.
            const blank = colourAt(860, 150)
            same(870, 70, legend(2), "the hosting link")
            same(880, 150, blank, "link 2 unselected")
            api.map.pageState.selectedMapKey = "service:8"
            same(880, 150, legend(4), "link 2 of the selected resource")
            same(870, 70, legend(2), "the other link in its own colour")
            api.map.pageState.selectedMapKey = ""
            api.map.selectedLinkId = 2
            same(880, 150, legend(4), "the selected link")
            api.map.selectedLinkId = 0
            api.map.pageState.showAllLinks = true
            same(880, 150, legend(3), "link 2 among all links")
            verify(Qt.colorEqual(legend(3), "#b6531d") && Qt.colorEqual(legend(4), "#b45309"))

            api.map.pageState.selectedMapKey = "service:8"
            Theme.themeIndex = 4
            same(880, 150, "#ffd166", "the highlight of the dark theme")
            api.map.pageState.selectedMapKey = ""

            // Scrolled down, the far link shows where the first ones were.
            api.map.pageState.viewportY = -1200
            compare(find("connectionScrollArea").contentY, 1200)
            verify(!Qt.colorEqual(colourAt(580, 1550), colourAt(560, 1550)), "link 3 drawn")
        }
    }
}
