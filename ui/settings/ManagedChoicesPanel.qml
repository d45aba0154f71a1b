import QtQuick
import Pelvo

// "Managed choices": adds environment and status choices and tag
// suggestions. The fields live in window properties; the controller empties
// a field once its label was added, and only the buttons add.
SettingsCard {
    id: panel

    required property PreferencesController preferences

    PanelTitle {
        x: 20
        y: 16
        text: "Managed choices"
        fontSize: Theme.baseFontSize + 5
    }
    HintText {
        x: 20
        y: 48
        width: panel.width - 40
        fontSize: Theme.baseFontSize
        text: "Environment and Status stay consistent in editors and imports. Tags remain flexible suggestions."
    }

    LineEdit {
        objectName: "newEnvironmentField"
        x: 20
        y: 86
        width: panel.width - 146
        height: 34
        placeholderText: "New environment"
        accessibleLabel: "New environment"
        text: panel.preferences.newEnvironmentChoice
        onEdited: value => panel.preferences.newEnvironmentChoice = value
    }
    ThemedButton {
        objectName: "addEnvironmentButton"
        x: panel.width - 116
        y: 86
        width: 96
        height: 34
        text: "Add env"
        onClicked: panel.preferences.addManagedChoice("environment")
    }

    LineEdit {
        objectName: "newStatusField"
        x: 20
        y: 128
        width: panel.width - 146
        height: 34
        placeholderText: "New status"
        accessibleLabel: "New status"
        text: panel.preferences.newStatusChoice
        onEdited: value => panel.preferences.newStatusChoice = value
    }
    ThemedButton {
        objectName: "addStatusButton"
        x: panel.width - 116
        y: 128
        width: 96
        height: 34
        text: "Add status"
        onClicked: panel.preferences.addManagedChoice("status")
    }

    LineEdit {
        objectName: "newTagField"
        x: 20
        y: 172
        width: panel.width - 146
        height: 34
        placeholderText: "Suggested tag"
        accessibleLabel: "Suggested tag"
        text: panel.preferences.newTagSuggestion
        onEdited: value => panel.preferences.newTagSuggestion = value
    }
    ThemedButton {
        objectName: "addTagButton"
        x: panel.width - 116
        y: 172
        width: 96
        height: 34
        text: "Add tag"
        onClicked: panel.preferences.addTagSuggestion()
    }
}
