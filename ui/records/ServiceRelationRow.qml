import QtQuick
import QtQuick.Layouts
import Pelvo

// One relation of the edited service in the relations editor: its summary
// (source → kind → target), its notes and a button that removes it at once.
ColumnLayout {
    id: root

    required property string summary
    required property string notes
    required property double rowId  // a 64-bit relation id

    readonly property bool removeFocused: removeButton.focused

    signal removeRequested()

    spacing: 3

    function focusRemoveButton() {
        removeButton.takeFocus()
    }

    PlainText {
        objectName: "summaryText"
        text: root.summary
        font.pixelSize: Theme.baseFontSize + 1
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    PlainText {
        objectName: "notesText"
        text: root.notes
        font.pixelSize: Theme.baseFontSize + 1
        color: Theme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    ThemedButton {
        id: removeButton
        objectName: "removeRelationButton"
        text: "Remove relation"
        fitToText: true
        flat: true
        Layout.preferredWidth: Math.max(28, Math.min(captionWidth + 28, root.width))
        onClicked: root.removeRequested()
    }
}
