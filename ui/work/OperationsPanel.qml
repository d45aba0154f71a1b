import QtQuick
import Pelvo

// The operations page: the active operations in a read-only table, and at
// the card's foot the media values.
PlanPanel {
    id: panel

    title: "Operations"
    fieldsLine: "PUBLISH@  \u00b7  MEDIA  \u00b7  CHANNEL"
    columns: [["PUBLISH@", 12, 250], ["MEDIA", 262, 180], ["CHANNEL", 442, 320]]
    listName: "operationList"
    model: panel.prefs.operationRows
    delegate: OperationListRow { width: panel.listWidth }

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
