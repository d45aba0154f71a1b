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
        name: "HandoverReviewDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            BackupTestWindow {}
        }

        // What the window shows while `handoverDialogOpen` holds; Escape that
        // the dialog lets through reaches the window.
        Component {
            id: hostComponent
            FocusScope {
                id: host
                required property var app
                anchors.fill: parent
                focus: true
                property int escapes: 0
                Keys.onEscapePressed: host.escapes++
                Loader {
                    objectName: "dialogSlot"
                    anchors.fill: parent
                    active: host.app.handover.handoverDialogOpen
                    focus: true
                    sourceComponent: HandoverReviewDialog { app: host.app }
                    onLoaded: item.forceActiveFocus()
                }
            }
        }

        property var api: null
        property var host: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            host = hostComponent.createObject(root, { app: api })
            api.setStatusErrorForTest(false)
            api.setStatusMessageForTest("")
            api.handover.handoverBusinessChoices = ["All visible assets", "Shop", "Archive"]
            api.handover.handoverBusinessIndex = 0
            api.handover.handoverIncludeNotes = false
            api.setHandoverDocumentForTest("# PELVO handover\n\n<b>not bold</b>\n")
            api.handover.handoverDialogOpen = true
            api.clearCalls()
        }

        function cleanup() {
            host.destroy()
            api.destroy()
        }

        function dialog() {
            return findChild(host, "dialogSlot").item
        }
        function part(name) {
            return findChild(dialog(), name)
        }
        // The preview's line items now made (in sight or cached), in order.
        function lineItems() {
            const list = part("preview").contentItem.children
            const items = []
            for (let i = 0; i < list.length; ++i)
                if (list[i].lineText !== undefined && list[i].visible)
                    items.push(list[i])
            items.sort((a, b) => a.y - b.y)
            return items
        }
        function lineItem(row) {
            return part("preview").itemAtIndex(row)
        }
        // The item of a conditional part: null as soon as it is gone.
        function shown(slotName) {
            return findChild(dialog(), slotName).item
        }

        function test_texts_and_frame() {
            compare(part("title").text, "Review your handover")
            compare(part("description").text,
                    "Choose all assets or one business and its saved downstream dependencies. Shared dependencies may be included. Hidden records and saved credentials are excluded. Review before sharing.")
            compare(part("includeNotes").text, "Include purpose, notes, document links and sources")
            compare(part("cancelButton").text, "Cancel")
            compare(part("saveButton").text, "Save reviewed document")
            const card = part("card")
            compare(card.x, 32)
            compare(card.y, 32)
            compare(card.width, 936)
            compare(card.height, 576)
            // The preview shows the document line by line as it is, markup included.
            const preview = part("preview")
            compare(preview.count, 3)
            tryVerify(() => lineItem(2) !== null)
            compare(lineItem(0).text, "# PELVO handover")
            compare(lineItem(1).text, "")
            compare(lineItem(2).text, "<b>not bold</b>")
            compare(lineItem(2).textFormat, Text.PlainText)
            verify(lineItem(1).height > 0)  // an empty line keeps its height
            compare(part("title").font.pixelSize, Theme.baseFontSize + 6)
            compare(preview.Accessible.name, "Handover document preview")
            verify(preview.Accessible.description.startsWith("3 lines"))
        }

        function test_choices_regenerate_the_preview() {
            part("scopeChoice").choose(2)
            compare(api.handover.handoverBusinessIndex, 2)
            compare(api.calls, ["generate-handover"])

            compare(shown("sensitiveNoteSlot"), null)
            const previewHeight = part("previewArea").height
            mouseClick(part("includeNotes"))
            verify(api.handover.handoverIncludeNotes)
            compare(api.calls, ["generate-handover", "generate-handover"])
            const note = shown("sensitiveNoteSlot")
            verify(note !== null)
            compare(note.text, "Notes and links may contain sensitive information entered manually.")
            compare(String(note.color), Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d")
            tryVerify(() => part("previewArea").height < previewHeight)

            // The controller resets the option: the note goes with it.
            api.handover.handoverIncludeNotes = false
            compare(shown("sensitiveNoteSlot"), null)
            verify(!part("includeNotes").checked)
        }

        function test_save_needs_a_preview() {
            const save = part("saveButton")
            verify(save.enabled)
            mouseClick(save)
            compare(api.calls, ["save-handover-document"])

            api.setHandoverDocumentForTest("")
            verify(!save.enabled)
            mouseClick(save)
            save.Accessible.pressAction()
            compare(api.calls, ["save-handover-document"])
        }

        function test_busy_state() {
            const busy = part("busyText")
            verify(!busy.visible)
            api.setHandoverBusyForTest(true)
            verify(busy.visible)
            compare(busy.text, "Preparing the handover document…")
            verify(!part("saveButton").enabled)
            api.setHandoverBusyForTest(false)
            verify(!busy.visible)
            verify(part("saveButton").enabled)
        }

        // A document far longer than the view: only the lines in sight (and
        // a few around them) have items, and the keys scroll it.
        function test_only_visible_lines_are_made_and_keys_scroll() {
            let text = ""
            for (let i = 0; i < 20000; ++i)
                text += "line " + i + " of the document\n"
            api.setHandoverDocumentForTest(text)
            const preview = part("preview")
            compare(preview.count, 20000)
            waitForRendering(preview)
            verify(preview.activeFocus)
            const made = lineItems().length
            verify(made > 5)
            verify(made < 200, "items made: " + made)
            compare(lineItems()[0].text, "line 0 of the document")

            keyClick(Qt.Key_Down)
            verify(preview.contentY > preview.originY)
            const afterLine = preview.contentY
            keyClick(Qt.Key_PageDown)
            verify(preview.contentY > afterLine + preview.height / 2)
            keyClick(Qt.Key_PageUp)
            fuzzyCompare(preview.contentY, afterLine, 1)
            keyClick(Qt.Key_End)
            tryVerify(() => lineItems().some(item => item.text === "line 19999 of the document"))
            verify(lineItems().length < 200)
            keyClick(Qt.Key_Home)
            tryVerify(() => lineItems().some(item => item.text === "line 0 of the document"))
            keyClick(Qt.Key_Up)  // already at the top: stays
            compare(preview.contentY, preview.originY)
            compare(host.escapes, 0)
        }

        function test_error_line_follows_the_status() {
            compare(shown("errorLineSlot"), null)
            api.setStatusMessageForTest("Selected business is hidden or missing")
            api.setStatusErrorForTest(true)
            const line = shown("errorLineSlot")
            verify(line !== null)
            compare(line.text, "Selected business is hidden or missing")
            compare(line.textFormat, Text.PlainText)
            api.setStatusErrorForTest(false)
            compare(shown("errorLineSlot"), null)
        }

        function test_cancel_closes_and_keeps_the_status() {
            api.setStatusMessageForTest("Choose a new filename: File exists")
            api.setStatusErrorForTest(true)
            mouseClick(part("cancelButton"))
            verify(!api.handover.handoverDialogOpen)
            compare(dialog(), null)
            compare(api.status.statusMessage, "Choose a new filename: File exists")
            compare(api.calls, [])
        }

        function test_escape_is_left_to_the_window() {
            verify(dialog().activeFocus)
            keyClick(Qt.Key_Escape)
            compare(host.escapes, 1)
            keyClick(Qt.Key_A)
            compare(host.escapes, 1)
        }
    }
}
