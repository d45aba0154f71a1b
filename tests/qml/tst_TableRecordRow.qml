import QtQuick
import QtTest
import Pelvo

Item {
    id: root
    width: 1200
    height: 200

    TestCase {
        name: "TableRecordRow"
        when: windowShown

        Component {
            id: rowComponent
            TableRecordRow {
                tableWidth: 1000
            }
        }

        property var log: []

        function init() {
            failOnWarning(/.*/)
            log = []
        }

        function cell(slot, label, value, copyOnClick) {
            return { slot: slot, label: label, value: value, copyOnClick: copyOnClick === true }
        }

        function make(props) {
            const row = createTemporaryObject(rowComponent, root, props)
            row.copyCell.connect((text, label) => log.push("copy " + text + " | " + label))
            row.editCell.connect((id, column, value) => log.push("edit " + id + " " + column + " " + value))
            return row
        }

        function cellItems(row) {
            const items = findChild(row, "cells").children
            const cells = []
            for (let i = 0; i < items.length; ++i) {
                if (items[i].objectName.startsWith("cell"))
                    cells.push(items[i])
            }
            return cells
        }

        // The made cells in order: name, place, value and screen reader name.
        function shown(row) {
            return cellItems(row).map(c => [c.objectName, c.x, c.width, c.text, c.Accessible.name].join(" | "))
        }

        // Cells sit side by side at their columns' widths (a slot without a
        // width is 0 px wide); a row handed another record keeps its cell
        // items and shows the new values, names included.
        function test_places_cells_and_reuses_them_for_another_record() {
            const row = make({ columnWidths: [100, 50, undefined, 80],
                               cells: [cell(0, "Name", "web-01"), cell(1, "IP address", "10.0.0.1", true),
                                       cell(3, "Tags", ""), cell(7, "Rack", "r1")] })
            compare(findChild(row, "cells").madeCount, 4)
            compare(findChild(row, "actions").x, 230)
            compare(shown(row), ["cell0 | 0 | 100 | web-01 | Name: web-01",
                                 "cell1 | 100 | 50 | 10.0.0.1 | IP address: 10.0.0.1",
                                 "cell3 | 150 | 80 |  | Tags: empty",
                                 "cell7 | 230 | 0 | r1 | Rack: r1"])
            const before = cellItems(row)

            row.cells = [cell(0, "Name", "db-02"), cell(1, "IP address", "10.0.0.2", true), cell(3, "Tags", "db"),
                         cell(7, "Rack", "")]
            compare(cellItems(row), before)
            compare(shown(row), ["cell0 | 0 | 100 | db-02 | Name: db-02",
                                 "cell1 | 100 | 50 | 10.0.0.2 | IP address: 10.0.0.2",
                                 "cell3 | 150 | 80 | db | Tags: db",
                                 "cell7 | 230 | 0 |  | Rack: empty"])

            // Wider columns move the cells (once the row lays out); the items stay.
            row.columnWidths = [120, 50, 0, 80, 0, 0, 0, 40]
            compare(cellItems(row), before)
            tryCompare(findChild(row, "actions"), "x", 290)
            compare(shown(row)[3], "cell7 | 250 | 40 |  | Rack: empty")
            compare(findChild(row, "cells").cellLeft(2), 170)
            compare(row.cellAt(Qt.point(260, 5)), before[3])
            compare(row.cellAt(Qt.point(0, 5)), before[0])
            compare(row.cellAt(Qt.point(300, 5)), null)
        }

        // A view makes the cells it shows and one more; the actions stay
        // where all the cells put them, and a view that moves back unmakes
        // the rest.
        function test_makes_the_cells_the_view_shows() {
            const row = make({ columnWidths: [100, 100, 100, 100, 100], viewWidth: 150,
                               cells: [cell(0, "a", "1"), cell(1, "b", "2"), cell(2, "c", "3"), cell(3, "d", "4"),
                                       cell(4, "e", "5")] })
            compare(findChild(row, "cells").madeCount, 3)
            compare(cellItems(row).length, 3)
            compare(findChild(row, "actions").x, 500)
            const first = cellItems(row)

            row.viewLeft = 250
            compare(findChild(row, "cells").madeCount, 5)
            compare(cellItems(row).slice(0, 3), first)
            row.viewLeft = 0
            compare(findChild(row, "cells").madeCount, 3)
            tryVerify(() => cellItems(row).length === 3)
            compare(cellItems(row), first)
            tryCompare(findChild(row, "actions"), "x", 500)
        }

        // The row's settings reach every cell: font size, colour, record id
        // (the editor request), the Name cell's tooltip switch; copy and
        // edit requests come out of the row, and the accessible press
        // copies or edits.
        function test_cells_follow_the_row_and_raise_its_requests() {
            const row = make({ columnWidths: [100, 100], rowId: 7, cellFontSize: 15.7, nameTooltips: false,
                               cells: [cell(0, "Name", "web"), cell(1, "URL", "https://a.example", true)] })
            const cells = cellItems(row)
            compare(cells.length, 2)
            for (const c of cells) {
                compare(c.font.pixelSize, 15)
                verify(Qt.colorEqual(c.color, Theme.mainText))
                compare(c.rowId, 7)
                compare(c.textFormat, Text.PlainText)
                compare(c.elide, Text.ElideRight)
                verify(c.activeFocusOnTab)
            }
            compare(cells[0].showTooltip, false)
            compare(cells[1].showTooltip, true)
            compare(cells[0].Accessible.role, Accessible.Button)
            compare(cells[0].Accessible.description, "Press Space to copy. Press Enter to edit.")
            cells[0].Accessible.pressAction()
            cells[1].Accessible.pressAction()
            compare(log, ["edit 7 0 web", "copy https://a.example | URL"])

            row.rowId = 9
            row.cellFontSize = 11
            compare(cells[0].font.pixelSize, 11)
            cells[0].Accessible.pressAction()
            compare(log, ["edit 7 0 web", "copy https://a.example | URL", "edit 9 0 web"])
        }
    }
}
