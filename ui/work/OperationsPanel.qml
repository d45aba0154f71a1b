import QtQuick
import Pelvo

// The operations page: the active operations in a read-only table, and at
// the card's foot the media values.
Rectangle {
    id: panel

    required property AppWindowInterface app
    property WindowShell shell: null
    readonly property PreferencesController prefs: app.preferences
    readonly property int step: Theme.fontSizeStep

    Component.onCompleted: prefs.refreshProjectsAndOptions()

    color: Theme.cardSurface
    radius: 6
    border.width: 1
    border.color: Theme.strongBorder

    PageTitle {
        objectName: "pageTitle"
        x: 24
        y: 22
        text: "Operations"
        fontSize: Theme.pageTitleFontSize(panel.step)
    }
    SectionLabel {
        x: 24
        y: 58
        fontSize: Theme.baseFontSize - 1
        text: "PUBLISH@  \u00b7  MEDIA  \u00b7  CHANNEL"
    }
    Rectangle {
        objectName: "columnHeader"
        x: 24
        y: 88
        width: panel.width - 48
        height: 34
        color: Theme.tintedSurface
        clip: true
        Repeater {
            model: [["PUBLISH@", 12, 250], ["MEDIA", 262, 180], ["CHANNEL", 442, 320]]
            FieldLabel {
                required property var modelData
                x: modelData[1]
                width: modelData[2]
                height: 34
                verticalAlignment: Text.AlignVCenter
                fontSize: Theme.baseFontSize - 1
                text: modelData[0]
            }
        }
    }
    PlanListArea {
        objectName: "operationList"
        x: 24
        y: 122
        width: panel.width - 48
        height: Math.max(0, panel.height - 122 - 96)
        accessibleName: "Operations"
        model: panel.prefs.operationRows
        delegate: OperationListRow { width: panel.width - 48 }
    }
    OptionValuesStrip {
        objectName: "mediaStrip"
        x: 0
        y: panel.height - 84
        width: panel.width
        comboWidth: 130
        label: "Media values"
        placeholder: "Add custom media"
        hint: "X, TikTok, and Media start as presets; custom values can be added or removed."
        options: panel.prefs.mediaOptions
        selectedIndex: panel.prefs.selectedMediaIndex
        newText: panel.prefs.newMediaOption
        onSelectedIndexEdited: index => panel.prefs.selectedMediaIndex = index
        onNewTextEdited: text => panel.prefs.newMediaOption = text
        onAddRequested: text => panel.prefs.addMediaOption(text)
        onRemoveRequested: index => panel.prefs.removeMediaOption(index)
    }
}
