import QtQuick
import Pelvo

// Explanatory hint under a form or section.
PlainText {
    property real fontSize: Theme.baseFontSize - 1
    font.pixelSize: fontSize
    color: Theme.secondaryText
    wrapMode: Text.WordWrap
}
