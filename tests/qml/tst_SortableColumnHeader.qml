import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 600
    height: 200

    TestCase {
        name: "SortableColumnHeader"
        when: windowShown

        Component {
            id: headerComponent
            SortableColumnHeader {
                x: 20
                y: 20
                width: 200
                height: 34
                caption: "NAME"
                ascendingSort: 0
                descendingSort: 1
                currentSort: -1
                copyable: true
            }
        }

        property var log: []

        function init() {
            failOnWarning(/.*/)
            log = []
        }

        function cleanup() {
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
            mouseMove(root, 590, 190)
        }

        function make(props) {
            const header = createTemporaryObject(headerComponent, root, props)
            header.sortRequested.connect(sort => log.push("sort " + sort))
            header.resizeRequested.connect(width => log.push("resize " + width))
            header.copyColumnRequested.connect(() => log.push("copy"))
            return header
        }

        function part(from, name) {
            const item = findChild(from, name)
            verify(item !== null, "no " + name)
            return item
        }

        // What draws the copy button's frame and fill.
        function copyBody(header) {
            const copy = part(header, "copyColumn")
            return findChild(copy, "body") ?? copy
        }

        function look(header) {
            const caption = part(header, "caption")
            const mark = part(header, "sortIndicator")
            const handle = part(header, "resizeHandle")
            return { fill: String(header.color), frameWidth: header.border.width,
                     divider: String(part(header, "divider").color), caption: String(caption.color),
                     captionSize: caption.font.pixelSize, captionWeight: caption.font.weight, mark: String(mark.color),
                     markSize: mark.font.pixelSize, handle: String(handle.color), line: String(handle.children[0].color),
                     copyFill: String(copyBody(header).color) }
        }

        function themed(sorted) {
            return { fill: String(sorted ? Theme.strongTintedSurface : Theme.tintedSurface), frameWidth: 0,
                     divider: String(Theme.strongBorder), caption: String(sorted ? Theme.teal : Theme.secondaryText),
                     captionSize: Theme.baseFontSize - 3, captionWeight: Font.Bold,
                     mark: String(sorted ? Theme.teal : Theme.secondaryText), markSize: Theme.baseFontSize + 3,
                     handle: "#00000000", line: String(Theme.strongBorder), copyFill: "#00000000" }
        }

        // A theme or text size chosen while the header shows restyles it,
        // sorted or not; a font size of its own stays.
        function test_follows_theme_changes() {
            const header = make({})
            compare(look(header), themed(false))
            for (const t of [1, 2, 3, 4, 0]) {
                Theme.themeIndex = t
                compare(look(header), themed(false), "theme " + t)
            }
            header.currentSort = 1
            compare(look(header), themed(true))
            Theme.themeIndex = 4
            compare(look(header), themed(true), "dark sorted")
            Theme.fontSizeStep = 4
            compare(look(header), themed(true), "larger text")
            compare(header.fontSize, Theme.baseFontSize - 3)
            header.fontSize = 9
            Theme.fontSizeStep = 1
            compare(part(header, "caption").font.pixelSize, 9)
            compare(part(header, "sortIndicator").font.pixelSize, Theme.baseFontSize + 3)
        }

        // The pointer lights the header, the resize handle and the copy
        // button in the theme's colours; the focus frames them.
        function test_pointer_and_focus_light_the_parts() {
            Theme.themeIndex = 4
            const header = make({})
            mouseMove(header, 60, 17)
            compare(String(header.color), String(Theme.strongBorder))
            Theme.themeIndex = 1
            compare(String(header.color), String(Theme.strongBorder))
            mouseMove(part(header, "resizeDrag"), 7, 17)
            compare(String(header.color), String(Theme.tintedSurface))
            const handle = part(header, "resizeHandle")
            compare(String(handle.color), String(Theme.strongBorder))
            compare(String(handle.children[0].color), String(Theme.teal))
            const copy = part(header, "copyColumn")
            mouseMove(copy, 16, 15)
            compare(String(handle.color), "#00000000")
            verify(copy.hovered)
            compare(String(copyBody(header).color), String(Theme.hoverFill))
            compare(String(copyBody(header).border.color), String(Theme.buttonFrame))
            mousePress(copy, 16, 15)
            verify(copy.pressed)
            compare(String(copyBody(header).color), String(Theme.pressedFill))
            mouseRelease(copy, 16, 15)
            compare(log, ["copy"])
            verify(copy.focused)
            verify(header.holdsFocus)
            verify(!header.focused)
            compare(copyBody(header).border.width, 2)
            compare(String(copyBody(header).border.color), String(Theme.focusColour))
            verify(part(header, "focusRing").visible)
            Theme.themeIndex = 4
            compare(String(part(header, "focusRing").border.color), String(Theme.focusColour))
            mouseMove(root, 590, 190)
            compare(String(copyBody(header).color), "#00000000")

            part(header, "focusScope").forceActiveFocus()
            verify(header.focused)
            verify(!copy.focused)
            verify(!part(header, "focusRing").visible)
            compare(header.border.width, 2)
            compare(String(header.border.color), String(Theme.focusColour))
        }

        // What a screen reader finds: the header a button named by its sort
        // state holding its caption and its copy button; both press.
        function test_accessibility() {
            const header = make({})
            compare(header.Accessible.role, Accessible.Button)
            compare(header.Accessible.name, "NAME, not sorted")
            compare(header.Accessible.description, TableRules.headerDescription(0))
            const role = r => Number(r) === Accessible.Button ? "button " : Number(r) === Accessible.StaticText ? "text " : r + " "
            const named = tree => tree.map(entry => entry.replace(/\b(\d+) /g, (all, r) => role(r)))
            compare(named(AccessibilityProbe.tree(header)), ["text NAME", "button Copy column NAME"])
            let states = AccessibilityProbe.states(header)
            verify(states.focusable)
            verify(!states.focused)
            verify(!states.disabled)

            const copy = copyBody(header)
            compare(copy.Accessible.role, Accessible.Button)
            compare(copy.Accessible.name, "Copy column NAME")
            compare(copy.Accessible.description, "Copy all displayed rows in this column. Does not change sorting.")
            verify(AccessibilityProbe.states(copy).focusable)
            verify(!AccessibilityProbe.states(copy).focused)
            part(header, "copyColumn").takeFocus()
            verify(AccessibilityProbe.states(copy).focused)
            verify(!AccessibilityProbe.states(header).focused)
            copy.Accessible.pressAction()
            compare(log, ["copy"])

            part(header, "focusScope").forceActiveFocus()
            verify(AccessibilityProbe.states(header).focused)
            verify(!AccessibilityProbe.states(copy).focused)
            header.Accessible.pressAction()
            compare(log, ["copy", "sort 0"])
            header.currentSort = 0
            compare(header.Accessible.name, "NAME, sorted ascending")
            header.Accessible.pressAction()
            compare(log, ["copy", "sort 0", "sort 1"])
            header.currentSort = 1
            compare(header.Accessible.name, "NAME, sorted descending")
            header.caption = "HOST"
            compare(header.Accessible.name, "HOST, sorted descending")
            compare(named(AccessibilityProbe.tree(header)), ["text HOST", "button Copy column HOST"])
            compare(part(header, "copyColumn").toolTip.text, "Copy column: HOST (displayed rows)")
        }

        // The mark the header draws says the direction its name tells: up
        // for ascending, down for descending, both ways for not sorted.
        function test_sort_mark_follows_the_direction() {
            const header = make({})
            const mark = part(header, "sortIndicator")
            const cases = [
                { sort: -1, name: "NAME, not sorted", mark: "\u2195" },
                { sort: 0, name: "NAME, sorted ascending", mark: "\u2191" },
                { sort: 1, name: "NAME, sorted descending", mark: "\u2193" },
                { sort: 5, name: "NAME, not sorted", mark: "\u2195" },
            ]
            for (const c of cases) {
                header.currentSort = c.sort
                compare(header.Accessible.name, c.name, c.sort)
                compare(mark.text, c.mark, c.name)
            }
        }

        // Neither sortable nor copyable, a header is a disabled button with
        // only its caption; copyable only, its copy button still works.
        function test_unsortable_headers() {
            const inert = make({ ascendingSort: -1, descendingSort: -1, copyable: false })
            compare(inert.enabled, false)
            const states = AccessibilityProbe.states(inert)
            verify(states.disabled)
            verify(!states.focusable)
            compare(inert.Accessible.description, TableRules.headerDescription(-1))
            for (const name of ["sortIndicator", "resizeHandle", "copyColumn"])
                compare(part(inert, name).visible, false, name)
            compare(part(inert, "caption").width, 200 - 16)
            mouseClick(inert, 60, 17)
            compare(log, [])
            inert.destroy()

            const copyOnly = make({ ascendingSort: -1, descendingSort: -1 })
            compare(copyOnly.enabled, true)
            compare(part(copyOnly, "caption").width, 200 - 82)
            compare(part(copyOnly, "focusScope").enabled, false)
            mouseClick(copyOnly, 60, 17)
            compare(log, [])
            mouseClick(part(copyOnly, "copyColumn"))
            compare(log, ["copy"])
        }

        TextMetrics {
            id: lettersMetrics
        }

        function test_narrow_custom_headers_keep_their_names_data() {
            // The widths "Fit columns" gives these titles, and the narrowest a
            // resize leaves.
            return [
                { tag: "Rack fitted", caption: "Rack", width: 120.8, step: 2, whole: true },
                { tag: "Rack fitted, largest text", caption: "Rack", width: 120.8, step: 3, whole: true },
                { tag: "Warranty end fitted", caption: "Warranty end", width: 178.4, step: 2, whole: true },
                { tag: "Warranty end fitted, largest text", caption: "Warranty end", width: 178.4, step: 3, whole: true },
                { tag: "Warranty end at the minimum", caption: "Warranty end", width: 96, step: 2, whole: false },
                { tag: "Warranty end at the minimum, largest text", caption: "Warranty end", width: 96, step: 3, whole: false },
            ]
        }

        // A custom column's header shows its name whole at the fitted width
        // and at least its first letters at the narrowest, never over its
        // copy button; the tooltip and a screen reader get the whole name.
        function test_narrow_custom_headers_keep_their_names(data) {
            Theme.fontSizeStep = data.step
            const header = make({ caption: data.caption, width: data.width, fontSize: Theme.baseFontSize - 3 })
            const caption = part(header, "caption")
            compare(caption.truncated, !data.whole)
            lettersMetrics.font = caption.font
            lettersMetrics.text = data.caption.slice(0, 2) + "\u2026"
            verify(caption.width >= lettersMetrics.advanceWidth, "caption is " + caption.width + " px")
            verify(caption.x + caption.width <= part(header, "copyColumn").x)
            const mark = part(header, "sortIndicator")
            // What each draws: the caption's glyphs end before the mark's.
            const clearOfMark = () => caption.x + caption.contentWidth <= mark.x + (mark.width - mark.contentWidth) / 2
            if (mark.visible)
                verify(clearOfMark(), "the caption runs into the sort mark")
            verify(header.Accessible.name.startsWith(data.caption), header.Accessible.name)
            const tip = part(header, "sortHintTip")
            compare(tip.text, data.whole ? header.hint : data.caption + "\n" + header.hint)
            // Sorted, the column shows its mark again and the caption gives way.
            header.currentSort = 0
            verify(mark.visible)
            verify(caption.x + caption.width <= mark.x + mark.width / 2)
            if (data.whole)
                verify(clearOfMark(), "the caption runs into the sort mark")
        }

        // The parts sit where the QML header put them and follow the width.
        function test_geometry() {
            const header = make({})
            const at = name => { const p = part(header, name); return [p.x, p.y, p.width, p.height] }
            compare(at("divider"), [199, 0, 1, 34])
            compare(at("caption"), [10, 0, 118, 34])
            compare(at("sortIndicator"), [122, 0, 20, 34])
            compare(at("clickArea"), [25, 0, 150, 34])
            compare(at("copyColumn"), [154, 2, 32, 30])
            compare(at("focusScope"), [100, 0, 0, 34])
            compare(at("resizeHandle"), [186, 0, 14, 34])
            compare(at("resizeDrag"), [0, 0, 14, 34])
            header.width = 300
            compare(at("caption"), [10, 0, 218, 34])
            compare(at("copyColumn"), [254, 2, 32, 30])
            compare(at("clickArea"), [25, 0, 250, 34])
            header.copyable = false
            compare(at("caption"), [10, 0, 262, 34])
            compare(at("sortIndicator"), [266, 0, 20, 34])
            compare(at("clickArea"), [7, 0, 286, 34])
            compare(header.clickAreaWidth, 286)
        }

        // Tab follows the items' order, as the QML header did: within a
        // header its copy button comes before its sort key. Space and Return
        // copy or sort.
        function test_keyboard_path() {
            const first = make({})
            const second = make({ x: 220, caption: "IP", ascendingSort: 2, descendingSort: 3 })
            part(first, "focusScope").forceActiveFocus()
            const walked = []
            for (let i = 0; i < 3; ++i) {
                keyClick(Qt.Key_Tab)
                walked.push([first.focused, part(first, "copyColumn").focused, second.focused,
                             part(second, "copyColumn").focused].join(" "))
            }
            // The second header's copy button and sort key, then round to the first's copy button.
            compare(walked, ["false false false true", "false false true false", "false true false false"])
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Backtab)
            verify(second.focused)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_A)
            compare(log, ["copy", "copy", "sort 2"])
        }

        // The copy button explains itself once the pointer rests on it.
        function test_copy_tooltip() {
            const header = make({})
            const copy = part(header, "copyColumn")
            compare(copy.toolTip.bubble, null)
            mouseMove(copy, 10, 10)
            tryVerify(() => copy.toolTip.shown, 2000)
            compare(findChild(copy.toolTip.bubble, "toolTipText").text, "Copy column: NAME (displayed rows)")
            mouseMove(root, 590, 190)
            tryVerify(() => !copy.toolTip.shown)
        }

        // Any button clicks the sort, as in the QML header (whose click
        // area took every button in Qt 6.4), even over the copy button,
        // which copies only on the left one; a release off the header does
        // not sort.
        function test_every_button_sorts() {
            const header = make({})
            mouseClick(header, 60, 17, Qt.RightButton)
            mouseClick(header, 60, 17, Qt.MiddleButton)
            mouseClick(part(header, "copyColumn"), 8, 15, Qt.RightButton)
            mousePress(header, 60, 17)
            mouseMove(header, 60, 100)
            mouseRelease(header, 60, 100)
            compare(log, ["sort 0", "sort 0", "sort 0"])
        }

        // Dragging the right edge asks for the width the pointer reached.
        function test_resize_drag() {
            const header = make({})
            const drag = part(header, "resizeDrag")
            mousePress(drag, 7, 17)
            mouseMove(drag, 32, 17)
            mouseRelease(drag, 32, 17)
            compare(log, ["resize 225"])
        }
    }
}
