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

        function test_colours_by_theme_data() {
            // hover, strong border, window, deep, secondary, accent, accent strong,
            // tinted, strong tinted, card, main text
            return [
                { tag: "field atlas", index: 0, colours: ["#ccdcd0", "#aebfb1", "#eef1eb", "#183c32", "#52645b", "#245947", "#1b4838", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
                { tag: "slate", index: 1, colours: ["#bfd5f5", "#aebfb1", "#e5edf8", "#203f71", "#485d79", "#285a98", "#1e467a", "#dce8fa", "#cbdff9", "#f4f8ff", "#1e3557"] },
                { tag: "sand", index: 2, colours: ["#ddc69e", "#aebfb1", "#f2e7d5", "#634426", "#6c563e", "#705027", "#573b1b", "#edddc3", "#e9d5b1", "#fff8ec", "#49331e"] },
                { tag: "contrast", index: 3, colours: ["#ccdcd0", "#52645b", "#ffffff", "#000000", "#52645b", "#000000", "#1b4838", "#e7ede5", "#dceee8", "#fbfcf9", "#000000"] },
                { tag: "dark", index: 4, colours: ["#425c76", "#65798e", "#141b23", "#101720", "#bbc9d7", "#a5d9ca", "#c1ecdf", "#273442", "#314a60", "#1e2833", "#edf2f7"] },
                { tag: "above range", index: 5, colours: ["#ccdcd0", "#aebfb1", "#eef1eb", "#183c32", "#52645b", "#245947", "#1b4838", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
                { tag: "negative", index: -1, colours: ["#ccdcd0", "#aebfb1", "#eef1eb", "#183c32", "#52645b", "#245947", "#1b4838", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
            ]
        }

        function test_colours_by_theme(data) {
            Theme.themeIndex = data.index
            for (let n = 1; n <= 11; ++n)
                verify(Qt.colorEqual(Theme.colour(n), data.colours[n - 1]),
                       "colour " + n + " is " + Theme.colour(n) + ", expected " + data.colours[n - 1])
            compare(WidgetPalette.darkScheme, data.index === 4)
        }

        function test_base_font_size_data() {
            return [
                { tag: "step 0", step: 0, base: 11 },
                { tag: "step 1", step: 1, base: 12 },
                { tag: "step 2", step: 2, base: 13 },
                { tag: "step 3", step: 3, base: 15 },
                { tag: "step 4", step: 4, base: 17 },
            ]
        }

        function test_base_font_size(data) {
            Theme.fontSizeStep = data.step
            compare(Theme.baseFontSize, data.base)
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
    }
}
