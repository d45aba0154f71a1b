import QtQuick
import Pelvo

// One relation in the read-only record view: its text (source → kind →
// target) as the caption and its notes as the value ("Not recorded" when
// there are none). Nothing here acts.
RecordDetailField {
    required property string summary
    required property string notes

    objectName: "relationRow"
    caption: summary
    value: notes
}
