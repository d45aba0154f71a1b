import QtQuick
import Pelvo

// The strip under the panels: the outcome of the last action, the warning
// while an appearance choice is only previewed, and "Save settings", which
// stores the window's eight live preferences together.
SettingsCard {
    id: bar

    required property AppWindowInterface app
    readonly property string statusMessage: app.status.statusMessage
    readonly property bool statusIsError: app.status.statusIsError

    PlainText {
        objectName: "saveBarText"
        x: 16
        y: 10
        width: bar.width - 220
        height: 44
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignTop
        color: bar.statusIsError ? Theme.errorColour : Theme.secondaryText
        text: bar.statusIsError && bar.statusMessage !== "" ? bar.statusMessage
            : bar.app.preferences.preferencesDirty ? "Preview only \u00b7 save settings to keep your choices."
            : bar.statusMessage !== "" ? bar.statusMessage
            : "Appearance, import and backup preferences are saved together."
        // Reachable over a dialog, whose outcomes it reports.
        KitAccessible.statusLine: true
    }

    ThemedButton {
        objectName: "saveSettingsButton"
        x: bar.width - 184
        y: 12
        width: 168
        height: 40
        text: "Save settings"
        primary: true
        onClicked: bar.app.preferences.commitPreferences()
    }
}
