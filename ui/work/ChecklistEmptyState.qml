import QtQuick
import Pelvo

// What the checklist dialog's list says while the checklist has no steps.
PlainText {
    objectName: "checklistEmptyState"
    width: 480
    horizontalAlignment: Text.AlignHCenter
    color: Theme.strongBorder
    text: "No checklist items. Add the first execution step below."
}
