import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1600
    height: 400

    TestCase {
        id: testCase
        name: "ServerTable"
        when: windowShown

        Component {
            id: headerComponent
            ServerTableHeader {}
        }

        Component {
            id: rowComponent
            ServerTableRow {}
        }

        property var log: []

        function init() {
            failOnWarning(/.*/)
            log = []
        }

        function find(from, name) {
            const item = findChild(from, name)
            verify(item !== null, "no " + name)
            return item
        }

        function createHeader(props) {
            const header = createTemporaryObject(headerComponent, root, props)
            header.sortRequested.connect(sort => log.push("sort " + sort))
            header.resizeColumn.connect((column, width) => log.push("resize " + column + " " + width))
            header.copyColumnRequested.connect(column => log.push("copy " + column))
            return header
        }

        function createRow(props) {
            const base = { rowId: 7, name: "web-01", ipAddress: "10.0.0.7", environment: "Production",
                           status: "Active", purpose: "", tags: "web", customValues: [],
                           columnWidths: [160, 140, 0, 130, 110, 220, 170], columnsWidth: 930, tableWidth: 1118 }
            for (const key in props)
                base[key] = props[key]
            const row = createTemporaryObject(rowComponent, root, base)
            row.copyCell.connect((text, label) => log.push("copy-cell " + text + " | " + label))
            row.copyRow.connect(() => log.push("copy-row"))
            row.editCell.connect((id, column, value) => log.push("edit-cell " + id + " " + column + " " + value))
            row.editRow.connect(() => log.push("edit-row"))
            row.hideRow.connect(() => log.push("hide-row"))
            row.restoreRow.connect(() => log.push("restore-row"))
            return row
        }

        // Each column header sends its own numbers: sort codes, the width slot
        // when resized, the shown column when copied.
        function test_header_numbering() {
            const header = createHeader({ columnWidths: [100, 100, 0, 100, 100, 100, 100, 100, 100, 100],
                                          customColumns: ["Rack", "Owner", "Room"], columnsWidth: 900,
                                          tableWidth: 1088, currentSort: -5 })
            const cases = [
                { name: "header0", caption: "NAME", asc: 0, copy: 0, slot: 0 },
                { name: "header3", caption: "ENVIRONMENT", asc: 6, copy: 2, slot: 3 },
                { name: "header6", caption: "TAGS", asc: 12, copy: 5, slot: 6 },
                { name: "header7", caption: "Rack", asc: 14, copy: 6, slot: 7 },
                { name: "header9", caption: "Room", asc: 18, copy: 8, slot: 9 },
            ]
            for (const c of cases) {
                log = []
                const cell = find(header, c.name)
                compare(cell.caption, c.caption, c.name)
                mouseClick(cell, 30, 17)
                header.currentSort = c.asc
                mouseClick(cell, 30, 17)
                header.currentSort = -5
                mouseClick(find(cell, "copyColumn"))
                const handle = find(cell, "resizeDrag")
                mousePress(handle, 7, 17)
                mouseMove(handle, 32, 17)
                mouseRelease(handle, 32, 17)
                compare(log, ["sort " + c.asc, "sort " + (c.asc + 1), "copy " + c.copy, "resize " + c.slot + " 125"],
                        c.name)
            }
        }

        function test_actions_header_is_inert_and_the_filler_takes_the_rest() {
            const header = createHeader({ columnWidths: [160, 140, 0, 130, 110, 220, 170], columnsWidth: 930,
                                          tableWidth: 1400, currentSort: -1 })
            const actions = find(header, "actionsHeader")
            compare(actions.width, 188)
            compare(actions.x, 930)
            compare(actions.Accessible.name, "ACTIONS, not sorted")
            compare(actions.Accessible.description, "Table actions column")
            compare(actions.enabled, false)
            // Disabled for assistive technology, drawn like any unsorted header.
            verify(AccessibilityProbe.states(actions).disabled)
            verify(!AccessibilityProbe.states(find(header, "header1")).disabled)
            verify(Qt.colorEqual(actions.color, find(header, "header1").color))
            verify(Qt.colorEqual(find(actions, "caption").color, find(find(header, "header1"), "caption").color))
            for (const part of ["sortIndicator", "resizeHandle", "copyColumn", "clickArea", "focusScope"])
                compare(findChild(actions, part), null, part)
            compare(find(actions, "caption").width, 188 - 16)
            mouseClick(actions, 50, 17)
            compare(log, [])

            compare(find(header, "filler").width, 282)
            header.tableWidth = 1000
            compare(find(header, "filler").width, 0)

            const name = find(header, "header0")
            compare(name.Accessible.name, "NAME, not sorted")
            compare(name.Accessible.description,
                    "Activate to change sort direction. Use Fit columns to resize without a pointer.")
            header.currentSort = 1
            compare(name.Accessible.name, "NAME, sorted descending")
            // Missing widths count as 0.
            header.columnWidths = []
            compare(name.width, 0)
            compare(actions.width, 188)
        }

        // A sortable header explains its next sort once the pointer rests on
        // it; the actions column explains nothing.
        function test_header_tooltips_tell_the_next_sort() {
            const header = createHeader({ columnWidths: [160, 140, 0, 130, 110, 220, 170], columnsWidth: 930,
                                          tableWidth: 1118, currentSort: -1 })
            const bubbleOf = name => findChild(find(header, name), "toolTipBubble")
            const name = find(header, "header0")
            compare(bubbleOf("header0"), null)
            compare(bubbleOf("header1"), null)
            mouseMove(name, 30, 17)
            tryVerify(() => bubbleOf("header0") !== null && bubbleOf("header0").visible, 2000)
            const text = find(bubbleOf("header0"), "toolTipText")
            compare(text.text, TableRules.sortHint(-1, 0, 1))
            header.currentSort = 0
            compare(text.text, TableRules.sortHint(0, 0, 1))
            verify(text.text !== TableRules.sortHint(-1, 0, 1))
            mouseMove(root, 5, 390)
            tryVerify(() => !bubbleOf("header0").visible)

            compare(bubbleOf("header1"), null, "only the header rested on makes a bubble")
        }

        // What a screen reader finds in a header row and a row, in order:
        // each header a button holding its caption and copy button (the
        // actions column only its caption), each cell a button, then the
        // row's buttons. Captions, marks and icons drawn inside add nothing.
        function test_screen_reader_tree() {
            const role = r => r === Accessible.Button ? "button " : "text "
            const b = role(Accessible.Button), t = role(Accessible.StaticText)
            const window = root.Window.window
            const header = createHeader({ columnWidths: [160, 140, 0, 130, 110, 220, 170], columnsWidth: 930,
                                          tableWidth: 1118, currentSort: -1 })
            const named = tree => tree.map(entry => entry.replace(/\b(\d+) /g, (all, r) => role(Number(r))))
            const headers = ["NAME", "IP ADDRESS", "ENVIRONMENT", "STATUS", "PURPOSE", "TAGS"]
                .map(c => b + c + ", not sorted [" + t + c + ", " + b + "Copy column " + c + "]")
            compare(named(AccessibilityProbe.tree(window)), headers.concat([b + "ACTIONS, not sorted [" + t + "ACTIONS]"]))
            header.destroy()
            wait(0)

            const row = createRow({})
            const cells = ["Name: web-01", "IP address: 10.0.0.7", "Environment: Production", "Status: Active",
                           "Purpose: empty", "Tags: web"].map(n => b + n)
            compare(named(AccessibilityProbe.tree(window)), cells.concat([b + "Edit", b + "Hide", b + "Copy row"]))
            row.showHidden = true
            compare(named(AccessibilityProbe.tree(window)), cells.concat([b + "Restore", b + "Copy row"]))
        }

        function test_header_keys_toggle_the_sort() {
            const header = createHeader({ columnWidths: [160, 140, 0, 130, 110, 220, 170], columnsWidth: 930,
                                          tableWidth: 1118, currentSort: 8 })
            find(find(header, "header4"), "focusScope").forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_A)
            compare(log, ["sort 9", "sort 9"])
            // A held key keeps toggling: every repeat sorts again.
            KeyRepeat.hold(header, Qt.Key_Space, 2)
            KeyRepeat.hold(header, Qt.Key_Return, 1)
            compare(log, ["sort 9", "sort 9", "sort 9", "sort 9", "sort 9", "sort 9", "sort 9"])
        }

        function test_row_actions_follow_the_view() {
            const row = createRow({ rowHeight: 50 })
            const edit = find(row, "editButton")
            compare(edit.x, 4)
            compare(edit.width, 40)
            compare(edit.y, 11)
            compare(edit.Accessible.name, "Edit")
            compare(find(row, "hideButton").parent.x, 48)
            compare(find(row, "copyRowButton").x, 97)
            compare(find(row, "actions").x, 930)
            compare(find(row, "filler").width, 0)
            mouseClick(edit)
            mouseClick(find(row, "hideButton"))
            mouseClick(find(row, "copyRowButton"))

            row.showHidden = true
            tryVerify(() => findChild(row, "editButton") === null && findChild(row, "hideButton") === null)
            const restore = find(row, "restoreButton")
            compare(restore.x, 4)
            compare(restore.width, 89)
            compare(restore.Accessible.name, "Restore")
            restore.Accessible.pressAction()
            compare(log, ["edit-row", "hide-row", "copy-row", "restore-row"])
        }

        // Every action caption shows whole on one line, in both lists, at
        // every text size, and the buttons stay inside the column apart.
        function test_row_action_captions_show_whole_at_every_text_size() {
            const saved = Theme.fontSizeStep
            try {
                for (const step of [1, 2, 3]) {
                    Theme.fontSizeStep = step
                    for (const hidden of [false, true]) {
                        const row = createRow({ showHidden: hidden })
                        const names = hidden ? ["restoreButton", "copyRowButton"]
                                             : ["editButton", "hideButton", "copyRowButton"]
                        let end = 0
                        for (const name of names) {
                            const button = find(row, name)
                            const caption = find(button, "caption")
                            const where = "step " + step + " " + name
                            compare(caption.lineCount, 1, where)
                            verify(!caption.truncated, where + ": " + caption.text + " cut at " + caption.width)
                            const left = button.mapToItem(find(row, "actions"), 0, 0).x
                            verify(left >= end + 3, where + " touches the button before it")
                            end = left + button.width
                        }
                        verify(end <= 188 - 3, "step " + step + ": the last button leaves the column")
                        row.destroy()
                    }
                }
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        function test_cells_copy_and_edit_with_the_server_id() {
            const row = createRow({ customValues: ["R1", "", "x"], customColumns: ["Rack", "Owner"],
                                    columnWidths: [160, 140, 0, 130, 110, 220, 170, 90, 90] })
            compare(find(row, "cell7").x, 930)
            compare(find(row, "cell9").width, 0)
            compare(find(row, "cell0").Accessible.name, "Name: web-01")
            compare(find(row, "cell5").Accessible.name, "Purpose: empty")
            compare(find(row, "cell8").Accessible.name, "Owner: empty")
            compare(find(row, "cell9").Accessible.name, ": x")
            compare(find(row, "cell0").Accessible.description, "Press Space to copy. Press Enter to edit.")

            mouseClick(find(row, "cell0"))            // no copy on click
            mouseClick(find(row, "cell1"))            // the address copies on click
            mouseDoubleClickSequence(find(row, "cell6"))
            const rack = find(row, "cell7")
            rack.forceActiveFocus()
            // The focus frame and copy glyph exist only while the cell has the focus.
            verify(find(rack, "focusFrame").visible)
            verify(find(rack, "copyGlyph") !== null)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Enter)
            find(row, "cell0").Accessible.pressAction()
            find(row, "cell1").Accessible.pressAction()
            compare(log, ["copy-cell 10.0.0.7 | IP address", "edit-cell 7 6 web", "copy-cell R1 | Rack",
                          "edit-cell 7 7 R1", "edit-cell 7 0 web-01", "copy-cell 10.0.0.7 | IP address"])
        }

        // A server's values changed in place reach its cells, one at a time
        // as the list hands them over.
        function test_cells_follow_the_values_they_are_given() {
            const row = createRow({ customValues: ["R1"], customColumns: ["Rack"],
                                    columnWidths: [160, 140, 0, 130, 110, 220, 170, 90] })
            const cases = [
                ["name", "web-02", "cell0", "Name: web-02"],
                ["ipAddress", "10.0.0.8", "cell1", "IP address: 10.0.0.8"],
                ["environment", "Staging", "cell3", "Environment: Staging"],
                ["status", "Retired", "cell4", "Status: Retired"],
                ["purpose", "mail", "cell5", "Purpose: mail"],
                ["tags", "", "cell6", "Tags: empty"],
                ["customValues", ["R2"], "cell7", "Rack: R2"],
                ["customColumns", ["Shelf"], "cell7", "Shelf: R2"]
            ]
            for (const [property, value, cell, name] of cases) {
                row[property] = value
                compare(find(row, cell).Accessible.name, name, property)
                if (property !== "customColumns")
                    compare(find(row, cell).text, Array.isArray(value) ? value[0] : value, property)
            }
            compare(find(row, "cell0").text, "web-02")
        }

        // Only the cell under the pointer is marked hovered, and only a
        // copy-on-click cell lights up; leaving a cell drops its decoration.
        function test_pointer_marks_the_cell_under_it() {
            const row = createRow({})
            const cells = [0, 1, 3, 4, 5, 6].map(slot => find(row, "cell" + slot))
            const steps = [
                { at: 20, hovered: "cell0", lit: false },
                { at: 200, hovered: "cell1", lit: true },
                { at: 320, hovered: "cell3", lit: false },
                { at: 170, hovered: "cell1", lit: true },
                { at: 1000, hovered: "", lit: false },   // the actions area
            ]
            for (const step of steps) {
                mouseMove(row, step.at, 10)
                for (const cell of cells) {
                    const on = cell.objectName === step.hovered
                    compare(cell.hovered, on, step.at + ": " + cell.objectName)
                    // A decoration goes once the event loop runs.
                    tryVerify(() => (findChild(cell, "highlight") !== null) === on, 1000,
                              step.at + ": " + cell.objectName)
                    if (on)
                        compare(find(cell, "highlight").visible, step.lit, step.at + ": " + cell.objectName)
                }
            }
            mouseMove(root, 5, 390)
            verify(cells.every(cell => !cell.hovered))
        }

        function test_cut_off_cells_offer_the_full_text() {
            const longName = "a-very-long-server-name-that-does-not-fit-in-its-column"
            const row = createRow({ name: longName, purpose: longName, nameTooltips: false })
            const name = find(row, "cell0")
            const purpose = find(row, "cell5")
            verify(name.naturalWidth() > name.width - 38)
            compare(name.cutOff(), false)
            compare(purpose.cutOff(), true)
            compare(find(row, "cell6").cutOff(), false)
            row.nameTooltips = true
            compare(name.cutOff(), true)

            // The threshold is the text area, width - 38.
            name.width = name.naturalWidth() + 38
            compare(name.cutOff(), false)
            name.width = name.naturalWidth() + 37
            compare(name.cutOff(), true)

            // Resting on the cell shows the whole value below the pointer; leaving hides it.
            name.width = 160
            compare(findChild(name, "tooltipArea"), null)
            mouseMove(name, 20, 10)
            const tip = find(name, "tooltipArea").item
            tryCompare(tip, "shown", true)
            compare(find(tip, "cellTooltipText").text, longName)
            compare(find(tip, "cellTooltip").width, 240)
            mouseMove(row, 700, 10)
            tryVerify(() => findChild(name, "tooltipArea") === null)
        }

        // Header and rows reach the table width whatever the ports slot (which
        // has no column) holds.
        function test_header_and_rows_span_the_table_width() {
            const cases = [
                { name: "ports width 0", widths: [160, 140, 0, 130, 110, 220, 170], sum: 930, table: 1400 },
                { name: "ports width 110", widths: [160, 140, 110, 130, 110, 220, 170], sum: 1040, table: 1400 },
                { name: "no room left", widths: [160, 140, 0, 130, 110, 220, 170], sum: 930, table: 1118 },
            ]
            for (const c of cases) {
                const props = { columnWidths: c.widths, columnsWidth: c.sum, tableWidth: c.table }
                const row = createRow(props)
                const filler = find(row, "filler")
                compare(filler.x + filler.width, c.table, c.name + ": row")
                const header = createHeader(props)
                const headerFiller = find(header, "filler")
                compare(headerFiller.x + headerFiller.width, c.table, c.name + ": header")
            }
        }

        // A table wider than its view makes the cells and headers the view
        // shows and one more; scrolling makes the rest, the actions stay
        // where all the columns put them, and Tab walks every cell.
        function test_columns_past_the_view_are_made_as_shown() {
            const wide = { columnWidths: [160, 140, 0, 130, 110, 220, 170, 100, 100, 100], columnsWidth: 1230,
                           tableWidth: 1418, customColumns: ["Rack", "Owner", "Room"] }
            const made = (item, prefix) => [0, 1, 3, 4, 5, 6, 7, 8, 9].filter(
                slot => findChild(item, prefix + slot) !== null).map(slot => prefix + slot)
            const row = createRow(Object.assign({ customValues: ["r1", "o1", "m1"], viewWidth: 500 }, wide))
            const header = createHeader(Object.assign({ currentSort: -1, viewWidth: 500 }, wide))
            const views = [
                { left: 0, made: [0, 1, 3, 4, 5] },
                { left: 600, made: [0, 1, 3, 4, 5, 6, 7, 8, 9] },
                { left: 0, made: [0, 1, 3, 4, 5] },
                { left: 300, made: [0, 1, 3, 4, 5, 6, 7] },
            ]
            for (const v of views) {
                row.viewLeft = v.left
                header.viewLeft = v.left
                compare(made(row, "cell"), v.made.map(slot => "cell" + slot), "cells at " + v.left)
                compare(made(header, "header"), v.made.map(slot => "header" + slot), "headers at " + v.left)
                // The rows lay out before the next frame.
                tryCompare(find(row, "actions"), "x", 1230, 1000, "row actions at " + v.left)
                tryCompare(find(header, "actionsHeader"), "x", 1230, 1000, "header actions at " + v.left)
                tryCompare(find(row, "cell5"), "x", 540)
            }
            compare(find(row, "cell7").text, "r1")
            compare(find(row, "cell7").Accessible.name, "Rack: r1")

            row.viewLeft = 0
            find(row, "cell0").forceActiveFocus()
            const walked = []
            for (let i = 0; i < 9; ++i) {
                keyClick(Qt.Key_Tab)
                walked.push(root.Window.activeFocusItem.objectName)
            }
            compare(walked, ["cell1", "cell3", "cell4", "cell5", "cell6", "cell7", "cell8", "cell9", "editButton"])
            // The focused cell keeps its value while the view moves away from it.
            find(row, "cell8").forceActiveFocus()
            row.viewLeft = 0
            compare(root.Window.activeFocusItem.objectName, "cell8")
            compare(root.Window.activeFocusItem.text, "o1")
            keyClick(Qt.Key_Space)
            compare(log, ["copy-cell o1 | Owner"])

            header.viewLeft = 0
            find(find(header, "header5"), "copyColumn").takeFocus()
            verify(findChild(header, "header6") !== null)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(header, "header7") !== null)
        }
    }
}
