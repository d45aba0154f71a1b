import QtQuick
import Pelvo

// Label of a settings or details section.
PlainText {
    property real fontSize: Theme.baseFontSize - 2
    font.pixelSize: fontSize
    font.weight: 700
    font.letterSpacing: 1
    color: Theme.secondaryText
}
