import QtQuick
import Pelvo

// "DEMO" under the brand while the sample workspace is open.
Text {
    text: "DEMO"
    textFormat: Text.PlainText
    width: 110
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignTop
    font.pixelSize: Theme.baseFontSize - 1
    font.weight: 800
    // The same colour in every theme: it sits on the header's dark band.
    color: "#dceee8"
    Accessible.role: Accessible.StaticText
    Accessible.name: "DEMO"
}
