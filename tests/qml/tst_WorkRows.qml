import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The work rows' quick actions, the checklist dialog and its rows, and the
// projects and operations pages with their value strips.
Item {
    id: root
    width: 1400
    height: 1000

    TestCase {
        id: testCase
        name: "WorkRows"
        when: windowShown

        Component {
            id: interfaceComponent
            WorkTestWindow {}
        }

        property var api: null
        property var item: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
        }

        function cleanup() {
            if (item)
                item.destroy()
            item = null
            api.destroy()
            api = null
            Theme.fontSizeStep = 2
        }

        function create(path, width, height) {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/" + path)
            compare(component.status, Component.Ready, component.errorString())
            item = component.createObject(root, { app: api, x: 0, y: 0, width: width, height: height })
            verify(item !== null)
            return item
        }

        function find(name, from) {
            const found = findChild(from === undefined ? item : from, name)
            verify(found !== null, "no " + name)
            return found
        }

        function workRow(pageWidth) {
            create("work/WorkPage.qml", pageWidth ?? 1032, 796)
            api.work.workTableView = false
            wait(0)
            return find("workList").itemAtIndex(0)
        }

        function test_quickStatusActionsFollowTheStatusWord_data() {
            return [
                { tag: "In progress", status: "In progress", caption: "Done", word: "done", block: true },
                { tag: "Ready", status: "Ready", caption: "Start", word: "in_progress", block: true },
                { tag: "Blocked", status: "Blocked", caption: "Resume", word: "in_progress", block: false },
                { tag: "Done", status: "Done", caption: "Reopen", word: "planned", block: false },
                { tag: "Cancelled", status: "Cancelled", caption: "Reopen", word: "planned", block: false },
                { tag: "Inbox", status: "Inbox", caption: "Start", word: "in_progress", block: false },
                { tag: "unknown word", status: "Whatever", caption: "Start", word: "in_progress", block: false },
            ]
        }

        function test_quickStatusActionsFollowTheStatusWord(data) {
            api.setWorkRowsForTest([{ id: 5000000000, title: "Renew", kind: "Renewal", status: data.status,
                                      priority: "P1", dueState: "Flexible" }])
            const row = workRow()
            const primary = find("primaryAction", row)
            compare(primary.text, data.caption)
            compare(find("blockSlot", row).item !== null, data.block)
            primary.activate()
            const calls = ["set-work-status 5000000000 \"" + data.word + "\""]
            if (data.block) {
                (find("blockSlot", row).item as ThemedButton).activate()
                calls.push("set-work-status 5000000000 \"blocked\"")
            }
            compare(api.calls, calls)
        }

        function test_aRowOpensOutsideItsButtonsAndALongTitleStopsBeforeTheStatus() {
            api.setWorkRowsForTest([{ id: 7, title: "A very long title ".repeat(20), kind: "Task",
                                      status: "In progress", priority: "P2", dueState: "No due date" }])
            const row = workRow()
            const title = find("title", row)
            const status = find("statusLabel", row)
            // The status word is right-aligned in its box: the title ends before its first letter.
            const statusLeft = status.x + status.width - status.contentWidth
            verify(title.x + title.width + 8 <= statusLeft, "title ends at " + (title.x + title.width))
            compare(title.elide, Text.ElideRight)
            compare(find("metaLine", row).text, "P2 \u00b7 No due date \u00b7 0P | 0S | 0A")
            mouseClick(row, row.width - 50, 75)
            compare(api.calls, [])
            mouseClick(row, 40, 40)
            compare(api.calls, ["select-work 7"])
            keyClick(Qt.Key_Return)
            compare(api.calls, ["select-work 7", "select-work 7"])
        }

        function test_aRowShowsItsLinesWholeAtTheWindowSizes_data() {
            // The page widths of a 1000 px and a 1240 px window.
            return [
                { tag: "1000 px", page: 792, step: 2 },
                { tag: "1000 px, largest text", page: 792, step: 3 },
                { tag: "1240 px", page: 1032, step: 2 },
                { tag: "1240 px, largest text", page: 1032, step: 3 },
            ]
        }

        // The title, the kind line and the meta line show whole, none runs
        // into the status word, the buttons or the row below.
        function test_aRowShowsItsLinesWholeAtTheWindowSizes(data) {
            Theme.fontSizeStep = data.step
            api.setWorkRowsForTest([{ id: 7, title: "Rotate backups", kind: "Maintenance", status: "In progress",
                                      priority: "P1", dueState: "Due soon", due: "2030-01-02" }])
            const row = workRow(data.page)
            const title = find("title", row)
            const kind = find("kindLine", row)
            const meta = find("metaLine", row)
            compare(kind.text, "Maintenance  \u00b7  0/3 checked")
            compare(meta.text, "P1 \u00b7 Due soon 2030-01-02 \u00b7 0P | 0S | 0A")
            const status = find("statusLabel", row)
            const primary = find("primaryAction", row)
            const block = find("blockSlot", row)
            const box = i => ({ l: i.x, t: i.y, r: i.x + i.width, b: i.y + Math.max(i.height, i.contentHeight ?? 0) })
            const apart = (a, b) => a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t
            const statusText = { l: status.x + status.width - status.contentWidth, t: status.y,
                                 r: status.x + status.width, b: status.y + status.contentHeight }
            for (const [name, text] of [["title", title], ["kind line", kind], ["meta line", meta]]) {
                verify(!text.truncated, name + " is cut at " + text.width + " px")
                const b = box(text)
                verify(b.l >= 0 && b.r <= row.width && b.b <= 81, name + " leaves the row: " + JSON.stringify(b))
                for (const other of [box(primary), box(block), statusText])
                    verify(apart(b, other), name + " runs into " + JSON.stringify(other))
            }
            verify(apart(box(title), box(kind)) && apart(box(kind), box(meta)) && apart(box(title), box(meta)))
            verify(apart(box(primary), box(block)))
        }

        // A screen reader hears a row as its title, status and priority.
        function test_accessibleNameOfARow() {
            api.setWorkRowsForTest([{ id: 7, title: "Renew", kind: "Renewal", status: "Planned", priority: "P1",
                                      dueState: "Due soon", due: "2030-01-02" }])
            const row = workRow()
            compare(row.Accessible.name, "Renew, Planned, P1")
            compare(row.Accessible.role, Accessible.ListItem)
        }

        // An impact card is not a thing of its own to a screen reader: it
        // finds the card's three texts and two buttons, and each button
        // tells the candidate it acts on. A card the filter hides is not
        // there at all.
        function test_anImpactCardIsItsTextsAndButtons() {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/work/ImpactCandidateRow.qml")
            compare(component.status, Component.Ready, component.errorString())
            item = component.createObject(root, { rowId: 9, kind: "Domain", label: "Shop · shop.example (domain)",
                                                  reach: "within 1 relationship hop" })
            const role = r => r === Accessible.Button ? "button " : r === Accessible.StaticText ? "text " : r + " "
            const named = tree => tree.map(entry => entry.replace(/\b(\d+) /g, (all, r) => role(Number(r))))
            const window = root.Window.window
            compare(named(AccessibilityProbe.tree(window)), ["text Domain", "text Shop · shop.example (domain)",
                                                             "text within 1 relationship hop", "button Ignore",
                                                             "button Add"])
            const candidate = "Domain: Shop · shop.example (domain), within 1 relationship hop"
            compare(AccessibilityProbe.description(find("ignoreButton")), candidate)
            compare(AccessibilityProbe.description(find("addButton")), candidate)

            item.filter = 2
            compare(AccessibilityProbe.tree(window), [])
            item.filter = 1
            compare(AccessibilityProbe.tree(window).length, 5)
        }

        // The strip is 0.54 x (W - 208) - 84 px wide: 343.68 px in a 1000 px window.
        function test_impactCardShowsItsWordsWhole_data() {
            return [
                { tag: "small text", step: 1, width: 390 },
                { tag: "default text", step: 2, width: 390 },
                { tag: "largest text", step: 3 },
                { tag: "small text at 1000 px", step: 1, room: 343.68 },
                { tag: "default text at 1000 px", step: 2, room: 343.68 },
                { tag: "largest text at 1000 px", step: 3, room: 343.68 },
            ]
        }

        // The kind, the reach and both captions whole at every text size and
        // in the narrow window's strip, the buttons apart inside the card,
        // and the label and reach ending before "Ignore". Only the label
        // gives way.
        function test_impactCardShowsItsWordsWhole(data) {
            Theme.fontSizeStep = data.step
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/work/ImpactCandidateRow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const properties = { rowId: 9, kind: "Certificate", label: "A long label ".repeat(6),
                                 reach: "within 2 relationship hops" }
            if (data.room !== undefined)
                properties.roomWidth = data.room
            item = component.createObject(root, properties)
            const ignore = find("ignoreButton")
            const add = find("addButton")
            for (const button of [ignore, add])
                verify(!find("caption", button).truncated, "\"" + button.text + "\" is cut at " + button.width + " px")
            for (const name of ["kindText", "reachText"])
                verify(!find(name).truncated, name + " is cut at " + find(name).width + " px")
            verify(find("label").truncated, "the long label gives way")
            verify(ignore.x + ignore.width < add.x, "Ignore ends at " + (ignore.x + ignore.width))
            verify(add.x + add.width <= item.width)
            for (const name of ["label", "reachText"]) {
                const text = find(name)
                verify(text.x + text.width <= ignore.x, name + " ends at " + (text.x + text.width))
            }
            compare(item.height, 40)
            if (data.width !== undefined)
                compare(item.width, data.width)
            if (data.room !== undefined)
                verify(item.width <= data.room, "the card is " + item.width + " px wide")
        }

        function dialog() {
            api.work.selectedWorkId = 5000000000
            api.checklist.checklistDialogOpen = true
            return create("work/WorkChecklistDialog.qml", 1240, 800)
        }

        function test_checklistRowsAskWithTheStepIdAndKeepTheFocusOnTheStep() {
            api.setChecklistRowsForTest([{ id: 6000000001, title: "Back up", done: false },
                                         { id: 6000000002, title: "Switch", done: true }])
            const d = dialog()
            const repeater = find("checklistRepeater")
            compare(repeater.count, 2)
            compare(find("emptyStateSlot").item, null)
            const first = repeater.itemAt(0)
            compare(find("toggleButton", first).text, "\u25cb")
            compare(find("toggleButton", repeater.itemAt(1)).text, "\u2713")
            compare(find("title", first).textFormat, Text.PlainText)
            fuzzyCompare(find("upButton", first).x, 358, 0.01)
            // A screen reader hears what each button does to which step, not its mark.
            const heard = row => ["toggleButton", "upButton", "downButton", "deleteButton"]
                .map(name => find(name, row).Accessible.name)
            compare(heard(first), ["Mark step Back up done", "Move step Back up up", "Move step Back up down",
                                   "Delete step Back up"])
            compare(heard(repeater.itemAt(1)), ["Mark step Switch open", "Move step Switch up",
                                                "Move step Switch down", "Delete step Switch"])

            find("toggleButton", first).activate()
            find("upButton", first).activate()
            find("downButton", repeater.itemAt(1)).activate()
            find("deleteButton", repeater.itemAt(1)).activate()
            compare(api.calls, ["set-checklist-item-done 6000000001 true", "move-checklist-item 6000000001 -1",
                                "move-checklist-item 6000000002 1", "delete-checklist-item 6000000002"])
            // The recorded calls change nothing: the focus is back on the same step's button.
            verify(find("deleteButton", repeater.itemAt(1)).focused)
        }

        function test_checklistDialogAddsWhatIsTypedAndStaysOpen() {
            api.setChecklistRowsForTest([])
            const d = dialog()
            d.forceActiveFocus()
            verify(find("emptyStateSlot").item !== null)
            compare(find("emptyStateSlot").item.text, "No checklist items. Add the first execution step below.")
            const field = find("newStepField")
            verify(field.focused, "the field takes the keyboard")
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Escape)
            compare(api.checklist.newChecklistItem, "a")
            compare(api.calls, [])
            find("addButton").activate()
            compare(api.calls, ["add-checklist-item 5000000000 \"a\""])
            mouseClick(d, 10, 10)
            compare(api.checklist.checklistDialogOpen, true)
            find("closeButton").activate()
            compare(api.checklist.checklistDialogOpen, false)

            // Eight steps are taller than the list: it scrolls.
            const rows = []
            for (let i = 0; i < 8; ++i)
                rows.push({ id: i + 1, title: "Step " + i, done: false })
            api.setChecklistRowsForTest(rows)
            compare(find("emptyStateSlot").item, null)
            waitForRendering(d)
            verify(find("checklistList").contentHeight > 322)
            find("deleteButton", find("checklistRepeater").itemAt(7)).takeFocus()
            verify(find("checklistList").contentY > 0, "the focused step is in sight")
        }

        function test_projectRowsTakeTheirPriorityColourAndScrollAboveTheStrip_data() {
            return [
                { tag: "P0", priority: "P0", theme: 0, colour: "#a33a32" },
                { tag: "P0 dark", priority: "P0", theme: 4, colour: "#ffb4ac" },
                { tag: "P1", priority: "P1", theme: 0, colour: "#76501d" },
                { tag: "P2 dark", priority: "P2", theme: 4, colour: "#1f5d99" },
                { tag: "p0", priority: "p0", theme: 0, colour: "#16715e" },
                { tag: "space P0", priority: " P0", theme: 4, colour: "#8bdcc7" },
                { tag: "custom", priority: "Urgent", theme: 0, colour: "#16715e" },
            ]
        }

        function test_projectRowsTakeTheirPriorityColourAndScrollAboveTheStrip(data) {
            Theme.themeIndex = data.theme
            const rows = []
            for (let i = 0; i < 40; ++i)
                rows.push({ name: "Project " + i, description: "<b>d</b>", priority: data.priority,
                            startAt: "soon", launchAt: "later" })
            api.setProjectRowsForTest(rows)
            const panel = create("work/ProjectsPanel.qml", 1032, 536)
            const list = find("projectList")
            const first = find("listRepeater", list).itemAt(0)
            compare(String(find("priorityCell", first).color), data.colour)
            compare(find("descriptionCell", first).textFormat, Text.PlainText)
            // The list ends above the strip and scrolls.
            verify(list.y + list.height <= find("priorityStrip").y)
            verify(list.flickable.contentHeight >= 40 * 56)
            list.forceActiveFocus()
            keyClick(Qt.Key_End)
            verify(list.flickable.contentY > 0)
            Theme.themeIndex = 0
        }

        // The seeded start texts show whole at every text size, each cell
        // ends before the next column, and a cut text offers itself whole.
        function test_projectCellsShowWholeAndKeepToTheirColumns() {
            const saved = Theme.fontSizeStep
            try {
                api.setProjectRowsForTest([{ name: "Website relaunch", description: "d", priority: "P1",
                                             startAt: "Started 266 days ago", launchAt: "later" }])
                for (const [step, panelWidth] of [[1, 1032], [2, 1032], [3, 1032], [3, 792]]) {
                    Theme.fontSizeStep = step
                    const panel = create("work/ProjectsPanel.qml", panelWidth, 536)
                    const first = find("listRepeater", find("projectList")).itemAt(0)
                    verify(find("launchCell", first).x + find("launchCell", first).width <= first.width,
                           panelWidth + " px: the launch column runs past the row")
                    const cells = ["nameCell", "descriptionCell", "startCell", "priorityCell", "launchCell"]
                        .map(name => find(name, first))
                    for (let i = 0; i < cells.length; ++i) {
                        compare(cells[i].lineCount, 1, cells[i].objectName)
                        if (i + 1 < cells.length)
                            verify(cells[i].x + cells[i].width < cells[i + 1].x, "step " + step + ": "
                                   + cells[i].objectName + " runs into the next column")
                    }
                    verify(!cells[2].truncated, "step " + step + ": the start text is cut")
                    compare(cells[2].elide, Text.ElideRight)
                    item.destroy()
                    item = null
                }
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        // The priority, due state and scope show whole at every window width
        // and text size, beside or below the kind line, clear of the buttons.
        function test_workRowMetaLineShowsWholeAtEveryWidth() {
            const saved = Theme.fontSizeStep
            try {
                api.setWorkRowsForTest([{ id: 7, title: "Renew", kind: "Renewal", status: "In progress",
                                          priority: "P2", dueState: "Flexible" }])
                for (const windowWidth of [1000, 1240, 1400]) {
                    for (const step of [1, 2, 3]) {
                        Theme.fontSizeStep = step
                        create("work/WorkPage.qml", windowWidth - 208, 796)
                        api.work.workTableView = false
                        tryVerify(() => findChild(item, "workList") !== null
                                        && find("workList").itemAtIndex(0) !== null)
                        const row = find("workList").itemAtIndex(0)
                        const meta = find("metaLine", row)
                        const kind = find("kindLine", row)
                        const where = windowWidth + " px, step " + step + ": "
                        compare(meta.lineCount, 1, where)
                        verify(!meta.truncated, where + meta.text + " cut at " + meta.width)
                        const clearOfKind = meta.y >= kind.y + kind.height || meta.x >= kind.x + kind.width
                        verify(clearOfKind, where + "over the kind line")
                        const block = find("blockSlot", row)
                        verify(meta.x + meta.width <= block.x - 8 || meta.y >= block.y + block.height,
                               where + "under the buttons")
                        verify(meta.y + meta.height <= row.height - 1, where + "below the row")
                        item.destroy()
                        item = null
                    }
                }
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        // A meta line longer than its room beside the buttons is cut there,
        // and its width settles at once (a warning fails the test).
        function test_aLongMetaLineBesideTheButtonsIsCutAtItsRoom() {
            api.setWorkRowsForTest([{ id: 7, title: "Renew", kind: "Renewal", status: "Planned",
                                      priority: "P1 urgent", dueState: "Scheduled", due: "2030-01-12 to 2030-02-28" }])
            create("work/WorkPage.qml", 1192, 796)
            api.work.workTableView = false
            tryVerify(() => findChild(item, "workList") !== null && find("workList").itemAtIndex(0) !== null)
            const row = find("workList").itemAtIndex(0)
            const meta = find("metaLine", row)
            verify(!meta.below)
            compare(meta.width, row.width - 320)
            verify(meta.truncated)
            verify(meta.x + meta.width <= find("blockSlot", row).x - 8)
        }

        function test_valueStripsAskWithTheTypedTextAndTheChosenIndex() {
            api.preferences.priorityOptions = ["P0", "P1", "P2"]
            create("work/ProjectsPanel.qml", 1032, 536)
            const strip = find("priorityStrip")
            find("valuesBox", strip).choose(2)
            compare(api.preferences.selectedPriorityIndex, 2)
            const field = find("newValueField", strip)
            field.takeFocus()
            keyClick(Qt.Key_X)
            compare(api.preferences.newPriorityOption, "x")
            find("addButton", strip).activate()
            find("removeButton", strip).activate()
            item.destroy()
            item = null

            api.preferences.mediaOptions = ["X", "TikTok"]
            api.preferences.selectedMediaIndex = 1
            create("work/OperationsPanel.qml", 1032, 536)
            const media = find("mediaStrip")
            // The label never runs under the drop-down.
            verify(find("stripLabel", media).x + find("stripLabel", media).implicitWidth <= find("valuesBox", media).x)
            fuzzyCompare(find("addButton", media).x, find("valuesBox", media).x + 330, 0.01)
            find("removeButton", media).activate()
            compare(api.calls, ["add-priority-option \"x\"", "remove-priority-option 2", "remove-media-option 1"])
        }
    }
}
