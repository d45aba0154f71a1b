import QtQuick
import QtQuick.Layouts
import Pelvo

// The window's status message as the last cell of an editor's form, there
// while a message is: errors in red, every other message in green.
PartLoader {
    id: slot

    required property string message
    required property bool isError
    // The form's cell width, which the text wraps at.
    required property real lineWidth
    property int weight: 650

    objectName: "statusLineSlot"
    wanted: message !== ""
    Layout.fillWidth: true
    Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
    sourceComponent: PlainText {
        objectName: "statusLine"
        width: slot.lineWidth
        text: slot.message
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.baseFontSize
        font.weight: slot.weight
        color: slot.isError ? Theme.errorColour : Theme.successColour
    }
}
