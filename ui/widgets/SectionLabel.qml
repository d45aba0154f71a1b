import QtQuick
import Pelvo

// Label of a settings or details section.
PlainText {
    property real fontSize: Theme.baseFontSize - 2
    font.pixelSize: fontSize
    font.weight: 700
    color: Theme.secondaryText
}
