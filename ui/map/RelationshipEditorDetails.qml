import QtQuick
import QtQuick.Layouts
import Pelvo

// The link editor's second row: the link's notes (stored with "Create link"
// or "Save link"), "Close editor" and "Remove link".
RowLayout {
    id: details

    required property MapController map
    readonly property MapPageState pageState: map.pageState

    objectName: "relationshipEditorDetails"
    spacing: 8

    LineEdit {
        objectName: "linkNotesField"
        text: details.map.linkNotes
        placeholderText: "Relationship notes (optional)"
        accessibleLabel: "Relationship notes"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: Math.max(36, implicitHeight)
        onEdited: value => details.map.linkNotes = value
    }
    ThemedButton {
        objectName: "closeLinkEditorButton"
        text: "Close editor"
        flat: true
        fitToText: true
        Layout.preferredHeight: 36
        // Closing drops this row: the map area's values are written, and
        // nothing of this row is touched afterwards.
        onClicked: {
            const map = details.map
            map.pageState.linkEditorOpen = false
            map.selectedLinkId = 0
        }
    }
    ThemedButton {
        objectName: "removeLinkButton"
        text: "Remove link"
        fitToText: true
        enabled: details.map.selectedLinkId > 0
        Layout.preferredHeight: 36
        onClicked: details.map.deleteResourceLink()
    }
}
