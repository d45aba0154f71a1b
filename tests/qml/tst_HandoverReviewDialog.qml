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
            api.setHandoverPreviewForTest("# PELVO handover\n\n<b>not bold</b>\n")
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
            // The preview shows the document as it is, markup included.
            const preview = part("preview")
            compare(preview.text, "# PELVO handover\n\n<b>not bold</b>\n")
            compare(preview.textFormat, Text.PlainText)
            compare(part("title").font.pixelSize, Theme.baseFontSize + 6)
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

            api.setHandoverPreviewForTest("")
            verify(!save.enabled)
            mouseClick(save)
            save.Accessible.pressAction()
            compare(api.calls, ["save-handover-document"])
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
