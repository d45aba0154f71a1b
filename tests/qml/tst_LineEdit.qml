import QtQuick
import QtTest
import Pelvo

Item {
    id: root
    width: 600
    height: 400

    property string bound: "start"

    Component {
        id: editComponent
        LineEdit {
            x: 20
            y: 20
            width: 300
            height: 36
            accessibleLabel: "Server name"
            placeholderText: "e.g. web-01"
        }
    }

    Component {
        id: boundComponent
        LineEdit {
            x: 20
            y: 80
            width: 300
            height: 36
            text: root.bound
            onEdited: t => root.bound = t
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "LineEdit"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            root.bound = "start"
        }

        function make(props) {
            const edit = createTemporaryObject(editComponent, root, props || {})
            verify(edit !== null)
            return edit
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function menuTitles(edit) {
            return edit.contextMenu.entries.map(e => e.isSeparator ? "-" : e.title + (e.enabled ? "" : " (off)"))
        }

        function test_typing_emits_edited_and_return_accepted() {
            const edit = make()
            const edited = spyOn(edit, "edited")
            const accepted = spyOn(edit, "accepted")
            edit.takeFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(edit.text, "ab")
            compare(edited.count, 2)
            compare(edited.signalArguments[1][0], "ab")
            keyClick(Qt.Key_Return)
            compare(accepted.count, 1)
            compare(accepted.signalArguments[0][0], "ab")
        }

        function test_key_pressed_can_consume() {
            const edit = make()
            edit.keyPressed.connect(event => { if (event.key === Qt.Key_Down) event.accepted = true })
            const keys = spyOn(edit, "keyPressed")
            edit.takeFocus()
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Down)
            compare(keys.count, 2)
            compare(edit.text, "x")
        }

        function test_inserted_line_breaks_become_spaces() {
            const edit = make()
            edit.takeFocus()
            edit.field.insert(0, "a\nb\r\nc")
            compare(edit.text, "a b c")
        }

        function test_two_way_binding_survives_edits() {
            const edit = createTemporaryObject(boundComponent, root)
            edit.takeFocus()
            edit.field.cursorPosition = edit.text.length
            keyClick(Qt.Key_X)
            compare(root.bound, "startx")
            root.bound = "from the page"
            compare(edit.text, "from the page")
        }

        function test_clear_button() {
            const edit = make({ text: "web-01" })
            const edited = spyOn(edit, "edited")
            const clear = findChild(edit, "clearButton")
            verify(!clear.visible)
            edit.takeFocus()
            verify(clear.visible)
            mouseClick(clear)
            compare(edit.text, "")
            compare(edited.count, 1)
            compare(edited.signalArguments[0][0], "")
            verify(edit.focused)
            verify(!clear.visible)
        }

        function test_context_menu_entries_data() {
            return [
                { tag: "empty plain", props: {}, titles: ["Undo (off)", "Redo (off)", "-", "Cut", "Copy (off)", "Paste", "Select All (off)"] },
                { tag: "plain with text", props: { text: "abc" }, titles: ["Undo (off)", "Redo (off)", "-", "Cut", "Copy", "Paste", "Select All"] },
                { tag: "read-only", props: { text: "abc", readOnly: true }, titles: ["Cut (off)", "Copy", "Paste (off)", "Select All"] },
                { tag: "password offers no cut or copy", props: { text: "secret", inputType: "password" }, titles: ["Undo (off)", "Redo (off)", "-", "Paste", "Select All"] },
            ]
        }

        function test_context_menu_entries(data) {
            const edit = make(data.props)
            mouseClick(edit, 50, 10, Qt.RightButton)
            tryVerify(() => edit.contextMenu.opened)
            compare(menuTitles(edit), data.titles)
            edit.contextMenu.close()
        }

        function test_menu_key_opens_menu_at_corner() {
            const edit = make({ text: "abc" })
            edit.takeFocus()
            keyClick(Qt.Key_Menu)
            tryVerify(() => edit.contextMenu.opened)
            compare(edit.contextMenu.x, 0)
            compare(edit.contextMenu.y, 0)
        }

        // The menu is made when it first opens, so a disabled edit has none.
        function test_disabled_edit_has_no_menu() {
            const edit = make({ text: "abc", enabled: false })
            compare(edit.contextMenu, null)
            mouseClick(edit, 50, 10, Qt.RightButton)
            keyClick(Qt.Key_Menu)
            // An enabled edit clicked after it has its menu open: by then the
            // disabled one would have shown its menu too.
            const other = make({ text: "abc", y: 80 })
            compare(other.contextMenu, null)
            mouseClick(other, 50, 10, Qt.RightButton)
            tryVerify(() => other.contextMenu !== null && other.contextMenu.opened)
            compare(edit.contextMenu, null)
        }

        function test_menu_select_all_then_cut() {
            const edit = make({ text: "abc" })
            const edited = spyOn(edit, "edited")
            edit.takeFocus()
            edit.openContextMenu(10, 10)
            edit.contextMenu.activated(edit.contextMenu.entries.find(e => e.id === "selectAll"))
            compare(edit.field.selectedText, "abc")
            compare(edited.count, 0)
            edit.openContextMenu(10, 10)
            edit.contextMenu.activated(edit.contextMenu.entries.find(e => e.id === "cut"))
            compare(edit.text, "")
            compare(edited.count, 1)
            verify(edit.focused)
        }

        function test_password_hides_text() {
            const edit = make({ text: "hunter2", inputType: "password" })
            compare(edit.field.echoMode, TextInput.Password)
            verify(edit.field.displayText !== "hunter2")
            // Only the root is exposed: role, label and placeholder, no value.
            compare(edit.field.Accessible.ignored, true)
            compare(edit.Accessible.role, Accessible.EditableText)
            compare(edit.Accessible.name, "Server name")
            verify(edit.Accessible.description.indexOf("hunter2") < 0)
            // Revealing shows the characters until the edit loses focus.
            edit.takeFocus()
            const reveal = findChild(edit, "revealButton")
            verify(reveal.visible)
            verify(!findChild(edit, "clearButton").visible)
            mouseClick(reveal)
            compare(edit.field.echoMode, TextInput.Normal)
            compare(edit.field.Accessible.ignored, true)
            mouseClick(reveal)
            compare(edit.field.echoMode, TextInput.Password)
            mouseClick(reveal)
            root.forceActiveFocus()
            compare(edit.field.echoMode, TextInput.Password)
        }

        function test_plain_edit_accessibility() {
            const edit = make({ text: "web-01" })
            compare(edit.field.Accessible.role, Accessible.EditableText)
            compare(edit.field.Accessible.name, "Server name")
            compare(edit.field.Accessible.description, "e.g. web-01")
            compare(edit.field.Accessible.ignored, false)
        }
    }
}
