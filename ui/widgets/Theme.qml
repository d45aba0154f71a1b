pragma Singleton
import QtQuick

// The program's own look: the chosen theme, the text size step, the table
// density, the eleven colours derived from the theme and the sizes and places
// that several views share. The main window copies its theme index, font size
// step and table density in here; components only read.
QtObject {
    id: theme

    property int themeIndex: 0
    property int fontSizeStep: 2
    // 0 compact, 1 normal, 2 relaxed.
    property int tableDensity: 1

    // Any index other than 1..4 shows the "Field Atlas" colours.
    readonly property int column: themeIndex === 4 ? 4
                                : themeIndex === 1 ? 1
                                : themeIndex === 2 ? 2
                                : themeIndex === 3 ? 3 : 0
    readonly property bool dark: column === 4

    readonly property var themeNames: ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]

    readonly property color hoverFill: ["#ccdcd0", "#bfd5f5", "#ddc69e", "#ccdcd0", "#425c76"][column]
    readonly property color strongBorder: ["#aebfb1", "#aebfb1", "#aebfb1", "#52645b", "#65798e"][column]
    readonly property color windowBackground: ["#eef1eb", "#e5edf8", "#f2e7d5", "#ffffff", "#141b23"][column]
    readonly property color deepSurface: ["#183c32", "#203f71", "#634426", "#000000", "#101720"][column]
    readonly property color secondaryText: ["#52645b", "#485d79", "#6c563e", "#52645b", "#bbc9d7"][column]
    readonly property color accent: ["#245947", "#285a98", "#705027", "#000000", "#a5d9ca"][column]
    readonly property color accentStrong: ["#1b4838", "#1e467a", "#573b1b", "#1b4838", "#c1ecdf"][column]
    readonly property color tintedSurface: ["#e7ede5", "#dce8fa", "#edddc3", "#e7ede5", "#273442"][column]
    readonly property color strongTintedSurface: ["#dceee8", "#cbdff9", "#e9d5b1", "#dceee8", "#314a60"][column]
    readonly property color cardSurface: ["#fbfcf9", "#f4f8ff", "#fff8ec", "#fbfcf9", "#1e2833"][column]
    readonly property color mainText: ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"][column]

    // Theme colour by its number 1..11 (declaration order).
    function colour(n) {
        return [undefined, hoverFill, strongBorder, windowBackground, deepSurface, secondaryText,
                accent, accentStrong, tintedSurface, strongTintedSurface, cardSurface, mainText][n]
    }

    // Steps below 3 add 11 px; from step 3 on the size grows by 2 px a step.
    readonly property real baseFontSize: fontSizeStep < 3 ? fontSizeStep + 11 : 2 * fontSizeStep + 9

    // The title of the servers, bookmarks, settings and work pages at a text
    // size step: 3 px a step up to step 2, then 2 px.
    function pageTitleFontSize(step: int): int {
        return step <= 2 ? 3 * step + 22 : 2 * step + 24
    }

    // A table row is as high as its density asks, and never too low for its text.
    readonly property real tableRowHeight: Math.max(tableDensity === 0 ? 34 : tableDensity === 1 ? 42 : 50,
                                                    baseFontSize + 24)

    // The page area beside the sidebar and below the header: fixed left and top
    // edges, a fixed margin to the window's right and bottom edges.
    readonly property real pageLeft: 184
    readonly property real pageTop: 80
    readonly property real pageRightMargin: 24
    readonly property real pageBottomMargin: 24

    // Fixed colours shared by the program's own controls (light, dark).
    readonly property color focusColour: dark ? "#8bdcc7" : "#0f7665"
    readonly property color separatorColour: dark ? "#526477" : "#b0bfb4"
    readonly property color buttonFrame: dark ? "#8aa2b8" : "#718579"
    readonly property color pressedFill: dark ? "#4b6885" : "#bdd0c2"
    // Teal ink: the header rule, sorted column captions, copy marks.
    readonly property color teal: dark ? "#8bdcc7" : "#16715e"
    // Message lines: failures red, confirmations teal.
    readonly property color errorColour: dark ? "#ffb4ac" : "#a33a32"
    readonly property color successColour: teal
}
