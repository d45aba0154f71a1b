import QtQuick
import QtTest
import Pelvo

Item {
    id: root
    width: 400
    height: 300

    TestCase {
        id: testCase
        name: "Theme"
        when: windowShown

        Component {
            id: labelsComponent
            Column {
                property alias page: page
                property alias panel: panel
                property alias caption: caption
                property alias hint: hint
                property alias field: field
                property alias section: section
                PageTitle { id: page; text: "Servers" }
                PanelTitle { id: panel; text: "Details" }
                FormFieldCaption { id: caption; text: "Name" }
                HintText { id: hint; text: "A hint" }
                FieldLabel { id: field; text: "NAME *" }
                SectionLabel { id: section; text: "Section" }
            }
        }

        Component {
            id: previewComponent
            AppearancePreview { width: 360; height: 160 }
        }

        function init() {
            failOnWarning(/.*/)
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
            Theme.tableDensity = 1
        }

        function cleanup() {
            Theme.themeIndex = 0
            Theme.fontSizeStep = 2
            Theme.tableDensity = 1
        }

        function colours(index) {
            Theme.themeIndex = index
            const out = []
            for (let n = 1; n <= 11; ++n)
                out.push(Theme.colour(n).toString())
            return out
        }

        function test_every_theme_has_its_own_opaque_colours() {
            const seen = []
            for (let index = 0; index <= 4; ++index) {
                const set = colours(index)
                for (let n = 1; n <= 11; ++n) {
                    const c = Theme.colour(n)
                    verify(c !== undefined, "theme " + index + " colour " + n)
                    compare(c.a, 1, "theme " + index + " colour " + n + " is opaque")
                }
                for (const other of seen)
                    verify(JSON.stringify(other) !== JSON.stringify(set), "theme " + index + " repeats another")
                seen.push(set)
                compare(WidgetPalette.darkScheme, index === 4, "dark scheme for theme " + index)
            }
            verify(Theme.colour(0) === undefined)
            verify(Theme.colour(12) === undefined)
        }

        function test_contrast_changes_only_its_own_colours() {
            const atlas = colours(0)
            const contrast = colours(3)
            const own = { 2: "#52645b", 3: "#ffffff", 6: "#000000", 11: "#000000" }
            for (let n = 1; n <= 11; ++n) {
                if (own[n] !== undefined)
                    verify(Qt.colorEqual(contrast[n - 1], own[n]), "colour " + n + " is " + contrast[n - 1])
                else if (n !== 4)
                    compare(contrast[n - 1], atlas[n - 1], "colour " + n + " as in Field Atlas")
            }
            verify(contrast[3] !== atlas[3], "deep surface differs")
        }

        function test_indexes_out_of_range_show_field_atlas() {
            const atlas = colours(0)
            for (const index of [5, -1, 100]) {
                compare(colours(index), atlas, "theme " + index)
                compare(WidgetPalette.darkScheme, false)
            }
        }

        function test_base_font_size_data() {
            return [
                { tag: "step 0", step: 0, base: 11, title: 22 },
                { tag: "step 1", step: 1, base: 12, title: 25 },
                { tag: "step 2", step: 2, base: 13, title: 28 },
                { tag: "step 3", step: 3, base: 15, title: 30 },
                { tag: "step 4", step: 4, base: 17, title: 32 },
            ]
        }

        function test_base_font_size(data) {
            Theme.fontSizeStep = data.step
            compare(Theme.baseFontSize, data.base)
            compare(Theme.pageTitleFontSize(data.step), data.title)
        }

        function test_table_row_height_data() {
            return [
                { tag: "compact, small text", density: 0, step: 0, height: 35 },
                { tag: "compact, default text", density: 0, step: 2, height: 37 },
                { tag: "normal, default text", density: 1, step: 2, height: 42 },
                { tag: "normal, large text", density: 1, step: 5, height: 43 },
                { tag: "relaxed, default text", density: 2, step: 2, height: 50 },
                { tag: "relaxed, largest text", density: 2, step: 9, height: 51 },
                { tag: "unknown density", density: 7, step: 2, height: 50 },
            ]
        }

        function test_table_row_height(data) {
            Theme.tableDensity = data.density
            Theme.fontSizeStep = data.step
            compare(Theme.tableRowHeight, data.height)
        }

        function test_message_colours_follow_the_dark_theme() {
            verify(Qt.colorEqual(Theme.errorColour, "#a33a32"))
            verify(Qt.colorEqual(Theme.successColour, "#16715e"))
            Theme.themeIndex = 4
            verify(Qt.colorEqual(Theme.errorColour, "#ffb4ac"))
            verify(Qt.colorEqual(Theme.successColour, "#8bdcc7"))
        }

        function test_label_sizes_follow_step_data() {
            // page, panel, caption, hint, field, section
            return [
                { tag: "step 1", step: 1, sizes: [23, 16, 11, 11, 10, 10] },
                { tag: "step 2", step: 2, sizes: [24, 17, 12, 12, 11, 11] },
                { tag: "step 3", step: 3, sizes: [26, 19, 14, 14, 13, 13] },
            ]
        }

        function test_label_sizes_follow_step(data) {
            const labels = createTemporaryObject(labelsComponent, root)
            Theme.fontSizeStep = data.step
            const items = [labels.page, labels.panel, labels.caption, labels.hint, labels.field, labels.section]
            for (let i = 0; i < items.length; ++i)
                compare(items[i].font.pixelSize, data.sizes[i], items[i].text)
        }

        function test_labels_recolour_in_dark_theme() {
            const labels = createTemporaryObject(labelsComponent, root)
            Theme.themeIndex = 4
            for (const main of [labels.page, labels.panel, labels.caption])
                verify(Qt.colorEqual(main.color, "#edf2f7"), main.text)
            for (const muted of [labels.hint, labels.field, labels.section])
                verify(Qt.colorEqual(muted.color, "#bbc9d7"), muted.text)
        }

        function test_labels_show_markup_literally() {
            const labels = createTemporaryObject(labelsComponent, root)
            labels.page.text = "<img src=\"http://example.invalid/x.png\"><b>x</b>"
            compare(labels.page.textFormat, Text.PlainText)
            compare(labels.hint.textFormat, Text.PlainText)
            compare(labels.page.Accessible.name, labels.page.text)
        }

        // The appearance preview's sample rows: one text each, at the base
        // size, over a line in the strong border colour.
        function test_preview_sample_rows_are_one_text_each() {
            const preview = createTemporaryObject(previewComponent, root, { rowHeight: 50 })
            const table = findChild(preview, "sampleTable")
            const rows = Array.from(table.children).filter(c => c.objectName === "sampleRow")
            compare(rows.length, 2)
            const texts = rows.map(r => Array.from(r.children).filter(c => c instanceof Text))
            compare(texts.map(t => t.length), [1, 1])
            compare(texts.map(t => t[0].text), ["app-01     Production     Active", "db-01     Production     Active"])
            compare(texts[0][0].x, 12)
            compare(texts[0][0].width, 360 - 24)
            compare(rows[1].y, 36 + 50)
            compare(rows[0].height, 50)
            Theme.fontSizeStep = 4
            compare(texts[0][0].font.pixelSize, 17)
            Theme.themeIndex = 4
            verify(Qt.colorEqual(texts[0][0].color, Theme.mainText))
            verify(Qt.colorEqual(Array.from(rows[0].children).filter(c => !(c instanceof Text))[0].color, Theme.strongBorder))
        }
    }
}
