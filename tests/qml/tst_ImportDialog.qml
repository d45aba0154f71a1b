import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1000
    height: 640

    TestCase {
        id: testCase
        name: "ImportDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            RecordingWindowInterface {}
        }

        // The window's slot over a page button, as AppWindow holds it.
        Component {
            id: hostComponent
            Item {
                id: host
                required property var app
                anchors.fill: parent
                property int pageClicks: 0
                ThemedButton {
                    objectName: "pageButton"
                    x: 10; y: 10; width: 100; height: 36
                    text: "Page"
                    onClicked: host.pageClicks++
                }
                Loader {
                    objectName: "dialogSlot"
                    anchors.fill: parent
                    active: host.app.tableImport.importDialogOpen
                    focus: true
                    sourceComponent: ImportDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null
        readonly property var im: api ? api.tableImport : null

        function init() {
            api = interfaceComponent.createObject(root)
            host = hostComponent.createObject(root, { app: api })
        }

        function cleanup() {
            host.destroy()
            api.destroy()
            Theme.fontSizeStep = 2
        }

        function dialog() {
            return findChild(host, "dialogSlot").item
        }

        function part(name) {
            return findChild(dialog(), name)
        }

        // What the opener sets, without the recording's stand-in for it.
        function open(sites) {
            im.importSites = sites
            im.importFileLoaded = false
            im.importMessage = ""
            im.importDefaultName = ""
            im.importDefaultIpAddress = ""
            im.importDefaultPort = ""
            im.importDefaultEnvironment = sites ? "production" : "Production"
            im.importDefaultStatus = "Active"
            im.importDefaultTags = sites ? "" : "imported"
            im.importDialogOpen = true
            verify(dialog() !== null)
        }

        function load(rows, count) {
            im.importColumnChoices = ["Skip", "Name", "IP Address", "Ports", "Environment", "Status", "Purpose", "Tags"]
            api.setImportRowsForTest(rows)
            im.importRowCount = count
            im.importFileLoaded = true
        }

        function fieldTexts() {
            const out = {}
            const repeater = part("defaultFields")
            for (let i = 0; i < repeater.count; ++i) {
                const f = repeater.itemAt(i)
                out[f.placeholderText] = f.text
            }
            return out
        }

        function test_kinds_data() {
            return [
                { tag: "servers", sites: false, title: "Import servers",
                  hint: "IP Address is required. Ports are optional; imported ports become linked services for review.",
                  list: "Server fields: Name, IP Address, Ports, Environment, Status, Purpose, and Tags. Missing names use the IP address.",
                  fields: { "Default name (or uses IP)": "", "Default IP address": "", "Default ports": "",
                            "Default environment": "Production", "Default status": "Active", "Default tags": "imported" } },
                { tag: "sites", sites: true, title: "Import sites",
                  hint: "Name and URL are required. Map source columns automatically or choose each destination.",
                  list: "Site fields: Name, URL, Environment, Status, Purpose, and Tags. Empty environment/status values use the defaults above.",
                  fields: { "Default environment": "production", "Default status": "Active", "Default tags": "" } },
            ]
        }

        function test_kinds(data) {
            open(data.sites)
            compare(part("title").text, data.title)
            compare(part("title").font.pixelSize, 19)
            compare(part("hint").text, data.hint)
            compare(part("fieldList").text, data.list)
            compare(fieldTexts(), data.fields)
            compare(part("counterLine").text, "Load a file to configure column mapping")
            verify(!part("autoMatchButton").enabled)
            verify(!part("importButton").enabled)
            verify(!part("mappingSlot").item)
            verify(!part("errorSlot").item)
            // The card is centred and keeps its size in a small window.
            compare(part("card").x, (root.width - 760) / 2)
            compare(part("card").y, (root.height - 590) / 2)
        }

        function test_buttons_call_the_handlers() {
            open(false)
            const path = part("pathField")
            path.takeFocus()
            keyClick(Qt.Key_Slash)
            keyClick(Qt.Key_X)
            compare(im.importFilePath, "/x")
            // Return in the path field loads nothing.
            keyClick(Qt.Key_Return)
            compare(api.calls, [])
            for (const name of ["saveTemplateButton", "browseButton", "loadButton"])
                mouseClick(part(name))
            compare(api.calls, ["save-csv-template", "choose-import-file", "load-import-file \"/x\""])
            // The chosen path replaces what was typed.
            im.importFilePath = "/data/servers.xlsx"
            compare(path.text, "/data/servers.xlsx")
            api.clearCalls()
            // Disabled until a table is loaded.
            mouseClick(part("autoMatchButton"))
            mouseClick(part("importButton"))
            compare(api.calls, [])
            load([], 0)
            mouseClick(part("autoMatchButton"))
            mouseClick(part("importButton"))
            compare(api.calls, ["suggest-import-mapping", "apply-import"])
        }

        function test_defaults_edit_their_properties() {
            open(false)
            const env = findChild(dialog(), "serverEnvironment")
            env.takeFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_S)
            compare(im.importDefaultEnvironment, "s")
            // The site kind builds its own fields on the same values.
            im.importDialogOpen = false
            open(true)
            compare(findChild(dialog(), "serverEnvironment"), null)
            const tags = findChild(dialog(), "siteTags")
            tags.takeFocus()
            keyClick(Qt.Key_W)
            compare(im.importDefaultTags, "w")
        }

        // The page behind the open dialog is not on the accessibility bus
        // until the dialog closes.
        function test_a_screen_reader_reaches_only_the_dialog() {
            const tree = () => AccessibilityProbe.tree(root.Window.window).join(" | ")
            open(false)
            verify(tree().includes("Load file"), tree())
            verify(!tree().includes("Page"), tree())
            im.importDialogOpen = false
            tryVerify(() => tree().includes("Page"))
            verify(!tree().includes("Load file"))
        }

        function test_help_texts_stay_above_the_rows_below_data() {
            return [
                { tag: "servers, default text", sites: false, step: 2 },
                { tag: "servers, largest text", sites: false, step: 3 },
                { tag: "sites, default text", sites: true, step: 2 },
                { tag: "sites, largest text", sites: true, step: 3 },
            ]
        }

        // The two wrapped help texts end above the rows under them, the rows
        // keep their order down to the buttons, and the card its size.
        function test_help_texts_stay_above_the_rows_below(data) {
            Theme.fontSizeStep = data.step
            open(data.sites)
            load([{ header: "Host", sample: "web-01", column: 0, field: 1 }], 1)
            const bottom = item => item.y + Math.max(item.height, item.contentHeight ?? 0)
            const hint = part("hint")
            for (const name of ["pathField", "browseButton", "loadButton"])
                verify(bottom(hint) <= part(name).y, "hint ends at " + bottom(hint) + ", " + name + " starts at " + part(name).y)
            const fields = part("defaultFields")
            const caption = part("defaultsCaption")
            verify(part("pathField").y + part("pathField").height <= caption.y)
            for (let i = 0; i < fields.count; ++i)
                verify(caption.y + caption.height <= fields.itemAt(0).y && bottom(fields.itemAt(i)) <= part("fieldList").y)
            const list = part("fieldList")
            const counter = part("counterLine")
            verify(bottom(list) <= counter.y, "field list ends at " + bottom(list) + ", counter starts at " + counter.y)
            const mapping = part("mappingSlot")
            verify(bottom(counter) <= mapping.y, "counter ends at " + bottom(counter))
            verify(bottom(mapping) <= part("errorSlot").y && bottom(mapping) <= part("cancelButton").y)
            compare(findChild(mapping.item, "mappingArea").height, mapping.height - 2)
            compare([part("card").width, part("card").height], [760, 590])
            const save = part("saveTemplateButton")
            verify(!findChild(save, "caption").truncated, "the template button is cut at " + save.width + " px")
            compare(save.x + save.width, 736)
        }

        function test_counter_and_mapping_rows() {
            open(false)
            load([{ header: "Host", sample: "web-01 | db-01", column: 0, field: 1 },
                  { header: "<b>Addr</b>", sample: "", column: 1, field: 2 },
                  { header: "Blank", sample: " ", column: 2, field: 0 }], 1234)
            compare(part("counterLine").text, "1234 rows ready \u00b7 auto-matched where possible")
            verify(part("autoMatchButton").enabled && part("importButton").enabled)
            const rows = findChild(dialog(), "mappingRows")
            compare(rows.count, 3)
            // Headers and samples are shown as the file has them.
            const second = rows.itemAt(1)
            compare(findChild(second, "caption").text, "<b>Addr</b>")
            compare(findChild(second, "caption").textFormat, Text.PlainText)
            compare(findChild(second, "sampleLine").text, "No sample value")
            compare(findChild(rows.itemAt(2), "sampleLine").text, " ")
            compare(findChild(rows.itemAt(0), "sampleLine").text, "web-01 | db-01")
            compare(findChild(second, "fieldChooser").currentValue, "IP Address")
            compare(second.y, 62)
            // Three rows fit; no bar.
            const area = findChild(dialog(), "mappingArea")
            verify(!findChild(area, "verticalBar").visible)

            // A pick reports the row's column and the chosen position.
            findChild(rows.itemAt(2), "fieldChooser").choose(4)
            compare(api.calls, ["set-import-mapping 2 4"])

            load([0, 1, 2, 3].map(i => ({ header: "C" + i, sample: "", column: i, field: 0 })), 1)
            compare(part("counterLine").text, "1 rows ready \u00b7 auto-matched where possible")
            compare(findChild(dialog(), "mappingRows").count, 4)
            verify(findChild(findChild(dialog(), "mappingArea"), "verticalBar").visible)
            compare(findChild(dialog(), "mappingArea").contentHeight, 248)
        }

        function test_error_line_and_closing() {
            open(false)
            compare(part("errorSlot").item, null)
            im.importMessage = "Cannot parse the spreadsheet"
            const line = part("errorSlot").item
            compare(line.text, "Cannot parse the spreadsheet")
            compare(line.textFormat, Text.PlainText)
            compare(line.color, Theme.errorColour)
            im.importMessage = ""
            compare(part("errorSlot").item, null)

            // The backdrop takes clicks; nothing behind reacts.
            mouseClick(root, 5, 5)
            compare(host.pageClicks, 0)
            verify(dialog() !== null)

            im.importFilePath = "/kept.csv"
            mouseClick(part("cancelButton"))
            compare(dialog(), null)
            compare(im.importFilePath, "/kept.csv")
            compare(api.calls, [])
        }
    }
}
