import QtQuick
import Pelvo

// Label above an editor field.
PlainText {
    property real fontSize: Theme.baseFontSize - 2
    font.pixelSize: fontSize
    font.weight: 700
    color: Theme.secondaryText
}
