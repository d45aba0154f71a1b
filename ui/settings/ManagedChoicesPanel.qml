import QtQuick
import Pelvo

// "Managed choices": adds environment and status choices and tag
// suggestions. The fields live in window properties; the controller empties
// a field once its label was added, and only the buttons add.
SettingsCard {
    id: panel

    required property PreferencesController preferences
    // The three buttons share one width, as wide as the longest caption
    // needs at the text size; the fields give up what they take.
    readonly property real buttonWidth: Math.max(96, addEnvironment.captionWidth + 16, addStatus.captionWidth + 16,
                                                 addTag.captionWidth + 16)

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
        width: panel.width - 50 - panel.buttonWidth
        height: 34
        placeholderText: "New environment"
        accessibleLabel: "New environment"
        text: panel.preferences.newEnvironmentChoice
        onEdited: value => panel.preferences.newEnvironmentChoice = value
    }
    ThemedButton {
        id: addEnvironment
        objectName: "addEnvironmentButton"
        x: panel.width - 20 - width
        y: 86
        width: panel.buttonWidth
        height: 34
        text: "Add env"
        onClicked: panel.preferences.addManagedChoice("environment")
    }

    LineEdit {
        objectName: "newStatusField"
        x: 20
        y: 128
        width: panel.width - 50 - panel.buttonWidth
        height: 34
        placeholderText: "New status"
        accessibleLabel: "New status"
        text: panel.preferences.newStatusChoice
        onEdited: value => panel.preferences.newStatusChoice = value
    }
    ThemedButton {
        id: addStatus
        objectName: "addStatusButton"
        x: panel.width - 20 - width
        y: 128
        width: panel.buttonWidth
        height: 34
        text: "Add status"
        onClicked: panel.preferences.addManagedChoice("status")
    }

    LineEdit {
        objectName: "newTagField"
        x: 20
        y: 172
        width: panel.width - 50 - panel.buttonWidth
        height: 34
        placeholderText: "Suggested tag"
        accessibleLabel: "Suggested tag"
        text: panel.preferences.newTagSuggestion
        onEdited: value => panel.preferences.newTagSuggestion = value
    }
    ThemedButton {
        id: addTag
        objectName: "addTagButton"
        x: panel.width - 20 - width
        y: 172
        width: panel.buttonWidth
        height: 34
        text: "Add tag"
        onClicked: panel.preferences.addTagSuggestion()
    }
}
