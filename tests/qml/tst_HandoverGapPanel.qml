import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 800
    height: 600

    TestCase {
        id: testCase
        name: "HandoverGapPanel"
        when: windowShown

        Component {
            id: interfaceComponent
            BackupTestWindow {}
        }
        Component {
            id: rowsComponent
            ListModel {}
        }
        Component {
            id: panelComponent
            HandoverGapPanel {
                width: 600
                property string viewed: ""
                property int reviews: 0
                onViewAsset: key => viewed += key + ";"
                onReviewAllGaps: reviews++
            }
        }

        property var api: null
        property var rows: null
        property var panel: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            rows = rowsComponent.createObject(root)
            panel = panelComponent.createObject(root, { app: api, examples: rows })
        }
        function cleanup() {
            panel.destroy()
            rows.destroy()
            api.destroy()
        }
        function fill(n) {
            for (let i = 1; i <= n; ++i)
                rows.append({ key: "server:" + i, title: "web-" + i, detail: "Add a responsible contact" })
        }
        function part(name) {
            return findChild(panel, name)
        }

        function test_parts_for_each_count() {
            const cases = [
                // gaps, rows, examples open: all-clear, summary, count line, action bar
                { gaps: 0, rows: 0, open: false, clear: true, summary: false, countLine: false, bar: false },
                { gaps: 3, rows: 3, open: false, clear: false, summary: true, countLine: false, bar: true },
                { gaps: 3, rows: 3, open: true, clear: false, summary: true, countLine: false, bar: true },
                { gaps: 12, rows: 5, open: true, clear: false, summary: true, countLine: true, bar: true },
                { gaps: 0, rows: 0, open: true, clear: true, summary: false, countLine: false, bar: false },
            ]
            for (const c of cases) {
                rows.clear()
                fill(c.rows)
                panel.gapCount = c.gaps
                panel.showExamples = c.open
                const tag = JSON.stringify(c)
                compare(part("allClearNote").visible, c.clear, tag)
                compare(part("gapSummary").visible, c.summary, tag)
                compare(part("countLine").visible, c.countLine, tag)
                compare(part("actionBar").visible, c.bar, tag)
                compare(part("examplesList").visible, c.open, tag)
            }
        }

        function test_texts() {
            compare(part("heading").text, "Prepare for a handover")
            compare(part("allClearNote").text,
                    "Every visible asset has a contact, purpose or runbook, and a recent check.")
            fill(5)
            panel.gapCount = 12
            panel.showExamples = true
            compare(part("gapSummary").text,
                    "12 assets have missing or older information. These are documentation checks, not outage alerts.")
            compare(part("countLine").text, "Showing 5 of 12 assets that need review.")
            compare(part("gapSummary").textFormat, Text.PlainText)
        }

        function test_buttons() {
            fill(2)
            panel.gapCount = 2
            const toggle = part("examplesButton")
            compare(toggle.text, "Show examples")
            mouseClick(toggle)
            verify(panel.showExamples)
            compare(toggle.text, "Hide examples")
            const row = findChild(panel, "gapRow")
            tryVerify(() => row.width === panel.width)
            mouseClick(findChild(row, "viewButton"))
            compare(panel.viewed, "server:1;")
            mouseClick(part("reviewAllButton"))
            compare(panel.reviews, 1)
            verify(panel.showExamples)
        }
    }
}
