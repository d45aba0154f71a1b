import QtQuick
import Pelvo

// Short confirmation after a copy ("Row copied").
Rectangle {
    required property AppWindowInterface app

    radius: 4
    // Inverted colours stand out on every page and theme.
    color: Theme.mainText

    Text {
        anchors.fill: parent
        anchors.margins: 4
        text: parent.app.status.copyFeedback
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: Theme.baseFontSize
        font.weight: 600
        color: Theme.windowBackground
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
