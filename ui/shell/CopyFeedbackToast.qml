import QtQuick
import Pelvo

// Short confirmation after a copy ("Row copied"): white on the theme's
// deepest surface, which stands out on every page and theme. The box keeps
// its size whatever the text size.
Rectangle {
    required property AppWindowInterface app

    radius: 4
    color: Theme.deepSurface

    Text {
        objectName: "copyFeedbackText"
        anchors.fill: parent
        text: parent.app.status.copyFeedback
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.baseFontSize - 2
        font.weight: 600
        color: "#ffffff"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
