import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 300
    height: 100

    TestCase {
        name: "RowButton"
        when: windowShown

        Component {
            id: buttonComponent
            RowButton {
                x: 20
                y: 20
                width: 66
                height: 28
                text: "Copy row"
            }
        }

        property var clicks: 0

        function init() {
            failOnWarning(/.*/)
            clicks = 0
        }

        function cleanup() {
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
        }

        function make(props) {
            const button = createTemporaryObject(buttonComponent, root, props)
            button.clicked.connect(() => ++clicks)
            return button
        }

        function look(button) {
            const caption = findChild(button, "caption")
            return { fill: String(button.color), frame: String(button.border.color), frameWidth: button.border.width,
                     caption: String(caption.color), captionY: caption.y }
        }

        // The fill, frame and caption of each state, as the themed buttons
        // draw them, in a light and the dark theme.
        function test_each_state_draws_as_themed() {
            const cases = [
                { tag: "plain", props: {}, fill: "#dce8df", frame: "#718579", frameWidth: 1, caption: "#203c30" },
                { tag: "flat", props: { flat: true }, fill: "#00000000", frame: "#00000000", frameWidth: 1,
                  caption: "#203c30" },
                { tag: "hovered", props: { flat: true }, hover: true, fill: "#ccdcd0", frame: "#718579",
                  frameWidth: 1, caption: "#203c30" },
                { tag: "pressed", props: {}, press: true, fill: "#bdd0c2", frame: "#0f7665", frameWidth: 2,
                  caption: "#203c30", captionY: 1 },
                { tag: "focused", props: {}, focus: true, fill: "#dce8df", frame: "#0f7665", frameWidth: 2,
                  caption: "#203c30" },
                { tag: "disabled", props: { enabled: false }, fill: "#e4e8e3", frame: "#bdc8be", frameWidth: 1,
                  caption: "#68756b" },
                { tag: "dark", theme: 4, props: {}, fill: "#34485c", frame: "#8aa2b8", frameWidth: 1,
                  caption: "#edf2f7" },
                { tag: "dark disabled", theme: 4, props: { enabled: false }, fill: "#2b3541", frame: "#bdc8be",
                  frameWidth: 1, caption: "#9caebf" },
                { tag: "second theme", theme: 1, props: {}, fill: "#d5e4fa", frame: "#718579", frameWidth: 1,
                  caption: "#1e3557" },
            ]
            for (const c of cases) {
                Theme.themeIndex = c.theme ?? 0
                const button = make(c.props)
                if (c.hover)
                    mouseMove(button, 10, 10)
                if (c.press)
                    mousePress(button, 10, 10)
                if (c.focus)
                    button.takeFocus()
                compare(look(button), { fill: c.fill, frame: c.frame, frameWidth: c.frameWidth, caption: c.caption,
                                        captionY: c.captionY ?? 0 }, c.tag)
                if (c.press)
                    mouseRelease(button, 10, 10)
                mouseMove(root, 290, 90)
                button.destroy()
            }
        }

        // A theme or text size chosen while the button shows restyles it.
        function test_follows_theme_changes() {
            const button = make({})
            const caption = findChild(button, "caption")
            compare(caption.font.pixelSize, Theme.baseFontSize)
            compare(caption.font.weight, Font.DemiBold)
            Theme.fontSizeStep = 3
            compare(caption.font.pixelSize, 15)
            compare(button.fontSize, 15)
            Theme.themeIndex = 2
            compare(String(button.color), "#e9d8ba")
            button.fontSize = 11
            Theme.fontSizeStep = 1
            compare(caption.font.pixelSize, 11)
        }

        // A click on the button, Space, Return and the accessible press click
        // once each, a held key too; a release off the button and a disabled
        // button do not.
        function test_clicks() {
            const button = make({})
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Copy row")
            mouseClick(button)
            verify(button.focused)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            button.Accessible.pressAction()
            compare(clicks, 5)
            // A held key clicks once, not on each of its repeats.
            KeyRepeat.hold(button, Qt.Key_Space, 3)
            KeyRepeat.hold(button, Qt.Key_Return, 2)
            compare(clicks, 7)
            keyClick(Qt.Key_A)
            mousePress(button, 10, 10)
            verify(button.pressed)
            mouseMove(button, 200, 10)
            verify(!button.pressed)
            mouseRelease(button, 200, 10)
            compare(clicks, 7)
            button.enabled = false
            mouseClick(button)
            button.Accessible.pressAction()
            compare(clicks, 7)
            button.text = "Restore"
            compare(button.Accessible.name, "Restore")
            compare(findChild(button, "caption").text, "Restore")
        }

        // A caption too long for its button stays one line ending in "…";
        // a resting pointer shows it whole, and a screen reader hears it whole.
        function test_a_cut_caption_is_one_line_and_whole_in_its_tooltip() {
            Theme.fontSizeStep = 3
            const wide = make({ width: 90 })
            const wideCaption = findChild(wide, "caption")
            compare(wideCaption.lineCount, 1)
            verify(!wideCaption.truncated)
            wide.destroy()

            const button = make({ width: 40 })
            const caption = findChild(button, "caption")
            compare(caption.lineCount, 1)
            verify(caption.truncated)
            verify(caption.height <= button.height)
            compare(button.Accessible.name, "Copy row")
            const bubble = () => findChild(button, "toolTipBubble")
            compare(bubble(), null)
            mouseMove(button, 10, 10)
            tryVerify(() => bubble() !== null && bubble().visible, 2000)
            compare(findChild(bubble(), "toolTipText").text, "Copy row")
            mouseMove(root, 290, 90)
            tryVerify(() => !bubble().visible)
        }

        // A label of its own names the button for a screen reader; the
        // caption stays, and an empty label gives the name back to it.
        function test_accessible_label() {
            const button = make({ accessibleLabel: "Copy row beta" })
            compare(button.Accessible.name, "Copy row beta")
            button.text = "View"
            compare(button.Accessible.name, "Copy row beta")
            compare(findChild(button, "caption").text, "View")
            button.accessibleLabel = "View gamma"
            compare(button.Accessible.name, "View gamma")
            button.accessibleLabel = ""
            compare(button.Accessible.name, "View")
        }
    }
}
