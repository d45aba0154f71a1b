import QtQuick
import Pelvo

// The window's status message inside the server editor: errors in red, every
// other message in green.
PlainText {
    id: line

    required property string message
    required property bool isError

    text: message
    wrapMode: Text.WordWrap
    font.pixelSize: Theme.baseFontSize
    font.weight: 650
    color: isError ? Theme.errorColour : Theme.successColour
}
