import QtQuick
import QtTest
import Pelvo
import PelvoTest

// "Fit columns" in the real window fits every value whole, at each text size
// and in a wide and a narrow window: the table grows past the view and
// scrolls sideways, and the row actions are reached by that scroll.
TestCase {
    id: testCase
    name: "FitColumns"
    when: windowShown

    Component {
        id: sessionComponent
        StoredSession {}
    }

    property var session: null
    property var win: null

    function cleanup() {
        const window = win, ended = session
        win = null
        session = null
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

    readonly property string longName: "long-name-server-for-the-billing-cluster"
    readonly property string ipv6: "2001:db8:ffff:ffff:ffff:ffff:ffff:fffe"
    readonly property string longUrl: "https://bookmarks.example.org/team/start-page"

    readonly property string seed:
        "INSERT INTO server_records(id,name,purpose,tags,ip_address,ports,environment,status,position) VALUES " +
        "(11,'" + longName + "','Billing','db','" + ipv6 + "','22','Production','Decommissioned',1)," +
        "(12,'db-1','Spare','','10.0.0.2','22','Staging','Active',2);" +
        "INSERT INTO sites(id,name,url,environment,status,purpose,tags,position) VALUES " +
        "(21,'wiki','" + longUrl + "','Production','Active','Team notes','docs',1);"

    function startWindow(width, height, step) {
        session = sessionComponent.createObject(testCase)
        compare(session.start(seed), "")
        session.app.preferences.fontSizeStep = step
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: session.app, width: width, height: height, visible: true })
        verify(win !== null)
        tryVerify(() => win.active || win.visible)
    }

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

    function waitWhere(accept, what) {
        let item = null
        tryVerify(() => (item = findWhere(win.contentItem, accept)) !== null, 5000, "no " + what)
        return item
    }

    function waitFor(name, within) {
        let item = null
        tryVerify(() => (item = findWhere(within ?? win.contentItem, i => i.objectName === name)) !== null, 5000,
                  "no " + name)
        return item
    }

    function isWithin(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }

    // The cell `slot` of `row` shows its whole value: its text within the
    // cell's padding (10 px in, 28 px for the copy mark). The body scrolls
    // to it first: cells right of the view are not made.
    function compareWhole(body, widths, row, slot, text) {
        const left = widths.slice(0, slot).reduce((sum, w) => sum + w, 0)
        body.reveal(left, widths[slot])
        const cell = waitFor("cell" + slot, row)
        tryVerify(() => cell.width > 0)
        compare(cell.width, widths[slot], "cell " + slot)
        verify(cell.naturalWidth() + 38 <= cell.width + 0.5,
               "\"" + text + "\" cut: " + cell.naturalWidth() + " + 38 in " + cell.width)
    }

    // Every header's title whole, and the sorted one's arrow beside it.
    function compareHeadersWhole(header, sortedName) {
        const captions = []
        const gather = item => {
            if (item.objectName === "caption" && item.truncated !== undefined)
                captions.push(item)
            const kids = item.children ?? []
            for (let i = 0; i < kids.length; ++i)
                gather(kids[i])
        }
        gather(header)
        verify(captions.length > 0, "no headers")
        for (const caption of captions)
            verify(!caption.truncated, "header \"" + caption.text + "\" cut in " + caption.width)
        const sorted = waitFor(sortedName, header)
        verify(waitFor("sortIndicator", sorted).visible, "the sort arrow gave way")
    }

    // Scrolled to its end, the table shows the row's Edit button.
    function compareActionsReached(body, row, scroll) {
        const edit = waitFor("editButton", row)
        const reach = body.rows.contentWidth - body.rows.width
        verify(reach > 0, "the fitted table scrolls sideways")
        scroll(-reach)
        tryVerify(() => {
            const at = edit.mapToItem(body, 0, 0)
            return at.x >= 0 && at.x + edit.width <= body.width + 0.5
        }, 2000, "Edit out of view")
    }

    function test_fit_shows_every_value_whole_data() {
        const cases = []
        for (const size of [[1240, 800], [1000, 640]])
            for (const step of [1, 2, 3])
                cases.push({ tag: size[0] + "x" + size[1] + " text " + step, width: size[0], height: size[1],
                             step: step })
        return cases
    }

    function test_fit_shows_every_value_whole(data) {
        startWindow(data.width, data.height, data.step)
        const servers = session.app.servers
        session.app.navigation.openPage(Pages.Servers)
        const row = waitWhere(r => r.rowId === 11 && r.ipAddress !== undefined, "server row")
        servers.sortServers(0)
        const page = waitFor("page")
        const unfitted = JSON.stringify(servers.serverColumnWidths)
        waitFor("fitColumnsButton", page).Accessible.pressAction()
        tryVerify(() => JSON.stringify(servers.serverColumnWidths) !== unfitted, 2000, "no fit")
        const serverBody = waitFor("tableScrollArea", page)
        const serverWidths = servers.serverColumnWidths
        compareWhole(serverBody, serverWidths, row, 4, "Decommissioned")
        compareWhole(serverBody, serverWidths, row, 1, ipv6)
        compareWhole(serverBody, serverWidths, row, 0, longName)
        compareHeadersWhole(waitFor("header", page), "header0")
        compareActionsReached(serverBody, row, offset => servers.serverTableScroll = offset)

        const sites = session.app.sites
        session.app.navigation.openPage(Pages.Sites)
        const siteRow = waitWhere(r => r.rowId === 21 && r.url !== undefined, "bookmark row")
        sites.sortSites(0)
        const sitePage = waitWhere(i => i.objectName === "page" && isWithin(siteRow, i), "bookmark page")
        const unfittedSites = JSON.stringify(sites.siteColumnWidths)
        waitFor("fitColumnsButton", sitePage).Accessible.pressAction()
        tryVerify(() => JSON.stringify(sites.siteColumnWidths) !== unfittedSites, 2000, "no fit")
        const siteBody = waitFor("tableScrollArea", sitePage)
        compareWhole(siteBody, sites.siteColumnWidths, siteRow, 1, longUrl)
        siteBody.reveal(0, 1)
        compareHeadersWhole(waitFor("header", sitePage), "header0")
        compareActionsReached(siteBody, siteRow, offset => sites.siteTableScroll = offset)
    }
}
