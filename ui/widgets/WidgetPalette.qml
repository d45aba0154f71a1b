pragma Singleton
import QtQuick

// Colours of the standard widgets (line and text edits, check box, combo box,
// scroll bars, popup menu, tooltip). The program sets only the colour scheme:
// dark in the "Dark" theme, light otherwise. Until the main window writes it,
// it follows the theme index.
QtObject {
    property bool darkScheme: Math.abs(Theme.themeIndex - 4) < 0.000001

    // Text and marks: white on dark, black at alpha 230 on light.
    readonly property color foreground: darkScheme ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0, 0, 0, 230 / 255)
    readonly property color window: darkScheme ? "#1c1c1c" : "#fafafa"
    readonly property color base: darkScheme ? "#2c2c2c" : "#ffffff"
    readonly property color alternateBase: darkScheme ? "#333333" : "#f5f5f5"
    readonly property color text: foreground
    readonly property color placeholderText: darkScheme ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.45)
    readonly property color button: darkScheme ? "#383838" : "#f0f0f0"
    readonly property color buttonText: foreground
    readonly property color accent: darkScheme ? "#3d8f7a" : "#1f6e5a"
    readonly property color highlight: accent
    readonly property color highlightedText: "#ffffff"
    readonly property color disabledText: darkScheme ? Qt.rgba(1, 1, 1, 0.4) : Qt.rgba(0, 0, 0, 0.38)
    // Frames of inputs and of the popup menu.
    readonly property color border: darkScheme ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)
    readonly property color inputBorder: darkScheme ? "#5a5a5a" : "#b9b9b9"
    readonly property color focusLine: accent

    // Hover tooltip bubble.
    readonly property color toolTipBackground: darkScheme ? "#2c2c2c" : "#f0f0f0"
    readonly property color toolTipFrame: darkScheme ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)
    readonly property color toolTipText: darkScheme ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0, 0, 0, 230 / 255)

    // Scroll bars.
    readonly property color scrollThumb: darkScheme ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)
    readonly property color scrollBand: darkScheme ? "#2c2c2c" : "#f0f0f0"
}
