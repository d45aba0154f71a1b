import QtQuick
import QtQuick.Layouts
import Pelvo

// One relation in the read-only record view: its title (source → kind →
// target) as the caption and its notes as the value. Nothing here acts.
ColumnLayout {
    id: root

    required property string summary
    required property string notes

    spacing: 4

    FormFieldCaption {
        objectName: "relationCaption"
        text: root.summary
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    PlainText {
        objectName: "relationValue"
        text: root.notes
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
