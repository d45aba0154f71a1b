import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The appearance dialog over a window whose saves are only logged: its
// place in the window, the live picks, and what Apply and Cancel leave.
Item {
    id: root
    width: 1000
    height: 800

    TestCase {
        id: testCase
        name: "AppearanceDialog"
        when: windowShown

        Component {
            id: interfaceComponent
            SettingsTestWindow {}
        }

        property var api: null
        property var dialog: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            open(1000, 800)
            api.clearCalls()
        }

        function cleanup() {
            for (const o of [dialog, api])
                if (o)
                    o.destroy()
            dialog = api = null
            Theme.fontSizeStep = 2
            Theme.themeIndex = 0
        }

        // The dialog as the window's popup layer shows it.
        function open(width, height) {
            if (dialog)
                dialog.destroy()
            api.preferences.showAppearance()
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/settings/AppearanceDialog.qml")
            compare(component.status, Component.Ready, component.errorString())
            dialog = component.createObject(root, { app: api, width: width, height: height })
            verify(dialog !== null)
            dialog.forceActiveFocus()
            waitForRendering(dialog)
        }

        function find(name) {
            const item = findChild(dialog, name)
            verify(item !== null, "no " + name)
            return item
        }
        function rect(name) {
            const item = find(name)
            const at = item.mapToItem(dialog, 0, 0)
            return [at.x, at.y, item.width, item.height]
        }

        function test_placesTheCardAtTheRightEdge_data() {
            return [
                { tag: "1000 x 800", w: 1000, h: 800, card: [360, 72, 620, 708], scroll: [380, 172, 580, 508],
                  note: [380, 688, 580, 32], cancel: [740, 728, 100, 36], apply: [852, 728, 108, 36], settings: 460, scrolls: false },
                { tag: "1400 x 900", w: 1400, h: 900, card: [760, 72, 620, 808], scroll: [780, 172, 580, 608],
                  note: [780, 788, 580, 32], cancel: [1140, 828, 100, 36], apply: [1252, 828, 108, 36], settings: 460, scrolls: false },
                // Lower windows pack the choices into the scroll area's height;
                // the footer stays in the card.
                { tag: "1000 x 640", w: 1000, h: 640, card: [360, 72, 620, 548], scroll: [380, 172, 580, 348],
                  note: [380, 528, 580, 32], cancel: [740, 568, 100, 36], apply: [852, 568, 108, 36], settings: 348, scrolls: false },
                { tag: "500 x 700", w: 500, h: 700, card: [20, 72, 460, 608], scroll: [40, 172, 420, 408],
                  note: [40, 588, 420, 32], cancel: [240, 628, 100, 36], apply: [352, 628, 108, 36], settings: 408, scrolls: false },
                // Lower still, the choices keep what they need and scroll.
                { tag: "1000 x 600", w: 1000, h: 600, card: [360, 72, 620, 508], scroll: [380, 172, 580, 308],
                  note: [380, 488, 580, 32], cancel: [740, 528, 100, 36], apply: [852, 528, 108, 36], settings: 346, scrolls: true },
            ]
        }
        function test_placesTheCardAtTheRightEdge(data) {
            open(data.w, data.h)
            compare(rect("card"), data.card)
            compare(rect("settingsScrollArea"), data.scroll)
            compare(rect("footerNote"), data.note)
            compare(rect("cancelButton"), data.cancel)
            compare(rect("applyButton"), data.apply)
            compare(rect("closeButton"), [data.card[0] + data.card[2] - 88, 84, 72, 36])
            compare(find("appearanceSettings").height, data.settings)
            compare(find("verticalBar").visible, data.scrolls)
            // The dialog's width keeps the choices in one column with the preview below.
            verify(!find("appearanceSettings").wide)
            verify(findChild(dialog, "narrowPreviewTableSlot").item !== null)
        }

        function test_theSmallestWindowShowsThePreviewUnderItsHeading_data() {
            return [
                { tag: "1000 x 640", w: 1000, h: 640, step: 2 },
                { tag: "1000 x 640, largest text", w: 1000, h: 640, step: 3 },
                { tag: "1240 x 800, largest text", w: 1240, h: 800, step: 3 },
            ]
        }

        // Unscrolled, the choices end with "Preview" and the sample table
        // under it, its header and first row in sight.
        function test_theSmallestWindowShowsThePreviewUnderItsHeading(data) {
            Theme.fontSizeStep = data.step
            open(data.w, data.h)
            const area = find("settingsScrollArea")
            const heading = find("previewHeading")
            const table = find("sampleTable")
            const top = item => item.mapToItem(area, 0, 0).y
            compare(area.contentY, 0)
            verify(top(heading) + heading.height <= top(table), "the heading runs into the table")
            const shown = area.visibleHeight - top(table)
            verify(shown >= 36 + table.rowHeight, "only " + shown + " px of the sample table in sight")
            verify(top(table) - (top(heading) + heading.height) <= 16, "the table stands apart from its heading")
        }

        function test_textSizeGrowsTheChoices() {
            Theme.fontSizeStep = 3
            compare(find("appearanceSettings").height, 480)
            compare(find("title").font.pixelSize, 22)
            Theme.fontSizeStep = 1
            compare(find("appearanceSettings").height, 450)
        }

        function test_cancelPutsBackTheLookItFound_data() {
            return [
                { tag: "Cancel", button: "cancelButton" },
                { tag: "Close", button: "closeButton" },
            ]
        }
        function test_cancelPutsBackTheLookItFound(data) {
            const p = api.preferences
            api.preferences.revertAppearance()
            p.themeIndex = 1
            p.fontSizeStep = 2
            p.tableDensity = 1
            p.preferencesDirty = true
            p.preferencesMessage = "Managed choice added"
            open(1000, 800)
            compare(p.preferencesMessage, "")
            compare(find("footerNote").text, "Preview only \u00b7 not saved yet.")
            for (const name of ["themeOption4", "textSizeOption2", "rowSpacingOption0", "themeOption2"])
                mouseClick(find(name))
            compare([p.themeIndex, p.fontSizeStep, p.tableDensity], [2, 3, 0])
            mouseClick(find(data.button))
            compare([p.themeIndex, p.fontSizeStep, p.tableDensity], [1, 2, 1])
            verify(p.preferencesDirty)
            compare(p.preferencesMessage, "Managed choice added")
            verify(!p.appearanceOpen)
            compare(api.calls, [])
        }

        function test_returnRightAfterOpeningCancels() {
            verify(find("cancelButton").focused)
            keyClick(Qt.Key_Return)
            verify(!api.preferences.appearanceOpen)
            compare(api.calls, [])
        }

        function test_applyKeepsThePicksAndStoresAllPreferences() {
            const p = api.preferences
            p.showCellTooltips = false
            p.backupRetention = 14
            mouseClick(find("themeOption4"))
            mouseClick(find("rowSpacingOption2"))
            api.setStatusMessageForTest("Preferences saved")
            mouseClick(find("applyButton"))
            compare(api.calls, ["save-preferences 4 2 2 false false false 0 14"])
            compare([p.themeIndex, p.tableDensity], [4, 2])
            verify(!p.appearanceOpen)
            verify(!p.preferencesDirty)
            compare(p.preferencesMessage, "Preferences saved")
        }

        function test_failedApplyStaysOpenWithTheError() {
            const p = api.preferences
            mouseClick(find("themeOption1"))
            api.setStatusMessageForTest("database or disk is full")
            api.setStatusErrorForTest(true)
            mouseClick(find("applyButton"))
            verify(p.appearanceOpen)
            verify(p.preferencesDirty)
            const note = find("footerNote")
            compare(note.text, "database or disk is full")
            compare(note.textFormat, Text.PlainText)
            verify(Qt.colorEqual(note.color, Theme.errorColour))
            // A later pick is a new preview.
            mouseClick(find("themeOption2"))
            compare(note.text, "Preview only \u00b7 not saved yet.")
            verify(Qt.colorEqual(note.color, Theme.secondaryText))
            // Cancel still returns to the look of the moment of opening.
            mouseClick(find("cancelButton"))
            compare(p.themeIndex, 0)
            verify(!p.preferencesDirty)
        }

        function test_footerNote_data() {
            return [
                { tag: "nothing changed", error: false, message: "", dirty: false, text: "Your workspace updates as you choose." },
                { tag: "unsaved", error: false, message: "", dirty: true, text: "Preview only \u00b7 not saved yet." },
                { tag: "unsaved wins over a message", error: false, message: "Preferences saved", dirty: true,
                  text: "Preview only \u00b7 not saved yet." },
                { tag: "a message", error: false, message: "Preferences saved", dirty: false, text: "Preferences saved" },
                { tag: "an error", error: true, message: "<b>locked</b>", dirty: true, text: "<b>locked</b>" },
                { tag: "an empty error", error: true, message: "", dirty: false, text: "Your workspace updates as you choose." },
            ]
        }
        function test_footerNote(data) {
            const p = api.preferences
            p.preferencesError = data.error
            p.preferencesMessage = data.message
            p.preferencesDirty = data.dirty
            const note = find("footerNote")
            compare(note.text, data.text)
            verify(Qt.colorEqual(note.color, data.error ? Theme.errorColour : Theme.secondaryText))
            Theme.themeIndex = 4
            verify(Qt.colorEqual(note.color, data.error ? "#ffb4ac" : "#bbc9d7"))
        }

        function test_accessibleNamesAndActions() {
            compare(find("closeButton").accessibleLabel, "Close appearance")
            compare(find("explanation").Accessible.name,
                    "Changes appear immediately. Apply to keep them, or Cancel to restore your previous appearance.")
            AccessibilityProbe.doDefaultAction(find("closeButton"))
            verify(!api.preferences.appearanceOpen)
        }

        // Beside the card nothing reaches the window and the dialog stays.
        function test_clickBesideTheCardDoesNothing() {
            mouseClick(dialog, 100, 400)
            verify(api.preferences.appearanceOpen)
            compare(api.calls, [])
        }
    }
}
