import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

Item {
    id: root
    width: 700
    height: 500

    property string environment: "Production"
    property int chosenIndex: 0
    property bool flag: false

    Component {
        id: checkComponent
        KitCheckBox { x: 20; y: 20; width: 200; height: 24; text: "Show hidden" }
    }

    Component {
        id: comboComponent
        KitComboBox { x: 20; y: 60; width: 200; height: 32; model: ["Production", "Staging", "Test"] }
    }

    Component {
        id: boundComboComponent
        KitComboBox {
            x: 20; y: 60; width: 200; height: 32
            valueBound: true
            model: ["Production", "Staging", "Test"]
            currentValue: root.environment
            onSelected: v => root.environment = v
        }
    }

    // Owners that bind the state and take the user's choice into their own value.
    Component {
        id: followingCheckComponent
        KitCheckBox {
            x: 20; y: 20; width: 200; height: 24; text: "Only open"
            checked: root.flag
            onToggled: root.flag = checked
        }
    }

    Component {
        id: followingIndexComboComponent
        KitComboBox {
            x: 20; y: 60; width: 200; height: 32
            model: ["Production", "Staging", "Test"]
            currentIndex: root.chosenIndex
            onSelected: root.chosenIndex = currentIndex
        }
    }

    Component {
        id: rowActionsComponent
        RowActions { x: 20; y: 120; width: 400 }
    }

    Component {
        id: textEditComponent
        KitTextEdit { x: 20; y: 200; width: 300; height: 78 }
    }

    Component {
        id: scrollComponent
        ScrollArea {
            x: 350; y: 20; width: 200; height: 150
            contentHeight: 600
            Rectangle { width: 200; height: 600; color: "#eeeeee" }
        }
    }

    Component {
        id: scrolledComboComponent
        ScrollArea {
            x: 350; y: 200; width: 220; height: 150
            contentHeight: 600
            property alias combo: scrolledCombo
            KitComboBox { id: scrolledCombo; x: 10; y: 40; width: 200; height: 32; model: ["Production", "Staging", "Test"] }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "StandardWidgets"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            root.environment = "Production"
            root.chosenIndex = 0
            root.flag = false
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function test_check_box_activation() {
            const box = createTemporaryObject(checkComponent, root)
            let seen = []
            box.toggled.connect(() => seen.push(box.checked))
            mouseClick(box)
            compare(seen, [true])
            verify(findChild(box, "mark").visible)
            box.takeFocus()
            verify(findChild(box, "focusIndicator").visible)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_A)
            compare(seen, [true, false, true])
            box.Accessible.pressAction()
            compare(seen, [true, false, true, false])
            compare(box.Accessible.role, Accessible.CheckBox)
            compare(box.Accessible.name, "Show hidden")
        }

        function test_disabled_check_box_swallows_nothing_changes() {
            const box = createTemporaryObject(checkComponent, root, { enabled: false })
            const toggled = spyOn(box, "toggled")
            mouseClick(box)
            box.Accessible.pressAction()
            compare(toggled.count, 0)
            compare(box.checked, false)
            compare(box.Layout.minimumHeight, 18)
        }

        function test_combo_index_and_value_stay_aligned() {
            const combo = createTemporaryObject(comboComponent, root)
            compare(combo.currentValue, "Production")
            combo.currentIndex = 2
            compare(combo.currentValue, "Test")
            combo.currentIndex = 7
            compare(combo.currentValue, "")
            combo.currentValue = "Staging"
            compare(combo.currentIndex, 1)
            combo.model = []
            compare(combo.currentIndex, 0)
            compare(combo.currentValue, "")
            combo.model = ["A", "B"]
            compare(combo.currentValue, "A")
        }

        // A short choice shows whole in a narrow box, and its text stops before the arrow.
        function test_combo_text_uses_the_room_left_of_the_arrow() {
            const combo = createTemporaryObject(comboComponent, root, { width: 170 })
            combo.model = ["Unspecified", "TCP", "UDP"]
            const box = findChild(combo, "box")
            const shown = box.contentItem
            waitForItemPolished(box)
            compare(shown.text, "Unspecified")
            verify(!shown.truncated, "elided in " + shown.width + " px")
            verify(shown.x + shown.width <= box.indicator.x, "text under the arrow")
        }

        // The arrow is drawn in the caption's colour and stands out from the
        // box in every theme, the dark one included.
        function test_combo_arrow_is_visible_in_every_theme() {
            const luminance = c => {
                const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
                return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
            }
            // Against the opaque background, as the arrow is drawn over it.
            const over = (c, back) => Qt.rgba(c.r * c.a + back.r * (1 - c.a), c.g * c.a + back.g * (1 - c.a),
                                              c.b * c.a + back.b * (1 - c.a), 1)
            const contrast = (a, b) => {
                const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x)
                return (hi + 0.05) / (lo + 0.05)
            }
            const combo = createTemporaryObject(comboComponent, root)
            const box = findChild(combo, "box")
            const saved = Theme.themeIndex
            try {
                for (let theme = 0; theme < 5; ++theme) {
                    Theme.themeIndex = theme
                    const back = box.background.color
                    const arrow = box.indicator.colour
                    compare(Qt.colorEqual(arrow, box.contentItem.color), true, Theme.themeNames[theme])
                    verify(contrast(over(arrow, back), back) >= 3,
                           Theme.themeNames[theme] + ": arrow " + arrow + " on " + back)
                }
            } finally {
                Theme.themeIndex = saved
            }
        }

        function test_combo_unknown_value_is_cleared_and_reported() {
            const combo = createTemporaryObject(comboComponent, root)
            ignoreWarning(/"Archive" is not among the choices; the selection was cleared/)
            combo.currentValue = "Archive"
            compare(combo.currentIndex, -1)
            compare(combo.currentValue, "")
        }

        function test_value_bound_combo_keeps_unknown_value() {
            root.environment = "Legacy"
            const combo = createTemporaryObject(boundComboComponent, root)
            compare(combo.currentValue, "Legacy")
            compare(combo.currentIndex, -1)
            compare(root.environment, "Legacy")
        }

        function test_value_bound_combo_keeps_value_across_model_change() {
            root.environment = "Staging"
            const combo = createTemporaryObject(boundComboComponent, root)
            compare(combo.currentIndex, 1)
            combo.model = ["Development", "Production", "Staging", "Test"]
            compare(combo.currentIndex, 2)
            compare(combo.currentValue, "Staging")
        }

        function test_combo_selected_on_every_choice() {
            const combo = createTemporaryObject(comboComponent, root)
            const selected = spyOn(combo, "selected")
            combo.box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(combo.currentValue, "Staging")
            compare(selected.count, 1)
            compare(selected.signalArguments[0][0], "Staging")
            combo.choose(1)
            compare(selected.count, 2)
        }

        // A user's choice keeps the owner's binding: when the owner's value
        // changes afterwards (a reset elsewhere), the control follows it.
        function test_bound_controls_follow_their_owner_after_a_choice_data() {
            return [
                { tag: "check box", component: followingCheckComponent, shown: c => c.checked,
                  choose: c => mouseClick(c), chosen: true, reset: () => root.flag = false, after: false },
                { tag: "check box, key", component: followingCheckComponent, shown: c => c.checked,
                  choose: c => { c.takeFocus(); keyClick(Qt.Key_Space) }, chosen: true,
                  reset: () => root.flag = false, after: false },
                { tag: "combo box by index", component: followingIndexComboComponent,
                  shown: c => c.currentValue + "/" + c.currentIndex,
                  choose: c => { c.box.forceActiveFocus(); keyClick(Qt.Key_Down); keyClick(Qt.Key_Down) },
                  chosen: "Test/2", reset: () => root.chosenIndex = 0, after: "Production/0" },
                { tag: "combo box by value", component: boundComboComponent,
                  shown: c => c.currentValue + "/" + c.currentIndex,
                  choose: c => c.choose(2), chosen: "Test/2",
                  reset: () => root.environment = "Staging", after: "Staging/1" },
            ]
        }

        function test_bound_controls_follow_their_owner_after_a_choice(data) {
            const control = createTemporaryObject(data.component, root)
            data.choose(control)
            compare(data.shown(control), data.chosen)
            data.reset()
            compare(data.shown(control), data.after)
            // And again: the binding outlives more than one choice.
            data.choose(control)
            compare(data.shown(control), data.chosen)
            data.reset()
            compare(data.shown(control), data.after)
        }

        // Scrolling a form over a drop-down moves the form, never the choice.
        function test_wheel_over_a_combo_scrolls_the_form_data() {
            return [
                { tag: "unfocused", focused: false },
                { tag: "focused", focused: true },
            ]
        }
        function test_wheel_over_a_combo_scrolls_the_form(data) {
            const area = createTemporaryObject(scrolledComboComponent, root)
            const combo = area.combo
            combo.currentIndex = 1
            if (data.focused)
                combo.box.forceActiveFocus()
            compare(combo.box.activeFocus, data.focused)
            const selected = spyOn(combo, "selected")
            waitForRendering(area)
            mouseWheel(combo, combo.width / 2, combo.height / 2, 0, -120)
            compare(combo.currentIndex, 1)
            compare(combo.currentValue, "Staging")
            compare(selected.count, 0)
            tryVerify(() => area.contentY > 0)
        }

        function test_row_actions() {
            const row = createTemporaryObject(rowActionsComponent, root, { item: { key: "server:7", title: "web-01", detail: "No owner" } })
            const views = spyOn(row, "viewClicked")
            const button = findChild(row, "viewButton")
            compare(button.Accessible.name, "View web-01")
            mouseClick(button)
            button.Accessible.pressAction()
            compare(views.count, 2)
            compare(views.signalArguments[0][0], "server:7")
            compare(views.signalArguments[1][0], "server:7")
            verify(row.implicitHeight >= 68)
            compare(findChild(row, "title").textFormat, Text.PlainText)
            row.item = { key: "", title: "", detail: "" }
            compare(button.Accessible.name, "View ")
            compare(row.implicitHeight, 68)
        }

        function test_row_actions_grows_with_wrapped_text() {
            const row = createTemporaryObject(rowActionsComponent, root, { item: { key: "k", title: "t", detail: "d" } })
            const before = row.implicitHeight
            row.item = { key: "k", title: "t", detail: "a long detail line that has to wrap several times inside a narrow row of the overview list" }
            verify(row.implicitHeight > before)
            compare(findChild(row, "viewButton").y, 12)
        }

        function test_text_edit_menu() {
            const edit = createTemporaryObject(textEditComponent, root, { text: "" })
            mouseClick(edit, 30, 30, Qt.RightButton)
            tryVerify(() => edit.contextMenu.opened)
            compare(edit.contextMenu.entries.map(e => e.title + (e.enabled ? "" : " (off)")),
                    ["Cut", "Copy (off)", "Paste", "Select All (off)"])
            edit.contextMenu.close()
            compare(edit.area.textFormat, Text.PlainText)
        }

        function test_scroll_area_bars() {
            const area = createTemporaryObject(scrollComponent, root)
            const vbar = findChild(area, "verticalBar")
            const hbar = findChild(area, "horizontalBar")
            verify(vbar.visible)
            verify(!hbar.visible)
            vbar.step(1)
            compare(area.contentY, 10)
            area.verticalPolicy = 1
            verify(!vbar.visible)
            area.horizontalPolicy = 2
            verify(hbar.visible)
        }
    }
}
