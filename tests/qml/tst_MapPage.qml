import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The map page over a real map area on a small in-memory workspace: which
// parts each view shows, the business editor's save, hide and restore, the
// resource search, the links row, the link editor and the relationship list.
Item {
    id: root
    width: 1240
    height: 800

    TestCase {
        id: testCase
        name: "MapPage"
        when: windowShown

        Component {
            id: interfaceComponent
            MapTestWindow {}
        }
        Component {
            id: shellComponent
            WindowShell {}
        }
        Component {
            id: pageComponent
            MapPage {}
        }

        readonly property string seed:
            "INSERT INTO server_records(id,name,purpose,ip_address,ports,environment,status,tags,position) VALUES"
            + "(1,'web','frontend','10.0.0.1','22','Production','Active','',0),"
            + "(2,'db','<b>database</b>','10.0.0.2','5432','Production','Active','',1);"
            + "INSERT INTO businesses(id,name,tags) VALUES(1,'Shop','retail'),(2,'<i>Bold</i> Ltd','');"
            + "INSERT INTO resource_links(id,source_type,source_id,target_type,target_id,relation_type,notes) VALUES"
            + "(7,'business',1,'server',1,'related_to','front'),(8,'server',1,'server',2,'related_to','');"

        property var api: null
        property var shell: null
        property var page: null
        property var map: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            verify(api.attachWorkspaceForTest(seed))
            shell = shellComponent.createObject(root, { app: api })
            map = api.map
        }

        function cleanup() {
            Theme.fontSizeStep = 2
            if (page)
                page.destroy()
            shell.destroy()
            api.destroy()
            page = null
            shell = null
            api = null
            map = null
        }

        function openPage(businesses, width) {
            page = pageComponent.createObject(root, { app: api, shell: shell, businessesView: businesses,
                                                      width: width || 1032, height: 696 })
            verify(page !== null)
            waitForRendering(page)
        }

        function find(name) { return findChild(page, name) }
        function present(name) {
            const item = find(name)
            return item !== null && item.visible
        }
        function click(name) {
            const item = find(name)
            verify(item !== null && item.visible, name)
            mouseClick(item)
        }
        function typeInto(name, text) {
            const field = find(name)
            field.takeFocus()
            for (const c of text)
                keyClick(c)
        }

        function test_partsOfEachView_data() {
            return [
                { tag: "businesses", businesses: true, setup: () => { map.mapStatusMessage = "" },
                  shown: ["newBusinessSlot", "businessSearchSlot", "hiddenBusinessesSlot", "businessDetailsSlot"] },
                { tag: "businesses keep the map's switches off", businesses: true,
                  setup: () => { map.pageState.moreOptionsOpen = true; map.pageState.linkEditorOpen = true
                                 map.mapStatusMessage = "" },
                  shown: ["newBusinessSlot", "businessSearchSlot", "hiddenBusinessesSlot", "businessDetailsSlot"] },
                { tag: "asset map", businesses: false, setup: () => { map.mapStatusMessage = "" },
                  shown: ["businessFilterSlot", "resourceSearchSlot", "diagramSlot", "relationshipsRowSlot"] },
                { tag: "more options", businesses: false, setup: () => { map.pageState.moreOptionsOpen = true; map.mapStatusMessage = "" },
                  shown: ["businessFilterSlot", "resourceSearchSlot", "resourceLinksSlot", "diagramSlot",
                          "relationshipsRowSlot"] },
                { tag: "link editor and list", businesses: false,
                  setup: () => { map.pageState.linkEditorOpen = true; map.pageState.relationshipsOpen = true
                                 map.mapStatusMessage = "" },
                  shown: ["businessFilterSlot", "resourceSearchSlot", "diagramSlot", "relationshipsRowSlot",
                          "relationshipEditorSlot", "relationshipDetailsSlot", "relationshipListSlot"] },
                { tag: "a message", businesses: false, setup: () => { map.mapStatusMessage = "Saved" },
                  shown: ["businessFilterSlot", "resourceSearchSlot", "diagramSlot", "relationshipsRowSlot",
                          "mapMessageSlot"] },
            ]
        }

        function test_partsOfEachView(data) {
            openPage(data.businesses)
            data.setup()
            waitForRendering(page)
            const all = ["newBusinessSlot", "businessFilterSlot", "businessSearchSlot", "hiddenBusinessesSlot",
                         "businessDetailsSlot", "resourceSearchSlot", "resourceLinksSlot", "diagramSlot",
                         "relationshipsRowSlot", "relationshipEditorSlot", "relationshipDetailsSlot",
                         "relationshipListSlot", "mapMessageSlot"]
            for (const name of all)
                compare(present(name), data.shown.indexOf(name) >= 0, name)
            compare(find("pageTitle").text, data.businesses ? "Businesses" : "Asset map")
            verify(present("refreshButton"))
            // The heading row is 40 px and the next row starts 10 px below it.
            compare(find("headerRow").height, 40)
            const next = find(data.businesses ? "businessSearchSlot" : "resourceSearchSlot")
            compare(next.y, 50)
        }

        // At the window's smallest size with every part of the asset map open,
        // each part keeps its height in order and the diagram its least; the
        // page scrolls to show the rest.
        function test_everyPartKeepsItsRowAtTheSmallestWindow_data() {
            return [ { tag: "normal text", step: 2 }, { tag: "largest text", step: 3 } ]
        }

        function test_everyPartKeepsItsRowAtTheSmallestWindow(data) {
            Theme.fontSizeStep = data.step
            page = pageComponent.createObject(root, { app: api, shell: shell, businessesView: false,
                                                      width: 1000 - Theme.pageLeft - Theme.pageRightMargin,
                                                      height: 640 - Theme.pageTop - Theme.pageBottomMargin })
            map.pageState.moreOptionsOpen = true
            map.pageState.linkEditorOpen = true
            map.pageState.relationshipsOpen = true
            map.mapStatusMessage = "Link saved"
            waitForRendering(page)
            const order = ["headerRow", "resourceSearchSlot", "resourceLinksSlot", "diagramSlot", "relationshipsRowSlot",
                           "relationshipEditorSlot", "relationshipDetailsSlot", "relationshipListSlot", "mapMessageSlot"]
            let bottom = 0
            for (const name of order) {
                const part = find(name)
                verify(part.visible, name)
                verify(part.y >= bottom, name + " starts at " + part.y + ", above the last part's end " + bottom)
                // What a row holds fits its row.
                const inner = part.item ?? part
                verify(inner.implicitHeight <= part.height + 0.5, name + ": " + inner.implicitHeight + " in " + part.height)
                bottom = part.y + part.height
            }
            // The diagram's own rows stay inside its part.
            const slot = find("diagramSlot")
            const columns = find("connectionColumnsView")
            verify(columns !== null)
            verify(columns.height >= 116, "columns " + columns.height)
            const end = columns.mapToItem(slot, 0, 0).y + columns.height
            verify(end <= slot.height + 0.5, "the columns end at " + end + " in a part of " + slot.height)
            const scroll = find("pageScroll")
            verify(scroll.contentHeight > scroll.height)
            compare(scroll.contentHeight, find("pageColumn").height)
            verify(bottom <= scroll.contentHeight + 0.5)
            Theme.fontSizeStep = 2
        }

        // A new page starts its own switches afresh; the window's values stay.
        function test_pageStartsAfreshAndKeepsItOverAViewSwitch() {
            map.pageState.moreOptionsOpen = true
            map.pageState.linkEditorOpen = true
            map.businessDetailsOpen = true
            openPage(false)
            verify(!map.pageState.moreOptionsOpen)
            verify(!map.pageState.linkEditorOpen)
            verify(map.businessDetailsOpen)
            click("moreOptionsButton")
            verify(present("resourceLinksSlot"))
            page.businessesView = true
            waitForRendering(page)
            verify(!present("resourceLinksSlot"))
            page.businessesView = false
            waitForRendering(page)
            verify(present("resourceLinksSlot"))
            verify(find("moreOptionsButton").checked)
            click("moreOptionsButton")
            verify(!present("resourceLinksSlot"))
        }

        function test_businessIsCreatedHiddenAndRestored() {
            openPage(true)
            map.selectBusiness(1)
            map.showHiddenBusinesses = true
            map.reloadMap()
            compare(map.mapGridRows.rowCount(), 0, "no hidden business yet")
            click("newBusinessButton")
            verify(!map.showHiddenBusinesses)
            compare(map.mapGridRows.rowCount(), 2, "the list shows the active businesses again")
            verify(present("businessEditorSlot"))
            compare(map.selectedBusinessId, 0)
            compare(find("businessNameField").text, "", "an empty form, not the business chosen before")
            verify(!present("businessVisibilityButton"))

            typeInto("businessNameField", "  Payroll ")
            click("saveBusinessButton")
            verify(map.selectedBusinessId > 0)
            const id = map.selectedBusinessId
            compare(map.businessName, "Payroll")
            compare(map.businessMessage,
                    "Business saved. Assign it in a domain or service, or add an Owns link in Connections.")
            compare(api.queryForTest("SELECT name FROM businesses WHERE id=" + id), "Payroll")
            compare(find("businessVisibilityButton").text, "Hide business")

            // The button that hides the business leaves with it; the editor closes.
            click("businessVisibilityButton")
            compare(map.selectedBusinessId, 0)
            verify(!map.businessDetailsOpen)
            waitForRendering(page)
            verify(!present("businessEditorSlot"))
            verify(api.queryForTest("SELECT archived_at IS NOT NULL FROM businesses WHERE id=" + id) === "1")

            click("hiddenBusinessesToggle")
            verify(map.showHiddenBusinesses)
            compare(map.mapGridRows.rowCount(), 1)
            map.selectBusiness(id)
            waitForRendering(page)
            verify(map.businessDetailsOpen, "choosing a business opens the editor")
            verify(!find("saveBusinessButton").enabled)
            compare(find("businessVisibilityButton").text, "Restore business")
            click("businessVisibilityButton")
            verify(!map.businessDetailsOpen)
            compare(api.queryForTest("SELECT archived_at IS NULL FROM businesses WHERE id=" + id), "1")
        }

        function test_refusedSaveKeepsTheEditorAndTheTyping() {
            openPage(true)
            click("newBusinessButton")
            typeInto("businessNameField", "   ")
            click("saveBusinessButton")
            compare(map.businessMessage, "Business name must contain 1 to 160 characters")
            verify(present("businessEditorSlot"))
            verify(present("mapMessageSlot"))
            compare(find("mapMessageNote").text, map.businessMessage)
            compare(api.queryForTest("SELECT count(*) FROM businesses"), "2")
        }

        function test_storedTextsAreShownAsTheyStand() {
            openPage(true)
            map.selectBusiness(2)
            waitForRendering(page)
            compare(find("businessNameField").text, "<i>Bold</i> Ltd")
            map.businessMessage = "<b>not bold</b>"
            compare(find("mapMessageNote").textFormat, Text.PlainText)
        }

        // The map's hint is the asset map's: the businesses view never shows
        // it, and opening a business tells its last change on the
        // businesses view's own line, leaving the map's line as it was.
        function test_eachViewShowsItsOwnMessageLine() {
            const hint = "4 assets in scope. Select a node to trace links; + / - expands or collapses its branch."
            compare(map.mapStatusMessage, hint)
            openPage(true)
            verify(!present("mapMessageSlot"), "the map's hint on the businesses view")

            click("newBusinessButton")
            typeInto("businessNameField", "Payroll")
            click("saveBusinessButton")
            const id = map.selectedBusinessId
            map.selectBusiness(id)
            waitForRendering(page)
            const told = map.businessMessage
            verify(told.indexOf(" | ") > 0, told)
            compare(find("mapMessageNote").text, told)
            verify(map.mapStatusMessage.indexOf(" | ") < 0, map.mapStatusMessage)

            page.destroy()
            openPage(false)
            compare(find("mapMessageNote").text, map.mapStatusMessage)
            verify(map.mapStatusMessage.endsWith("expands or collapses its branch."), map.mapStatusMessage)
        }

        function test_resourceSearchCountsPicksAndFocuses() {
            openPage(false)
            const status = find("resourceSearchStatus")
            compare(status.text, "Search assets")
            verify(!present("resourceMatchSlot"))
            typeInto("resourceSearchField", "zzz")
            compare(status.text, "No matches")
            verify(!present("resourceMatchSlot"))
            keyClick(Qt.Key_Return)
            compare(map.mapFocusKey, "", "Enter without matches does nothing")

            find("resourceSearchField").text = ""
            map.mapSearch = ""
            typeInto("resourceSearchField", "10.0.0")
            compare(status.text, "Results: 2")
            verify(present("resourceMatchSlot"))
            map.pageState.resourceSearchIndex = 1
            typeInto("resourceSearchField", ".")
            compare(map.pageState.resourceSearchIndex, 0, "every edit shows the first match again")
            // The match is shown focused, with every branch back.
            map.mapHiddenKeys = "server:1"
            const first = map.resourceSearchKeys[0]
            keyClick(Qt.Key_Return)
            compare(map.mapFocusKey, first)
            compare(map.mapHiddenKeys, "")
        }

        function test_linksRowPagesAndAddsALink_data() {
            return [ { tag: "narrow", width: 1040, pages: false }, { tag: "wide", width: 1041, pages: true } ]
        }

        function test_linksRowPagesAndAddsALink(data) {
            openPage(false, data.width)
            map.pageState.moreOptionsOpen = true
            waitForRendering(page)
            compare(find("pageUpButton").opacity > 0, data.pages)
            compare(find("pageDownButton").opacity > 0, data.pages)
            // The hidden buttons keep their cells.
            verify(find("addLinkButton").x > find("pageDownButton").x)

            map.mapHeight = 3000
            map.pageState.visibleHeight = 500
            if (data.pages) {
                click("pageDownButton")
                compare(map.pageState.viewportY, -400)
                click("pageUpButton")
                compare(map.pageState.viewportY, 0)
            }
            map.pageState.viewportY = -900
            click("topButton")
            compare(map.pageState.viewportY, 0)

            map.linkSourceIndex = 1
            map.linkTargetIndex = 2
            map.linkKindIndex = 9
            map.selectedLinkId = 7
            map.linkNotes = "old"
            click("addLinkButton")
            verify(map.pageState.linkEditorOpen)
            compare(map.selectedLinkId, 0)
            compare(map.linkNotes, "")
            compare([map.linkSourceIndex, map.linkTargetIndex, map.linkKindIndex], [1, 2, 9])
            waitForRendering(page)
            compare(find("saveLinkButton").text, "Create link")
            verify(!find("removeLinkButton").enabled)
        }

        function test_linkEditorKeepsThePickedResourcesOverARebuild() {
            map.pageState.linkEditorOpen = true
            openPage(false)
            map.pageState.linkEditorOpen = true
            waitForRendering(page)
            const source = find("linkSourceBox")
            const webIndex = map.mapResourceKeys.indexOf("server:1")
            map.linkSourceIndex = webIndex
            compare(source.currentValue, map.mapResourceChoices[webIndex])
            // A resource that sorts first moves every position; the choice
            // follows the resource, not the position.
            api.queryForTest("INSERT INTO businesses(id,name) VALUES(9,'Aardvark') RETURNING id")
            map.reloadMap()
            wait(0)
            compare(map.mapResourceKeys[map.linkSourceIndex], "server:1")
            compare(source.currentValue, map.mapResourceChoices[map.linkSourceIndex])
            // A position outside the list shows nothing and stays as it is.
            map.linkTargetIndex = 99
            compare(find("linkTargetBox").currentValue, "")
            map.reloadMap()
            wait(0)
            compare(map.linkTargetIndex, 99)
            click("saveLinkButton")
            compare(map.mapStatusMessage, "Choose a target resource")
        }

        function test_linkIsStoredEditedAndRemoved() {
            map.pageState.relationshipsOpen = true
            openPage(false)
            map.pageState.relationshipsOpen = true
            map.pageState.linkEditorOpen = true
            waitForRendering(page)
            map.linkSourceIndex = map.mapResourceKeys.indexOf("business:1")
            map.linkTargetIndex = map.mapResourceKeys.indexOf("server:2")
            map.linkKindIndex = 0
            find("linkNotesField").takeFocus()
            keyClick("n")
            compare(map.linkNotes, "n")
            click("saveLinkButton")
            compare(api.queryForTest("SELECT relation_type || ' ' || notes FROM resource_links "
                                     + "WHERE source_type='business' AND target_id=2"), "owns n")
            compare(map.linkNotes, "")

            // The list's row loads the link into the editor.
            const rows = findChild(page, "relationshipRows")
            verify(rows.count >= 3)
            let row = null
            for (let i = 0; i < rows.count; ++i)
                if (rows.itemAt(i).rowId === 7)
                    row = rows.itemAt(i)
            verify(row !== null)
            waitForRendering(page)
            mouseClick(findChild(row, "relationshipEditButton"))
            compare(map.selectedLinkId, 7)
            compare(map.linkNotes, "front")
            compare(map.linkKindIndex, 9)
            waitForRendering(page)
            compare(find("saveLinkButton").text, "Save link")
            verify(find("removeLinkButton").enabled)
            click("removeLinkButton")
            compare(api.queryForTest("SELECT count(*) FROM resource_links WHERE id=7"), "0")
            compare(map.selectedLinkId, 0)
            verify(map.pageState.linkEditorOpen, "the editor stays open")

            click("closeLinkEditorButton")
            verify(!map.pageState.linkEditorOpen)
            waitForRendering(page)
            verify(!present("relationshipEditorSlot"))
        }

        function test_selectionNarrowsTheListAndItsActions() {
            openPage(false)
            map.pageState.relationshipsOpen = true
            waitForRendering(page)
            const rows = findChild(page, "relationshipRows")
            compare(rows.count, 2)
            const text = find("relationshipsText")
            compare(text.text, "Drag empty space to pan. Select a resource to trace its connections.")
            verify(!find("viewDetailsButton").enabled)
            verify(!present("focusConnectionsSlot"))

            map.pageState.selectedMapKind = "server"
            map.pageState.selectedMapId = 2
            map.pageState.selectedMapLabel = "db"
            map.pageState.selectedMapDetail = "<b>database</b>"
            map.pageState.selectedMapKey = "server:2"
            waitForRendering(page)
            compare(text.text, "server: db  /  <b>database</b>")
            compare(text.textFormat, Text.PlainText)
            verify(find("viewDetailsButton").enabled)
            const shown = []
            for (let i = 0; i < rows.count; ++i)
                shown.push(findChild(rows.itemAt(i), "relationshipEditButton").visible)
            compare(shown.filter(v => v).length, 1, "only the link that touches server:2")
            // A hidden row keeps its slot.
            compare(rows.itemAt(1).y, 36)

            click("focusConnectionsButton")
            compare(map.mapFocusKey, "server:2")
            // The rebuild dropped the selection and with it both actions.
            compare(map.pageState.selectedMapKey, "")
            map.pageState.selectedMapKey = "server:2"
            waitForRendering(page)
            click("clearSelectionButton")
            compare(map.pageState.selectedMapKey, "")
            compare(map.pageState.selectedMapLabel, "db")
            waitForRendering(page)
            verify(!present("clearSelectionSlot"))
            verify(!present("focusConnectionsSlot"))
            verify(!find("viewDetailsButton").enabled)
        }

        function test_keyboardReachesTheAssetMapControls() {
            openPage(false)
            map.pageState.moreOptionsOpen = true
            waitForRendering(page)
            find("resourceSearchField").takeFocus()
            keyClick(Qt.Key_Tab)
            verify(find("moreOptionsButton").focused)
            keyClick(Qt.Key_Space)
            verify(!map.pageState.moreOptionsOpen, "Space toggles the options off")
        }
    }
}
