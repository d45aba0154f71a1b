import QtQuick
import QtQuick.Layouts
import Pelvo

// The link editor's first row: source, relationship and target, and the
// button that stores the link. The boxes show the map area's positions and
// write one back only when the user picks it: a rebuilt choice list never
// moves a choice by itself, so a save stores the resources the user picked.
RowLayout {
    id: editor

    required property MapController map
    readonly property var relationLabels: ["Owns", "Contains", "Resolves to", "Hosted on", "Origin on", "Depends on",
                                           "Replicates to", "Fails over to", "Balances to", "Related to"]

    objectName: "relationshipEditor"
    spacing: 8

    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.minimumWidth: 160
        Layout.fillHeight: true
        PlainText { objectName: "sourceCaption"; text: "From"; Layout.fillWidth: true }
        PositionComboBox {
            objectName: "linkSourceBox"
            model: editor.map.mapResourceChoices
            position: editor.map.linkSourceIndex
            accessibleLabel: "Relationship source"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            onPicked: index => editor.map.linkSourceIndex = index
        }
    }
    ColumnLayout {
        spacing: 0
        Layout.preferredWidth: 170
        Layout.minimumWidth: 170
        Layout.maximumWidth: 170
        Layout.fillHeight: true
        PlainText { objectName: "relationCaption"; text: "Relationship"; Layout.fillWidth: true }
        PositionComboBox {
            objectName: "linkKindBox"
            model: editor.relationLabels
            position: editor.map.linkKindIndex
            accessibleLabel: "Relationship type"
            Layout.preferredWidth: 170
            Layout.preferredHeight: 36
            onPicked: index => editor.map.linkKindIndex = index
        }
    }
    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.minimumWidth: 160
        Layout.fillHeight: true
        PlainText { objectName: "targetCaption"; text: "To"; Layout.fillWidth: true }
        PositionComboBox {
            objectName: "linkTargetBox"
            model: editor.map.mapResourceChoices
            position: editor.map.linkTargetIndex
            accessibleLabel: "Relationship target"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            onPicked: index => editor.map.linkTargetIndex = index
        }
    }
    ThemedButton {
        objectName: "saveLinkButton"
        text: editor.map.selectedLinkId === 0 ? "Create link" : "Save link"
        primary: true
        fitToText: true
        Layout.fillHeight: true
        Layout.minimumHeight: 28
        onClicked: editor.map.saveResourceLink()
    }
}
