import QtQuick
import Pelvo

// The message that stands in the grid's body while it has no rows.
PlainText {
    height: 76
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    color: Theme.secondaryText
    font.pixelSize: Theme.baseFontSize
}
