import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The global search in the window, over a real directory: three servers and
// the pending SSH service that each one's port 22 proposes.
TestCase {
    id: testCase
    name: "SearchPopup"
    when: windowShown

    Component {
        id: interfaceComponent
        OverviewTestWindow {}
    }

    property var api: null
    property var win: null

    function init() {
        failOnWarning(/.*/)
        api = interfaceComponent.createObject(testCase)
        verify(api.addServerForTest("web-01", "10.0.0.5"))
        verify(api.addServerForTest("web-02", "10.0.0.6"))
        verify(api.addServerForTest("db-01", "10.0.1.5"))
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: api, width: 1000, height: 700 })
        win.show()
        win.requestActivate()
        tryVerify(() => win.active)
    }

    function cleanup() {
        win.close()
        win.destroy()
        api.destroy()
        win = api = null
    }

    function popupLayer() {
        for (let i = 0; i < win.contentData.length; ++i)
            if (win.contentData[i].objectName === "searchPopup")
                return win.contentData[i]
        return null
    }
    function part(name) {
        return findChild(popupLayer().dialog, name)
    }
    function rows() {
        const list = part("resultList")
        const out = []
        for (let i = 0; i < list.children.length; ++i)
            if (list.children[i].objectName === "searchResult")
                out.push(list.children[i])
        return out
    }
    function openByKeys() {
        findChild(win.contentItem, "rootArea").forceActiveFocus()
        keyClick(Qt.Key_K, Qt.ControlModifier)
        tryVerify(() => popupLayer().opened)
        tryVerify(() => part("query").focused, 1000, "the query field has the focus")
    }

    // The window handles its keys as they are sent: what a key did not open
    // is not opened later, and the key that does open it shows it reached
    // the window.
    function test_ctrl_k_opens_and_plain_k_does_not() {
        findChild(win.contentItem, "rootArea").forceActiveFocus()
        keyClick(Qt.Key_K)
        verify(!api.search.searchOpen)
        keyClick(Qt.Key_K, Qt.ControlModifier | Qt.ShiftModifier)
        tryVerify(() => api.search.searchOpen)
    }

    function test_panel_fills_the_window_less_its_margins() {
        openByKeys()
        const panel = part("card")
        const p = panel.mapToItem(null, 0, 0)
        compare(Qt.rect(p.x, p.y, panel.width, panel.height), Qt.rect(60, 72, 880, 556))
        compare(part("header").width, 836)
        compare(part("header").height, 36)
        compare(part("query").width, 836)
        // A click on the dimmed area changes nothing.
        mouseClick(win.contentItem, 20, 20)
        verify(popupLayer().opened)
        verify(api.search.searchOpen)
    }

    function test_typing_and_return_open_the_top_result_of_the_new_text() {
        openByKeys()
        compare(rows().length, 6)
        compare(part("resultCount").text, "6 results")
        // A highlight moved before the edit does not carry over to it.
        keyClick(Qt.Key_Down)
        compare(api.search.searchSelectedIndex, 1)
        keyClick(Qt.Key_D)
        keyClick(Qt.Key_B)
        // Return before the refresh timer searches the text as typed.
        keyClick(Qt.Key_Return)
        verify(!api.search.searchOpen)
        tryVerify(() => !popupLayer().popupVisible)
        verify(api.directory.selectedAssetKey.startsWith("server:"))
        compare(api.directory.assetDetailTitle, "db-01")
        tryVerify(() => findChild(win.contentItem, "searchButton").focused, 1000, "focus back on Search all assets")
    }

    function test_arrows_move_the_highlight_and_return_opens_it() {
        openByKeys()
        for (const k of [Qt.Key_W, Qt.Key_E, Qt.Key_B, Qt.Key_Minus, Qt.Key_0, Qt.Key_2])
            keyClick(k)
        tryCompare(part("resultCount"), "text", "2 results")
        const listed = rows()
        compare(listed[0].title, "web-02")
        compare(listed[0].color, Theme.strongTintedSurface)
        compare(listed[1].color, Theme.cardSurface)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(api.search.searchSelectedIndex, 1)
        compare(listed[1].color, Theme.strongTintedSurface)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(api.search.searchSelectedIndex, 0)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => !popupLayer().popupVisible)
        compare(api.directory.assetDetailTitle, "web-02 - SSH")
    }

    function test_escape_keeps_the_query_for_the_next_opening() {
        openByKeys()
        keyClick(Qt.Key_W)
        keyClick(Qt.Key_E)
        tryCompare(part("resultCount"), "text", "4 results")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popupLayer().popupVisible)
        verify(!api.directory.assetDetailsOpen)
        tryVerify(() => findChild(win.contentItem, "searchButton").focused)
        keyClick(Qt.Key_Return)  // "Search all assets"
        tryVerify(() => popupLayer().opened)
        compare(part("query").text, "we")
        compare(api.search.searchSelectedIndex, 0)
        compare(rows().length, 4)
    }

    function test_a_click_opens_the_clicked_row_and_accessibility_names_it() {
        openByKeys()
        const listed = rows()
        compare(listed.length, 6)
        compare(listed[4].Accessible.name, "web-02 server · 10.0.0.6")
        tryVerify(() => listed[2].y > listed[1].y, 1000, "the rows are placed")
        mouseClick(listed[2])
        tryVerify(() => !popupLayer().popupVisible)
        compare(api.directory.assetDetailTitle, "web-01")
    }

    TextMetrics {
        id: typed
    }

    function test_a_name_with_markup_shows_as_typed() {
        const name = "<b>mail</b> &amp; co"
        verify(api.addServerForTest(name, "10.0.2.5"))
        openByKeys()
        for (const k of [Qt.Key_A, Qt.Key_M, Qt.Key_P])
            keyClick(k)
        tryCompare(part("resultCount"), "text", "2 results")
        const title = findChild(rows()[0], "resultTitle")
        compare(title.text, name)
        // Drawn as its characters: as wide as the text measured plainly,
        // tags and entity included.
        typed.font = title.font
        typed.text = name
        verify(title.width > typed.advanceWidth)
        fuzzyCompare(title.contentWidth, typed.advanceWidth, 1)
    }

    function test_no_result_keeps_the_popup_and_the_first_row_highlighted() {
        openByKeys()
        keyClick(Qt.Key_Z)
        tryCompare(part("resultCount"), "text", "0 results")
        keyClick(Qt.Key_Down)
        compare(api.search.searchSelectedIndex, 0)
        keyClick(Qt.Key_Return)
        verify(popupLayer().opened)
        keyClick(Qt.Key_Backspace)
        tryCompare(part("resultCount"), "text", "6 results")
        compare(rows()[0].color, Theme.strongTintedSurface)
    }

    function test_close_search_button_and_blocking_dialogs() {
        openByKeys()
        mouseClick(part("closeSearch"))
        tryVerify(() => !popupLayer().popupVisible)
        api.handover.handoverDialogOpen = true
        keyClick(Qt.Key_K, Qt.ControlModifier)
        verify(!api.search.searchOpen)
        api.handover.handoverDialogOpen = false
        api.expiry.expiryReviewKey = "domain:1:2025-06-20"
        findChild(win.contentItem, "rootArea").forceActiveFocus()
        keyClick(Qt.Key_K, Qt.ControlModifier)
        verify(!api.search.searchOpen)
        api.expiry.expiryReviewKey = ""
        findChild(win.contentItem, "rootArea").forceActiveFocus()
        keyClick(Qt.Key_K, Qt.ControlModifier)
        tryVerify(() => api.search.searchOpen, 1000, "opens once nothing blocks it")
    }
}
