import QtQuick
import Pelvo

// "Appearance": the theme, text size and row spacing with their live
// preview, and whether table cells show their full text on hover. The
// choices change the window at once and are stored by "Save settings".
Rectangle {
    id: panel

    required property AppWindowInterface app
    readonly property real base: Theme.baseFontSize

    color: Theme.cardSurface

    PanelTitle {
        x: 20
        y: 20
        width: panel.width - 40
        height: panel.base + 15
        text: "Appearance"
        fontSize: panel.base + 5
    }
    PlainText {
        x: 20
        y: panel.base + 47
        width: panel.width - 40
        height: 2 * panel.base + 12
        wrapMode: Text.WordWrap
        color: Theme.secondaryText
        text: "Choose an option and see it here immediately. You can also open Appearance from any tab."
    }
    AppearanceSettings {
        objectName: "appearanceSettings"
        x: 20
        y: 3 * panel.base + 71
        width: panel.width - 40
        height: 10 * (panel.base - 11) + 220
        preferences: panel.app.preferences
        onOptionChosen: {
            panel.app.preferences.preferencesDirty = true
            panel.app.preferences.preferencesMessage = ""
            panel.app.preferences.preferencesError = false
        }
    }
    BoundCheckBox {
        id: tooltipBox
        objectName: "cellTooltipBox"
        source: panel.app.preferences.showCellTooltips
        x: 20
        y: 13 * panel.base + 193
        width: Math.max(Math.min(implicitWidth, panel.width - 40), 18)
        height: 32
        text: "Show full cell text on hover"
        onChangeRequested: on => panel.app.preferences.showCellTooltips = on
    }
}
