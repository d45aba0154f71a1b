import QtQuick
import QtQuick.Dialogs
import QtTest
import Pelvo
import PelvoTest

// What assistive technology sees of the kit and what it can do with it,
// asked through Qt's accessibility layer as the AT-SPI bridge asks.
Item {
    id: root
    width: 700
    height: 500

    property string environment: "Production"
    property var log: []

    Component {
        id: buttonComponent
        ThemedButton { x: 20; y: 20; width: 120; height: 36; text: "Save"; onClicked: root.log.push("button") }
    }
    Component {
        id: navComponent
        NavItem { x: 20; y: 20; width: 140; height: 40; text: "Servers"; onClicked: root.log.push("nav") }
    }
    Component {
        id: checkComponent
        KitCheckBox { x: 20; y: 20; width: 200; height: 24; text: "Auto-fit"; onToggled: root.log.push("check " + checked) }
    }
    Component {
        id: copyComponent
        CopyColumnButton { x: 20; y: 20; title: "NAME"; onClicked: root.log.push("copy") }
    }
    Component {
        id: comboComponent
        KitComboBox {
            x: 20; y: 20; width: 200; height: 32
            valueBound: true
            accessibleLabel: "Server environment"
            model: ["Production", "Staging", "Test"]
            currentValue: root.environment
            onSelected: v => root.environment = v
        }
    }
    Component {
        id: lineEditComponent
        LineEdit {
            x: 20; y: 20; width: 300; height: 32
            accessibleLabel: "Server name"
            onEdited: t => root.log.push("edited " + t)
        }
    }
    Component {
        id: textEditComponent
        KitTextEdit { x: 20; y: 80; width: 300; height: 78; accessibleLabel: "Notes"; onEdited: t => root.log.push("edited " + t) }
    }

    Component {
        id: saveDialogComponent
        FileDialog { fileMode: FileDialog.SaveFile; title: "Save full backup" }
    }

    TestCase {
        id: testCase
        name: "KitAccessibility"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            root.log = []
            root.environment = "Production"
        }

        // The element that carries the accessible role.
        function accessibleOf(item) {
            return item.box !== undefined ? item.box
                 : item.field !== undefined ? item.field
                 : item.area !== undefined ? item.area
                 : findChild(item, "body") ?? item
        }

        function test_the_click_is_the_default_action_data() {
            return [
                { tag: "themed button", component: buttonComponent, after: ["button"] },
                { tag: "navigation entry", component: navComponent, after: ["nav"] },
                { tag: "check box", component: checkComponent, after: ["check true"] },
                { tag: "copy-column button", component: copyComponent, after: ["copy"] },
            ]
        }

        function test_the_click_is_the_default_action(data) {
            const control = createTemporaryObject(data.component, root)
            const target = accessibleOf(control)
            const names = AccessibilityProbe.actionNames(target)
            compare(names[0], "Press", "default action of " + data.tag + ": " + names)
            compare(names.filter(n => n === "Press").length, 1, "Press once: " + names)
            verify(names.indexOf("SetFocus") > 0, "still focusable: " + names)
            AccessibilityProbe.doDefaultAction(target)
            compare(root.log, data.after)
        }

        function test_a_disabled_button_says_so_and_does_nothing() {
            const button = createTemporaryObject(buttonComponent, root, { enabled: false })
            verify(AccessibilityProbe.states(button).disabled)
            AccessibilityProbe.doDefaultAction(button)
            compare(root.log, [])
            button.enabled = true
            verify(!AccessibilityProbe.states(button).disabled)
        }

        function test_combo_box_reports_its_value_and_expands() {
            const combo = createTemporaryObject(comboComponent, root)
            const box = combo.box
            compare(AccessibilityProbe.value(box), "Production")
            compare(AccessibilityProbe.text(box), "Production")
            // A bound value that is not among the choices is what the box shows.
            root.environment = "Legacy"
            compare(AccessibilityProbe.value(box), "Legacy")
            combo.choose(1)
            compare(root.environment, "Staging")
            compare(AccessibilityProbe.value(box), "Staging")

            let states = AccessibilityProbe.states(box)
            verify(states.expandable)
            verify(!states.expanded)
            verify(states.collapsed)
            const names = AccessibilityProbe.actionNames(box)
            compare(names.slice(0, 2), ["Press", "ShowMenu"])
            AccessibilityProbe.doAction(box, "ShowMenu")
            tryVerify(() => combo.popupOpen)
            states = AccessibilityProbe.states(box)
            verify(states.expandable)
            verify(states.expanded)
            // The default action toggles the list as a click on the box does.
            AccessibilityProbe.doDefaultAction(box)
            tryVerify(() => !combo.popupOpen)
            AccessibilityProbe.doDefaultAction(box)
            tryVerify(() => combo.popupOpen)
            combo.box.popup.close()
        }

        function test_text_field_value_can_be_set_and_replaced() {
            const edit = createTemporaryObject(lineEditComponent, root, { text: "web-01" })
            const field = edit.field
            verify(AccessibilityProbe.hasEditableText(field))
            compare(AccessibilityProbe.value(field), "web-01")

            AccessibilityProbe.setTextContents(field, "203.0.113.10")
            compare(edit.text, "203.0.113.10")
            compare(root.log, ["edited 203.0.113.10"])

            // Replacing the selection changes only the selected part.
            AccessibilityProbe.setSelection(field, 0, 3)
            compare(field.selectedText, "203")
            AccessibilityProbe.replaceText(field, field.selectionStart, field.selectionEnd, "198")
            compare(edit.text, "198.0.113.10")
            edit.field.select(4, 5)
            edit.replaceSelectedText("51")
            compare(edit.text, "198.51.113.10")

            AccessibilityProbe.setValue(field, "web-02")
            compare(edit.text, "web-02")

            // Line breaks become spaces, as when pasted.
            AccessibilityProbe.setTextContents(field, "a\nb")
            compare(edit.text, "a b")

            // A read-only or disabled field refuses outside edits.
            root.log = []
            edit.readOnly = true
            AccessibilityProbe.setTextContents(field, "x")
            edit.readOnly = false
            edit.enabled = false
            AccessibilityProbe.setTextContents(field, "x")
            compare(edit.text, "a b")
            compare(root.log, [])
        }

        function test_password_field_is_settable_but_never_reports_its_text() {
            const edit = createTemporaryObject(lineEditComponent, root, { text: "hunter2", inputType: "password" })
            verify(!AccessibilityProbe.hasEditableText(edit.field), "the inner field is hidden")
            verify(AccessibilityProbe.hasEditableText(edit))
            compare(AccessibilityProbe.value(edit), "\u2022".repeat(7))
            compare(AccessibilityProbe.text(edit), "\u2022".repeat(7))
            AccessibilityProbe.setTextContents(edit, "s3cret")
            compare(edit.text, "s3cret")
            compare(root.log, ["edited s3cret"])
            edit.revealed = true
            compare(AccessibilityProbe.value(edit), "\u2022".repeat(6))

            // The keyboard in the hidden inner field is reported on the field itself.
            verify(!AccessibilityProbe.states(edit).focused)
            edit.takeFocus()
            verify(AccessibilityProbe.states(edit).focused)
            edit.field.focus = false
            verify(!AccessibilityProbe.states(edit).focused)
        }

        function test_multi_line_text_can_be_set() {
            const edit = createTemporaryObject(textEditComponent, root, { text: "first line" })
            verify(AccessibilityProbe.hasEditableText(edit.area))
            AccessibilityProbe.setTextContents(edit.area, "one\ntwo")
            compare(edit.text, "one\ntwo")
            compare(root.log, ["edited one\ntwo"])
            AccessibilityProbe.replaceText(edit.area, 0, 3, "1")
            compare(edit.text, "1\ntwo")
        }

        // The items under `item` (the window's content item holds the popups' layer).
        function itemsUnder(item, out) {
            const children = item.children ?? []
            for (let i = 0; i < children.length; ++i) {
                out.push(children[i])
                itemsUnder(children[i], out)
            }
            return out
        }

        // Qt Quick's own save dialog leaves some of its controls unnamed; a
        // screen reader gets a name for each.
        function test_the_save_dialog_names_its_controls() {
            const dialog = createTemporaryObject(saveDialogComponent, root)
            dialog.open()
            let items = []
            tryVerify(() => (items = itemsUnder(root.Window.contentItem, []))
                              .some(i => i.objectName === "fileNameTextField" && i.visible), 5000, "the dialog's file-name field")
            const field = items.find(i => i.objectName === "fileNameTextField")
            const bar = items.find(i => i.upButton !== undefined && i.textField !== undefined)
            verify(bar, "the dialog's folder bar")
            // Offscreen no screen reader listens, so Qt's controls make their
            // accessible side only when asked, as a listening one makes them.
            for (const control of [field, bar.upButton, bar.textField])
                void control.Accessible.role
            compare(AccessibilityProbe.name(field), "File name")
            compare(AccessibilityProbe.name(bar.upButton), "Parent folder")
            compare(AccessibilityProbe.name(bar.textField), "Location")
            dialog.close()
        }
    }
}
