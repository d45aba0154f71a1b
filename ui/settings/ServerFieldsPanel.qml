import QtQuick
import Pelvo

// "Server fields": adds a custom field (an extra sortable column of the
// server table) with its value type, and counts the active ones.
SettingsCard {
    id: panel

    required property PreferencesController preferences
    readonly property int fieldCount: preferences.customFieldChoices.length

    PanelTitle {
        x: 20
        y: 16
        text: "Server fields"
        fontSize: Theme.baseFontSize + 5
    }
    HintText {
        objectName: "fieldCountHint"
        x: 20
        y: 48
        width: panel.width - 40
        fontSize: Theme.baseFontSize
        text: panel.fieldCount === 0
              ? "Add a field only when a fact deserves its own sortable column."
              : panel.fieldCount + " active custom fields. Existing values stay available when fields are hidden."
    }

    LineEdit {
        objectName: "newFieldNameField"
        x: 20
        y: 104
        width: panel.width - 210
        height: 34
        placeholderText: "Provider, Region, Owner\u2026"
        accessibleLabel: "New custom field name"
        text: panel.preferences.newCustomFieldName
        onEdited: value => panel.preferences.newCustomFieldName = value
    }
    PositionComboBox {
        id: typeBox
        objectName: "fieldTypeBox"
        position: panel.preferences.newCustomFieldType
        x: panel.width - 180
        y: 104
        width: 160
        height: 34
        model: ["Text", "Number", "Date", "URL", "Boolean"]
        accessibleLabel: "New custom field type"
        onPicked: index => panel.preferences.newCustomFieldType = index
    }
    ThemedButton {
        objectName: "addFieldButton"
        x: 20
        y: 152
        width: 184
        height: 36
        text: "Add custom field"
        onClicked: panel.preferences.addCustomField()
    }
}
