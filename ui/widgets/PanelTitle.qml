import QtQuick
import Pelvo

// Heading of a panel or dialog.
PlainText {
    property real fontSize: Theme.baseFontSize + 4
    font.pixelSize: fontSize
    font.weight: 750
    color: Theme.mainText
}
