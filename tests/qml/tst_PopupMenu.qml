import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 900
    height: 600

    Component {
        id: menuComponent
        PopupMenu {
            x: 20
            y: 20
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function entry(title, extra) {
        let e = { title: title, id: title.toLowerCase(), enabled: true }
        for (const k in extra)
            e[k] = extra[k]
        return e
    }

    TestCase {
        id: testCase
        name: "PopupMenu"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            // A pointer left over a row by an earlier test would hover the
            // next menu whenever its enter event comes in, racing the keys.
            mouseMove(root, 800, 550)
        }

        function openMenu(entries, props) {
            let p = props || {}
            p.entries = entries
            const menu = createTemporaryObject(menuComponent, root, p)
            menu.open()
            tryVerify(() => menu.opened)
            return menu
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function five() {
            return ["A", "B", "C", "D", "E"].map(t => root.entry(t))
        }

        function test_keys_data() {
            const sep = { isSeparator: true, title: "" }
            const a = root.entry("A"), b = root.entry("B")
            return [
                { tag: "empty menu, up", entries: [], start: -1, key: Qt.Key_Up, highlight: -1, handled: true },
                { tag: "empty menu, down", entries: [], start: -1, key: Qt.Key_Down, highlight: 0, handled: true },
                { tag: "empty menu, return", entries: [], start: 0, key: Qt.Key_Return, highlight: 0, handled: true },
                { tag: "empty menu, right", entries: [], start: 0, key: Qt.Key_Right, highlight: 0, handled: true },
                { tag: "none highlighted, down", entries: "five", start: -1, key: Qt.Key_Down, highlight: 0, handled: true },
                { tag: "none highlighted, up", entries: "five", start: -1, key: Qt.Key_Up, highlight: 4, handled: true },
                { tag: "down wraps", entries: "five", start: 4, key: Qt.Key_Down, highlight: 0, handled: true },
                { tag: "up wraps", entries: "five", start: 0, key: Qt.Key_Up, highlight: 4, handled: true },
                { tag: "down steps over a separator", entries: [a, sep, b], start: 0, key: Qt.Key_Down, highlight: 2, handled: true },
                { tag: "up steps over a separator", entries: [a, sep, b], start: 2, key: Qt.Key_Up, highlight: 0, handled: true },
                { tag: "two separators: down lands on the second", entries: [a, sep, sep, b], start: 0, key: Qt.Key_Down, highlight: 2, handled: true },
                { tag: "separator first: up leaves nothing highlighted", entries: [sep, a, b], start: 1, key: Qt.Key_Up, highlight: -1, handled: true },
                { tag: "separator last: down runs past the end", entries: [a, b, sep], start: 1, key: Qt.Key_Down, highlight: 3, handled: true },
                { tag: "past the end: down wraps", entries: [a, b, sep], start: 3, key: Qt.Key_Down, highlight: 0, handled: true },
                { tag: "left is not handled", entries: "five", start: 2, key: Qt.Key_Left, highlight: 2, handled: false },
                { tag: "escape is not handled", entries: "five", start: 2, key: Qt.Key_Escape, highlight: 2, handled: false },
            ]
        }

        function test_keys(data) {
            const menu = openMenu(data.entries === "five" ? five() : data.entries)
            menu.highlightedIndex = data.start
            menu.submenuPending = true
            compare(menu.handleKey(data.key), data.handled)
            compare(menu.highlightedIndex, data.highlight)
            compare(menu.submenuPending, false)
        }

        function test_keyboard_events_reach_the_menu() {
            const menu = openMenu(five())
            verify(menu.keyFocusItem.activeFocus)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(menu.highlightedIndex, 1)
            const activated = spyOn(menu, "activated")
            const closes = spyOn(menu, "closeRequested")
            keyClick(Qt.Key_Return)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0].id, "b")
            compare(closes.count, 1)
            compare(menu.openSubmenuIndex, -1)
        }

        function test_return_on_disabled_entry_does_nothing() {
            const menu = openMenu([root.entry("A", { enabled: false }), root.entry("B")])
            const activated = spyOn(menu, "activated")
            menu.highlightedIndex = 0
            verify(menu.handleKey(Qt.Key_Return))
            compare(activated.count, 0)
            const titleGroup = findChild(menu.rowAt(0), "titleGroup")
            compare(menu.rowAt(0).state_, 1)
            compare(titleGroup.opacity, 1)
            menu.highlightedIndex = 1
            compare(titleGroup.opacity, 0.5)
        }

        function test_left_asks_to_close() {
            const menu = openMenu(five())
            const closes = spyOn(menu, "closeRequested")
            verify(!menu.handleKey(Qt.Key_Left))
            compare(closes.count, 1)
        }

        function test_submenu_opens_once_and_again_after_closing() {
            let requests = 0
            const menu = openMenu([root.entry("A"), root.entry("More", { hasSubmenu: true })], {
                requestSubmenu: e => { requests++; return [root.entry("Inner " + e.id)] }
            })
            menu.highlightedIndex = 1
            verify(menu.handleKey(Qt.Key_Right))
            compare(requests, 1)
            verify(menu.submenu !== null)
            tryVerify(() => menu.submenu.opened)
            compare(menu.submenu.x, menu.width)
            compare(menu.submenu.y, menu.rowAt(1).y)
            compare(menu.submenu.entries[0].title, "Inner more")
            menu.activateEntry(menu.entryAt(1), 1, 0)
            compare(requests, 1)
            menu.submenu.close()
            tryVerify(() => !menu.submenu.visible)
            menu.activateEntry(menu.entryAt(1), 1, 0)
            compare(requests, 2)
        }

        function test_choice_two_levels_deep_reaches_owner_once() {
            const menu = openMenu([root.entry("Top", { hasSubmenu: true })], {
                requestSubmenu: e => e.id === "top" ? [root.entry("Middle", { hasSubmenu: true })]
                                                    : [root.entry("Leaf", { checked: true })]
            })
            const activated = spyOn(menu, "activated")
            menu.onCloseRequested.connect(() => menu.close())
            menu.activateEntry(menu.entryAt(0), 0, 0)
            const middle = menu.submenu
            tryVerify(() => middle.opened)
            middle.activateEntry(middle.entryAt(0), 0, 0)
            const leaf = middle.submenu
            tryVerify(() => leaf.opened)
            verify(findChild(leaf.rowAt(0), "checkMark").visible)
            leaf.activateEntry(leaf.entryAt(0), 0, 0)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0].id, "leaf")
            tryVerify(() => !menu.visible)
            verify(menu.submenu === null)
        }

        function test_hover_delay_opens_submenu() {
            let requests = 0
            const menu = openMenu([root.entry("A"), root.entry("More", { hasSubmenu: true })], {
                requestSubmenu: e => { requests++; return [root.entry("Inner")] }
            })
            const row = menu.rowAt(1)
            const hovered = Date.now()
            mouseMove(row, 30, 10)
            tryVerify(() => menu.highlightedIndex === 1)
            verify(menu.submenuPending)
            verify(menu.keyFocusItem.activeFocus)
            compare(requests, 0)
            tryVerify(() => requests === 1, 2000)
            // Not before the delay: timers may fire a little early, never 50 ms.
            verify(Date.now() - hovered >= 450, "opened after " + (Date.now() - hovered) + " ms")
            verify(!menu.submenuPending)
            tryVerify(() => menu.submenu !== null && menu.submenu.opened)
        }

        function test_key_press_cancels_hover_delay() {
            let requests = 0
            const menu = openMenu([root.entry("More", { hasSubmenu: true }), root.entry("B")], {
                requestSubmenu: e => { requests++; return [] }
            })
            mouseMove(menu.rowAt(0), 30, 10)
            tryVerify(() => menu.submenuPending)
            const delay = findChild(menu, "hoverDelay")
            verify(delay.running)
            keyClick(Qt.Key_Shift)
            verify(!menu.submenuPending)
            // With its timer stopped nothing is left that could open the submenu.
            verify(!delay.running)
            compare(requests, 0)
        }

        function test_pointer_leaving_clears_highlight() {
            const menu = openMenu(five())
            mouseMove(menu.rowAt(2), 30, 10)
            tryCompare(menu, "highlightedIndex", 2)
            mouseMove(root, 800, 550)
            tryCompare(menu, "highlightedIndex", -1)
        }

        function test_click_activates_entry() {
            // A press on the row counts at once: no need to wait out the
            // release guard.
            const menu = openMenu(five())
            const activated = spyOn(menu, "activated")
            mouseClick(menu.rowAt(3), 40, 12, Qt.RightButton)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0].id, "d")
        }

        // A screen reader sees menu items and chooses one with the default action.
        function test_entries_are_menu_items_chosen_by_the_default_action() {
            const menu = openMenu([root.entry("Cut", { enabled: false }), { isSeparator: true, title: "" },
                                   root.entry("Paste")])
            const activated = spyOn(menu, "activated")
            const cut = menu.rowAt(0), paste = menu.rowAt(2)
            compare(paste.Accessible.role, Accessible.MenuItem)
            compare(paste.Accessible.name, "Paste")
            compare(menu.rowAt(1).Accessible.role, Accessible.Separator)
            compare(AccessibilityProbe.actionNames(paste)[0], "Press")
            verify(AccessibilityProbe.states(cut).disabled)
            AccessibilityProbe.doDefaultAction(cut)
            compare(activated.count, 0)
            AccessibilityProbe.doDefaultAction(paste)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0].id, "paste")
        }

        function test_release_guard_data() {
            return [
                { tag: "release soon after opening, no press", pressed: false, age: 100, x: 40, activates: false },
                { tag: "release 250 ms after opening, no press", pressed: false, age: 250, x: 40, activates: false },
                { tag: "release after the guard, no press", pressed: false, age: 400, x: 40, activates: true },
                { tag: "press and release at once", pressed: true, age: 0, x: 40, activates: true },
                { tag: "release beside the entry", pressed: true, age: 400, x: -5, activates: false },
            ]
        }

        function test_release_guard(data) {
            const menu = openMenu(five())
            const row = menu.rowAt(1)
            row.pressedHere = data.pressed
            compare(row.releaseActivates(data.x, 12, row.openedAt + data.age), data.activates)
        }

        function test_release_off_the_entry_does_not_activate() {
            const menu = openMenu(five())
            const activated = spyOn(menu, "activated")
            const row = menu.rowAt(1)
            mousePress(row, 40, 12)
            mouseMove(row, 40, 200)
            mouseRelease(row, 40, 200)
            compare(activated.count, 0)
        }

        function test_shortcut_reports_without_closing() {
            const menu = openMenu([root.entry("Copy", { shortcut: "Ctrl+Shift+Y" }),
                                   root.entry("Off", { shortcut: "Ctrl+Shift+U", enabled: false })])
            const activated = spyOn(menu, "activated")
            const closes = spyOn(menu, "closeRequested")
            menu.highlightedIndex = 1
            compare(findChild(menu.rowAt(0), "shortcut").text.length > 0, true)
            keyClick(Qt.Key_Y, Qt.ControlModifier | Qt.ShiftModifier)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0].id, "copy")
            compare(closes.count, 0)
            compare(menu.highlightedIndex, 1)
            keyClick(Qt.Key_U, Qt.ControlModifier | Qt.ShiftModifier)
            compare(activated.count, 1)
        }

        function test_sizes() {
            const empty = openMenu([])
            compare(empty.width, 280)
            compare(empty.height, 10)
            empty.close()
            const menu = openMenu([root.entry("A"), { isSeparator: true }, root.entry("B")])
            compare(menu.rowAt(1).height, 9)
            verify(menu.rowAt(0).height >= 32)
            compare(menu.height, menu.rowAt(0).height + 9 + menu.rowAt(2).height + 10)
            const line = findChild(menu.rowAt(1), "separatorLine")
            verify(line.visible)
            compare(line.mapToItem(menu.rowAt(1), 0, 0).y, 4)
        }

        function test_entry_fields_arrive_unchanged() {
            const menu = openMenu([{ title: "X", id: "opaque-7", enabled: true, checkable: true, checked: true }])
            const activated = spyOn(menu, "activated")
            menu.highlightedIndex = 0
            menu.handleKey(Qt.Key_Return)
            const e = activated.signalArguments[0][0]
            compare(e.id, "opaque-7")
            compare(e.checkable, true)
            compare(e.checked, true)
            compare(e.hasSubmenu, false)
        }

        function test_titles_are_plain_text() {
            const menu = openMenu([root.entry("<b>bold</b>")])
            const title = findChild(menu.rowAt(0), "title")
            compare(title.textFormat, Text.PlainText)
            compare(title.Accessible.role, Accessible.StaticText)
            compare(title.Accessible.name, "<b>bold</b>")
        }
    }
}
