import QtQuick
import Pelvo

// "Appearance", opened from the window's header: the theme, text size and
// row spacing choices over the live window. A pick restyles the window at
// once; Apply stores all preferences and closes, Cancel, Close and Escape
// put back the look the dialog found. The card sits at the window's right
// edge so the workspace stays visible; only the choices scroll, so the
// footer stays reachable in a small window.
FocusScope {
    id: dialog

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property PreferencesController preferences: app.preferences
    readonly property real base: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 40, 620)
    readonly property real cardHeight: height - 92
    // A window too low for the choices' usual height packs them to what
    // they need, so the sample table stays under "Preview" rather than
    // below the visible part; what still does not fit scrolls.
    readonly property real settingsHeight: Math.min(440 + 10 * (base - 11),
                                                    Math.max(scroller.height, settings.naturalHeight))

    ModalCard {
        id: card
        x: dialog.width - dialog.cardWidth - 20
        y: 72
        width: dialog.cardWidth
        height: dialog.cardHeight
        borderWidth: 1
        borderColour: Theme.dark ? "#8aa2b8" : "#718579"
        scrimColour: "#33000000"
        initialFocus: cancelButton
        onCloseRequested: dialog.preferences.revertAppearance()

        PanelTitle {
            objectName: "title"
            x: 20
            y: 18
            text: "Appearance"
            fontSize: dialog.base + 7
        }
        ThemedButton {
            objectName: "closeButton"
            x: card.width - 88
            y: 12
            width: 72
            height: 36
            text: "Close"
            accessibleLabel: "Close appearance"
            onClicked: dialog.preferences.revertAppearance()
        }
        PlainText {
            objectName: "explanation"
            x: 20
            y: 58
            width: card.width - 40
            height: 34
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
            text: "Changes appear immediately. Apply to keep them, or Cancel to restore your previous appearance."
        }
        ScrollArea {
            id: scroller
            objectName: "settingsScrollArea"
            x: 20
            y: 100
            width: card.width - 40
            height: Math.max(0, dialog.height - 292)
            contentWidth: width
            contentHeight: dialog.settingsHeight

            AppearanceSettings {
                id: settings
                objectName: "appearanceSettings"
                x: 0
                y: 0
                width: scroller.width
                height: dialog.settingsHeight
                preferences: dialog.preferences
                onOptionChosen: {
                    dialog.preferences.preferencesDirty = true
                    dialog.preferences.preferencesMessage = ""
                    dialog.preferences.preferencesError = false
                }
            }
        }
        PlainText {
            objectName: "footerNote"
            x: 20
            y: card.height - 92
            width: card.width - 40
            height: 32
            wrapMode: Text.WordWrap
            font.pixelSize: dialog.base - 1
            // The colour follows the error flag alone, whichever text shows.
            color: dialog.preferences.preferencesError ? Theme.errorColour : Theme.secondaryText
            text: {
                const p = dialog.preferences
                if (p.preferencesError && p.preferencesMessage !== "")
                    return p.preferencesMessage
                if (p.preferencesDirty)
                    return "Preview only \u00b7 not saved yet."
                if (p.preferencesMessage !== "")
                    return p.preferencesMessage
                return "Your workspace updates as you choose."
            }
        }
        ThemedButton {
            id: cancelButton
            objectName: "cancelButton"
            x: card.width - 240
            y: card.height - 52
            width: 100
            height: 36
            text: "Cancel"
            onClicked: dialog.preferences.revertAppearance()
        }
        ThemedButton {
            objectName: "applyButton"
            x: card.width - 128
            y: card.height - 52
            width: 108
            height: 36
            text: "Apply"
            primary: true
            onClicked: dialog.preferences.applyAppearance()
        }
    }
}
