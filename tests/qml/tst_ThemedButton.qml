import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        id: testCase
        name: "ThemedButton"
        when: windowShown

        Component {
            id: buttonComponent
            ThemedButton {
                x: 20
                y: 20
                width: 120
                height: 36
                text: "Save"
            }
        }

        Component {
            id: navComponent
            NavItem {
                x: 20
                y: 80
                width: 130
                height: 34
                text: "Assets"
            }
        }

        Component {
            id: copyComponent
            CopyColumnButton {
                x: 200
                y: 20
                title: "Name"
            }
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        function init() {
            failOnWarning(/.*/)
            Theme.themeIndex = 0
        }

        function cleanup() {
            Theme.themeIndex = 0
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
        }

        function test_background_by_state_data() {
            return [
                { tag: "plain at rest", props: {}, theme: 0, colour: "#dce8df" },
                { tag: "plain at rest, contrast", props: {}, theme: 3, colour: "#dce8df" },
                { tag: "plain at rest, slate", props: {}, theme: 1, colour: "#d5e4fa" },
                { tag: "plain at rest, sand", props: {}, theme: 2, colour: "#e9d8ba" },
                { tag: "plain at rest, dark", props: {}, theme: 4, colour: "#34485c" },
                { tag: "flat at rest", props: { flat: true }, theme: 0, colour: "#00000000" },
                { tag: "primary", props: { primary: true }, theme: 0, colour: "#245947" },
                { tag: "checked", props: { checked: true }, theme: 0, colour: "#245947" },
                { tag: "primary and checked", props: { primary: true, checked: true }, theme: 0, colour: "#245947" },
                { tag: "disabled primary", props: { primary: true, enabled: false }, theme: 0, colour: "#e4e8e3" },
                { tag: "disabled, dark", props: { enabled: false }, theme: 4, colour: "#2b3541" },
            ]
        }

        function test_background_by_state(data) {
            Theme.themeIndex = data.theme
            const button = createTemporaryObject(buttonComponent, root, data.props)
            verify(Qt.colorEqual(button.color, data.colour), "background " + button.color)
        }

        function test_caption_colours() {
            const button = createTemporaryObject(buttonComponent, root, { primary: true })
            verify(Qt.colorEqual(button.captionColour, "#ffffff"))
            Theme.themeIndex = 4
            verify(Qt.colorEqual(button.captionColour, "#132c26"))
            button.enabled = false
            verify(Qt.colorEqual(button.captionColour, "#9caebf"))
        }

        function test_hover_and_press_looks() {
            const button = createTemporaryObject(buttonComponent, root, { flat: true })
            verify(Qt.colorEqual(button.border.color, "#00000000"))
            mouseMove(button, 10, 10)
            tryVerify(() => button.hovered)
            verify(Qt.colorEqual(button.color, Theme.hoverFill))
            verify(Qt.colorEqual(button.border.color, "#718579"))
            mousePress(button, 10, 10)
            verify(Qt.colorEqual(button.color, "#bdd0c2"))
            compare(button.captionTop, 1)
            mouseRelease(button, 10, 10)
            compare(button.captionTop, 0)
        }

        function test_checkable_toggles_before_clicked() {
            const button = createTemporaryObject(buttonComponent, root, { checkable: true })
            let seen = []
            button.clicked.connect(() => seen.push(button.checked))
            mouseClick(button)
            compare(seen, [true])
            button.takeFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(seen, [true, false, true])
        }

        function test_disabled_button_ignores_activation() {
            const button = createTemporaryObject(buttonComponent, root, { checkable: true, enabled: false })
            const clicked = spyOn(button, "clicked")
            mouseClick(button)
            button.Accessible.pressAction()
            compare(clicked.count, 0)
            compare(button.checked, false)
            compare(button.Accessible.role, Accessible.Button)
        }

        function test_keys_activate_and_others_pass_on() {
            const button = createTemporaryObject(buttonComponent, root)
            const clicked = spyOn(button, "clicked")
            button.takeFocus()
            verify(button.focused)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Escape)
            compare(clicked.count, 2)
        }

        function test_focus_draws_frame_and_ring() {
            const button = createTemporaryObject(buttonComponent, root, { flat: true })
            const ring = findChild(button, "focusRing")
            verify(!ring.visible)
            compare(button.border.width, 1)
            button.takeFocus()
            verify(ring.visible)
            compare(button.border.width, 2)
            verify(Qt.colorEqual(button.border.color, "#0f7665"))
            compare(Qt.rect(ring.x, ring.y, ring.width, ring.height), Qt.rect(-3, -3, 126, 42))
            Theme.themeIndex = 4
            verify(Qt.colorEqual(ring.border.color, "#8bdcc7"))
            root.forceActiveFocus()
            verify(!ring.visible)
            compare(button.border.width, 1)
        }

        function test_swatch_moves_caption() {
            const button = createTemporaryObject(buttonComponent, root, { swatchColour: "#ff0000" })
            const swatch = findChild(button, "swatch")
            const caption = findChild(button, "caption")
            verify(swatch.visible)
            compare(Qt.rect(swatch.x, swatch.y, swatch.width, swatch.height), Qt.rect(10, 7, 100, 7))
            compare(caption.y, 17)
            compare(caption.height, 36 - 17 - 3)
            mousePress(button, 5, 5)
            compare(caption.y, 17)
            mouseRelease(button, 5, 5)
            button.swatchColour = "transparent"
            verify(!swatch.visible)
        }

        function test_layout_widths() {
            const empty = createTemporaryObject(buttonComponent, root, { text: "" })
            compare(empty.implicitWidth, 24)
            compare(empty.Layout.minimumWidth, 28)
            compare(empty.Layout.maximumWidth, 100000)
            const fit = createTemporaryObject(buttonComponent, root, { text: "Fit columns", fitToText: true })
            verify(fit.captionWidth > 0)
            compare(fit.implicitWidth, fit.captionWidth + 24)
            compare(fit.Layout.maximumWidth, fit.captionWidth + 28)
            compare(fit.implicitHeight, 36)
            compare(fit.Layout.minimumHeight, 28)
        }

        // A caption that does not fit stays on one line ending in "…", shows
        // whole in a hover tooltip and is whole for a screen reader; one that
        // fits makes no tooltip.
        function test_a_cut_caption_is_one_line_and_whole_in_its_tooltip() {
            const button = createTemporaryObject(buttonComponent, root, { text: "Reset ignored 12", width: 112,
                                                                          height: 24 })
            const caption = findChild(button, "caption")
            compare(caption.lineCount, 1)
            verify(caption.truncated)
            compare(button.Accessible.name, "Reset ignored 12")
            const bubble = () => findChild(button, "toolTipBubble")
            mouseMove(button, 20, 10)
            tryVerify(() => bubble() !== null && bubble().visible, 2000)
            compare(findChild(bubble(), "toolTipText").text, "Reset ignored 12")
            mouseMove(root, 1, 1)
            tryVerify(() => !bubble().visible)

            button.width = button.captionWidth + 12
            verify(!caption.truncated)
            compare(caption.lineCount, 1)
        }

        function test_accessibility() {
            const button = createTemporaryObject(buttonComponent, root, { checkable: true, accessibleLabel: "Save server" })
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Save server")
            compare(button.Accessible.checkable, true)
            const clicked = spyOn(button, "clicked")
            button.Accessible.pressAction()
            compare(clicked.count, 1)
            compare(button.checked, true)
        }

        function test_nav_item_looks() {
            const nav = createTemporaryObject(navComponent, root)
            const bar = findChild(nav, "selectionBar")
            const label = findChild(nav, "label")
            verify(Qt.colorEqual(nav.color, "transparent"))
            compare(nav.border.width, 0)
            mouseMove(nav, 10, 10)
            tryVerify(() => nav.hovered)
            verify(Qt.colorEqual(nav.color, Theme.strongTintedSurface))
            verify(Qt.colorEqual(bar.color, "transparent"))
            compare(label.font.weight, 500)
            nav.active = true
            verify(Qt.colorEqual(bar.color, Theme.accent))
            compare(label.font.weight, 750)
            nav.takeFocus()
            compare(nav.border.width, 2)
            verify(Qt.colorEqual(nav.border.color, "#0f7665"))
        }

        function test_nav_item_keys() {
            const nav = createTemporaryObject(navComponent, root)
            const clicked = spyOn(nav, "clicked")
            nav.takeFocus()
            keyClick(Qt.Key_Return)
            compare(clicked.count, 1)
            keyClick(Qt.Key_Space)
            compare(clicked.count, 2)
            keyClick(Qt.Key_K)
            compare(clicked.count, 2)
            nav.Accessible.pressAction()
            compare(clicked.count, 3)
            compare(nav.Accessible.role, Accessible.PageTab)
            compare(nav.Accessible.name, "Assets")
        }

        function test_copy_column_button_labels() {
            const copy = createTemporaryObject(copyComponent, root, { title: "" })
            const body = findChild(copy, "body")
            compare(body.Accessible.role, Accessible.Button)
            compare(body.Accessible.name, "Copy column ")
            compare(body.Accessible.description, "Copy all displayed rows in this column. Does not change sorting.")
            compare(copy.toolTip.text, "Copy column:  (displayed rows)")
            copy.title = "<b>Host</b>"
            compare(copy.toolTip.text, "Copy column: <b>Host</b> (displayed rows)")
        }

        function test_copy_column_button_keys_and_click() {
            const copy = createTemporaryObject(copyComponent, root)
            const clicked = spyOn(copy, "clicked")
            mouseClick(copy, 16, 15)
            compare(clicked.count, 1)
            verify(copy.focused)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Escape)
            compare(clicked.count, 3)
            findChild(copy, "body").Accessible.pressAction()
            compare(clicked.count, 4)
        }

        // The bubble and its text are made the first time the tooltip shows:
        // the text plain, inside the bubble, padded.
        function test_tooltip_bubble_made_on_first_show() {
            const copy = createTemporaryObject(copyComponent, root, { title: "<b>Host</b>" })
            compare(copy.toolTip.bubble, null)
            compare(findChild(copy, "toolTipText"), null)
            mouseMove(copy, 12, 12)
            tryVerify(() => copy.toolTip.shown, 2000)
            const bubble = copy.toolTip.bubble
            const caption = bubble.contentItem
            compare(caption.objectName, "toolTipText")
            compare(caption.textFormat, Text.PlainText)
            verify(caption.visible)
            compare(caption.text, "Copy column: <b>Host</b> (displayed rows)")
            compare(bubble.width, caption.width + 18)
            compare(caption.x, 9)
            mouseMove(root, 5, 290)
            tryVerify(() => !copy.toolTip.shown)
            mouseMove(copy, 14, 14)
            tryVerify(() => copy.toolTip.shown, 2000)
            compare(copy.toolTip.bubble, bubble)
            mouseMove(root, 5, 290)
            tryVerify(() => !copy.toolTip.shown)
        }

        // The delay is shared: a tooltip that goes while it waits leaves the
        // clock quietly, and the next one still shows.
        function test_tooltip_gone_while_waiting() {
            const copy = createTemporaryObject(copyComponent, root)
            mouseMove(copy, 10, 10)
            copy.destroy()
            // The clock's delay runs out with no tooltip to show.
            tryVerify(() => !ToolTipClock.timer.running, 2000)
            compare(ToolTipClock.pending, null)
            const other = createTemporaryObject(copyComponent, root, { x: 300 })
            mouseMove(other, 10, 10)
            tryVerify(() => other.toolTip.shown, 2000)
            mouseMove(root, 5, 290)
            tryVerify(() => !other.toolTip.shown)
        }

        function test_copy_column_tooltip_delay() {
            const copy = createTemporaryObject(copyComponent, root)
            const other = createTemporaryObject(copyComponent, root, { x: 300 })
            const shown = spyOn(copy.toolTip, "shownChanged")
            // Resting briefly and leaving shows nothing: checked once a
            // tooltip hovered later has appeared, after this one would have.
            mouseMove(copy, 10, 10)
            mouseMove(root, 5, 290)
            mouseMove(other, 10, 10)
            tryVerify(() => other.toolTip.shown, 2000)
            compare(shown.count, 0)
            mouseMove(root, 5, 290)
            tryVerify(() => !other.toolTip.shown)

            // Resting shows it, but not before the delay.
            const rested = Date.now()
            let shownAfter = -1
            copy.toolTip.shownChanged.connect(() => { if (shownAfter < 0) shownAfter = Date.now() - rested })
            mouseMove(copy, 12, 12)
            tryVerify(() => copy.toolTip.shown, 2000)
            verify(shownAfter >= 450, "shown after " + shownAfter + " ms")
            mouseClick(copy, 12, 12)
            verify(copy.toolTip.shown)
            mouseMove(root, 5, 290)
            tryVerify(() => !copy.toolTip.shown)
        }
    }
}
