import QtQuick
import Pelvo

// The framed card of the settings panels and the save bar.
Rectangle {
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6
}
