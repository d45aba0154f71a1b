import QtQuick
import QtQuick.Controls
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "Shell"
    when: windowShown

    Component {
        id: interfaceComponent
        TestWindowInterface {}
    }

    Component {
        id: trapComponent
        Item {
            anchors.fill: parent
            ThemedButton { objectName: "trapFirst"; x: 300; y: 300; width: 80; height: 36; text: "One" }
            ThemedButton { objectName: "trapLast"; x: 400; y: 300; width: 80; height: 36; text: "Two" }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: fieldComponent
        TextField { x: 300; y: 300; width: 200; height: 36 }
    }

    Component {
        id: slotComponent
        HostSlot { path: "shell/AssetSubNavigation.qml" }
    }

    property var api: null
    property var win: null

    function init() {
        failOnWarning(/.*/)
        api = interfaceComponent.createObject(testCase)
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: api })
        verify(win !== null)
        win.show()
        win.requestActivate()
        tryVerify(() => win.active)
    }

    // The window is closed before it goes, as the program closes it: a
    // window destroyed while a page is still being made tears the half-made
    // page down (a script's destroy ends the window's bindings first).
    function cleanup() {
        const window = win
        window.close()
        window.destroy()
        // A deleted object's properties read as undefined.
        tryVerify(() => window.objectName === undefined, 5000, "the window stayed")
        api.destroy()
        win = null
        api = null
    }

    function find(name) {
        const item = findChild(win.contentItem, name)
        verify(item !== null, "no " + name)
        return item
    }

    // Which page slot is on for each page value.
    function test_every_page_switch() {
        const slots = {
            AssetsPageHostSlot: [8, 9, 13], MapPageHostSlot: [6, 7], RecordsPageHostSlot: [4, 5],
            ServerListPageSlot: [0], SiteListPageSlot: [1], SettingsPageSlot: [2],
            ProjectsPanelSlot: [10], OperationsPanelSlot: [11], WorkPageSlot: [12]
        }
        const captions = { 0: "0 SERVERS", 1: "0 SITES", 4: "SERVICES", 5: "DOMAINS", 6: "BUSINESSES",
                           7: "CONNECTIONS", 8: "OVERVIEW", 9: "ASSETS", 13: "REMINDERS" }
        const entries = { navOverview: [8], navAssets: [0, 1, 4, 5, 6, 9], navAssetMap: [7],
                          navReminders: [13], navSettings: [2] }
        for (let page = -1; page <= 14; ++page) {
            api.navigation.currentPage = page
            for (const name in slots)
                compare(find(name).condition, slots[name].includes(page), name + " on page " + page)
            compare(find("pageCaption").text, captions[page] ?? "SETTINGS", "caption of page " + page)
            for (const name in entries)
                compare(find(name).active, entries[name].includes(page), name + " on page " + page)
        }
    }

    // The largest pages are made over several frames; until one is whole the
    // page area says it is loading rather than show empty. Start-up's
    // restored page is made at once, for the frame that shows it.
    function test_a_large_page_says_it_is_loading_while_it_is_made() {
        const loading = find("pageLoadingText")
        // Heard as well as seen.
        compare(loading.Accessible.role, Accessible.StaticText)
        compare(loading.Accessible.name, "Loading\u2026")
        const cases = [
            { page: 8, slot: "AssetsPageHostSlot" }, { page: 13, slot: "AssetsPageHostSlot" },
            { page: 4, slot: "RecordsPageHostSlot" }, { page: 12, slot: "WorkPageSlot" },
        ]
        for (const c of cases) {
            const name = "page " + c.page
            api.navigation.currentPage = 2
            const slot = find(c.slot)
            api.navigation.currentPage = c.page
            compare(slot.status, Loader.Loading, name)
            verify(loading.visible, name)
            tryCompare(slot, "status", Loader.Ready, 3000, name)
            verify(!loading.visible, name)
        }
        api.setStartupFramePendingForTest(true)
        api.navigation.currentPage = 2
        api.navigation.currentPage = 8
        compare(find("AssetsPageHostSlot").status, Loader.Ready, "restored at start-up")
        verify(!loading.visible, "restored at start-up")
        api.setStartupFramePendingForTest(false)
    }

    // The slots that make their page over several frames, by page.
    readonly property var slotMadeInSteps: ({
        [Pages.Overview]: "AssetsPageHostSlot", [Pages.Assets]: "AssetsPageHostSlot", [Pages.Reminders]: "AssetsPageHostSlot",
        [Pages.AssetMap]: "MapPageHostSlot", [Pages.Businesses]: "MapPageHostSlot",
        [Pages.Services]: "RecordsPageHostSlot", [Pages.Domains]: "RecordsPageHostSlot",
        [Pages.Work]: "WorkPageSlot", [Pages.Sites]: "SiteListPageSlot"
    })

    // How many items hang under `item` so far.
    function itemsUnder(item) {
        let n = 0
        for (let i = 0; i < item.children.length; ++i)
            n += 1 + itemsUnder(item.children[i])
        return n
    }

    // A half-made page is never drawn: nothing under its slot shows until
    // the page is whole.
    function test_a_page_shows_nothing_of_itself_until_it_is_whole() {
        for (const page of [Pages.Overview, Pages.Work, Pages.Services, Pages.AssetMap]) {
            api.navigation.currentPage = Pages.Settings
            const slot = find(slotMadeInSteps[page])
            tryVerify(() => slot.status === Loader.Null)
            api.navigation.currentPage = page
            tryVerify(() => itemsUnder(slot) > 0 || slot.status === Loader.Ready, 3000, "page " + page)
            // Checked only while it is still being made (the wait may end at Ready).
            if (slot.making)
                verify(!slot.children[0].visible, "page " + page + " drawn half-made")
            tryCompare(slot, "status", Loader.Ready, 3000, "page " + page)
            verify(slot.item.visible, "page " + page)
        }
    }

    // Pages are left while they are still being made, cut further into
    // their making each round: the window goes on, the page asked for last
    // shows whole, and every page left is dropped, none left half-made.
    function test_page_changes_while_pages_are_being_made() {
        const order = [Pages.Overview, Pages.Work, Pages.Services, Pages.AssetMap, Pages.Sites,
                       Pages.Reminders, Pages.Domains, Pages.Businesses, Pages.Assets]
        const loading = find("pageLoadingText")
        for (let round = 0; round < 36; ++round) {
            const page = order[round % order.length]
            const slot = find(slotMadeInSteps[page])
            api.navigation.currentPage = page
            // Left once this many of its items are made (or it is whole).
            const cut = (round * 37) % 400
            tryVerify(() => !slot.making || itemsUnder(slot) >= cut, 3000, "round " + round)
        }
        api.navigation.currentPage = Pages.Work
        const shown = find("WorkPageSlot")
        tryCompare(shown, "status", Loader.Ready, 5000)
        verify(shown.item.visible)
        for (const name of ["AssetsPageHostSlot", "MapPageHostSlot", "RecordsPageHostSlot", "SiteListPageSlot"]) {
            const slot = find(name)
            tryVerify(() => slot.item === null && !slot.making, 5000, name + " still holds a page")
        }
        verify(!loading.visible)
        // The window still answers: a page change shows the next page.
        api.navigation.currentPage = Pages.Overview
        tryCompare(find("AssetsPageHostSlot"), "status", Loader.Ready, 5000)
        tryVerify(() => find("WorkPageSlot").item === null)
    }

    // The window closed while a page is still being made (by the user, or
    // hidden by the program before its engine goes): the page is finished
    // first, so nothing half-made is torn down with the window.
    function test_the_window_ends_while_a_page_is_being_made_data() {
        return [{ tag: "closed", close: true }, { tag: "hidden", close: false }]
    }

    function test_the_window_ends_while_a_page_is_being_made(data) {
        const slot = find("AssetsPageHostSlot")
        api.navigation.currentPage = Pages.Settings
        tryVerify(() => slot.status === Loader.Null)
        api.navigation.currentPage = Pages.Overview
        verify(slot.making)
        if (data.close)
            win.close()
        else
            win.hide()
        compare(slot.status, Loader.Ready)
    }

    // Pages without a status line of their own: the window shows errors and
    // the start-up notice below the page area, which gives it the room.
    function test_window_message_line() {
        const area = find("pageArea")
        const fullHeight = area.height
        const line = find("windowMessage")
        const text = find("windowMessageText")
        const notice = "The workspace is read-only: the file cannot be written. Changes cannot be saved."
        const cases = [
            { page: 0, text: notice, notice: true, error: true, shown: true },
            { page: 1, text: notice, notice: true, error: false, shown: true },
            { page: 4, text: "Clipboard is unavailable", notice: false, error: true, shown: true },
            { page: 0, text: "Server hidden", notice: false, error: false, shown: false },
            { page: 2, text: notice, notice: true, error: true, shown: false },
            { page: 9, text: "Clipboard is unavailable", notice: false, error: true, shown: false },
        ]
        for (const c of cases) {
            const name = "page " + c.page + ": " + c.text
            api.navigation.currentPage = c.page
            if (c.notice) {
                api.showStartupNoticeForTest(c.text, c.error)
            } else {
                api.setStatusMessageForTest(c.text)
                api.setStatusErrorForTest(c.error)
            }
            compare(line.visible, c.shown, name)
            if (c.shown) {
                compare(text.text, c.text, name)
                compare(text.textFormat, Text.PlainText, name)
                compare(String(text.color), String(c.error ? Theme.errorColour : Theme.successColour), name)
                verify(line.height > text.font.pixelSize, name)
                compare(area.height, fullHeight - line.height - 8, name)
                compare(line.y + line.height, win.height - Theme.pageBottomMargin, name)
            } else {
                compare(area.height, fullHeight, name)
            }
            api.setStatusMessageForTest("")
        }
        // The server editor shows the line itself.
        api.navigation.currentPage = 0
        api.showStartupNoticeForTest(notice, true)
        verify(line.visible)
        api.servers.serverEditorOpen = true
        verify(!line.visible)
        api.servers.serverEditorOpen = false
        api.setStatusMessageForTest("")
    }

    // A confirmation (an import, a saved cell) shows below a page without a
    // status line of its own, then goes after a few seconds.
    function test_a_confirmation_shows_below_the_page_a_while() {
        const area = find("pageArea")
        const fullHeight = area.height
        const line = find("windowMessage")
        const text = find("windowMessageText")
        for (const page of [0, 4]) {
            api.navigation.currentPage = page
            api.showConfirmationForTest("Imported 3 servers")
            verify(line.visible, "page " + page)
            compare(text.text, "Imported 3 servers")
            compare(String(text.color), String(Theme.successColour))
            compare(area.height, fullHeight - line.height - 8)
            tryCompare(line, "visible", false, 8000)
            compare(area.height, fullHeight)
            compare(api.status.statusMessage, "Imported 3 servers")
            api.setStatusMessageForTest("")
        }
    }

    // A part is rebuilt each time its condition turns true, with the window.
    function test_host_slot_builds_fresh_with_the_window() {
        const slot = slotComponent.createObject(testCase, { app: api, shell: win.shell })
        verify(slot.item === null)
        slot.condition = true
        tryVerify(() => slot.item !== null)
        const first = slot.item
        compare(first.app, api)
        slot.condition = false
        tryVerify(() => slot.item === null)
        slot.condition = true
        tryVerify(() => slot.item !== null)
        verify(slot.item !== first)
        compare(slot.item.shell, win.shell)
        slot.destroy()
    }

    function test_editors_belong_to_their_page() {
        api.servers.serverEditorOpen = true
        api.sites.siteEditorOpen = true
        api.navigation.currentPage = 1
        verify(!find("serverEditorSlot").condition)
        verify(find("siteEditorSlot").condition)
        api.navigation.currentPage = 0
        verify(find("serverEditorSlot").condition)
        verify(!find("siteEditorSlot").condition)
        const editor = find("serverEditorSlot")
        compare(editor.x, win.width - 452)
        compare(editor.width, 424)
    }

    function test_whole_window_parts() {
        verify(!find("editCellDialogSlot").condition)
        api.cellEdit.editCellColumn = 0
        verify(find("editCellDialogSlot").condition)
        api.cellEdit.editCellColumn = -1
        api.servers.hideServerId = -5
        const hide = find("hideServerDialogSlot")
        verify(hide.condition)
        if (hide.componentUrl.toString() !== "") {
            // A built dialog takes the focus and keeps Tab inside itself.
            tryVerify(() => hide.item !== null)
            compare(win.shell.focusTrap, hide)
            verify(hide.item.activeFocus)
        }
        api.servers.hideServerId = 0
        tryVerify(() => win.shell.focusTrap === null)
        api.sites.hideSiteId = 3
        verify(find("hideSiteDialogSlot").condition)
        api.sites.hideSiteId = 0
        api.checklist.checklistDialogOpen = true
        verify(find("checklistDialogSlot").condition)
        api.checklist.checklistDialogOpen = false
        api.handover.handoverDialogOpen = true
        verify(find("handoverDialogSlot").condition)
        api.handover.handoverDialogOpen = false
        api.tableImport.importDialogOpen = true
        verify(find("importDialogSlot").condition)
        api.tableImport.importDialogOpen = false
        api.directory.assetDetailsOpen = true
        verify(find("assetDetailSlot").condition)
        api.directory.assetDetailsOpen = false
    }

    function test_copy_toast_between_handover_and_import() {
        api.setCopyFeedbackForTest("Row copied")
        const toast = find("copyFeedbackSlot")
        tryVerify(() => toast.item !== null)
        compare(toast.x, (win.width - 112) / 2)
        compare(toast.y, win.height - 54)
        const parts = find("rootArea").children
        const index = name => {
            for (let i = 0; i < parts.length; ++i)
                if (parts[i] === find(name))
                    return i
            return -1
        }
        verify(index("handoverDialogSlot") < index("copyFeedbackSlot"))
        verify(index("copyFeedbackSlot") < index("importDialogSlot"))
        verify(index("importDialogSlot") < index("editCellDialogSlot"))
        // White text, two points below the base size and never cut, on the
        // theme's deepest surface: a dark box in every theme.
        const text = findChild(toast.item, "copyFeedbackText")
        for (let theme = 0; theme <= 4; ++theme) {
            api.preferences.themeIndex = theme
            compare(String(toast.item.color), String(Theme.colour(4)), "theme " + theme)
            verify(toast.item.color.hslLightness < 0.3, "a dark box in theme " + theme)
            compare(String(text.color), "#ffffff", "theme " + theme)
        }
        api.preferences.themeIndex = 0
        compare(text.font.pixelSize, Theme.baseFontSize - 2)
        compare(text.elide, Text.ElideNone)
        compare(text.width, 112)
        api.setCopyFeedbackForTest("")
        tryVerify(() => toast.item === null)
    }

    // Every popup the window can open, with the flag that opens it.
    function popupFlags() {
        return [
            ["guidePopup", v => api.navigation.guideOpen = v, () => api.navigation.guideOpen],
            ["portsDialogPopup", v => api.ports.portsDialogOpen = v, () => api.ports.portsDialogOpen],
            ["portCheckPopup", v => api.portCheck.portCheckOpen = v, () => api.portCheck.portCheckOpen],
            ["collectionReviewPopup", v => api.collection.collectionReviewOpen = v,
             () => api.collection.collectionReviewOpen],
            ["hostingServerPopup", v => api.records.hostingServerDialogOpen = v,
             () => api.records.hostingServerDialogOpen],
            ["restoreConfirmPopup", v => api.restore.restoreConfirmOpen = v, () => api.restore.restoreConfirmOpen],
            ["updateDialogPopup", v => api.updates.updateDialogOpen = v, () => api.updates.updateDialogOpen],
            ["expiryReviewPopup", v => api.expiry.expiryReviewKey = v ? "domain:4" : "",
             () => api.expiry.expiryReviewKey !== ""],
            ["searchPopup", v => api.search.searchOpen = v, () => api.search.searchOpen],
            ["appearancePopup", v => v ? api.preferences.showAppearance() : api.preferences.revertAppearance(),
             () => api.preferences.appearanceOpen],
        ]
    }

    function unavailable(feature) {
        return feature + " is not available in this version"
    }

    // The global search was not blocked: it opened, or said it is not built.
    function searchAnswered() {
        return api.search.searchOpen || api.status.statusMessage === unavailable("Searching all assets")
    }

    function test_every_popup_opens_and_closes_by_its_flag() {
        for (const [name, set, isSet] of popupFlags()) {
            const popup = findPopup(name)
            verify(popup !== null, name)
            verify(!popup.opened, name)
            compare(popup.popup, null, name + " is made on its first showing")
            verify(popup.feature !== "", name + " names its feature")
            if (popup.componentUrl.toString() === "") {
                // Not built yet: nothing shows, the status line says so and
                // the request is dropped.
                api.setStatusMessageForTest("")
                set(true)
                tryCompare(api.status, "statusMessage", unavailable(popup.feature), 1000, name)
                verify(api.status.statusIsError, name)
                verify(!isSet(), name + " drops its flag")
                compare(popup.popup, null, name + " makes no popup")
                continue
            }
            set(true)
            set(true)
            tryVerify(() => popup.opened, 1000, name + " opens")
            verify(popup.dialog !== null, name)
            // The dialog a screen reader meets has the popup's title as its name.
            const dialogItem = popup.popup.contentItem.parent
            void dialogItem.Accessible.role
            compare(AccessibilityProbe.name(dialogItem), popup.title, name + " is named")
            verify(popup.title !== "", name)
            set(false)
            tryVerify(() => !popup.popupVisible, 1000, name + " closes")
        }
    }

    // Every page and every part the window can show either loads or says on
    // the status line that it is not available, and nothing it leaves
    // behind keeps the global search from opening.
    function test_every_page_and_popup_loads_or_says_so_and_search_opens_afterwards() {
        const pageSlots = ["AssetsPageHostSlot", "MapPageHostSlot", "RecordsPageHostSlot", "ServerListPageSlot", "SiteListPageSlot",
                           "SettingsPageSlot", "ProjectsPanelSlot", "OperationsPanelSlot", "WorkPageSlot"]
        for (let page = 0; page <= 13; ++page) {
            if (page === 3)
                continue
            api.setStatusMessageForTest("")
            win.shell.openPageUnlessDialogOpen(page)
            compare(api.navigation.currentPage, page)
            const shown = pageSlots.map(find).filter(slot => slot.condition)
            compare(shown.length, 1, "one page slot for page " + page)
            const slot = shown[0]
            if (slot.missing) {
                tryCompare(api.status, "statusMessage", unavailable(slot.feature), 1000, "page " + page)
                tryVerify(() => slot.item !== null)
                compare(findChild(slot.item, "unavailableText").text, unavailable(slot.feature))
            } else {
                tryVerify(() => slot.status === Loader.Ready, 3000, "page " + page + " loads")
            }
            win.shell.openSearch()
            tryVerify(searchAnswered, 1000, "search after page " + page)
            api.search.searchOpen = false
            tryVerify(() => !findPopup("searchPopup").popupVisible)
        }

        const dialogs = [
            ["checklistDialogSlot", v => api.checklist.checklistDialogOpen = v],
            ["hideServerDialogSlot", v => api.servers.hideServerId = v ? 5 : 0],
            ["hideSiteDialogSlot", v => api.sites.hideSiteId = v ? 3 : 0],
            ["handoverDialogSlot", v => api.handover.handoverDialogOpen = v],
            ["importDialogSlot", v => v ? api.tableImport.openServerImport() : api.tableImport.importDialogOpen = false],
            ["editCellDialogSlot", v => api.cellEdit.editCellColumn = v ? 0 : -1],
            ["assetDetailSlot", v => api.directory.assetDetailsOpen = v],
        ]
        for (const [name, set] of dialogs) {
            const slot = find(name)
            api.setStatusMessageForTest("")
            set(true)
            if (slot.missing) {
                tryCompare(api.status, "statusMessage", unavailable(slot.feature), 1000, name)
                verify(!slot.condition, name + " drops its request")
            } else {
                tryVerify(() => slot.status === Loader.Ready, 3000, name + " loads")
                set(false)
            }
            win.shell.openSearch()
            tryVerify(searchAnswered, 1000, "search after " + name)
            api.search.searchOpen = false
            tryVerify(() => !findPopup("searchPopup").popupVisible)
        }

        for (const [name, set, isSet] of popupFlags()) {
            if (name === "searchPopup")
                continue
            const popup = findPopup(name)
            api.setStatusMessageForTest("")
            set(true)
            if (popup.missing) {
                tryCompare(api.status, "statusMessage", unavailable(popup.feature), 1000, name)
                verify(!isSet(), name + " drops its flag")
            } else {
                tryVerify(() => popup.opened, 1000, name + " opens")
                set(false)
                tryVerify(() => !popup.popupVisible)
            }
            api.setStatusMessageForTest("")
            win.shell.openSearch()
            tryVerify(searchAnswered, 1000, "search after " + name)
            api.search.searchOpen = false
            tryVerify(() => !findPopup("searchPopup").popupVisible)
        }
    }

    function findPopup(name) {
        for (let i = 0; i < win.contentData.length; ++i)
            if (win.contentData[i].objectName === name)
                return win.contentData[i]
        return null
    }

    function test_popup_ignores_outside_clicks_and_escape_closes_only_it() {
        api.handover.handoverDialogOpen = true
        api.directory.assetDetailsOpen = true
        api.restore.restoreConfirmOpen = true
        const popup = findPopup("restoreConfirmPopup")
        tryVerify(() => popup.opened)
        mouseClick(win.contentItem, 5, win.height - 5)
        verify(popup.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popup.popupVisible)
        verify(!api.restore.restoreConfirmOpen)
        verify(api.handover.handoverDialogOpen)
        verify(api.directory.assetDetailsOpen)
    }

    function test_closing_the_ports_dialog_focuses_the_first_text_field_data() {
        return [
            { tag: "ports dialog by its flag", popup: "portsDialogPopup", open: () => api.ports.portsDialogOpen = true,
              close: () => api.ports.portsDialogOpen = false },
            { tag: "ports dialog by Escape", popup: "portsDialogPopup", open: () => api.ports.portsDialogOpen = true,
              close: () => keyClick(Qt.Key_Escape) },
        ]
    }

    function test_closing_the_ports_dialog_focuses_the_first_text_field(data) {
        api.navigation.currentPage = 0
        const slot = find("ServerListPageSlot")
        tryVerify(() => slot.item !== null)
        const search = findChild(slot.item, "searchField")
        const popup = findPopup(data.popup)
        data.open()
        tryVerify(() => popup.opened)
        tryVerify(() => !search.field.activeFocus && win.activeFocusItem !== null)
        data.close()
        tryVerify(() => !popup.popupVisible)
        tryVerify(() => search.field.activeFocus, 1000, "the search field has the focus")
    }

    function test_closing_the_ports_dialog_without_a_text_field_focuses_the_window() {
        api.navigation.currentPage = 8
        const popup = findPopup("portsDialogPopup")
        api.ports.portsDialogOpen = true
        tryVerify(() => popup.opened)
        api.ports.portsDialogOpen = false
        tryVerify(() => !popup.popupVisible)
        tryVerify(() => find("rootArea").activeFocus)
    }

    function test_closing_a_whole_window_dialog_gives_the_keyboard_back_data() {
        return [
            { tag: "hide server, by keyboard", slot: "hideServerDialogSlot", open: () => api.servers.hideServerId = 3,
              close: () => keyClick(Qt.Key_Space) },
            { tag: "import, by its flag", slot: "importDialogSlot", open: () => api.tableImport.importDialogOpen = true,
              close: () => api.tableImport.importDialogOpen = false },
        ]
    }

    function test_closing_a_whole_window_dialog_gives_the_keyboard_back(data) {
        api.navigation.currentPage = 0
        const page = find("ServerListPageSlot")
        tryVerify(() => page.item !== null)
        const search = findChild(page.item, "searchField")
        search.takeFocus()
        const slot = find(data.slot)
        data.open()
        tryVerify(() => slot.item !== null && slot.item.activeFocus)
        verify(!search.field.activeFocus)
        data.close()
        tryVerify(() => slot.item === null)
        tryVerify(() => search.field.activeFocus, 1000, "the search field has the focus again")
    }

    function test_closing_the_guide_focuses_the_guide_button() {
        api.navigation.currentPage = 0
        const popup = findPopup("guidePopup")
        api.navigation.guideOpen = true
        tryVerify(() => popup.opened)
        api.navigation.guideOpen = false
        tryVerify(() => !popup.popupVisible)
        tryVerify(() => find("guideButton").focused)
    }

    function test_expiry_review_reopens_for_a_new_key() {
        const popup = findPopup("expiryReviewPopup")
        if (popup.missing)
            skip("not built")
        api.expiry.expiryReviewKey = "domain:1"
        tryVerify(() => popup.opened)
        const first = popup.dialog
        api.expiry.expiryReviewKey = "domain:2"
        tryVerify(() => popup.opened)
        verify(popup.dialog !== first)
    }

    function test_popup_is_made_once_and_says_closed_only_after_showing() {
        const layer = findPopup("restoreConfirmPopup")
        const spy = createTemporaryObject(spyComponent, testCase, { target: layer, signalName: "closed" })
        api.restore.restoreConfirmOpen = true
        tryVerify(() => layer.opened)
        const popup = layer.popup
        compare(spy.count, 0, "opening says nothing about closing")
        api.restore.restoreConfirmOpen = false
        tryVerify(() => !layer.popupVisible)
        tryCompare(spy, "count", 1)
        api.restore.restoreConfirmOpen = true
        tryVerify(() => layer.opened)
        compare(layer.popup, popup, "the popup is kept for the next showing")
        compare(spy.count, 1)
    }

    function test_escape_closes_handover_then_details() {
        api.handover.handoverDialogOpen = true
        api.directory.assetDetailsOpen = true
        find("rootArea").forceActiveFocus()
        keyClick(Qt.Key_Escape)
        verify(!api.handover.handoverDialogOpen)
        verify(api.directory.assetDetailsOpen)
        keyClick(Qt.Key_Escape)
        verify(!api.directory.assetDetailsOpen)
        verify(find("searchButton").focused)
    }

    function test_ctrl_k_reaches_the_window_from_a_text_field() {
        const field = fieldComponent.createObject(win.contentItem)
        field.text = "db-01 primary"
        field.forceActiveFocus()
        field.cursorPosition = 2
        keyClick(Qt.Key_K, Qt.ControlModifier)
        verify(searchAnswered())
        compare(field.text, "db-01 primary")
        api.search.searchOpen = false
        field.destroy()
    }

    function test_tab_stays_inside_a_whole_window_dialog() {
        const trap = trapComponent.createObject(find("rootArea"))
        win.shell.focusTrap = trap
        const first = findChild(trap, "trapFirst")
        const last = findChild(trap, "trapLast")
        first.takeFocus()
        keyClick(Qt.Key_Tab)
        verify(last.focused)
        keyClick(Qt.Key_Tab)
        verify(first.focused, "Tab wraps to the first button")
        keyClick(Qt.Key_Backtab)
        verify(last.focused, "Shift+Tab wraps to the last button")
        win.shell.focusTrap = null
        trap.destroy()
    }

    function test_sidebar_follows_the_assets_group() {
        compare(find("navAssetMap").y, 100)
        compare(find("navReminders").y, 144)
        verify(find("assetSubNavigationSlot").item === null)
        mouseClick(find("navAssets"))
        verify(api.navigation.assetsNavExpanded)
        compare(find("navAssetMap").y, 308)
        compare(find("navReminders").y, 352)
        const sub = find("assetSubNavigationSlot")
        tryVerify(() => sub.item !== null)
        api.navigation.currentPage = 5
        compare(findChild(sub.item, "subNavDomains").active, true)
        compare(findChild(sub.item, "subNavServers").active, false)
        compare(find("navSettings").y, win.height - 142)
    }

    function test_badge_and_update_button() {
        const badge = find("sampleBadgeSlot")
        verify(badge.item === null)
        api.navigation.sampleMode = true
        tryVerify(() => badge.item !== null)
        compare(badge.item.text, "DEMO")
        for (const [step, size] of [[1, 11], [2, 12], [3, 14]]) {
            api.preferences.fontSizeStep = step
            compare(badge.item.font.pixelSize, size, "step " + step)
        }
        api.preferences.themeIndex = 4
        compare(badge.item.color, "#dceee8")
        api.preferences.themeIndex = 0
        api.navigation.sampleMode = false
        tryVerify(() => badge.item === null)
        const update = find("updateButtonSlot")
        verify(update.item === null)
        api.updates.availableUpdateVersion = "0.7.0"
        tryVerify(() => update.item !== null)
        compare(update.item.text, "Update 0.7.0")
        compare(update.y, win.height - 188)
        api.updates.availableUpdateVersion = ""
        tryVerify(() => update.item === null)
    }

    function test_frame_geometry_at_the_smallest_size() {
        win.width = 1000
        win.height = 640
        tryCompare(find("searchButton"), "width", 460)
        tryCompare(find("sidebar"), "height", 552)
        const page = find("ServerListPageSlot")
        compare(page.x, 184)
        compare(page.width, 792)
        compare(page.height, 536)
        compare(find("siteEditorSlot").x, 644)
        compare(find("assetDetailSlot").x, 470)
        compare(find("assetDetailSlot").width, 530)
    }

    function test_the_page_caption_keeps_its_count_data() {
        return [
            { tag: "2005 servers, 1000 px", width: 1000, count: 2005 },
            { tag: "2005 servers, 1240 px", width: 1240, count: 2005 },
            { tag: "100000 servers, 1000 px", width: 1000, count: 100000 },
        ]
    }

    // At the largest text a long count shows whole between the search
    // button and "Guide"; a caption cut at all is cut at its end.
    function test_the_page_caption_keeps_its_count(data) {
        win.width = data.width
        win.height = 640
        api.preferences.fontSizeStep = 3
        api.navigation.currentPage = 0
        api.servers.serverCount = data.count
        const caption = find("pageCaption")
        compare(caption.text, data.count + " SERVERS")
        verify(!caption.truncated, "\"" + caption.text + "\" is cut at " + caption.width + " px")
        verify(caption.elide !== Text.ElideLeft)
        const search = find("searchButton")
        verify(caption.x >= search.x + search.width, "caption starts at " + caption.x)
        verify(caption.x + caption.width <= find("guideButton").x)
        api.preferences.fontSizeStep = 2
    }

    function test_theme_follows_the_window() {
        api.preferences.themeIndex = 4
        compare(Theme.themeIndex, 4)
        verify(WidgetPalette.darkScheme)
        compare(find("headerRule").color, "#8bdcc7")
        api.preferences.fontSizeStep = 4
        compare(find("brand").font.pixelSize, 24)
        compare(find("pageCaption").font.pixelSize, 16)
        compare(win.font.pixelSize, 18)
        api.preferences.themeIndex = 0
        verify(!WidgetPalette.darkScheme)
        compare(find("headerRule").color, "#16715e")
    }

    // The file dialog is made on a controller's first request, not with the
    // window: it shows the request, takes the keyboard and gives the answer;
    // the next request gets a fresh dialog.
    function test_file_dialog_made_on_first_request() {
        const host = find("fileChooserHost")
        compare(host.item, null)
        api.chooseFileForTest("Save handover document", "handover.md")
        tryVerify(() => host.item !== null)
        const dialog = host.item
        compare(dialog.title, "Save handover document")
        compare(dialog.acceptLabel, "Save")
        compare(dialog.nameFilters.length, 1)
        tryVerify(() => dialog.visible)
        tryVerify(() => win.activeFocusItem !== null && !isInside(win.activeFocusItem, find("rootArea")))
        dialog.reject()
        tryCompare(api, "fileAnswerForTest", "cancelled")
        tryVerify(() => host.item === null)
        verify(isInside(win.activeFocusItem, win.contentItem))

        api.chooseFileForTest("Save again", "")
        tryVerify(() => host.item !== null)
        verify(host.item !== dialog)
        compare(host.item.title, "Save again")
        host.item.reject()
        tryCompare(api, "fileAnswerForTest", "cancelled")
    }

    // A save to a file that exists asks first: "Cancel" goes back to a
    // fresh dialog, "Replace" gives the file; the path shows as plain text.
    function test_replacing_a_file_asks_first() {
        const host = find("fileChooserHost")
        api.chooseFileForTest("Export CSV", "pelvo-inventory.csv")
        tryVerify(() => host.item !== null)
        const first = host.item
        api.fileChooser.accept("file:///etc/passwd")
        const question = find("replaceQuestion")
        tryVerify(() => question.item !== null)
        tryCompare(host, "item", null)
        compare(api.fileAnswerForTest, "")
        const path = findChild(question.item, "filePath")
        compare(path.text, "/etc/passwd")
        compare(path.textFormat, Text.PlainText)
        tryVerify(() => isInside(win.activeFocusItem, question.item))
        findChild(question.item, "cancelButton").clicked()
        tryVerify(() => question.item === null)
        tryVerify(() => host.item !== null)
        verify(host.item !== first)
        compare(api.fileAnswerForTest, "")

        api.fileChooser.accept("file:///etc/passwd")
        tryVerify(() => question.item !== null)
        findChild(question.item, "replaceButton").clicked()
        tryCompare(api, "fileAnswerForTest", "/etc/passwd")
        tryVerify(() => question.item === null && host.item === null)
    }

    function isInside(item, ancestor) {
        for (let at = item; at; at = at.parent)
            if (at === ancestor)
                return true
        return false
    }
}
