import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The settings page with a window whose callbacks are only logged: what the
// panels show for the window's values, what their controls write back and
// which callback each button raises.
Item {
    id: root
    width: 1200
    height: 800

    TestCase {
        id: testCase
        name: "SettingsPage"
        when: windowShown

        Component {
            id: interfaceComponent
            SettingsTestWindow {}
        }
        Component {
            id: shellComponent
            WindowShell {}
        }

        property var api: null
        property var shell: null
        property var page: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            shell = shellComponent.createObject(root, { app: api })
            api.navigation.currentPage = 2
            page = createPage()
            api.clearCalls()
        }

        function cleanup() {
            for (const o of [page, shell, api])
                if (o)
                    o.destroy()
            page = shell = api = null
        }

        // The page as a 1200 x 800 window places it.
        function createPage() {
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/settings/SettingsPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            const item = component.createObject(root, { app: api, shell: shell, x: 184, y: 80, width: 992, height: 696 })
            verify(item !== null)
            return item
        }

        function find(name) {
            const item = findChild(page, name)
            verify(item !== null, "no " + name)
            return item
        }
        function exists(name) {
            return findChild(page, name) !== null
        }
        // Brings a control into view and clicks it as the user would.
        function click(name) {
            const item = find(name)
            const scroller = find("scrollArea")
            const column = find("contentColumn")
            let inside = false
            for (let p = item.parent; p; p = p.parent)
                inside = inside || p === column
            if (inside) {
                const inColumn = item.mapToItem(column, 0, 0)
                scroller.contentY = Math.max(0, Math.min(inColumn.y - 40, scroller.contentHeight - scroller.height))
            }
            waitForRendering(page)
            mouseClick(item)
        }

        // The box shows the retention in force: a stored count that is not
        // offered gets a row of its own in order, never another number.
        function test_retentionBoxShowsTheCountInForce_data() {
            return [
                { tag: "1", count: 1, shown: "1", rows: ["1", "3", "7", "14", "30"] },
                { tag: "7", count: 7, shown: "7", rows: ["1", "3", "7", "14", "30"] },
                { tag: "30", count: 30, shown: "30", rows: ["1", "3", "7", "14", "30"] },
                { tag: "5 is not offered", count: 5, shown: "5", rows: ["1", "3", "5", "7", "14", "30"] },
                { tag: "2 is not offered", count: 2, shown: "2", rows: ["1", "2", "3", "7", "14", "30"] },
                { tag: "21 is not offered", count: 21, shown: "21", rows: ["1", "3", "7", "14", "21", "30"] },
            ]
        }
        function test_retentionBoxShowsTheCountInForce(data) {
            api.preferences.backupRetention = data.count
            const box = find("retentionBox")
            compare(box.currentValue, data.shown)
            compare(box.model, data.rows)
            // Showing a row never changes the count itself.
            compare(api.preferences.backupRetention, data.count)
            page.destroy()
            page = createPage()
            compare(find("retentionBox").currentValue, data.shown)
            compare(api.preferences.backupRetention, data.count)
        }

        function test_choosingARowWritesItsCount_data() {
            return [
                { tag: "1", row: 0, count: 1 },
                { tag: "3", row: 1, count: 3 },
                { tag: "the count in force", row: 2, count: 5 },
                { tag: "7", row: 3, count: 7 },
                { tag: "30", row: 5, count: 30 },
            ]
        }
        function test_choosingARowWritesItsCount(data) {
            api.preferences.backupRetention = 5
            const box = find("retentionBox")
            box.choose(data.row)
            compare(api.preferences.backupRetention, data.count)
            compare(box.currentValue, String(data.count))
            // The extra row goes once an offered count is chosen.
            compare(box.model.length, data.count === 5 ? 6 : 5)
            // A later change of the window's value (leaving the demo) shows at once.
            api.preferences.backupRetention = 3
            compare(box.currentValue, "3")
            compare(api.calls, [])
        }

        // Scrolling the page over a drop-down must not change the choice under the pointer.
        function test_wheelOverADropDownScrollsThePage_data() {
            return [
                { tag: "duplicate imports", name: "duplicatePolicyBox" },
                { tag: "backups to keep", name: "retentionBox" },
                { tag: "field type", name: "fieldTypeBox" },
            ]
        }
        function test_wheelOverADropDownScrollsThePage(data) {
            const scroller = find("scrollArea")
            scroller.contentY = 400
            waitForRendering(page)
            const box = find(data.name)
            const before = box.currentValue
            const policy = api.preferences.importDuplicatePolicy
            const retention = api.preferences.backupRetention
            mouseWheel(box, box.width / 2, box.height / 2, 0, -120)
            compare(box.currentValue, before)
            compare(api.preferences.importDuplicatePolicy, policy)
            compare(api.preferences.backupRetention, retention)
            tryVerify(() => scroller.contentY > 400)
        }

        function test_duplicatePolicyFollowsTheWindow() {
            const box = find("duplicatePolicyBox")
            compare(box.currentValue, "Create new")
            box.choose(1)
            compare(api.preferences.importDuplicatePolicy, 1)
            api.preferences.importDuplicatePolicy = 2
            compare(box.currentValue, "Update existing")
        }

        function test_sampleModeTurnsOffTheFileActions_data() {
            return [
                { tag: "real workspace", sample: false, theme: 0,
                  text: "Try a fictional workspace without changing your data.", colour: "#52645b",
                  demoButtons: ["openDemoButton"] },
                { tag: "demo", sample: true, theme: 0,
                  text: "Fictional demo. Your real data is unchanged.", colour: "#76501d",
                  demoButtons: ["resetDemoButton", "exitDemoButton"] },
                { tag: "demo in the dark theme", sample: true, theme: 4,
                  text: "Fictional demo. Your real data is unchanged.", colour: "#f4cf8e",
                  demoButtons: ["resetDemoButton", "exitDemoButton"] },
            ]
        }
        function test_sampleModeTurnsOffTheFileActions(data) {
            api.preferences.themeIndex = data.theme
            Theme.themeIndex = data.theme
            api.navigation.sampleMode = data.sample
            const text = find("demoText")
            compare(text.text, data.text)
            verify(Qt.colorEqual(text.color, data.colour), String(text.color))
            compare(text.width, 992 - (data.sample ? 390 : 220))
            for (const name of ["createBackupButton", "saveFullBackupButton", "restoreBackupButton"])
                compare(find(name).enabled, !data.sample, name)
            verify(find("exportHandoverButton").enabled)
            for (const name of ["openDemoButton", "resetDemoButton", "exitDemoButton"])
                tryVerify(() => exists(name) === (data.demoButtons.indexOf(name) >= 0), 1000, name)
            // A click on a disabled action does nothing.
            click("saveFullBackupButton")
            click("restoreBackupButton")
            click("createBackupButton")
            compare(api.calls, data.sample ? [] : ["save-full-backup", "choose-restore-backup", "create-backup-now"])
            Theme.themeIndex = 0
        }

        function test_buttonsRaiseTheirCallbacks_data() {
            return [
                { tag: "create backup", sample: false, button: "createBackupButton", call: "create-backup-now" },
                { tag: "save full backup", sample: false, button: "saveFullBackupButton", call: "save-full-backup" },
                { tag: "restore", sample: false, button: "restoreBackupButton", call: "choose-restore-backup" },
                { tag: "handover", sample: false, button: "exportHandoverButton", call: "open-handover-review" },
                { tag: "handover in the demo", sample: true, button: "exportHandoverButton", call: "open-handover-review" },
                { tag: "open demo", sample: false, button: "openDemoButton", call: "open-demo-workspace" },
                { tag: "reset demo", sample: true, button: "resetDemoButton", call: "reset-demo-workspace" },
                { tag: "exit demo", sample: true, button: "exitDemoButton", call: "return-to-workspace" },
                { tag: "add env", sample: false, button: "addEnvironmentButton", call: "add-managed-choice \"environment\" \"Lab\"" },
                { tag: "add status", sample: true, button: "addStatusButton", call: "add-managed-choice \"status\" \" Paused \"" },
                { tag: "add tag", sample: true, button: "addTagButton", call: "add-tag-suggestion \"edge\"" },
                { tag: "add field", sample: true, button: "addFieldButton", call: "add-custom-field \"Owner\" 3" },
                { tag: "check updates", sample: false, button: "checkUpdatesButton", call: "check-for-updates" },
                { tag: "save settings", sample: true, button: "saveSettingsButton",
                  call: "save-preferences 4 3 0 false true false 2 14" },
            ]
        }
        function test_buttonsRaiseTheirCallbacks(data) {
            const p = api.preferences
            p.newEnvironmentChoice = "Lab"
            p.newStatusChoice = " Paused "
            p.newTagSuggestion = "edge"
            p.newCustomFieldName = "Owner"
            p.newCustomFieldType = 3
            p.themeIndex = 4
            p.fontSizeStep = 3
            p.tableDensity = 0
            p.showCellTooltips = false
            p.fitColumnsOnOpen = true
            p.importDuplicatePolicy = 2
            p.backupRetention = 14
            api.navigation.sampleMode = data.sample
            api.clearCalls()
            click(data.button)
            compare(api.calls, [data.call])
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
        }

        function test_conditionalDemoButtonsSitRightOfTheText() {
            const open = find("openDemoSlot")
            compare([open.x, open.y, open.width, open.height], [812, 146, 160, 36])
            api.navigation.sampleMode = true
            compare(find("exitDemoSlot").x, 812)
            compare(find("resetDemoSlot").x, 642)
        }

        function test_fieldsFollowTheWindowAfterTyping() {
            const field = find("newStatusField")
            click("newStatusField")
            keyClick(Qt.Key_O)
            keyClick(Qt.Key_K)
            compare(api.preferences.newStatusChoice, "ok")
            // The controller empties the property once the choice was added.
            api.preferences.newStatusChoice = ""
            compare(field.text, "")
            // What was typed and not added is still there on the next visit.
            api.preferences.newTagSuggestion = "kept"
            page.destroy()
            page = createPage()
            compare(find("newTagField").text, "kept")
        }

        function test_customFieldHintCountsTheFields_data() {
            return [
                { tag: "none", names: [], text: "Add a field only when a fact deserves its own sortable column." },
                { tag: "one", names: ["Owner"],
                  text: "1 active custom fields. Existing values stay available when fields are hidden." },
                { tag: "three", names: ["A", "B", "C"],
                  text: "3 active custom fields. Existing values stay available when fields are hidden." },
            ]
        }
        function test_customFieldHintCountsTheFields(data) {
            api.preferences.customFieldChoices = data.names
            compare(find("fieldCountHint").text, data.text)
        }

        // The backup warning speaks of this platform only.
        function test_backupNoteNamesNoOtherPlatform() {
            const note = find("backupNote").text
            verify(note.startsWith("Full backups include sensitive data; store them securely."), note)
            verify(!/windows|macos/i.test(note), note)
        }

        function test_saveBarText_data() {
            const none = "Appearance, import and backup preferences are saved together."
            const preview = "Preview only \u00b7 save settings to keep your choices."
            return [
                { tag: "nothing to report", message: "", error: false, dirty: false, theme: 0, text: none, colour: "#52645b" },
                { tag: "a success", message: "Managed choice added", error: false, dirty: false, theme: 0,
                  text: "Managed choice added", colour: "#52645b" },
                { tag: "preview wins over a success", message: "Managed choice added", error: false, dirty: true,
                  theme: 0, text: preview, colour: "#52645b" },
                { tag: "an error wins over the preview", message: "database operation failed", error: true,
                  dirty: true, theme: 0, text: "database operation failed", colour: "#a33a32" },
                { tag: "an error in the dark theme", message: "database operation failed", error: true,
                  dirty: false, theme: 4, text: "database operation failed", colour: "#ffb4ac" },
                { tag: "an empty error", message: "", error: true, dirty: false, theme: 0, text: none, colour: "#a33a32" },
            ]
        }
        function test_saveBarText(data) {
            Theme.themeIndex = data.theme
            api.setStatusMessageForTest(data.message)
            api.setStatusErrorForTest(data.error)
            api.preferences.preferencesDirty = data.dirty
            const text = find("saveBarText")
            compare(text.text, data.text)
            verify(Qt.colorEqual(text.color, data.colour), String(text.color))
            compare(text.textFormat, Text.PlainText)
            Theme.themeIndex = 0
        }

        function test_appearanceOptionMarksThePreview() {
            api.setStatusMessageForTest("Preferences saved")
            api.preferences.preferencesMessage = "Preferences saved"
            click("themeOption4")
            compare(api.preferences.themeIndex, 4)
            verify(api.preferences.preferencesDirty)
            compare(api.preferences.preferencesMessage, "")
            compare(find("saveBarText").text, "Preview only \u00b7 save settings to keep your choices.")
            click("textSizeOption0")
            compare(api.preferences.fontSizeStep, 1)
            click("rowSpacingOption2")
            compare(api.preferences.tableDensity, 2)
            verify(find("rowSpacingOption2").checked)
            compare(api.calls, [])
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
        }

        function test_updateSwitchesStoreAtOnce() {
            click("reportsBox")
            compare(api.calls, ["save-update-settings false true"])
            click("autoCheckBox")
            compare(api.calls, ["save-update-settings false true", "save-update-settings true true"])
            api.navigation.sampleMode = true
            verify(!find("reportsBox").enabled)
            verify(!find("autoCheckBox").enabled)
            verify(!find("checkUpdatesButton").enabled)
        }

        // The check names the host it contacts, and the reports say what they carry.
        function test_updateSwitchTexts() {
            compare(find("reportsBox").text, "Share update reports (random ID, no workspace data)")
            const expected = api.updates.updateHost === "" ? "Check for updates once a day"
                           : "Check " + api.updates.updateHost + " for updates once a day"
            compare(find("autoCheckBox").text, expected)
        }

        // The wide preview: the heading, then the sample table 12 px below it,
        // sized by the row spacing; the table's texts are the base size.
        function test_previewBesideTheOptions_data() {
            return [
                { tag: "Compact", density: 0, row: 34, table: 104 },
                { tag: "Comfy", density: 1, row: 42, table: 120 },
                { tag: "Roomy", density: 2, row: 50, table: 136 },
                { tag: "out of range", density: 7, row: 50, table: 136 },
            ]
        }
        function test_previewBesideTheOptions(data) {
            api.preferences.tableDensity = data.density
            const settings = find("appearanceSettings")
            verify(settings.wide)
            compare(findChild(page, "narrowPreviewTableSlot").item, null)
            const slot = find("widePreviewSlot")
            compare(slot.x, settings.width * 0.55 + 28)
            compare(slot.width, settings.width * 0.42)
            const heading = findChild(slot, "previewHeading")
            compare(heading.text, "Preview")
            compare(heading.font.weight, Font.Normal)
            verify(Qt.colorEqual(heading.color, Theme.secondaryText))
            const table = findChild(slot, "sampleTable")
            compare(table.y, heading.height + 12)
            compare(table.height, data.table)
            compare(findChild(table, "sampleHeaderText").text, "Server / Environment / Status")
            compare(findChild(table, "sampleHeaderText").font.weight, Font.Normal)
            const rows = Array.from(table.children).filter(c => c.objectName === "sampleRow")
            compare(rows.map(r => [r.y, r.height]), [[36, data.row], [36 + data.row, data.row]])
        }

        function test_checkButtonAndUpdateOffer() {
            const button = find("checkUpdatesButton")
            api.updates.updateCheckRunning = true
            compare(button.text, "Checking...")
            verify(!button.enabled)
            api.updates.updateCheckRunning = false
            compare(button.text, "Check for updates")
            verify(!exists("updateToButton"))
            api.updates.availableUpdateVersion = "1.4.0"
            compare(find("updateToButton").text, "Update to 1.4.0")
            api.updates.availableUpdateVersion = "1.5.0"
            compare(find("updateToButton").text, "Update to 1.5.0")
            click("updateToButton")
            compare(api.calls, ["open-update-dialog"])
            api.updates.availableUpdateVersion = ""
            tryVerify(() => !exists("updateToButton"))
        }

        // Made at start-up before the first frame, the page leaves the two
        // panels below its view for right after it, each in its place.
        function test_panelsBelowTheViewWaitForTheFirstFrame() {
            page.destroy()
            api.setStartupFramePending(true)
            page = createPage()
            verify(exists("appearancePanel"))
            verify(exists("managedChoicesPanel"))
            verify(exists("serverFieldsPanel"))
            verify(!exists("backupPanel"))
            verify(!exists("updatesPanel"))
            api.setStartupFramePending(false)
            compare(find("backupPanel").y, 672)
            compare(find("updatesPanel").y, 1050)
            compare(find("createBackupButton").visible, true)
        }

        // A page restored scrolled down makes what its view shows at once.
        function test_panelsInTheRestoredViewAreMadeAtOnce() {
            page.destroy()
            api.preferences.settingsViewportY = -300
            api.setStartupFramePending(true)
            page = createPage()
            compare(find("scrollArea").contentY, 300)
            verify(exists("backupPanel"))
            verify(!exists("updatesPanel"))
            api.setStartupFramePending(false)
            verify(exists("updatesPanel"))
        }

        function test_frameAtTheDefaultTextSize() {
            compare(find("pageTitle").font.pixelSize, 28)
            const scroller = find("scrollArea")
            compare([scroller.y, scroller.width, scroller.height], [74, 992, 552])
            compare(find("contentColumn").height, 1460)
            compare(find("appearancePanel").height, 416)
            compare([find("managedChoicesPanel").x, find("managedChoicesPanel").y, find("managedChoicesPanel").width], [0, 432, 488])
            compare([find("serverFieldsPanel").x, find("serverFieldsPanel").y], [504, 432])
            compare(find("backupPanel").y, 672)
            compare(find("updatesPanel").y, 1050)
            compare(find("saveBar").y, 632)
            compare(find("saveSettingsButton").x, 808)
            compare(find("addEnvironmentButton").x, 372)
        }

        // The objectNames of the shown buttons under `item` whose caption
        // is cut.
        function cutButtons(item) {
            let cut = []
            const children = item.children ?? []
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                if (!child || !child.visible)
                    continue
                if (child.objectName === "caption" && child.truncated !== undefined && child.truncated)
                    cut.push(item.objectName || item.text)
                cut = cut.concat(cutButtons(child))
            }
            return cut
        }

        function test_buttonCaptionsShowWhole_data() {
            return [
                { tag: "small", step: 1, width: 992 },
                { tag: "medium", step: 2, width: 992 },
                { tag: "large", step: 3, width: 992 },
                // As a 1000 x 640 window places the page.
                { tag: "large, narrow", step: 3, width: 792 },
            ]
        }
        function test_buttonCaptionsShowWhole(data) {
            api.setStartupFramePending(false)
            page.width = data.width
            Theme.fontSizeStep = data.step
            try {
                verify(exists("addStatusButton"))
                compare(cutButtons(page), [])
            } finally {
                Theme.fontSizeStep = 2
            }
        }

        // What assistive technology can do on the page's own controls.
        function test_accessibleActions() {
            AccessibilityProbe.doDefaultAction(find("createBackupButton"))
            AccessibilityProbe.doDefaultAction(find("checkUpdatesButton"))
            compare(api.calls, ["create-backup-now", "check-for-updates"])
            api.navigation.sampleMode = true
            AccessibilityProbe.doDefaultAction(find("saveFullBackupButton"))
            AccessibilityProbe.doDefaultAction(find("restoreBackupButton"))
            AccessibilityProbe.doDefaultAction(find("reportsBox"))
            compare(api.calls, ["create-backup-now", "check-for-updates"])
            verify(!api.updates.updateReports)

            // Set value replaces the whole text of "New status" and reaches the window.
            api.preferences.newStatusChoice = "old"
            const field = find("newStatusField").field
            AccessibilityProbe.setTextContents(field, "Paused")
            compare(api.preferences.newStatusChoice, "Paused")

            const box = find("retentionBox")
            AccessibilityProbe.doAction(box.box, "ShowMenu")
            tryVerify(() => box.popupOpen)
            box.box.popup.close()
        }

        // Every field and drop-down of the page has a name of its own for a
        // screen reader: its caption or its placeholder.
        function test_controlsAreNamed_data() {
            return [
                { tag: "new environment", control: "newEnvironmentField", name: "New environment" },
                { tag: "new status", control: "newStatusField", name: "New status" },
                { tag: "suggested tag", control: "newTagField", name: "Suggested tag" },
                { tag: "custom field name", control: "newFieldNameField", name: "New custom field name" },
                { tag: "custom field type", control: "fieldTypeBox", name: "New custom field type" },
                { tag: "duplicate imports", control: "duplicatePolicyBox", name: "Duplicate imports" },
                { tag: "backups to keep", control: "retentionBox", name: "Backups to keep" },
            ]
        }

        function test_controlsAreNamed(data) {
            const control = find(data.control)
            const inner = control.field ?? control.box
            compare(inner.Accessible.name, data.name)
        }

        function test_scrollPositionSurvivesLeavingThePage() {
            find("scrollArea").contentY = 300
            compare(api.preferences.settingsViewportY, -300)
            page.destroy()
            page = createPage()
            compare(find("scrollArea").contentY, 300)
        }
    }
}
