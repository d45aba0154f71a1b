import QtQuick
import Pelvo

// Page heading.
PlainText {
    property real fontSize: Theme.baseFontSize + 11
    font.pixelSize: fontSize
    font.weight: 750
    color: Theme.mainText
}
