import QtQuick
import Pelvo

// Text that never interprets markup: names, titles and addresses come from
// users, imports and discovered pages.
Text {
    textFormat: Text.PlainText
    color: Theme.mainText
    font.pixelSize: Theme.baseFontSize
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
