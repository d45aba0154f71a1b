import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

Item {
    id: root
    width: 1000
    height: 600

    readonly property var threeRows: [
        { id: 11, cells: ["alpha", "10.0.0.1", "vm"] },
        { id: 12, cells: ["beta", "10.0.0.2", "host"] },
        { id: 13, cells: ["gamma", "10.0.0.3", "vm"] },
    ]

    Component {
        id: gridComponent
        DataGrid {
            width: 900
            height: 400
            columns: ["Name", "Address / host", "Type"]
            rows: root.threeRows
            tableId: 4
            selectedRowId: -1
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "DataGrid"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
        }

        function makeGrid(props) {
            const grid = createTemporaryObject(gridComponent, root, props || {})
            verify(grid !== null)
            waitForRendering(grid)
            return grid
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function headerCell(grid, i) {
            const row = findChild(grid, "headerRow")
            let cells = []
            for (let k = 0; k < row.children.length; ++k)
                if (row.children[k].columnIndex !== undefined)
                    cells.push(row.children[k])
            cells.sort((a, b) => a.columnIndex - b.columnIndex)
            return cells[i]
        }

        // Delegates that exist right now, by record id.
        function rowItems(grid) {
            const view = grid.body
            let items = []
            for (let k = 0; k < view.contentItem.children.length; ++k) {
                const item = view.contentItem.children[k]
                if (item.rowId !== undefined && item.visible)
                    items.push(item)
            }
            items.sort((a, b) => a.index - b.index)
            return items
        }

        function cellsOf(row) {
            let cells = []
            for (let k = 0; k < row.children.length; ++k)
                if (row.children[k].columnIndex !== undefined)
                    cells.push(row.children[k])
            cells.sort((a, b) => a.columnIndex - b.columnIndex)
            return cells
        }

        function args(spy, i) {
            return Array.from(spy.signalArguments[i])
        }

        function rowById(grid, id) {
            return rowItems(grid).find(r => r.rowId === id)
        }

        function test_count_label_and_empty_state() {
            const grid = makeGrid({ rows: [] })
            const count = findChild(grid, "countLabel")
            const empty = findChild(grid, "emptyState")
            compare(count.text, "0 records")
            verify(empty.visible)
            compare(empty.text, "No matching records.")
            compare(empty.height, 76)
            compare(empty.textFormat, Text.PlainText)
            grid.rows = [root.threeRows[0]]
            compare(count.text, "1 records")
            verify(!empty.visible)
            grid.emptyText = "No matching assets. Add one, or change your search."
            grid.rows = []
            verify(empty.visible)
            compare(empty.Accessible.name, "No matching assets. Add one, or change your search.")
        }

        function test_bands_and_column_geometry() {
            const grid = makeGrid()
            const widths = grid.layout.widths
            // The spare width goes by weight above each column's minimum, and
            // no minimum is below what its header needs to show its title
            // whole, sorted or not.
            compare(widths[3], 0)
            fuzzyCompare(widths[0] + widths[1] + widths[2], 716, 0.01)
            for (let i = 0; i < 3; ++i) {
                verify(widths[i] >= grid.layout.minimums[i])
                grid.sortColumn = i
                grid.sortDescending = true
                const title = findChild(headerCell(grid, i), "title")
                verify(!title.truncated, title.text + " is cut at " + widths[i] + " px")
            }
            grid.sortColumn = -1
            const strip = findChild(grid, "headerStrip")
            const band = findChild(grid, "bodyBand")
            compare(Qt.rect(strip.x, strip.y, strip.width, strip.height), Qt.rect(1, 35, 898, 36))
            compare(Qt.rect(band.x, band.y, band.width, band.height), Qt.rect(1, 71, 898, 328))
            fuzzyCompare(findChild(grid, "headerRow").width, 716 + 162, 0.01)
            fuzzyCompare(findChild(grid, "actionsLabel").x, 716, 0.01)
            compare(headerCell(grid, 1).x, widths[0])
            compare(grid.rowHeight, 40)
            compare(grid.Layout.minimumHeight, 36 + 34 + 50 + 2)
            Theme.fontSizeStep = 4
            compare(grid.headerHeight, 37)
            compare(grid.rowHeight, 41)
        }

        function test_hidden_and_extra_columns() {
            const grid = makeGrid({ visibleColumns: [true, false, true] })
            const hidden = headerCell(grid, 1)
            compare(hidden.cellWidth, 0)
            verify(!hidden.visible)
            compare(headerCell(grid, 2).x, grid.columnWidth(0))
            const row = rowItems(grid)[0]
            const cells = cellsOf(row)
            verify(!cells.find(c => c.columnIndex === 1).visible)
            grid.visibleColumns = [true, true, true, true, true, true, true, true, true, true]
            grid.columns = ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J"]
            compare(headerCell(grid, 9).cellWidth, 0)
            verify(headerCell(grid, 8).cellWidth > 0)
        }

        function test_sort_clicks_emit_keys() {
            const grid = makeGrid()
            const sorts = spyOn(grid, "sortRequested")
            const third = headerCell(grid, 2)
            const title = findChild(third, "title")
            compare(title.text, "Type")
            mouseClick(findChild(third, "sortButton"))
            compare(args(sorts, 0), [2, false])
            grid.sortColumn = 2
            compare(title.text, "Type ↑")
            mouseClick(findChild(third, "sortButton"))
            compare(args(sorts, 1), [2, true])
            grid.sortDescending = true
            compare(title.text, "Type ↓")
            mouseClick(findChild(third, "sortButton"))
            compare(args(sorts, 2), [2, false])
            mouseClick(findChild(headerCell(grid, 0), "sortButton"))
            compare(args(sorts, 3), [0, false])
            compare(findChild(headerCell(grid, 0), "title").text, "Name")
            compare(findChild(third, "sortButton").Accessible.name, "Sort by Type")
        }

        function test_copy_requests() {
            const grid = makeGrid()
            const copies = spyOn(grid, "copyCells")
            mouseClick(findChild(headerCell(grid, 1), "copyButton"), 16, 15)
            compare(args(copies, 0), [4, -1, 1])
            const beta = rowById(grid, 12)
            mouseClick(findChild(beta, "copyRowButton"))
            compare(args(copies, 1), [4, 12, -1])
            compare(findChild(beta, "copyRowButton").Accessible.name, "Copy row beta")
        }

        function test_row_action_carries_id_after_resort() {
            const grid = makeGrid()
            const actions = spyOn(grid, "rowAction")
            const button = findChild(rowById(grid, 13), "rowActionButton")
            compare(button.Accessible.name, "Open gamma")
            mouseClick(button)
            compare(actions.signalArguments[0][0], 13)
            grid.rows = root.threeRows.slice().reverse()
            waitForRendering(grid)
            const first = rowItems(grid)[0]
            compare(first.rowId, 13)
            mouseClick(findChild(first, "rowActionButton"))
            compare(actions.signalArguments[1][0], 13)
            findChild(rowById(grid, 11), "rowActionButton").Accessible.pressAction()
            compare(actions.signalArguments[2][0], 11)
        }

        function test_row_colours() {
            const grid = makeGrid({ selectedRowId: 12 })
            const rows = rowItems(grid)
            verify(Qt.colorEqual(rows[0].color, Theme.cardSurface))
            verify(Qt.colorEqual(rows[1].color, Theme.strongTintedSurface))
            verify(Qt.colorEqual(rows[2].color, Theme.cardSurface))
            grid.selectedRowId = -1
            verify(Qt.colorEqual(rows[1].color, Theme.windowBackground))
            verify(Qt.colorEqual(findChild(rows[0], "bottomSeparator").color, "#b0bfb4"))
            Theme.themeIndex = 4
            verify(Qt.colorEqual(findChild(rows[0], "bottomSeparator").color, "#526477"))
        }

        function test_row_without_cells() {
            const grid = makeGrid({ rows: [{ id: 5, cells: [] }] })
            const row = rowItems(grid)[0]
            compare(findChild(row, "actions").x, 0)
            compare(findChild(row, "rowActionButton").Accessible.name, "Open ")
            compare(findChild(row, "copyRowButton").Accessible.name, "Copy row ")
        }

        function test_link_column() {
            const grid = makeGrid()
            const links = spyOn(grid, "linkClicked")
            const row = rowById(grid, 12)
            const cells = cellsOf(row)
            verify(!cells.some(c => c.isLink))
            grid.linkColumn = 1
            verify(cells[1].isLink && !cells[0].isLink && !cells[2].isLink)
            const link = findChild(cells[1], "linkCell").item
            compare(link.Accessible.name, "View hosting servers for beta")
            mouseClick(link)
            compare(args(links, 0), [12, 1])
            link.Accessible.pressAction()
            compare(args(links, 1), [12, 1])
            mouseClick(cells[0])
            compare(links.count, 2)
        }

        function test_cell_text_is_plain() {
            const grid = makeGrid({ rows: [{ id: 1, cells: ["<img src=\"http://example.invalid/a.png\">", "b", "c"] }] })
            const cell = cellsOf(rowItems(grid)[0])[0]
            const text = findChild(cell, "textCell").item
            compare(text.textFormat, Text.PlainText)
            compare(text.text, "<img src=\"http://example.invalid/a.png\">")
        }

        // A header's title shows whole at every text size, also where the
        // weights would give its column less (the businesses' grid beside
        // their editor at the largest text).
        function test_header_titles_show_whole_data() {
            return [ { tag: "medium", step: 2 }, { tag: "large", step: 3 } ]
        }
        function test_header_titles_show_whole(data) {
            const saved = Theme.fontSizeStep
            try {
                Theme.fontSizeStep = data.step
                const grid = makeGrid({ width: 675, columns: ["Business", "Tags", "Notes / responsibility"],
                                        columnWeights: [2.5, 2, 3] })
                for (let i = 0; i < 3; ++i) {
                    grid.sortColumn = i
                    const title = findChild(headerCell(grid, i), "title")
                    verify(!title.truncated, title.text + " is cut at " + grid.layout.widths[i] + " px")
                }
            } finally {
                Theme.fontSizeStep = saved
            }
        }

        function test_resize_freezes_fit_and_follows_pointer() {
            const grid = makeGrid()
            const fitted = grid.layout.widths.slice(0, 4)
            const handle = findChild(headerCell(grid, 0), "resizeHandle")
            mousePress(handle, 7, 10)
            mouseMove(handle, 37, 10)
            verify(!grid.fitColumns)
            compare(grid.columnWidths.length, 9)
            compare(grid.columnWidths.slice(1, 4), fitted.slice(1, 4))
            compare(grid.columnWidths[0], fitted[0] + 30)
            // The handle moved with the column: the pointer still counts from the press.
            mouseMove(handle, 7 + 10, 10)
            compare(grid.columnWidths[0], fitted[0] + 40)
            mouseRelease(handle, 7 + 10, 10)
            compare(grid.columnWidth(0), fitted[0] + 40)
            const second = findChild(headerCell(grid, 1), "resizeHandle")
            mousePress(second, 7, 10)
            mouseMove(second, -400, 10)
            mouseRelease(second, -400, 10)
            compare(grid.columnWidths[1], 72)
            compare(grid.columnWidth(1), grid.layout.minimums[1])
            compare(grid.columnWidths[0], fitted[0] + 40)
        }

        function test_two_way_embedder_keeps_its_binding() {
            const holder = createTemporaryQmlObject(
                "import QtQuick; import Pelvo; Item { property var widths: [200, 200, 200]; property bool fit: false;"
                + " property alias grid: g;"
                + " DataGrid { id: g; width: 900; height: 300; columns: ['Name', 'Port', 'Tags'];"
                + " columnWidths: parent.widths; fitColumns: parent.fit;"
                + " onColumnWidthsEdited: w => parent.widths = w; onFitColumnsEdited: f => parent.fit = f } }",
                root)
            mouseClick(findChild(holder.grid, "fitColumnsButton"))
            compare(holder.fit, true)
            holder.fit = false
            compare(holder.grid.fitColumns, false)
            holder.widths = [300, 300, 300]
            compare(holder.grid.columnWidth(0), 300)
        }

        function test_fit_columns_scrolls_back() {
            const grid = makeGrid({ width: 500, fitColumns: false })
            const view = grid.body
            verify(view.contentWidth > view.width)
            view.contentX = 120
            compare(findChild(grid, "headerRow").x, -120)
            mouseClick(findChild(grid, "fitColumnsButton"))
            compare(view.contentX, 0)
            verify(grid.fitColumns)
            view.contentX = 50
            mouseClick(findChild(grid, "fitColumnsButton"))
            compare(view.contentX, 0)
        }

        function test_large_model_is_virtualised() {
            let rows = []
            for (let i = 0; i < 5000; ++i)
                rows.push({ id: i + 1, cells: ["host-" + i, "10.0." + (i >> 8) + "." + (i & 255), "vm"] })
            const grid = makeGrid({ rows: rows })
            compare(findChild(grid, "countLabel").text, "5000 records")
            const created = rowItems(grid).length
            verify(created > 0 && created < 40, "rows created: " + created)
            const bar = grid.verticalBar
            verify(bar.shown)
            compare(bar.thumbLength, 16)
            bar.setValue(bar.maximum)
            waitForRendering(grid)
            verify(rowItems(grid).some(r => r.rowId === 5000))
            verify(rowItems(grid).length < 40)
        }

        function test_scroll_bars() {
            const grid = makeGrid()
            verify(!grid.verticalBar.shown && !grid.horizontalBar.shown)
            let rows = []
            for (let i = 0; i < 30; ++i)
                rows.push({ id: i, cells: ["r" + i] })
            grid.rows = rows
            grid.width = 500
            const vbar = grid.verticalBar
            const hbar = grid.horizontalBar
            verify(vbar.shown && hbar.shown)
            compare(vbar.track, grid.visibleHeight - 14)
            compare(hbar.track, grid.visibleWidth - 14)
            // Arrows step 10 px, clamped at the ends.
            vbar.step(1)
            compare(vbar.value, 10)
            vbar.step(-1)
            vbar.step(-1)
            compare(vbar.value, 0)
            // A tiny wheel delta is left to the next handler.
            verify(!vbar.wheel(0.0000001))
            verify(vbar.wheel(-30))
            compare(vbar.value, 30)
            // Hovering thickens the thumb and shows the arrows.
            const track = findChild(vbar, "trackArea")
            mouseMove(track, 7, 100)
            tryVerify(() => vbar.hovered)
            tryCompare(vbar, "thickness", 6)
            compare(findChild(vbar, "startArrow").opacity, 1)
            // The arrows: white at 0.5442 fill opacity under a black tint of
            // alpha 115, 153 under the pointer; the tint eases over 150 ms and
            // a press narrows the icon by 2 px, also eased.
            const arrow = findChild(vbar, "endArrow")
            const glyph = arrow.glyph
            const alphaOf = tint => 0.5442 * tint / 255
            compare(glyph.colour.r, 0)
            fuzzyCompare(glyph.colour.a, alphaOf(115), 0.01)
            verify(glyph.tintBehavior.enabled && glyph.widthBehavior.enabled)
            compare([glyph.tintAnimation.duration, glyph.widthAnimation.duration], [150, 150])
            compare(glyph.widthAnimation.easing.bezierCurve, [0, 0, 0.58, 1, 1, 1])
            mouseMove(arrow, 4, 3)
            tryVerify(() => arrow.containsMouse)
            // The hover tint goes through the animation to its end.
            fuzzyCompare(glyph.tintBehavior.targetValue.a, alphaOf(153), 0.01)
            tryVerify(() => Math.abs(glyph.colour.a - alphaOf(153)) < 0.01)
            mousePress(arrow, 4, 3)
            compare(glyph.widthBehavior.targetValue, 6)
            tryCompare(glyph, "width", 6)
            compare(glyph.height, 4.5)
            mouseRelease(arrow, 4, 3)
            tryCompare(glyph, "width", 8)
            // Dragging the thumb past the end pins the value at the maximum.
            mousePress(track, 7, 40)
            mouseMove(track, 7, 2000)
            mouseRelease(track, 7, 2000)
            compare(vbar.value, vbar.maximum)
        }

        function test_accessibility() {
            const grid = makeGrid()
            compare(findChild(grid, "countLabel").Accessible.role, Accessible.StaticText)
            compare(findChild(grid, "actionsLabel").Accessible.name, "Actions")
            compare(findChild(grid, "fitColumnsButton").Accessible.role, Accessible.Button)
            compare(findChild(headerCell(grid, 0), "resizeHandle").Accessible.name, "Resize column Name")
            compare(findChild(headerCell(grid, 0), "title").Accessible.role, Accessible.StaticText)
        }
    }
}
