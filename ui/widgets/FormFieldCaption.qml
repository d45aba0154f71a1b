import QtQuick
import Pelvo

// Caption of a field in the record form and details.
PlainText {
    property real fontSize: Theme.baseFontSize - 1
    font.pixelSize: fontSize
    font.weight: 650
    color: Theme.mainText
}
