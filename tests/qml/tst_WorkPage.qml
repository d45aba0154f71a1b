import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1400
    height: 1000

    TestCase {
        id: testCase
        name: "WorkPage"
        when: windowShown

        Component {
            id: interfaceComponent
            WorkTestWindow {}
        }

        property var api: null
        property var page: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
        }

        function cleanup() {
            if (page)
                page.destroy()
            page = null
            api.destroy()
            api = null
        }

        // The page as the window places it: (W - 208) x (H - 104).
        function createPage(windowWidth, windowHeight) {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/work/WorkPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            page = component.createObject(root, { app: api, x: 0, y: 0, width: windowWidth - 208,
                                                  height: windowHeight - 104 })
            verify(page !== null)
            return page
        }

        function find(name, from) {
            const item = findChild(from === undefined ? page : from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function inbox() {
            api.work.workTableView = false
            return find("inboxViewSlot").item
        }

        function bandPos(name) {
            const item = find(name)
            return item.mapToItem(find("contentBand"), 0, 0)
        }

        function test_filtersSendTheWholeStateAndTheViewSwitchSendsNothing() {
            createPage(1240, 800)
            verify(find("tableViewSlot").item !== null)
            compare(find("inboxViewSlot").item, null)
            api.work.workKindFilter = 3
            const search = find("searchField")
            search.takeFocus()
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_N)
            compare(api.calls, ['filter-work "d" 3 0 0', 'filter-work "dn" 3 0 0'])
            compare(find("kindFilter").currentIndex, 3)

            api.clearCalls()
            find("sortList").choose(4)
            compare(api.calls, ['filter-work "dn" 3 0 4'])
            compare(api.work.workSort, 4)

            api.clearCalls()
            find("tableViewCheckBox").activate()
            compare(api.work.workTableView, false)
            verify(find("inboxViewSlot").item !== null)
            compare(find("tableViewSlot").item, null)
            compare(api.calls, [])
        }

        // Every choice of the three lists shows whole at every window width
        // and text size; the lists and the search stay apart inside the page.
        function test_filterListsShowTheirChoicesWhole() {
            const saved = Theme.fontSizeStep
            try {
                for (const windowWidth of [1000, 1240, 1400]) {
                    for (const step of [1, 2, 3]) {
                        Theme.fontSizeStep = step
                        createPage(windowWidth, 800)
                        const where = windowWidth + " px, step " + step + ": "
                        const parts = ["searchField", "kindFilter", "statusFilter", "sortList"].map(n => find(n))
                        for (let i = 0; i + 1 < parts.length; ++i)
                            verify(parts[i].x + parts[i].width <= parts[i + 1].x, where + parts[i].objectName
                                   + " runs into " + parts[i + 1].objectName)
                        verify(parts[3].x + parts[3].width <= page.width, where + "past the page")
                        for (const list of parts.slice(1)) {
                            const shown = find("box", list).contentItem
                            for (let i = 0; i < list.count; ++i) {
                                list.currentIndex = i
                                verify(!shown.truncated, where + list.objectName + " cuts " + shown.text)
                            }
                            list.currentIndex = 0
                        }
                        page.destroy()
                        page = null
                    }
                }
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        function test_newWorkOpensAnEmptyEditorAndKeepsTheFilters() {
            createPage(1240, 800)
            api.work.workSearchText = "dns"
            api.work.selectedWorkId = 7
            api.work.workTitle = "Old"
            find("newWorkButton").activate()
            compare(api.calls, ["refresh-work"])
            compare(api.work.workTableView, false)
            compare(api.work.selectedWorkId, 0)
            compare(api.work.workSearchText, "dns")
            compare(find("heading").text, "New work")
            compare(find("saveButton").text, "Create work")
            compare(find("titleField").text, "")
        }

        function test_tableOpensARowInTheEditorAndSortsByColumn() {
            createPage(1240, 800)
            api.setWorkRowsForTest([{ id: 5000000000, title: "Renew", kind: "Renewal", status: "Inbox" }])
            const grid = find("workGrid")
            grid.rowAction(5000000000)
            compare(api.calls, ["select-work 5000000000"])
            compare(api.work.workTableView, false)

            api.work.workTableView = true
            api.clearCalls()
            find("workGrid").copyCells(3, 5000000000, -1)
            find("workGrid").sortRequested(5, true)
            compare(api.calls, ["copy-table-cells 3 5000000000 -1", "sort-table 3 5 true"])
        }

        function test_geometryFollowsTheWindow_data() {
            return [
                // The new item's scope review takes a second line, and the band grows by it.
                { tag: "1000 x 640, narrow", w: 1000, h: 640, l: 406.32, m: 163.84, bandY: 0, contentHeight: 758,
                  // The impact buttons close their gaps to start inside the editor.
                  addX: 526.11 },
                { tag: "1208 x 956", w: 1208, h: 956, l: 502, m: 220, bandY: 0, contentHeight: 744 },
                { tag: "1240 x 800, scrolls", w: 1240, h: 800, l: 516.72, m: 228.64, bandY: 0, contentHeight: 744 },
                { tag: "1400 x 1000, centred", w: 1400, h: 1000, l: 590.32, m: 271.84, bandY: 22, contentHeight: 788 },
            ]
        }

        function test_geometryFollowsTheWindow(data) {
            createPage(data.w, data.h)
            inbox()
            const p = data.w - 208
            fuzzyCompare(find("contentBand").y, data.bandY, 0.01)
            fuzzyCompare(find("inboxScroll").contentHeight, data.contentHeight, 0.01)
            fuzzyCompare(bandPos("titleField").x, data.l, 0.01)
            fuzzyCompare(find("titleField").width, 0.54 * p - 84, 0.01)
            fuzzyCompare(bandPos("serverScopeList").x, data.l + data.m + 12, 0.01)
            fuzzyCompare(find("projectScopeList").width, data.m, 0.01)
            fuzzyCompare(bandPos("archiveButton").x, p - 132, 0.01)
            // No field runs past the editor's right edge.
            for (const name of ["startField", "priorityField", "notesField"])
                verify(bandPos(name).x + find(name).width <= data.l + 0.54 * p - 84 + 0.01, name)
            // "Add all" stands between the type and the depth button.
            api.setImpactRowsForTest([{ id: 9, kind: "Domain", label: "Shop · shop.example (domain)" }])
            const add = bandPos("addImpactsButton")
            fuzzyCompare(add.x, data.addX ?? p - 274, 0.01)
            verify(add.x >= bandPos("impactFilterButton").x + 112)
            verify(add.x + 112 <= bandPos("impactDepthButton").x)
        }

        // At a large text in a narrow window the heading and a long due text
        // show whole: the buttons and the due field move to lines of their
        // own, and the form below them moves down without overlapping.
        function test_theEditorMakesRoomAtALargeText_data() {
            return [
                { tag: "1000 px, large", w: 1000, step: 3, due: "Publish in 166 days", crowded: true, dueBelow: true },
                { tag: "1000 px, medium", w: 1000, step: 2, due: "Publish in 166 days", crowded: false, dueBelow: true },
                { tag: "1240 px, medium, a date", w: 1240, step: 2, due: "2027-06-12", crowded: false, dueBelow: false },
            ]
        }
        function test_theEditorMakesRoomAtALargeText(data) {
            const saved = Theme.fontSizeStep
            try {
                Theme.fontSizeStep = data.step
                createPage(data.w, 640)
                inbox()
                api.work.selectedWorkId = 7
                api.work.workDue = data.due
                const heading = bandPos("heading")
                const checklist = bandPos("checklistButton")
                const overlaps = (a, aw, ah, b, bw, bh) => a.x < b.x + bw && b.x < a.x + aw && a.y < b.y + bh && b.y < a.y + ah
                verify(!overlaps(heading, find("heading").implicitWidth, find("heading").implicitHeight,
                                 checklist, find("checklistButton").width, find("checklistButton").height),
                       "the heading runs into Checklist")
                compare(checklist.y > heading.y + 10, data.crowded)
                verify(bandPos("titleField").y > checklist.y + find("checklistButton").height, "Title under the buttons")
                const due = find("dueField")
                verify(due.field.contentWidth <= due.field.width - due.field.leftPadding - due.field.rightPadding + 0.5,
                       "the due text is cut at " + due.width + " px")
                compare(bandPos("dueField").y > bandPos("ownerField").y, data.dueBelow)
                verify(bandPos("notesField").y >= bandPos("dueField").y + due.height, "Notes under the due field")
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        function test_theFocusScrollsTheLowerEditorIntoSight() {
            createPage(1000, 640)
            inbox()
            const scroll = find("inboxScroll")
            compare(scroll.contentY, 0)
            find("impactDepthButton").takeFocus()
            const pos = find("impactDepthButton").mapToItem(scroll, 0, 0)
            verify(pos.y >= 0 && pos.y + 26 <= scroll.height, "depth button at " + pos.y)
            verify(api.work.workInboxScrollY > 0)
        }

        function test_editorStatesAndSave() {
            createPage(1240, 800)
            inbox()
            find("archiveButton").activate()
            find("checklistButton").activate()
            compare(api.calls, [])
            compare(find("heading").text, "New work")

            api.work.selectedWorkId = 5000000000
            api.work.workTitle = "Move DNS"
            api.work.workKind = "migration"
            api.work.workKindIndex = 4
            api.work.workStatus = "blocked"
            api.work.workStatusIndex = 4
            api.work.workOwner = "Ana"
            api.work.workStart = "2030-01-01"
            api.work.workDue = "2030-02-01"
            compare(find("heading").text, "Work details")
            compare(find("kindField").currentIndex, 4)
            find("statusField").choose(6)
            compare(api.work.workStatus, "cancelled")
            find("saveButton").activate()
            find("archiveButton").activate()
            compare(api.calls, ['save-work 5000000000 "Move DNS" "migration" "cancelled" "P2" "Ana" "2030-01-01" '
                                + '"2030-02-01" ""', "archive-work 5000000000"])
        }

        // The priority is typed: any text, not only one of a list.
        function test_priorityIsTypedFreely() {
            createPage(1240, 800)
            inbox()
            const field = find("priorityField")
            compare(field.placeholderText, "P2")
            compare(field.text, "P2")
            api.work.workPriority = "P0"
            compare(field.text, "P0")
            field.takeFocus()
            keySequence("ctrl+a")
            for (const key of "Q3 freeze")
                keyClick(key)
            compare(api.work.workPriority, "Q3 freeze")
            find("saveButton").activate()
            compare(api.calls, ['save-work 0 "" "change" "inbox" "Q3 freeze" "" "" "" ""'])
        }

        function test_scopeSummaryAndChips() {
            createPage(1400, 1000)
            inbox()
            api.work.workProjectSelectedCount = 1
            api.work.workServerSelectedCount = 2
            compare(find("scopeSummary").text, "Scope: 1 projects \u00b7 2 servers \u00b7 0 resources")
            api.setProjectChoicesForTest([{ id: 4, label: "Shop", selected: false }])
            api.setAssetChoicesForTest([{ id: 8, label: "Shop · api (service)", origin: "manual", selected: true },
                                        { id: 9, label: "Shop · <b>db</b> (service)", origin: "", selected: false }])
            wait(0)
            const chip = findChild(find("projectScopeList"), "list").itemAtIndex(0)
            chip.forceActiveFocus()
            keyClick(Qt.Key_Space)
            const assets = findChild(find("resourceScopeList"), "list")
            compare(assets.itemAtIndex(0).text, "[Manual] Shop · api (service)")
            mouseClick(assets.itemAtIndex(1))
            compare(api.calls, ["toggle-work-project 4 true", "toggle-work-asset 9 true"])
        }

        // Each scope choice, the scope review and the impact summary show
        // whole at every text size in the window's sizes: a choice in sight
        // of its list, the review before the next step, the summary before
        // "Reset ignored", and nothing below runs under a text that takes a
        // second line.
        function test_scope_labels_show_whole_data() {
            return [
                { tag: "1240 x 800", width: 1240, height: 800 },
                { tag: "1000 x 640", width: 1000, height: 640 },
            ]
        }

        function test_scope_labels_show_whole(data) {
            createPage(data.width, data.height)
            inbox()
            api.setProjectChoicesForTest([{ id: 1, label: "Harbor Store", selected: false },
                                          { id: 2, label: "Customer onboarding and billing portal", selected: true }])
            api.setServerChoicesForTest([{ id: 11, label: "customer-facing, production \u00b7 203.0.113.10", selected: true },
                                         { id: 12, label: "database, production \u00b7 2001:db8:ffff:1::10", selected: false }])
            api.setAssetChoicesForTest([{ id: 21, label: "Harbor Store \u00b7 Harbor storefront (website)", origin: "",
                                          selected: true },
                                        { id: 22, label: "Harbor Store \u00b7 harbor-store.example (domain)",
                                          origin: "manual", selected: true },
                                        { id: 23, label: "Atlas Docs \u00b7 docs (website)", origin: "", selected: false }])
            api.work.scopeHintLevel = 1
            api.work.scopeHintAction = "Review scope"
            compare(api.work.scopeHintText, "Add a project or resource scope")
            api.impact.impactTotalCount = 73
            api.impact.impactShownCount = 50
            api.impact.impactTruncated = true
            api.impact.impactDomainCount = 3
            api.impact.impactIgnoredCount = 12
            api.setImpactRowsForTest([{ id: 1, kind: "Domain", label: "Harbor Store \u00b7 harbor-store.example (domain)" }])
            const textStep = Theme.fontSizeStep
            for (const step of [1, 2, 3]) {
                Theme.fontSizeStep = step
                for (const name of ["projectScopeList", "serverScopeList", "resourceScopeList"]) {
                    const list = findChild(find(name), "list")
                    tryVerify(() => list.count > 0, 5000, name + " holds its choices")
                    for (let i = 0; i < list.count; ++i) {
                        list.positionViewAtIndex(i, ListView.Contain)
                        const chip = list.itemAtIndex(i)
                        const text = find("chipText", chip)
                        const what = "step " + step + ": \"" + chip.text + "\" in " + chip.width + " x " + chip.height
                        verify(!text.truncated, what + " is cut")
                        verify(text.contentHeight <= chip.height, what + " runs out of its chip")
                        verify(chip.width <= list.width, what + " is wider than its list")
                        // The resources keep one row of chips, above the review.
                        if (name === "resourceScopeList")
                            verify(bandPos("resourceScopeList").y + chip.y + chip.height <= bandPos("scopeReview").y,
                                   what + " runs over the scope review")
                    }
                }
                const review = find("scopeReview")
                const what = "step " + step + ": the scope review"
                verify(!review.truncated && review.contentWidth <= review.width, what + " is cut at " + review.width)
                verify(bandPos("scopeReview").x + review.width <= bandPos("nextActionButton").x,
                       what + " runs under the next step")
                verify(bandPos("scopeReview").y + review.height <= bandPos("impactSummary").y,
                       what + " runs over the impact summary")
                const summary = find("impactSummary")
                const where = "step " + step + ": the impact summary"
                verify(!summary.truncated && summary.contentWidth <= summary.width, where + " is cut at " + summary.width)
                verify(bandPos("impactSummary").x + summary.width <= bandPos("resetIgnoredButton").x,
                       where + " runs under \"Reset ignored\"")
                for (const below of ["impactCaption", "impactFilterButton", "impactList"])
                    verify(bandPos("impactSummary").y + summary.height <= bandPos(below).y, where + " runs over " + below)
                // The section's caption shows whole, before the type button or
                // on a line of its own above it.
                const caption = find("impactCaption")
                const said = "step " + step + ": the impact caption"
                verify(caption.visible, said + " is hidden")
                verify(!caption.truncated && caption.contentWidth <= caption.width, said + " is cut at " + caption.width)
                verify(bandPos("impactCaption").x + caption.width <= bandPos("impactFilterButton").x
                       || bandPos("impactCaption").y + caption.height <= bandPos("impactFilterButton").y,
                       said + " runs under the type button")
                verify(bandPos("impactCaption").y + caption.height <= bandPos("impactList").y, said + " runs over the list")
            }
            Theme.fontSizeStep = textStep
        }

        // The lists make only the chips in sight, yet Tab and Shift+Tab walk
        // every choice of all three, in order, each scrolled into sight.
        function test_tabWalksEveryChoiceOfTheScopeLists_data() {
            return [{ tag: "1000 x 640", w: 1000, h: 640 }, { tag: "1400 x 900", w: 1400, h: 900 }]
        }

        function test_tabWalksEveryChoiceOfTheScopeLists(data) {
            createPage(data.w, data.h)
            inbox()
            const projects = [], servers = [], resources = []
            for (let i = 1; i <= 6; ++i)
                projects.push({ id: i, label: "Project " + i, selected: false })
            for (let i = 1; i <= 9; ++i)
                servers.push({ id: 10 + i, label: "web · 10.0.0." + i, selected: false })
            for (let i = 1; i <= 7; ++i)
                resources.push({ id: 20 + i, label: "Shop · r" + i + " (service)", origin: "", selected: false })
            api.setProjectChoicesForTest(projects)
            api.setServerChoicesForTest(servers)
            api.setAssetChoicesForTest(resources)
            // Each list holds its choices before the walk.
            const choices = [["projectScopeList", projects], ["serverScopeList", servers], ["resourceScopeList", resources]]
            tryVerify(() => choices.every(([name, c]) => Array.from(find(name).children).some(v => v.count === c.length)),
                      5000, "the scope lists hold their choices")
            const expected = projects.concat(servers, resources).map(c => c.label)
            const focusedChip = () => {
                const item = root.Window.activeFocusItem
                return item && item.clickFocusing !== undefined ? item : null
            }
            const inSight = (chip, listName) => {
                const list = find(listName)
                const pos = chip.mapToItem(list, 0, 0)
                return pos.x >= -0.5 && pos.y >= -0.5 && pos.x + chip.width <= list.width + 0.5
                       && pos.y + chip.height <= list.height + 0.5
            }
            const listOf = label => label.startsWith("Project") ? "projectScopeList"
                                  : label.startsWith("web") ? "serverScopeList" : "resourceScopeList"

            // Forwards from the save button.
            find("saveButton").takeFocus()
            const forwards = []
            for (let i = 0; i < expected.length + 1; ++i) {
                keyClick(Qt.Key_Tab)
                const chip = focusedChip()
                if (!chip)
                    break
                verify(inSight(chip, listOf(chip.text)), chip.text + " in sight")
                forwards.push(chip.text)
            }
            compare(forwards.join("|"), expected.join("|"))
            verify(focusedChip() === null)

            // Backwards from the control after the resources.
            const backwards = []
            for (let i = 0; i < expected.length + 1; ++i) {
                keyClick(Qt.Key_Backtab)
                const chip = focusedChip()
                if (!chip)
                    break
                verify(inSight(chip, listOf(chip.text)), chip.text + " in sight")
                backwards.push(chip.text)
            }
            compare(backwards.join("|"), expected.slice().reverse().join("|"))
            verify(find("saveButton").focused)
        }

        function test_impactBand() {
            createPage(1240, 800)
            inbox()
            api.work.selectedWorkId = 3
            // With nothing inferred the summary says so, once and whole, at
            // every text size; the caption beside the type button says nothing.
            const textStep = Theme.fontSizeStep
            for (const step of [1, 2, 3]) {
                Theme.fontSizeStep = step
                const summary = find("impactSummary")
                compare(summary.text, "No inferred neighbors")
                verify(!summary.truncated, "step " + step + ": cut at " + summary.width)
                verify(!find("impactCaption").visible, "step " + step + ": said twice")
            }
            Theme.fontSizeStep = textStep
            api.impact.impactTotalCount = 73
            api.impact.impactShownCount = 50
            api.impact.impactTruncated = true
            api.impact.impactDomainCount = 3
            api.setImpactRowsForTest([{ id: 1, kind: "Certificate", label: "a" }, { id: 2, kind: "Domain", label: "b" },
                                      { id: 3, kind: "Server", label: "c" }])
            compare(find("impactSummary").text, "Showing 50 of 73 potential impacts \u00b7 3 domains \u00b7 "
                    + "0 certificates \u00b7 0 websites \u00b7 0 services \u00b7 0 servers")
            compare(find("impactCaption").text, "POTENTIAL IMPACT \u00b7 SHOWING UP TO 50 \u00b7 REVIEW BEFORE READY")
            compare(find("addImpactsButton").text, "Add shown")
            // The kind words stay plural after a count of 1.
            api.impact.impactTruncated = false
            api.impact.impactTotalCount = 5
            api.impact.impactDomainCount = 1
            api.impact.impactCertificateCount = 1
            api.impact.impactWebsiteCount = 1
            api.impact.impactServiceCount = 1
            api.impact.impactServerCount = 1
            compare(find("impactSummary").text, "Potential impact: 5 \u00b7 1 domains \u00b7 1 certificates \u00b7 "
                    + "1 websites \u00b7 1 services \u00b7 1 servers")
            api.impact.impactTruncated = true
            api.impact.impactTotalCount = 73
            api.impact.impactDomainCount = 3
            for (const kind of ["Certificate", "Website", "Service", "Server"])
                api.impact["impact" + kind + "Count"] = 0

            // "Reset ignored" shows its count whole at every text size, and the
            // summary ends before it.
            const saved = Theme.fontSizeStep
            for (const step of [1, 2, 3]) {
                Theme.fontSizeStep = step
                api.impact.impactIgnoredCount = 12
                const reset = find("resetIgnoredButton")
                const caption = findChild(reset, "caption")
                compare(caption.text, "Reset ignored 12")
                compare(caption.lineCount, 1, "step " + step)
                verify(!caption.truncated, "step " + step + ": cut at " + caption.width)
                verify(reset.x + reset.width <= find("inboxViewSlot").width - 42)
                const summary = find("impactSummary")
                verify(summary.x + summary.width <= reset.x, "step " + step + ": the summary runs under it")
            }
            Theme.fontSizeStep = saved
            api.impact.impactIgnoredCount = 0

            const depth = find("impactDepthButton")
            compare(depth.text, "Depth 1")
            depth.activate()
            compare(depth.text, "Depth 2")
            depth.activate()
            const filter = find("impactFilterButton")
            filter.activate()
            compare(filter.text, "Domains")
            compare(api.calls, ["set-impact-depth 2", "set-impact-depth 1", "set-impact-filter 1"])

            // Filtered to domains, the other cards keep their places.
            const cards = find("impactRepeater")
            compare(cards.itemAt(0).shown, false)
            compare(cards.itemAt(1).shown, true)
            tryCompare(cards.itemAt(1), "x", 392)
            compare(cards.itemAt(2).shown, false)
            // The last card scrolls into sight when it takes the focus.
            api.impact.impactFilter = 0
            findChild(cards.itemAt(2), "addButton").takeFocus()
            const strip = find("impactList")
            verify(strip.contentX > 0)
            fuzzyCompare(strip.contentX + strip.width, 3 * 390 + 2 * 2, 0.5)

            api.clearCalls()
            cards.itemAt(1).addClicked(2)
            find("addImpactsButton").activate()
            compare(api.calls, ["add-impact-to-scope 2", "add-impacts-to-scope 1 0"])
        }

        function test_editorShowsItsCaptionsWhole_data() {
            return [
                { tag: "1000 x 640, largest text", w: 1000, h: 640, step: 3 },
                { tag: "1000 x 640, default text", w: 1000, h: 640, step: 2 },
                { tag: "1240 x 800, largest text", w: 1240, h: 800, step: 3 },
                { tag: "1240 x 800, small text", w: 1240, h: 800, step: 1 },
            ]
        }

        // In the narrow and the usual window and at every text size: the
        // type and status lists show each choice whole, the next step and
        // the impact buttons their captions; the row of impact buttons stays
        // inside the editor without overlapping, and a card fits the strip.
        function test_editorShowsItsCaptionsWhole(data) {
            const saved = Theme.fontSizeStep
            Theme.fontSizeStep = data.step
            try {
                createPage(data.w, data.h)
                inbox()
                const p = data.w - 208
                const left = 0.46 * p + 42
                const right = left + 0.54 * p - 84
                const whole = (button, what) => verify(!findChild(button, "caption").truncated,
                                                       what + " cut at " + button.width + " px")

                const lists = ["kindField", "statusField"].map(n => find(n))
                for (const list of lists) {
                    const shown = findChild(list, "box").contentItem
                    for (let i = 0; i < list.count; ++i) {
                        list.currentIndex = i
                        verify(!shown.truncated, list.objectName + " cuts " + shown.text + " at " + list.width + " px")
                    }
                }
                // The priority beside the status, or on a line of its own
                // above the owner's caption; never narrower than 48 px.
                const type = bandPos("kindField")
                const status = bandPos("statusField")
                const priority = bandPos("priorityField")
                const priorityWidth = find("priorityField").width
                verify(type.x + lists[0].width <= status.x, "the type list runs into the status list")
                verify(status.x + lists[1].width <= right + 0.01, "the status list runs past the editor")
                if (priority.y === type.y)
                    verify(status.x + lists[1].width <= priority.x, "the status list runs into the priority")
                else
                    verify(priority.y >= type.y + 34 && priority.y + 34 <= bandPos("ownerField").y - 18,
                           "the priority's own line at " + priority.y)
                verify(priority.x + priorityWidth <= right + 0.01, "the priority runs past the editor")
                verify(priorityWidth >= 48, "a " + priorityWidth + " px priority")

                api.work.scopeHintLevel = 2
                const next = find("nextActionButton")
                for (const action of ["Review scope", "Review impact", "Add owner", "Add due date"]) {
                    api.work.scopeHintAction = action
                    whole(next, action)
                }
                verify(bandPos("nextActionButton").x + next.width <= right + 0.01, "the next step runs past the editor")
                verify(bandPos("scopeReview").x + find("scopeReview").width <= bandPos("nextActionButton").x,
                       "the scope review runs under the next step")

                api.setImpactRowsForTest([{ id: 1, kind: "Certificate", label: "Shop · tls (certificate)" }])
                const filter = find("impactFilterButton")
                for (let f = 0; f <= 5; ++f) {
                    api.impact.impactFilter = f
                    whole(filter, filter.text)
                }
                api.impact.impactFilter = 0
                const add = find("addImpactsButton")
                for (const partial of [false, true]) {
                    api.impact.impactTruncated = partial
                    whole(add, add.text)
                }
                whole(find("impactDepthButton"), "Depth 1")
                const buttons = ["impactFilterButton", "addImpactsButton", "impactDepthButton"]
                                .map(n => [bandPos(n).x, find(n).width])
                verify(buttons[0][0] >= left - 0.01, "the type button starts at " + buttons[0][0] + ", left of " + left)
                for (let i = 0; i + 1 < buttons.length; ++i)
                    verify(buttons[i][0] + buttons[i][1] <= buttons[i + 1][0], "the impact buttons overlap")
                verify(buttons[2][0] + buttons[2][1] <= p - 32, "the depth button runs past the editor")

                const card = find("impactRepeater").itemAt(0)
                verify(card.width <= find("impactList").width, "a " + card.width + " px card in a "
                       + find("impactList").width + " px strip")
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        function test_nextStepGoesToTheFieldOrTheReview() {
            createPage(1240, 800)
            inbox()
            const next = find("nextActionButton")
            compare(next.text, "Review scope")
            next.activate()
            api.work.scopeHintLevel = 3
            api.work.scopeHintAction = "Add owner"
            next.activate()
            verify(find("ownerField").focused)
            api.work.scopeHintLevel = 0
            compare(next.visible, false)
            compare(api.calls, ["show-all-impact-suggestions 1"])
        }

        // A row the list no longer shows, whether the item went, the list was
        // replaced or the view scrolled past it, is read out by nothing, and
        // every row in sight is read out with its buttons.
        function test_rowsOutOfTheListAreReadOutByNothing() {
            createPage(1240, 800)
            inbox()
            const many = []
            for (let id = 1; id <= 40; ++id)
                many.push({ id: id, title: "Work " + id, kind: "Task", status: "Ready" })
            const list = find("workList")
            // The titles and action buttons a screen reader finds in the rows made for the list.
            const readable = () => {
                list.forceLayout()
                const names = []
                const walk = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        const name = child.objectName
                        if ((name === "title" || name === "primaryAction" || name === "blockAction")
                                && !AccessibilityProbe.states(child).invisible)
                            names.push(name === "title" ? child.text : child.accessibleDescription)
                        walk(child)
                    }
                }
                walk(list.contentItem)
                return names.sort()
            }
            const shown = () => {
                const names = []
                for (let i = 0; i < list.count; ++i) {
                    const row = list.itemAtIndex(i)
                    if (row !== null && row.y + row.height > list.contentY && row.y < list.contentY + list.height)
                        names.push(row.title, "Start: " + row.title, "Block: " + row.title)
                }
                return names.sort()
            }
            const cases = [
                { what: "items gone by id", rows: [many[4], many[6]], byId: true, scroll: 0 },
                { what: "the list replaced", rows: [many[9]], byId: false, scroll: 0 },
                { what: "scrolled past", rows: many, byId: true, scroll: 1200 },
            ]
            for (const c of cases) {
                api.setWorkRowsForTest(many)
                tryCompare(list, "count", many.length)
                list.contentY = 0
                compare(readable(), shown(), c.what + ": before")
                verify(readable().length > 15, c.what + ": " + readable().length + " names")
                api.setWorkRowsForTest(c.rows, c.byId)
                tryCompare(list, "count", c.rows.length)
                list.contentY = c.scroll
                compare(readable(), shown(), c.what)
            }
        }

        function test_storedTextsShowAsPlainText() {
            createPage(1240, 800)
            inbox()
            api.setWorkRowsForTest([{ id: 1, title: "<b>bold</b><img src='http://x/y.png'>", kind: "Task",
                                      status: "Inbox" }])
            wait(0)
            const row = find("workList").itemAtIndex(0)
            const title = findChild(row, "title")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>bold</b><img src='http://x/y.png'>")
            compare(find("emptyState").visible, false)
            api.setWorkRowsForTest([])
            compare(find("emptyState").visible, true)
            compare(find("emptyState").text,
                    "No work yet. Create a change, task, or renewal to keep the next action visible.")
            api.work.workStatusFilter = 2
            compare(find("emptyState").text, "No work matches the current filters.")
        }
    }
}
